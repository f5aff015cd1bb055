#pragma once
// 羁绊查看: the two bonds, each on its own card (羁绊1, 羁绊2) with the hero, the soul, what the
// bond does and whether it is active. A card reads its flag once, when it enters play; the view
// is a snapshot and does not follow later deployment or enchanting.
#include <memory>

#include "engine/ui/controls.h"
#include "game/state/game_state.h"

namespace game {

inline constexpr const char* kBondActive = "激活状态：已激活";
inline constexpr const char* kBondInactive = "激活状态：未激活";

class BondCard : public eng::Panel {
public:
    BondCard(GameState& state, std::string name, bool HeroDataGlobal::*flag);

    eng::Label* 激活状态 = nullptr;
    int heroCode = -1;  // whose portrait the card shows

    void onEnter() override;

private:
    GameState& state_;
    bool HeroDataGlobal::*flag_;
};

class BondView : public eng::Panel {
public:
    BondView();
    eng::Button* close = nullptr;
    void _on_close_pressed() { queueFree(); }
    const char* typeName() const override { return "羁绊查看"; }
    void onEnter() override;
};

std::unique_ptr<BondView> build羁绊查看(GameState& state);

}  // namespace game
