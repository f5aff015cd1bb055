#include "game/save/save_set.h"

namespace game {

bool writeSaveFile(SaveFolder& folder, const GameState& state, const SaveFile& f) {
    eng::SettingsFile file;
    f.write(state, file);
    return folder.write(f.name, file);
}

bool readSaveFile(SaveFolder& folder, GameState& state, const SaveFile& f) {
    eng::SettingsFile file;
    if (!folder.load(f.name, file)) return false;
    FieldReader in(file);
    f.read(state, in);
    if (in.damaged()) folder.markDamaged(f.name);
    return true;
}

void initialiseSaveFile(SaveFolder& folder, GameState& state, const SaveFile& f) {
    if (!readSaveFile(folder, state, f)) writeSaveFile(folder, state, f);
}

}  // namespace game
