#pragma once
// The save as one whole. Both sets and the files beside them (welfare, gift codes, the offline
// moment, membership, the defence bonus) hold costs in one file and what they bought in another,
// so a file that is missing, unreadable or holds values the game cannot use is never put back
// alone from an older backup: the start goes back to the newest backup in which every file loads
// and can be used, as a whole, through one commit record, after a backup of the files as they are
// (the undo). The sign-in file alone is left out: without it the sign-in sheet comes back, which
// costs nothing. The rule per file is written in docs/saves.md.
#include <iosfwd>
#include <string_view>
#include <vector>

#include "engine/settings/settings_file.h"
#include "game/save/save_folder.h"

namespace game {

struct SaveFile;
struct SaveFileCheck {
    std::string_view name;
    const SaveFile* set = nullptr;                           // a file of either save set, or
    bool (*usable)(const eng::SettingsFile& file) = nullptr;  // the check of one beside them
};
bool usable(const SaveFileCheck& c, const eng::SettingsFile& file);
// Every save file the game writes that takes part in a restore.
const std::vector<SaveFileCheck>& saveFileChecks();

// Before anything reads the folder: every file set aside or the save brought back to one point,
// one stderr line per file. Nothing to do on a first launch (no save file there).
void restoreConsistentPoint(SaveFolder& folder, std::ostream& err);

}  // namespace game
