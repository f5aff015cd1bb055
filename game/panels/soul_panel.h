#pragma once
// 兽魂面板: one soul's title and five bonuses at its current star level, with star-up (升星,
// paid in rubies or gold stones by the soul) and enchant (附魔, at most seven souls at a time,
// each once). Enchanting adds the soul's current bonuses to the totals every hero reads.
#include <memory>

#include "engine/ui/controls.h"
#include "game/state/game_state.h"

namespace game {

class SoulPanel : public eng::Panel {
public:
    static constexpr int64_t kEnchantLimit = 7;

    explicit SoulPanel(GameState& state);

    int Code = -1;  // the soul shown (its index); set before the panel enters play

    eng::Label* Title = nullptr;
    eng::Label* 最大血量 = nullptr;
    eng::Label* 物理伤害 = nullptr;
    eng::Label* 法术伤害 = nullptr;
    eng::Label* 防御值 = nullptr;
    eng::Label* 暴击 = nullptr;
    eng::Button* 升星 = nullptr;
    eng::Label* 升星的label = nullptr;
    eng::Button* 附魔 = nullptr;
    eng::Button* close = nullptr;
    eng::ImageRect* portrait = nullptr;
    eng::Label* 星级 = nullptr;  // the row of stars under the emblem

    void 显示兽魂升星的价格还有按钮();
    void 更新属性到面板();
    void _on_升星_pressed();
    void _on_附魔_pressed();
    void _on_close_pressed();
    void 附魔兽魂();

    const char* typeName() const override { return "兽魂面板"; }
    void onEnter() override;
    void fixedUpdate(double dt) override;

private:
    bool validCode() const { return Code >= 0 && Code < ShouhunGlobal::kSoulCount; }
    void toast(const std::string& text);
    GameState& state_;
};

// The panel of soul `soulIndex`, laid out to sit centred on the 720×1280 screen.
std::unique_ptr<SoulPanel> buildSoulPanel(GameState& state, int soulIndex);

}  // namespace game
