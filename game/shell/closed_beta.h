#pragma once
// 内测节点: the closed-beta grant. Each time it enters play it hands out four heroes, six souls,
// potions, experience bottles, and 500000 gold stones and rubies. The shipped main game scene
// holds it only in closed-beta builds (CANGLAN_CLOSED_BETA).
#include "engine/core/node.h"
#include "game/state/game_state.h"

namespace game {

class ClosedBetaGrant : public eng::Node {
public:
    explicit ClosedBetaGrant(GameState& state) : eng::Node("内测节点"), state_(state) {}
    void onEnter() override;
    const char* typeName() const override { return "内测节点"; }

private:
    GameState& state_;
};

}  // namespace game
