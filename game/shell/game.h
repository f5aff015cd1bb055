#pragma once
// The game as the app sees it: one object holding all game state, hung on the scene tree, and
// the scenes it registers.
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/scene_tree.h"
#include "game/state/game_state.h"

namespace game {

struct Options {
    std::filesystem::path dataDir;
    bool backgroundSaves = false;  // write save files on a writer thread (the app's game does)
};

class Game : public eng::Context {
public:
    Game(eng::SceneTree& tree, Options opts);
    ~Game() override;

    eng::SceneTree& tree() { return tree_; }
    const Options& options() const { return opts_; }
    // The scene the game opens with.
    std::string firstScene() const;

    // Reaches the game from any node in play.
    static Game& of(const eng::Node& n);

    // The global objects (Hero, HeroData, ... Shouhundata, CreateTips, ShowSkillHurt).
    GameState& state() { return state_; }

private:
    eng::SceneTree& tree_;
    Options opts_;
    GameState state_;
    eng::Ref<eng::Node> battleFlag_;
};

// The short script the play command runs where there is no display.
const char* demoScript();

}  // namespace game
