#pragma once
// 英雄面板: one hero's figures with the soul bonuses beside them, and its three actions: deploy
// (`up`), tempering (洗练属性, at the hero's maximum level, paid in gold stones) and the global
// tempering lock (锁定淬炼). A tempering roll is shown on the preview page 淬炼属性分页 first;
// only its accept button writes the roll into the hero's record.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/random.h"
#include "engine/ui/controls.h"
#include "game/state/game_state.h"

namespace game {

class TemperPage;

// The tempering prices in gold stones, keyed by the hero code written as text.
const std::vector<std::pair<std::string, std::string>>& temperPriceTable();

// The six keys a roll draws, in the order the reals are drawn after the maximum HP.
inline constexpr const char* kTemperRealKeys[] = {"AttackDamage", "AttackSpeed", "DefenseValue", "Critical_Strike",
                                                  "SpellDamage"};

// One tempering roll into `scratch`: the maximum HP a whole number between the two records'
// values (stored as a real), then each of the five others a real between them rounded to one
// decimal through "%0.1f".
void rollTemper(eng::Random& random, const Record& min, const Record& max, Record& scratch);

// A real rounded the way tempering rounds: written with "%0.1f" and read back.
double roundTenth(double v);

class HeroPanel : public eng::Panel {
public:
    explicit HeroPanel(GameState& state);

    int Code = -1;             // the hero shown; set before the panel enters play
    eng::Ref<TemperPage> page;  // the preview page this panel opened, or none
    std::vector<std::pair<std::string, std::string>> 价格 = temperPriceTable();

    eng::Label* Title = nullptr;
    eng::Label* 血量 = nullptr;
    eng::Label* 最大血量 = nullptr;
    eng::Label* 物理伤害 = nullptr;
    eng::Label* 法术伤害 = nullptr;
    eng::Label* 攻击速度 = nullptr;
    eng::Label* 防御值 = nullptr;
    eng::Label* 等级 = nullptr;
    eng::Label* 最大等级 = nullptr;
    eng::Label* 最大经验值 = nullptr;
    eng::Label* 当前经验值 = nullptr;
    eng::Label* 暴击 = nullptr;
    eng::Button* 洗练属性 = nullptr;  // tempering
    eng::Label* 锤炼Label = nullptr;
    eng::Button* 锁定淬炼 = nullptr;  // the lock
    eng::Label* 淬炼锁定Label = nullptr;
    eng::Button* up = nullptr;        // deploy
    eng::Button* close = nullptr;
    eng::Node* 淬炼属性父节点 = nullptr;
    eng::ImageRect* portrait = nullptr;

    // The price of the shown hero, or nothing for a hero that cannot be tempered.
    std::optional<int64_t> price() const;

    void _on_up_pressed();
    void _on_金石淬炼_pressed();
    void _on_锁定淬炼_pressed();
    void _on_close_pressed();
    void 淬炼属性分页创建();

    // What every fixed update shows: the buttons for the hero's level and the lock, its figures.
    void 显示按钮状态();
    void 显示属性();

    const char* typeName() const override { return "英雄面板"; }
    void onEnter() override;
    void fixedUpdate(double dt) override;

private:
    const Record* shownRecord() const;  // entry Code of HeroDatas, or none

    GameState& state_;
};

// 淬炼属性分页: the last roll, from the scratch record 淬炼的零时数据.
class TemperPage : public eng::Panel {
public:
    explicit TemperPage(GameState& state);

    int code = 0;  // the hero the roll is for

    eng::Label* 最大血量 = nullptr;
    eng::Label* 物理伤害 = nullptr;
    eng::Label* 法术伤害 = nullptr;
    eng::Label* 攻击速度 = nullptr;
    eng::Label* 防御值 = nullptr;
    eng::Label* 等级 = nullptr;
    eng::Label* 最大等级 = nullptr;
    eng::Label* 最大经验值 = nullptr;
    eng::Label* 当前经验值 = nullptr;
    eng::Label* 暴击 = nullptr;
    eng::Button* up = nullptr;  // accept
    eng::Button* close = nullptr;

    void _on_up_pressed();
    void _on_close_pressed();

    const char* typeName() const override { return "淬炼属性分页"; }
    void onEnter() override;

private:
    GameState& state_;
};

// The panel of hero `code`, laid out to sit centred on the 720×1280 screen.
std::unique_ptr<HeroPanel> buildHeroPanel(GameState& state, int code);
// The preview page for hero `code`, laid out to sit inside the hero panel.
std::unique_ptr<TemperPage> buildTemperPage(GameState& state, int code);

}  // namespace game
