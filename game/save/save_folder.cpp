#include "game/save/save_folder.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <limits>
#include <chrono>
#include <fstream>
#include <iostream>
#include <sstream>
#include <system_error>

namespace game {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kRecordHeader = "canglan-commit 1";
constexpr std::string_view kRecordEnd = "end";

bool isSaveFileName(std::string_view name) {
    if (name.empty() || name.front() == '.' || name.find('/') != std::string_view::npos) return false;
    return name.ends_with(".cfg") || name.ends_with(".cgf");
}

bool isRegularFile(const fs::path& p) {
    std::error_code ec;
    return fs::symlink_status(p, ec).type() == fs::file_type::regular && !ec;
}

bool present(const fs::path& p) {
    std::error_code ec;
    return fs::symlink_status(p, ec).type() != fs::file_type::not_found && !ec;
}

constexpr std::string_view kAsideLine = "aside ", kGoneLine = "gone ";

// What a commit record names: the temporaries to rename into place and, for a restore, the files
// to keep aside first and the files to remove; nullopt when it is incomplete or not ours.
struct Record {
    std::vector<std::string> temps, aside, gone;
};
std::optional<Record> readRecord(const fs::path& file) {
    if (!isRegularFile(file)) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    std::string line;
    if (!std::getline(in, line) || line != kRecordHeader) return std::nullopt;
    Record r;
    while (std::getline(in, line)) {
        if (line == kRecordEnd) return r;
        if (line.starts_with(kAsideLine) || line.starts_with(kGoneLine)) {
            const bool aside = line.starts_with(kAsideLine);
            std::string name = line.substr(aside ? kAsideLine.size() : kGoneLine.size());
            if (!isSaveFileName(name)) return std::nullopt;
            (aside ? r.aside : r.gone).push_back(std::move(name));
            continue;
        }
        std::string target;
        if (!eng::SettingsFile::isTemporaryName(line, &target) || !isSaveFileName(target)) return std::nullopt;
        r.temps.push_back(line);
    }
    return std::nullopt;  // no end line: the record was cut short
}

// Backups are folders named by their number, counting up.
std::vector<std::pair<int, fs::path>> backupFolders(const fs::path& root) {
    std::vector<std::pair<int, fs::path>> out;
    std::error_code ec;
    for (fs::directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        int n = 0;
        auto [p, e] = std::from_chars(name.data(), name.data() + name.size(), n);
        if (e != std::errc() || p != name.data() + name.size() || n <= 0) continue;
        std::error_code ec2;
        if (it->is_directory(ec2)) out.emplace_back(n, it->path());
    }
    std::sort(out.begin(), out.end(), [](auto& a, auto& b) { return a.first > b.first; });
    return out;
}

}  // namespace

SaveFolder::SaveFolder(fs::path dir, std::ostream* err, bool background)
    : dir_(std::move(dir)), err_(err ? err : &std::cerr), background_(background && !dir_.empty()) {
    if (hasDirectory()) recover();
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    deferred_ = background_;
#else
    if (background_) writer_ = std::thread([this] { writerLoop(); });
#endif
}

SaveFolder::~SaveFolder() {
    handOver();
    if (writer_.joinable()) {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;  // the loop writes what is pending before it ends
        }
        wake_.notify_one();
        writer_.join();
    } else if (deferred_) {
        std::unique_lock lock(mutex_);
        retryWaiting_ = false;
        writeWaiting(lock);
    } else if (hasDirectory()) {
        std::unique_lock lock(mutex_);
        if (!pending_.empty()) takeBatchAndWrite(lock);
    }
}

// --- Start-up -------------------------------------------------------------------------------------

void SaveFolder::recover() {
    const fs::path record = pathOf(kCommitRecord);
    if (present(record)) {
        // Complete: its temporaries were all written and synced before it was, so it is rolled
        // forward; the renames already done left no temporary behind. Incomplete: discarded.
        if (auto r = readRecord(record)) applyRecord(r->temps, r->aside, r->gone);
        std::error_code ec;
        fs::remove(record, ec);
    }
    // What is left are our own temporaries of writes that never completed.
    std::error_code ec;
    for (fs::directory_iterator it(dir_, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (!eng::SettingsFile::isTemporaryName(name) || !isRegularFile(it->path())) continue;
        std::error_code ec2;
        fs::remove(it->path(), ec2);
    }
    for (fs::directory_iterator it(pathOf(kBackupDir), ec), end; !ec && it != end; it.increment(ec)) {
        if (it->path().filename().string().starts_with(".new-")) {
            std::error_code ec2;
            fs::remove_all(it->path(), ec2);
        }
    }
}

void SaveFolder::applyRecord(const std::vector<std::string>& temps, const std::vector<std::string>& aside,
                             const std::vector<std::string>& gone) {
    // A file to keep aside still has its temporary waiting while it has not been replaced.
    for (const std::string& name : aside)
        for (const std::string& t : temps) {
            std::string target;
            eng::SettingsFile::isTemporaryName(t, &target);
            if (target == name && isRegularFile(pathOf(t)) && present(pathOf(name))) keepAside(name);
        }
    for (const std::string& t : temps) {
        std::string target;
        eng::SettingsFile::isTemporaryName(t, &target);
        if (!isRegularFile(pathOf(t))) continue;
        std::error_code ec;
        fs::rename(pathOf(t), pathOf(target), ec);
    }
    for (const std::string& name : gone) {
        std::error_code ec;
        if (isRegularFile(pathOf(name))) fs::remove(pathOf(name), ec);
    }
}

bool SaveFolder::restoreFrom(std::vector<Entry> files, const std::vector<std::string>& aside,
                             const std::vector<std::string>& gone, std::string& error) {
    flush();
    std::unique_lock lock(mutex_);
    const bool wasWaiting = retryWaiting_;
    retryWaiting_ = true;  // the writer keeps off the folder meanwhile
    lock.unlock();
    Record r;
    r.aside = aside;
    r.gone = gone;
    std::vector<std::string> names;
    bool ok = true;
    std::error_code ec;
    for (const Entry& e : files) {
        if (!ok) break;
        const std::string& name = e.name;
        if (!isSaveFileName(name)) continue;
        auto text = e.file.saveToString();
        fs::path temp;
        ok = text && eng::SettingsFile::writeTemporary(pathOf(name), *text, temp);
        if (ok) {
            r.temps.push_back(temp.filename().string());
            names.push_back(name);
        }
    }
    std::string text(kRecordHeader);
    text += '\n';
    for (const std::string& t : r.temps) text += t + "\n";
    for (const std::string& n : r.aside) text += std::string(kAsideLine) + n + "\n";
    for (const std::string& n : r.gone) text += std::string(kGoneLine) + n + "\n";
    text += kRecordEnd;
    ok = ok && !names.empty() && eng::SettingsFile::writeText(pathOf(kCommitRecord), text) &&
         eng::SettingsFile::syncDirectory(dir_);
    if (ok) {
        applyRecord(r.temps, r.aside, r.gone);
        eng::SettingsFile::syncDirectory(dir_);
        fs::remove(pathOf(kCommitRecord), ec);
    } else {
        for (const std::string& t : r.temps) fs::remove(pathOf(t), ec);
        error = names.empty() ? "the backup holds no file that loads" : "the disk refused the write";
    }
    lock.lock();
    retryWaiting_ = wasWaiting;
    // What this process knew of the files is no longer what they hold.
    for (const std::string& n : names) known_.erase(n);
    for (const std::string& n : r.gone) known_.erase(n);
    for (const std::string& n : r.aside) damaged_.erase(n);
    if (ok) stats_.restored += names.size();
    lock.unlock();
    for (const std::string& n : names) fingerprints_.erase(n);
    for (const std::string& n : r.gone) fingerprints_.erase(n);
    ++generation_;
    return ok;
}

bool SaveFolder::setAside(const std::string& name) {
    flush();
    const bool ok = keepAside(name);
    std::lock_guard lock(mutex_);
    known_.erase(name);
    damaged_.erase(name);
    return ok;
}

// --- Reading --------------------------------------------------------------------------------------

bool SaveFolder::load(std::string_view name, eng::SettingsFile& file) {
    file.clear();
    if (!hasDirectory()) return false;
    const std::string key(name);
    fingerprints_.erase(key);  // whatever is read replaces the fields the fingerprint was taken of
    if (auto it = gathered_.find(key); it != gathered_.end()) {
        file = it->second;
        return true;
    }
    std::unique_lock lock(mutex_);
    if (auto it = pending_.find(key); it != pending_.end()) {
        file = it->second;
        return true;
    }
    if (auto it = inFlight_.find(key); it != inFlight_.end()) {
        file = it->second;
        return true;
    }
    const fs::path path = pathOf(name);
    // Nothing of this process's is on its way to the file: the disk holds what this process last
    // wrote or read there, unless the file has gone meanwhile.
    if (auto it = known_.find(key); it != known_.end()) {
        if (isRegularFile(path) && file.loadFromString(it->second)) return true;
        known_.erase(it);
    }
    lock.unlock();

    if (file.load(path)) {
        lock.lock();
        if (auto text = file.saveToString()) known_[key] = std::move(*text);  // an unchanged state costs no write
        return true;
    }
    if (!present(path)) return false;
    file.clear();
    const bool aside = keepAside(key);
    lock.lock();
    known_.erase(key);
    if (!aside) damaged_.insert(key);  // tried again by the write that replaces it
    *err_ << "canglan: " << key << " in " << dir_.string()
          << " cannot be read; it starts again from the defaults (the damaged file is kept as " << key << kAsideSuffix
          << ")\n";
    return false;
}

void SaveFolder::markDamaged(std::string_view name) {
    std::lock_guard lock(mutex_);
    damaged_.insert(std::string(name));
}

// --- Writing --------------------------------------------------------------------------------------

bool SaveFolder::unchanged(std::string_view name, std::string_view fingerprint) {
    const uint64_t failures = failures_.load(std::memory_order_acquire);
    if (failures != seenFailures_) {
        seenFailures_ = failures;
        fingerprints_.clear();  // a failed write is tried again by the next commit of its file
        return false;
    }
    auto it = fingerprints_.find(name);
    return it != fingerprints_.end() && it->second == fingerprint;
}

bool SaveFolder::write(std::string_view name, const eng::SettingsFile& file) {
    std::vector<Entry> one;
    one.push_back(Entry{std::string(name), file, {}});
    return commit(std::move(one));
}

bool SaveFolder::commit(std::vector<Entry> files) {
    if (!hasDirectory() || files.empty()) return true;
    ++generation_;
    for (Entry& e : files) {
        if (e.fingerprint.empty())
            fingerprints_.erase(e.name);
        else
            fingerprints_[e.name] = std::move(e.fingerprint);
    }
    if (gathering_) {
        for (Entry& e : files) gathered_.insert_or_assign(std::move(e.name), std::move(e.file));
        return true;
    }
    Batch batch;
    for (Entry& e : files) batch.insert_or_assign(std::move(e.name), std::move(e.file));
    return handIn(std::move(batch));
}

void SaveFolder::gatherCommits(bool on) {
    if (!on) handOver();
    gathering_ = on && hasDirectory();
}

void SaveFolder::handOver() {
    if (gathered_.empty()) return;
    Batch batch = std::move(gathered_);
    gathered_.clear();
    handIn(std::move(batch));
}

bool SaveFolder::handIn(Batch files) {
    std::unique_lock lock(mutex_);
    // Everything of one commit goes into pending_ under one lock, so it lands in one batch.
    for (auto& [name, file] : files) pending_.insert_or_assign(name, std::move(file));
    ++handed_;
    retryWaiting_ = false;
    if (background_) {
        lock.unlock();
        wake_.notify_one();
        return true;
    }
    const uint64_t failedBefore = stats_.failed;
    takeBatchAndWrite(lock);
    return stats_.failed == failedBefore;
}

void SaveFolder::flush() const {
    const_cast<SaveFolder*>(this)->handOver();  // main thread, as commits are
    if (deferred_) {
        // What a writer would have done by now; the folder's content does not change by it.
        auto* self = const_cast<SaveFolder*>(this);
        std::unique_lock lock(self->mutex_);
        self->writeWaiting(lock);
        return;
    }
    if (!writer_.joinable()) return;
    std::unique_lock lock(mutex_);
    const uint64_t target = handed_;
    idle_.wait(lock, [&] { return done_ >= target && !busy_; });
}

SaveFolder::Stats SaveFolder::stats() const {
    flush();
    std::lock_guard lock(mutex_);
    Stats s = stats_;
    s.skipped += unchangedSkips_;
    return s;
}

void SaveFolder::writePending() {
    if (!deferred_) return;
    std::unique_lock lock(mutex_);
    if (retryWaiting_ && std::chrono::steady_clock::now() >= retryAt_) retryWaiting_ = false;
    writeWaiting(lock);
}

void SaveFolder::writeWaiting(std::unique_lock<std::mutex>& lock) {
    if (!pending_.empty() && !retryWaiting_) {
        takeBatchAndWrite(lock);
        // Not again before a second has passed, as the writer thread waits.
        if (retryWaiting_) retryAt_ = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    }
    if (snapshotWanted_) {
        snapshotWanted_ = false;
        const uint64_t upTo = handed_;
        lock.unlock();
        doSnapshot();
        lock.lock();
        done_ = std::max(done_, upTo);
    }
}

void SaveFolder::writerLoop() {
    std::unique_lock lock(mutex_);
    while (true) {
        wake_.wait(lock, [this] { return stopping_ || snapshotWanted_ || (!pending_.empty() && !retryWaiting_); });
        if (!pending_.empty()) takeBatchAndWrite(lock);
        if (snapshotWanted_) {
            snapshotWanted_ = false;
            const uint64_t upTo = handed_;
            busy_ = true;
            lock.unlock();
            doSnapshot();
            lock.lock();
            busy_ = false;
            done_ = std::max(done_, upTo);
            idle_.notify_all();
        }
        if (stopping_ && (pending_.empty() || retryWaiting_)) break;
        if (retryWaiting_) {
            // A disk that refused a write is asked again a little later, not in a busy loop.
            wake_.wait_for(lock, std::chrono::seconds(1), [this] { return stopping_ || !retryWaiting_; });
            retryWaiting_ = false;
        }
    }
    idle_.notify_all();
}

void SaveFolder::takeBatchAndWrite(std::unique_lock<std::mutex>& lock) {
    const uint64_t upTo = handed_;
    inFlight_ = std::move(pending_);
    pending_.clear();
    busy_ = true;
    Batch batch = inFlight_;  // loads keep seeing inFlight_ while it is written
    lock.unlock();
    Batch failed = writeBatch(std::move(batch));
    lock.lock();
    inFlight_.clear();
    // What failed is tried again with the next batch, unless newer content has come meanwhile.
    for (auto& [name, file] : failed) pending_.try_emplace(name, std::move(file));
    if (!failed.empty()) {
        retryWaiting_ = true;
        failures_.fetch_add(1, std::memory_order_release);
    }
    busy_ = false;
    done_ = std::max(done_, upTo);
    idle_.notify_all();
}

SaveFolder::Batch SaveFolder::writeBatch(Batch batch) {
    struct Out {
        std::string name;
        std::string text;
        bool damaged = false;
        fs::path temp;
    };
    std::vector<Out> outs;
    Batch failed;
    auto fail = [&](const std::string& name, eng::SettingsFile& file, const std::string& why) {
        std::lock_guard lock(mutex_);
        ++stats_.failed;
        reportFailure(name, why);
        failed.emplace(name, std::move(file));
    };
    for (auto& [name, file] : batch) {
        std::optional<std::string> text = file.saveToString();
        if (!text) {
            // Never right however often it is tried: counted, not kept for another try.
            std::lock_guard lock(mutex_);
            ++stats_.failed;
            reportFailure(name, "its content cannot be written");
            continue;
        }
        std::lock_guard lock(mutex_);
        // A directory or anything else that is not a file in its place cannot be renamed over.
        const bool damaged = damaged_.count(name) != 0 || (present(pathOf(name)) && !isRegularFile(pathOf(name)));
        if (!damaged) {
            auto it = known_.find(name);
            if (it != known_.end() && it->second == *text) {
                ++stats_.skipped;
                continue;
            }
        }
        outs.push_back(Out{name, std::move(*text), damaged, {}});
    }
    if (outs.empty()) return failed;

    // 1. Every file to its temporary, synced. A file that cannot be written fails the batch.
    bool ok = true;
    for (;;) {
        int why = 0;
        for (Out& o : outs) {
            const bool refused = refuseWrite && refuseWrite(o.name);
            errno = 0;
            if (refused || !eng::SettingsFile::writeTemporary(pathOf(o.name), o.text, o.temp)) {
                why = refused ? ENOSPC : errno;
                ok = false;
                break;
            }
        }
        // Backups never cost progress: with the disk full, the oldest goes and the write is tried again.
        if (ok || why != ENOSPC || !pruneOldestBackup()) break;
        for (Out& o : outs) {
            std::error_code ec;
            if (!o.temp.empty()) fs::remove(o.temp, ec);
            o.temp.clear();
        }
        ok = true;
    }
    // 2. With several files, the record that makes them one commit.
    const bool record = ok && outs.size() > 1;
    if (record) {
        std::string text(kRecordHeader);
        text += '\n';
        for (const Out& o : outs) text += o.temp.filename().string() + "\n";
        text += kRecordEnd;
        ok = eng::SettingsFile::writeText(pathOf(kCommitRecord), text) && eng::SettingsFile::syncDirectory(dir_);
    }
    if (!ok) {
        for (Out& o : outs) {
            std::error_code ec;
            if (!o.temp.empty()) fs::remove(o.temp, ec);
            fail(o.name, batch[o.name], "the disk refused the write");
        }
        return failed;
    }
    // 3. Into place. A damaged file is kept aside first: the player may want it back.
    for (Out& o : outs) {
        bool placed = !o.damaged || keepAside(o.name);
        if (placed) {
            std::error_code ec;
            fs::rename(o.temp, pathOf(o.name), ec);
            placed = !ec;
        }
        if (!placed) {
            std::error_code ec;
            fs::remove(o.temp, ec);
            fail(o.name, batch[o.name], "the file cannot be replaced");
            continue;
        }
        std::lock_guard lock(mutex_);
        damaged_.erase(o.name);
        ++stats_.written;
        stats_.bytes += o.text.size() + 1;  // the file ends with a line break
        known_[o.name] = std::move(o.text);
    }
    if (record) {
        std::error_code ec;
        fs::remove(pathOf(kCommitRecord), ec);
        std::lock_guard lock(mutex_);
        ++stats_.batches;
    }
    return failed;
}

bool SaveFolder::keepAside(const std::string& name) {
    const fs::path path = pathOf(name);
    fs::path aside = path;
    aside += std::string(kAsideSuffix);
    std::error_code ec;
    if (fs::is_directory(fs::symlink_status(aside, ec))) fs::remove_all(aside, ec);
    fs::rename(path, aside, ec);  // replaces an older NAME.bad: only the latest is kept
    if (!ec) return true;
    if (!present(path)) return true;  // gone in the meantime: nothing left to keep
    std::lock_guard lock(mutex_);
    reportFailure(name, "cannot keep the unreadable file aside as " + aside.filename().string() + ": " + ec.message());
    return false;
}

void SaveFolder::reportFailure(const std::string& name, const std::string& why) {
    if (reported_) return;
    reported_ = true;
    *err_ << "canglan: cannot save " << name << " in " << dir_.string() << " (" << why
          << "); the game goes on, but progress may not be kept\n";
}

// --- Backups --------------------------------------------------------------------------------------

void SaveFolder::snapshot() {
    if (!hasDirectory()) return;
    handOver();  // a snapshot comes after everything committed before it
    std::unique_lock lock(mutex_);
    if (background_) {
        snapshotWanted_ = true;
        ++handed_;  // so flush() waits for it too
        lock.unlock();
        wake_.notify_one();
        return;
    }
    if (!pending_.empty()) takeBatchAndWrite(lock);
    lock.unlock();
    doSnapshot();
}

bool SaveFolder::pruneOldestBackup() {
    auto folders = backupFolders(pathOf(kBackupDir));
    if (folders.empty()) return false;
    std::error_code ec;
    fs::remove_all(folders.back().second, ec);
    std::lock_guard lock(mutex_);
    ++stats_.pruned;
    return !ec;
}

void SaveFolder::reportBackup(const std::string& why) {
    std::lock_guard lock(mutex_);
    if (backupReported_) return;
    backupReported_ = true;
    *err_ << "canglan: no backup of the save files in " << pathOf(kBackupDir).string() << " (" << why
          << "); the game and its saves go on\n";
}

void SaveFolder::doSnapshot() {
    const fs::path root = pathOf(kBackupDir);
    std::error_code ec;
    fs::create_directories(root, ec);
    if (!fs::is_directory(dir_, ec)) return;  // no folder at all: the saves say so
    if (!fs::is_directory(fs::symlink_status(root, ec))) {
        reportBackup("it is not a folder; move it away to have backups again");
        return;
    }
    auto folders = backupFolders(root);
    if (!folders.empty() && folders.front().first == std::numeric_limits<int>::max()) {
        // The numbers have run out: the backups are numbered again from 1, oldest first.
        int n = 0;
        for (auto it = folders.rbegin(); it != folders.rend(); ++it) fs::rename(it->second, root / std::to_string(++n), ec);
        *err_ << "canglan: the backups in " << root.string() << " were numbered again from 1 (their numbers ran out)\n";
        folders = backupFolders(root);
        if (!folders.empty() && folders.front().first == std::numeric_limits<int>::max()) {
            reportBackup("their numbers ran out and they cannot be numbered again");
            return;
        }
    }
    const int number = folders.empty() ? 1 : folders.front().first + 1;
    const fs::path fresh = root / (".new-" + std::to_string(number));
    fs::remove_all(fresh, ec);
    int copied = 0;
    if (fs::create_directory(fresh, ec)) {
        for (fs::directory_iterator it(dir_, ec), end; !ec && it != end; it.increment(ec)) {
            const std::string name = it->path().filename().string();
            eng::SettingsFile check;
            // Only copies that load: a backup is there to be restored from.
            if (!isSaveFileName(name) || !isRegularFile(it->path()) || !check.load(it->path())) continue;
            std::error_code ec2;
            if (fs::copy_file(it->path(), fresh / name, ec2)) {
                ++copied;
            } else if (ec2 == std::errc::no_space_on_device) {
                // A backup that would fill the disk is not taken: the saves need the room more.
                copied = 0;
                break;
            }
        }
    }
    std::error_code ec3;
    if (copied == 0) {
        fs::remove_all(fresh, ec3);
        return;
    }
    fs::rename(fresh, root / std::to_string(number), ec3);
    if (ec3) {
        fs::remove_all(fresh, ec3);
        return;
    }
    folders = backupFolders(root);
    for (size_t i = kKeptBackups; i < folders.size(); ++i) fs::remove_all(folders[i].second, ec3);
}

std::vector<SaveFolder::Backup> SaveFolder::backups() const {
    std::vector<Backup> out;
    if (!hasDirectory()) return out;
    flush();
    int n = 0;
    for (const auto& [number, dir] : backupFolders(dir_ / std::string(kBackupDir))) {
        Backup b;
        b.number = ++n;
        b.dir = dir;
        std::error_code ec;
        b.time = fs::last_write_time(dir, ec);
        for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) ++b.files;
        out.push_back(std::move(b));
    }
    return out;
}

bool SaveFolder::restoreBackup(int number, std::string& error) {
    const std::vector<Backup> all = backups();
    auto it = std::find_if(all.begin(), all.end(), [&](const Backup& b) { return b.number == number; });
    if (it == all.end()) {
        error = all.empty() ? "there are no backups" : "there is no backup " + std::to_string(number) + " (1 to " +
                                                           std::to_string(all.size()) + ")";
        return false;
    }
    const fs::path from = it->dir;  // numbered before the snapshot below moves the numbers on
    std::vector<Entry> files;
    std::error_code ec;
    for (fs::directory_iterator f(from, ec), end; !ec && f != end; f.increment(ec)) {
        const std::string name = f->path().filename().string();
        eng::SettingsFile file;
        if (isSaveFileName(name) && file.load(f->path())) files.push_back(Entry{name, std::move(file), {}});
    }
    if (files.empty()) {
        error = "backup " + std::to_string(number) + " holds no file that loads";
        return false;
    }
    snapshot();  // the files as they are now, so the restore can be undone
    flush();
    // The snapshot may have pushed the oldest backup out; the copies are already read.
    return restoreFrom(std::move(files), {}, {}, error);
}

}  // namespace game
