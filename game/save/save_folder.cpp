#include "game/save/save_folder.h"

#include <iostream>
#include <system_error>

namespace game {

namespace fs = std::filesystem;

SaveFolder::SaveFolder(fs::path dir, std::ostream* err, bool background)
    : dir_(std::move(dir)), err_(err ? err : &std::cerr) {
    if (background && hasDirectory()) writer_ = std::thread([this] { writerLoop(); });
}

SaveFolder::~SaveFolder() {
    if (!writer_.joinable()) return;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;  // the loop drains the queue before it ends
    }
    wake_.notify_one();
    writer_.join();
}

void SaveFolder::flush() const {
    if (!writer_.joinable()) return;
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return queue_.empty() && !busy_; });
}

SaveFolder::Stats SaveFolder::stats() const {
    flush();
    std::lock_guard lock(mutex_);
    return stats_;
}

void SaveFolder::writerLoop() {
    std::unique_lock lock(mutex_);
    while (true) {
        wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (queue_.empty()) break;  // stopping, and nothing left to write
        Job job = std::move(queue_.front());
        queue_.pop_front();
        busy_ = true;
        lock.unlock();
        store(job.name, job.file);
        lock.lock();
        busy_ = false;
        if (queue_.empty()) idle_.notify_all();
    }
    idle_.notify_all();
}

bool SaveFolder::load(std::string_view name, eng::SettingsFile& file) {
    if (!hasDirectory()) {
        file.clear();
        return false;
    }
    flush();  // what is on its way to the file is what the file holds
    std::lock_guard lock(mutex_);
    const std::string key(name);
    const fs::path path = pathOf(name);
    if (file.load(path)) {
        // What a fresh write of the same content would give; an unchanged state then costs no write.
        if (auto text = file.saveToString()) known_[key] = std::move(*text);
        return true;
    }
    known_.erase(key);
    std::error_code ec;
    if (fs::symlink_status(path, ec).type() != fs::file_type::not_found && !ec) damaged_.insert(key);
    return false;
}

void SaveFolder::markDamaged(std::string_view name) {
    std::lock_guard lock(mutex_);
    damaged_.insert(std::string(name));
}

bool SaveFolder::keepAside(const std::string& name) {
    const fs::path path = pathOf(name);
    fs::path aside = path;
    aside += std::string(kAsideSuffix);
    std::error_code ec;
    fs::rename(path, aside, ec);  // replaces an older NAME.bad: only the latest is kept
    if (!ec) return true;
    // Gone in the meantime: nothing left to keep.
    std::error_code ec2;
    if (fs::symlink_status(path, ec2).type() == fs::file_type::not_found) return true;
    std::lock_guard lock(mutex_);
    reportFailure(name, "cannot keep the unreadable file aside as " + aside.filename().string() + ": " + ec.message());
    return false;
}

bool SaveFolder::write(std::string_view name, const eng::SettingsFile& file) {
    if (!hasDirectory()) return true;
    if (writer_.joinable()) {
        // Serialising, comparing and writing all happen on the writer thread; the caller only
        // hands over a copy of the values.
        {
            std::lock_guard lock(mutex_);
            queue_.push_back(Job{std::string(name), file});
        }
        wake_.notify_one();
        return true;
    }
    return store(std::string(name), file);
}

bool SaveFolder::store(const std::string& key, const eng::SettingsFile& file) {
    std::optional<std::string> text = file.saveToString();
    std::unique_lock lock(mutex_);
    if (!text) {
        ++stats_.failed;
        reportFailure(key, "its content cannot be written");
        return false;
    }
    const bool damaged = damaged_.count(key) != 0;
    if (!damaged) {
        auto it = known_.find(key);
        if (it != known_.end() && it->second == *text) {
            ++stats_.skipped;
            return true;
        }
    }
    damaged_.erase(key);
    known_[key] = *text;  // a failed write forgets it again, so the next one retries
    lock.unlock();

    // Never replace a damaged file without keeping it: the player may want it back.
    bool ok = !damaged || keepAside(key);
    if (ok) ok = eng::SettingsFile::writeText(pathOf(key), *text);
    lock.lock();
    if (!ok) {
        auto it = known_.find(key);
        if (it != known_.end() && it->second == *text) known_.erase(it);
        if (damaged) damaged_.insert(key);
        ++stats_.failed;
        reportFailure(key, "the write failed");
        return false;
    }
    ++stats_.written;
    stats_.bytes += text->size() + 1;  // the container ends the file with a line break
    return true;
}

void SaveFolder::reportFailure(const std::string& name, const std::string& why) {
    if (reported_) return;
    reported_ = true;
    *err_ << "canglan: cannot save " << name << " in " << dir_.string() << " (" << why
          << "); the game goes on, but progress may not be kept\n";
}

}  // namespace game
