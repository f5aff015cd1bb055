#include "game/save/save_folder.h"

#include <iostream>
#include <system_error>

namespace game {

namespace fs = std::filesystem;

SaveFolder::SaveFolder(fs::path dir, std::ostream* err) : dir_(std::move(dir)), err_(err ? err : &std::cerr) {}

bool SaveFolder::load(std::string_view name, eng::SettingsFile& file) {
    if (!hasDirectory()) {
        file.clear();
        return false;
    }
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

void SaveFolder::markDamaged(std::string_view name) { damaged_.insert(std::string(name)); }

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
    reportFailure(name, "cannot keep the unreadable file aside as " + aside.filename().string() + ": " + ec.message());
    return false;
}

bool SaveFolder::write(std::string_view name, const eng::SettingsFile& file) {
    if (!hasDirectory()) return true;
    const std::string key(name);
    std::optional<std::string> text = file.saveToString();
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
    // Never replace a damaged file without keeping it: the player may want it back.
    if (damaged && !keepAside(key)) {
        ++stats_.failed;
        return false;
    }
    damaged_.erase(key);
    if (!file.save(pathOf(name))) {
        known_.erase(key);
        ++stats_.failed;
        reportFailure(key, "the write failed");
        return false;
    }
    ++stats_.written;
    stats_.bytes += text->size() + 1;  // the container ends the file with a line break
    known_[key] = std::move(*text);
    return true;
}

void SaveFolder::reportFailure(const std::string& name, const std::string& why) {
    if (reported_) return;
    reported_ = true;
    *err_ << "canglan: cannot save " << name << " in " << dir_.string() << " (" << why
          << "); the game goes on, but progress may not be kept\n";
}

}  // namespace game
