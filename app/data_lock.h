#pragma once
// One game plays on one data folder: an advisory lock on a file inside it, held for the whole run.
// A second launch on the folder is turned away before it reads or tidies anything there.
#include <filesystem>
#include <string>

namespace app {

class DataLock {
public:
    static constexpr const char* kFileName = "canglan.lock";

    enum class Outcome {
        Held,         // this process holds the folder
        Busy,         // another process holds it
        Unavailable,  // no lock file can be made (an unwritable folder): nothing can be saved either
    };

    DataLock() = default;
    ~DataLock();
    DataLock(DataLock&& other) noexcept;
    DataLock& operator=(DataLock&& other) noexcept;
    DataLock(const DataLock&) = delete;
    DataLock& operator=(const DataLock&) = delete;

    // Tries once, without waiting. `error` says why when the outcome is Unavailable.
    Outcome take(const std::filesystem::path& dir, std::string& error);
    bool held() const { return fd_ >= 0; }
    void release();

private:
    int fd_ = -1;
};

// What a launch turned away says, on stderr and in the window's message.
std::string folderBusyLine(const std::filesystem::path& dir);
inline constexpr const char* kFolderBusyMessage = "游戏已在运行\n同一份存档只能由一个游戏使用，\n请先关闭另一个。";
// The exit status of a launch turned away from a held folder.
inline constexpr int kExitFolderBusy = 3;

}  // namespace app
