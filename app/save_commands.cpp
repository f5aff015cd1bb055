/*
 * Moves a whole save between a data folder and one file, through an archive held in memory. Both
 * directions validate what they read before writing anything, and report on the console with
 * status 0 or 1. Neither takes the folder's lock: the caller does that first, because opening a
 * `SaveFolder` may already change the folder.
 */
#include "app/save_commands.h"

#include <fstream>
#include <iostream>
#include <sstream>
#include <system_error>

#include "engine/settings/settings_file.h"
#include "game/save/save_archive.h"
#include "game/save/save_folder.h"

namespace app {

namespace fs = std::filesystem;

int exportSave(const fs::path& dataDir, const fs::path& file) {
    std::error_code ec;
    // Tested before the folder is opened, so a mistyped path gets a plain message.
    if (!fs::is_directory(dataDir, ec)) {
        std::cerr << "canglan: no save to export: " << dataDir.string() << " is not a directory\n";
        return 1;
    }
    game::SaveFolder folder(dataDir);
    const game::SaveArchive a = game::collectSave(folder);
    if (a.files.empty()) {
        std::cerr << "canglan: no save to export in " << dataDir.string() << "\n";
        return 1;
    }
    // Replaced whole, like a save file: an old export is never left half overwritten.
    std::string text = game::archiveText(a);
    if (!text.empty() && text.back() == '\n') text.pop_back();  // writeText ends the file with one
    if (!eng::SettingsFile::writeText(file, text)) {
        std::cerr << "canglan: cannot write " << file.string() << "\n";
        return 1;
    }
    std::cout << "exported " << a.files.size() << " save files from " << dataDir.string() << " to " << file.string()
              << "\n"
              << game::describe(game::summarise(a)) << "\n";
    return 0;
}

int importSave(const fs::path& dataDir, const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::error_code ec;
    // Opening a directory for reading can succeed on Linux, so the stream's state alone does not
    // prove there is a file to read.
    if (!in || !fs::is_regular_file(file, ec)) {
        std::cerr << "canglan: cannot read " << file.string() << "\n";
        return 1;
    }
    std::ostringstream text;
    text << in.rdbuf();
    game::SaveArchive a;
    // Checked whole before the folder is opened: opening it may already tidy it.
    if (const game::ArchiveRefusal r = game::readArchive(text.str(), a); r != game::ArchiveRefusal::None) {
        std::cerr << "canglan: " << file.string() << " was not imported: " << game::refusalText(r) << "\n";
        return 1;
    }
    // The folder may not exist yet on a first import. The error code is not looked at here; a
    // failure is reported through the result of `importArchive`.
    fs::create_directories(dataDir, ec);
    game::SaveFolder folder(dataDir);
    if (!game::importArchive(folder, a)) {
        std::cerr << "canglan: the save could not be written into " << dataDir.string() << "\n";
        return 1;
    }
    std::cout << "imported " << a.files.size() << " save files into " << dataDir.string()
              << "; the save it replaced is the newest backup now (--restore-backup 1 puts it back)\n"
              << game::describe(game::summarise(a)) << "\n";
    return 0;
}

}  // namespace app
