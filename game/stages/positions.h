#pragma once
// 角色位置: the hero markers on the left of the field. On AddScene it makes the hero's actor on
// the marker of the next slot; on RemoveScene it takes every placed and deployed actor away.
#include <memory>
#include <vector>

#include "engine/core/node.h"
#include "game/state/game_state.h"

namespace game {

class HeroPositions : public eng::Node {
public:
    static constexpr int kMarkers = 3;

    explicit HeroPositions(GameState& state);

    // The actors this node placed, for reference; a removed one reads as none.
    std::vector<eng::Ref<eng::Node>> 记录并且引用上架的英雄;

    void _on_AddScene(int code);
    void _on_RemoveScene();

    const char* typeName() const override { return "角色位置"; }
    void onEnter() override;
    void onExit() override;

private:
    GameState& state_;
    int addConnection_ = 0, removeConnection_ = 0;
};

// The node with its three markers "0", "1", "2": centre, left and right of the formation.
std::unique_ptr<HeroPositions> build角色位置(GameState& state);

}  // namespace game
