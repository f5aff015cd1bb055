#pragma once
// What both save sets are made of: save files, each with a writer that sets every key of the file
// from the state into a fresh container, and a reader that copies the keys back into the state.
#include <string_view>

#include "engine/settings/settings_file.h"
#include "game/save/save_folder.h"
#include "game/save/save_values.h"
#include "game/state/game_state.h"

namespace game {

struct SaveFile {
    std::string_view name;
    void (*write)(const GameState& state, eng::SettingsFile& file);
    void (*read)(GameState& state, FieldReader& in);
};

// Writes the file from the current state (a fresh container: the file holds exactly these keys).
bool writeSaveFile(SaveFolder& folder, const GameState& state, const SaveFile& f);
// Loads the file and reads it into the state; false when it is missing or unreadable.
bool readSaveFile(SaveFolder& folder, GameState& state, const SaveFile& f);
// The initialiser: read the file when it loads, else write it at once from the current state.
void initialiseSaveFile(SaveFolder& folder, GameState& state, const SaveFile& f);

}  // namespace game
