#pragma once
// The per-user data directory as the save code uses it. Every save goes through one writer:
//
// - A commit hands over whole files (a settings file each). The writer keeps only the newest
//   pending content per file, so its memory is bounded by one copy of each file however far the
//   game runs ahead of the disk. Everything pending when the writer starts a batch is written as
//   one batch, and a batch is atomic across its files: each file goes to a temporary, then a small
//   commit record names them, then they are renamed into place and the record removed. After a
//   kill at any instant, the next start rolls a complete record forward and discards the rest, so
//   it sees every file of a batch at its new content or every one at its old.
// - Loads answer with the newest content handed over for a file (pending, being written, or last
//   written or read), so there is one current copy of each file that every reader shares; the disk
//   is read only for a file this process has not seen. A file that is there but cannot be loaded
//   (unparsable, not a regular file) is kept aside as NAME.bad at once and counts as missing (the
//   game's start-up first brings the save back to a whole backup where it can: save_check.h).
// - Snapshots copy the save files into backups/ (the newest five are kept); they run on the writer.
//
// With `background` on (the game's own folder) the writer is a thread, so neither serialising
// nor the disk's flushes hold up a frame; without it, commits are written before they return.
// An empty path is no directory at all: nothing is read or written (a game built without one, as
// tests and tools build it, keeps everything in memory).
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/settings/settings_file.h"

namespace game {

class SaveFolder {
public:
    // Finishes or discards a commit that a kill interrupted and removes leftover temporaries.
    explicit SaveFolder(std::filesystem::path dir, std::ostream* err = nullptr,  // nullptr: std::cerr
                        bool background = false);
    ~SaveFolder();  // writes what is pending first
    SaveFolder(const SaveFolder&) = delete;
    SaveFolder& operator=(const SaveFolder&) = delete;

    const std::filesystem::path& dir() const { return dir_; }
    std::ostream& errors() const { return *err_; }
    bool hasDirectory() const { return !dir_.empty(); }
    std::filesystem::path pathOf(std::string_view name) const { return dir_ / std::string(name); }

    // The file's current content; false when it is missing or cannot be loaded and no backup
    // holds it (both count as missing).
    bool load(std::string_view name, eng::SettingsFile& file);
    // The file loaded, but held values the game could not use: keep it aside before the next write.
    void markDamaged(std::string_view name);

    struct Entry {
        std::string name;
        eng::SettingsFile file;
        std::string fingerprint;  // see unchanged(); empty: none
    };
    // Replaces these files together. False when a synchronous write failed (in the background
    // always true: a failure is counted and reported there, and the files are tried again). The
    // first failure is reported on stderr, later ones are not.
    bool commit(std::vector<Entry> files);
    bool write(std::string_view name, const eng::SettingsFile& file);  // a commit of one file
    // While gathering (main thread), commits are held and merged, newest content per file, until
    // handOver() passes them to the writer as one commit: the game gathers a frame's commits so
    // that whatever one frame changed lands together. Loads see what is held. flush(), snapshot()
    // and the destructor hand over first.
    void gatherCommits(bool on);
    bool gathering() const { return gathering_; }
    bool holding() const { return !gathered_.empty(); }  // commits gathered, not yet handed over
    bool background() const { return background_; }
    void handOver();
    // Moves on with every commit (main thread): a panel showing a file's value reads it again
    // only when this has moved.
    uint64_t generation() const { return generation_; }
    // Waits until everything handed over so far has been written (or has failed). Where there is
    // no writer thread, writes it here.
    void flush() const;
    // A program without threads (the browser's) asks for background saves all the same: commits
    // wait here, and the page calls this after each frame, as a writer thread would take them.
    // A write that failed is tried again a second later. Elsewhere it does nothing.
    void writePending();

    // Change detection for writers that rebuild a file from state on a timer (main thread only):
    // true when `fingerprint` (any byte image of the file's fields) is what the last commit of
    // that file carried, and nothing has loaded or replaced the file since, or failed to write.
    bool unchanged(std::string_view name, std::string_view fingerprint);
    void countUnchanged() { ++unchangedSkips_; }

    // Backups. snapshot() copies every save file that loads into backups/N (on the writer,
    // after what is pending); the newest kKeptBackups are kept.
    static constexpr int kKeptBackups = 5;
    void snapshot();
    struct Backup {
        int number = 0;  // 1 is the newest
        std::filesystem::path dir;
        std::filesystem::file_time_type time{};
        int files = 0;
    };
    std::vector<Backup> backups() const;  // newest first
    // Puts back every file of backup `number` as one commit, after a snapshot of the files as
    // they are now. False with a reason when there is no such backup.
    bool restoreBackup(int number, std::string& error);

    // Puts back these files (a backup's) as one commit through a commit record, on this thread:
    // the files named in `aside` are kept as NAME.bad first and those in `gone` removed, all or
    // nothing after a kill. False with a reason when nothing could be put back.
    bool restoreFrom(std::vector<Entry> files, const std::vector<std::string>& aside,
                     const std::vector<std::string>& gone, std::string& error);
    // Keeps the file aside as NAME.bad now.
    bool setAside(const std::string& name);

    struct Stats {
        uint64_t written = 0;  // files replaced
        uint64_t skipped = 0;  // writes left out: the file already held that content
        uint64_t failed = 0;
        uint64_t bytes = 0;    // bytes of the files replaced
        uint64_t batches = 0;  // commits of several files, each with its commit record
        uint64_t restored = 0; // files restored from a backup
        uint64_t pruned = 0;   // backups removed to make room for a save
    };
    Stats stats() const;  // after what is pending

    // For tests: true refuses the write of that file as a full disk would (ENOSPC). Set before
    // the writer has work.
    std::function<bool(std::string_view name)> refuseWrite;

    static constexpr std::string_view kAsideSuffix = ".bad";
    static constexpr std::string_view kCommitRecord = "saves.commit";
    static constexpr std::string_view kBackupDir = "backups";

private:
    using Batch = std::map<std::string, eng::SettingsFile>;
    void recover();
    // A complete record's work: keep aside, rename into place, remove (see restoreFrom).
    void applyRecord(const std::vector<std::string>& temps, const std::vector<std::string>& aside,
                     const std::vector<std::string>& gone);
    bool handIn(std::map<std::string, eng::SettingsFile> files);
    // Writes a batch as one commit; the files that could not be written are returned.
    Batch writeBatch(Batch batch);
    void writerLoop();
    void takeBatchAndWrite(std::unique_lock<std::mutex>& lock);
    void doSnapshot();
    bool pruneOldestBackup();
    void reportBackup(const std::string& why);  // once
    void writeWaiting(std::unique_lock<std::mutex>& lock);  // deferred: pending files and a snapshot
    bool keepAside(const std::string& name);
    void reportFailure(const std::string& name, const std::string& why);

    std::filesystem::path dir_;
    std::ostream* err_;
    bool background_;
    bool deferred_ = false;  // background without a thread: written by writePending()

    // Looked up by a file's name as a view, with no string made for it (every half second a file).
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };

    // Main thread only.
    std::unordered_map<std::string, std::string, NameHash, std::equal_to<>> fingerprints_;
    uint64_t seenFailures_ = 0;
    uint64_t unchangedSkips_ = 0;
    uint64_t generation_ = 0;
    bool gathering_ = false;
    std::map<std::string, eng::SettingsFile> gathered_;

    // Shared with the writer thread, guarded by mutex_.
    mutable std::mutex mutex_;
    mutable std::condition_variable wake_, idle_;
    Batch pending_;   // newest content not yet taken by the writer
    Batch inFlight_;  // the batch being written
    std::unordered_map<std::string, std::string> known_;  // name → text the file holds
    std::unordered_set<std::string> damaged_;             // to keep aside before the next write
    bool snapshotWanted_ = false;
    bool retryWaiting_ = false;  // pending_ holds only files whose last write failed
    std::chrono::steady_clock::time_point retryAt_{};  // deferred: when a failed write is tried again
    uint64_t handed_ = 0, done_ = 0;  // commits handed over / written or failed
    bool busy_ = false;
    bool stopping_ = false;
    bool reported_ = false;
    bool backupReported_ = false;
    Stats stats_;
    std::atomic<uint64_t> failures_{0};
    std::thread writer_;
};

}  // namespace game
