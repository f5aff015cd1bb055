#pragma once
// 初始化: the main game scene's set-up, its first element. Every entry into the scene starts with
// no hero deployed, no live enemy and no battle; what the player owns is left alone.
#include "engine/core/node.h"
#include "game/state/game_state.h"

namespace game {

class MainSceneSetup : public eng::Node {
public:
    explicit MainSceneSetup(GameState& state) : eng::Node("初始化"), state_(state) {}

    void 清除已上阵英雄和敌人();
    void onEnter() override { 清除已上阵英雄和敌人(); }
    const char* typeName() const override { return "初始化"; }

private:
    GameState& state_;
};

}  // namespace game
