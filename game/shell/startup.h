#pragma once
// How the game comes up, in this order (the Game's constructor):
//   1. the global objects exist with their built-in values;
//   2. installSaves: Auto enters play and loads its files over them;
//   3. the objects enter play: Hero fills HeroDatas, so the roster lists the loaded records;
//   4. installShell: the store stand-in, the music library and the scenes;
//   5. the first scene shown is the login screen, kFirstScene.
#include "game/save/auto_save.h"
#include "game/stages/scene_names.h"

namespace game {

class Game;

// Adds Auto as an autoload; its start-up load runs inside this call.
AutoSave& installSaves(Game& game);

// Adds the store and the music library as autoloads and registers tap登录 and 主游戏场景.
// Needs Auto (installs it when missing).
void installShell(Game& game);

// Takes every node that reaches the global objects out of the tree (the scene in play, Auto,
// the store), for a game that ends while its tree lives on.
void shutDownShell(Game& game);

}  // namespace game
