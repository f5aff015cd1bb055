#pragma once
// --export-save and --import-save: the whole save in one file the player keeps, out of and into a
// data folder, with the game not running on it.
#include <filesystem>

namespace app {

// Writes the folder's save into `file`; 1 with a line on stderr when there is no save to write or
// the file cannot be written.
int exportSave(const std::filesystem::path& dataDir, const std::filesystem::path& file);
// Checks `file`, says what it holds, and puts it in place of the folder's save after a backup of
// that save. A file that is not a whole save of this game is refused (status 1) before the folder
// is touched.
int importSave(const std::filesystem::path& dataDir, const std::filesystem::path& file);

}  // namespace app
