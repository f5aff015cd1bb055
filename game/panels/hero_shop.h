#pragma once
// 英雄商城: the hero shop sells nothing. Each of its four hero buttons tells, in a toast on the
// layer the shop sits on, where that hero is found.
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/controls.h"
#include "game/state/game_state.h"

namespace game {

struct HeroShopEntry {
    const char* button;  // the button's name, the hero's name
    int heroCode;
    const char* toast;   // where the hero comes from
};
const std::vector<HeroShopEntry>& heroShopEntries();

class HeroShop : public eng::Panel {
public:
    explicit HeroShop(GameState& state);

    eng::Button* close = nullptr;

    // A press on the hero button of that name.
    void 获取途径(const std::string& button);
    void _on_close_pressed() { queueFree(); }

    const char* typeName() const override { return "英雄商城"; }
    void onEnter() override;

private:
    GameState& state_;
};

std::unique_ptr<HeroShop> build英雄商城(GameState& state);

}  // namespace game
