#pragma once
// The family-A hero on the field: mirrors its stat record in its bars and label, strikes the most
// recently added live enemy whenever its attack timer runs out, applies what enemies and items
// hand it through the pending fields, heals itself from the bag, levels up, and removes itself
// once its death animation has played. One class for all six heroes; their differences are the
// member table (hero_table.h).
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/timer.h"
#include "engine/scene/animated_sprite.h"
#include "engine/scene/area.h"
#include "engine/ui/controls.h"
#include "game/battle/hero_table.h"
#include "game/state/actor_ref.h"
#include "game/state/number.h"
#include "game/state/record.h"
#include "game/ui/toast.h"

namespace game {

struct GameState;
class EnemyActor;
class HeroLooks;

class HeroActor : public eng::Area {
public:
    HeroActor(GameState& state, const HeroMember& member);

    // Pending hand-offs: the only way enemies, bosses and item use reach the hero.
    Number 敌人的伤害值 = 0;  // set (not added to) by each attack; the damage step applies it
    Number 敌人经验值 = 0;    // +10 per enemy kill, +50 per boss kill
    Number 血瓶回血量 = 0;    // +10 / +50 per bottle used from the bag
    Number StateExp = 0;      // +20 per experience bottle

    // Mirrors, read by item use.
    Number StateHp = 0;  // the health bar's value as last synchronised
    Number MaxHp = 0;    // the bar's maximum: the record's MaxHp + the soul max-HP total
    int64_t Lv = 0;
    int64_t MaxLV = 0;

    std::string 动画状态标记 = "idle";  // "idle", "attack1".."attack3", "over"
    ActorRef<EnemyActor> 敌人目标对象;
    double 最大攻击速度;

    // Parts, made and wired by buildHeroActor; all are children of the actor.
    eng::ProgressBar* 血量条 = nullptr;
    eng::ProgressBar* 经验条 = nullptr;
    eng::Timer* 攻击速度 = nullptr;  // one-shot; restarted whenever it is stopped with a target
    eng::Label* 显示等级 = nullptr;
    eng::AnimatedSprite* 身体动画 = nullptr;
    std::function<std::unique_ptr<FloatingText>()> 受击飘字;      // red floating text
    std::function<std::unique_ptr<FloatingText>()> 绿色飘浮字体;  // green floating text
    eng::OverlayLayer* UI图层 = nullptr;
    eng::Node* 字体生成位置 = nullptr;
    eng::AnimatedSprite* 升级特效动画 = nullptr;      // animation "0"
    eng::AnimatedSprite* 英雄受击特效动画 = nullptr;  // animation "0"
    eng::AnimatedSprite* 加血动画 = nullptr;          // animation "addhp"
    eng::AnimatedSprite* 绝对防御 = nullptr;          // animation "0"; only where the member has it

    const HeroMember& member() const { return member_; }
    // The hero's named stat record in Hero (looked up at each use: a load may replace it).
    Record& record() const;

    // The steps of the fixed update, by their names, in the order it runs them.
    void 外部数据同步到本地();
    void 自动回血();
    void 攻击敌人();
    void 英雄升级();
    void 英雄受伤();
    void 死亡函数();
    // Handlers wired by the builder.
    void _on_攻击速度_timeout();
    void _on_身体动画_animation_finished();

    const char* typeName() const override { return "HeroActor"; }
    void onEnter() override;
    void fixedUpdate(double dt) override;
    void update(double dt) override;

private:
    struct Slot {
        std::string_view key;
        size_t at = size_t(-1);
        uint64_t layout = 0;  // the record layout `at` was found in (0: none yet)
    };
    // The record fields read and written every step.
    struct Slots {
        Slot AttackDamage{"AttackDamage"};
        Slot AttackSpeed{"AttackSpeed"};
        Slot Critical_Strike{"Critical_Strike"};
        Slot DefenseValue{"DefenseValue"};
        Slot ExpMaxValue{"ExpMaxValue"};
        Slot ExpState{"ExpState"};
        Slot Hp{"Hp"};
        Slot Lv{"Lv"};
        Slot MaxHp{"MaxHp"};
        Slot MaxLV{"MaxLV"};
        Slot SpellDamage{"SpellDamage"};
    };
    // Inline: a hero reads a dozen fields a step through these.
    static Record::Value* field(Record& r, Slot& s) {
        const auto& e = r.entries();
        if (s.layout == r.layout() && s.at < e.size()) return const_cast<Record::Value*>(&e[s.at].second);
        return search(r, s);
    }
    static Record::Value* search(Record& r, Slot& s);
    static Number num(Record& r, Slot& s) {
        const Record::Value* v = field(r, s);
        if (auto* n = v ? std::get_if<Number>(v) : nullptr) return *n;
        return Number(0);
    }
    static void set(Record& r, Slot& s, Number v);

    void levelUp(Record& r);
    void floatText(bool red, const std::string& text);
    static void playEffect(eng::AnimatedSprite* fx, const char* anim);
    void registerFields();

    GameState& state_;
    const HeroMember& member_;
    double flash_ = 0;  // seconds of the red hit tint left
    Slots slots_;
    std::optional<Number> shownLv_;  // the level 显示等级 was last written for
};

// The actor of family-A hero `code` with all its parts, named by the hero. Pictures come from
// `looks` (generated once per hero and kept there). nullptr for a hero that does not fight.
std::unique_ptr<HeroActor> buildHeroActor(GameState& state, int code, HeroLooks& looks);

// Fills HeroData.HeroScene with the templates of the six family-A heroes. The templates share
// one HeroLooks, so each hero's pictures are generated once per game.
void installHeroTemplates(GameState& state);

}  // namespace game
