#pragma once
// Every frame, 战斗状态 of Hero follows whether 敌人对象 of EnemyState holds an enemy. Other code
// may write the flag in between; the next frame's rule overrides it. Added as an autoload, so it
// runs before the scene's own updates.
#include "engine/core/node.h"
#include "game/state/game_state.h"

namespace game {

class BattleFlagRule : public eng::Node {
public:
    explicit BattleFlagRule(GameState& state) : eng::Node("EnemyState"), state_(state) {}
    void update(double) override { state_.Hero.战斗状态 = !state_.EnemyState.敌人对象.empty(); }

private:
    GameState& state_;
};

}  // namespace game
