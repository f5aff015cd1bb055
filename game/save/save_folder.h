#pragma once
// The per-user data directory as the save code uses it: loads and writes whole settings files by
// their bare names, keeps a damaged file aside before replacing it, skips rewriting a file whose
// content is what this process last wrote or read there, and says once on stderr when saving
// fails. An empty path is no directory at all: nothing is read or written (a game built without
// one, as tests and tools build it, keeps everything in memory).
//
// With `background` on (the game's own folder), the caller hands over a copy of the values and a
// writer thread serialises and writes the files in the order they were asked for, so neither the
// serialising nor the disk's flushes hold up a frame. Loads, stats() and the destructor first wait for the queued writes.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <thread>
#include <filesystem>
#include <iosfwd>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "engine/settings/settings_file.h"

namespace game {

class SaveFolder {
public:
    explicit SaveFolder(std::filesystem::path dir, std::ostream* err = nullptr,  // nullptr: std::cerr
                        bool background = false);
    ~SaveFolder();
    SaveFolder(const SaveFolder&) = delete;
    SaveFolder& operator=(const SaveFolder&) = delete;

    const std::filesystem::path& dir() const { return dir_; }
    bool hasDirectory() const { return !dir_.empty(); }
    std::filesystem::path pathOf(std::string_view name) const { return dir_ / std::string(name); }

    // Loads the file; false when it is missing or cannot be read (both count as missing). A file
    // that is there but unreadable is kept aside as NAME.bad by the write that replaces it.
    bool load(std::string_view name, eng::SettingsFile& file);
    // The file loaded, but held values the game could not use: keep it aside before the next write.
    void markDamaged(std::string_view name);

    // Replaces the file with this content. When the content is exactly what this process last
    // wrote there (or read from it), the file already holds it and nothing is written. False when
    // the write failed (in the background always true: a failure is counted and reported there,
    // and the next write of that file tries again); the first failure is reported on stderr,
    // later ones are not.
    bool write(std::string_view name, const eng::SettingsFile& file);
    // Waits until every queued write has reached the disk (or failed).
    void flush() const;

    struct Stats {
        uint64_t written = 0;  // files replaced
        uint64_t skipped = 0;  // writes left out: the file already held that content
        uint64_t failed = 0;
        uint64_t bytes = 0;    // bytes of the files replaced
    };
    Stats stats() const;  // after the queued writes

    static constexpr std::string_view kAsideSuffix = ".bad";

private:
    struct Job {
        std::string name;
        eng::SettingsFile file;
    };
    bool keepAside(const std::string& name);
    // Serialises, skips an unchanged file, keeps a damaged one aside and writes: on the writer
    // thread when there is one.
    bool store(const std::string& name, const eng::SettingsFile& file);
    void writerLoop();
    void reportFailure(const std::string& name, const std::string& why);

    std::filesystem::path dir_;
    std::ostream* err_;
    std::unordered_map<std::string, std::string> known_;  // name → text the file holds
    std::unordered_set<std::string> damaged_;            // to keep aside before the next write
    bool reported_ = false;
    Stats stats_;

    // The writer thread and its queue; everything below and known_/stats_/reported_ are guarded
    // by mutex_ while the thread runs.
    mutable std::mutex mutex_;
    mutable std::condition_variable wake_, idle_;
    std::deque<Job> queue_;
    bool busy_ = false;
    bool stopping_ = false;
    std::thread writer_;
};

}  // namespace game
