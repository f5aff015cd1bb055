#pragma once
// 物品面板: one item's name and effect, and its use button. Potions work on every deployed hero
// through the actor's pending fields (血瓶回血量, StateExp); soul books spend one book and draw a
// beast soul, or potions and gold stones. Every outcome is a toast on SceneUI of Hero.
#include <memory>

#include "engine/core/random.h"
#include "engine/ui/controls.h"
#include "game/state/game_state.h"

namespace game {

class ItemPanel : public eng::Panel {
public:
    explicit ItemPanel(GameState& state);

    int Code = -1;  // the item index shown; set before the panel enters play

    eng::Label* Title = nullptr;
    eng::Label* 物品功效 = nullptr;
    eng::Label* 持有数量 = nullptr;
    eng::ImageRect* 图标 = nullptr;
    eng::Button* 使用 = nullptr;
    eng::Button* close = nullptr;

    void _on_使用_pressed();
    void _on_close_pressed();

    // The uses, by item.
    void add_hp();
    void add_max_hp();
    void add_exp();
    void 获得初级兽魂();
    void 获得中级兽魂();
    void 获得高级兽魂();

    const char* typeName() const override { return "物品面板"; }
    void onEnter() override;
    void update(double dt) override;

private:
    void heal(int item, int amount, const char* usedUp);
    void useBook(int row);
    void toast(const std::string& text) const;
    eng::Random& random();

    GameState& state_;
    eng::Random fallback_;  // only when the panel is used outside a tree
};

// The panel for item index `code`, laid out to sit centred on the 720×1280 screen.
std::unique_ptr<ItemPanel> buildItemPanel(GameState& state, int code);

}  // namespace game
