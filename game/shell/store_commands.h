#pragma once
// The script's side of the store stand-in: `login CODE` answers the waiting login call, `advert
// CODE` the waiting reward video. Adding
// the commands hands the store's answers to the script: no sheet is shown.
#include "engine/driver/script_driver.h"
#include "game/store/store.h"

namespace game {

class Game;

void addStoreCommands(Store& store, eng::ScriptDriver& driver);
// The same for the game's store; does nothing when the game has none.
void addStoreCommands(Game& game, eng::ScriptDriver& driver);

}  // namespace game
