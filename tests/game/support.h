#pragma once
// Small helpers shared by the game's tests.
#include <unistd.h>

#include <filesystem>
#include <string>

namespace game::test {

// A new, empty data directory under the system's temporary folder, unique to this process.
inline std::filesystem::path freshDataDir(const std::string& tag) {
    static int n = 0;
    auto dir = std::filesystem::temp_directory_path() /
               (tag + "_" + std::to_string(::getpid()) + "_" + std::to_string(++n));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

}  // namespace game::test
