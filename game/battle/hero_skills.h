#pragma once
// The skills 光神 and 幻灵剑主 carry as parts of their actors: a launcher that fires a homing
// projectile while the hero's bond holds, and for 幻灵剑主 a defence skill that adds 500 to its
// record for a while. The bonus is noted in ywcdww.cfg so that a bonus still on when the game
// stops is taken off again at the next start.
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/core/timer.h"
#include "engine/scene/animated_sprite.h"
#include "engine/scene/area.h"
#include "game/state/actor_ref.h"

namespace game {

struct GameState;
struct HeroDataGlobal;
class HeroActor;
class SaveFolder;

inline constexpr const char* kDefenceBonusFile = "ywcdww.cfg";  // section "heros", key "yw"
inline constexpr int64_t kDefenceBonus = 500;

// A projectile that homes on the last live enemy, or flies right while there is none.
class HomingSkill : public eng::Area {
public:
    HomingSkill(std::string name, GameState& state);

    int64_t speed = 300;               // pixels per second
    ActorRef<EnemyActor> 目标;         // a removed enemy reads as none
    eng::Vec2 目标位置距离{};           // direction of flight, a unit vector once it has flown

    eng::AnimatedSprite* 动画 = nullptr;

    // Take a target when it has none, aim, move.
    void fixedUpdate(double dt) override;

protected:
    // The area met another; only enemies matter.
    virtual void hit(EnemyActor& touched) = 0;
    GameState& state_;
};

// 光神技能: the enemy it touches, whichever it is, loses 50; then it is gone.
class LightSkill : public HomingSkill {
public:
    static constexpr int64_t kDamage = 50;
    explicit LightSkill(GameState& state);
    const char* typeName() const override { return "光神技能"; }

protected:
    void hit(EnemyActor& touched) override;
};

// 幻灵剑主技能: once it has touched an enemy it strikes its target for 20 every 伤害间隔, until
// 消失时间 runs out.
class SwordSkill : public HomingSkill {
public:
    static constexpr int64_t kDamage = 20;
    static constexpr double kInterval = 0.5;  // seconds between strikes
    static constexpr double kLifetime = 4.0;  // seconds from entry until it vanishes
    explicit SwordSkill(GameState& state);

    bool 触发伤害 = false;
    eng::Timer* 伤害间隔 = nullptr;
    eng::Timer* 消失时间 = nullptr;

    void fixedUpdate(double dt) override;
    void _on_伤害间隔_timeout();
    const char* typeName() const override { return "幻灵剑主技能"; }

protected:
    void hit(EnemyActor& touched) override;
};

// 技能发射位置: at each tick of its timer, fires one projectile from where it stands, off the
// home stage, in battle and while the bond flag holds.
class SkillLauncher : public eng::Node {
public:
    using Template = std::function<std::unique_ptr<eng::Node>()>;
    SkillLauncher(GameState& state, bool HeroDataGlobal::*bond, double period, Template projectile);

    eng::Timer* 发射计时 = nullptr;  // repeating
    Template 技能模板;

    void _on_发射计时_timeout();
    const char* typeName() const override { return "技能发射位置"; }

private:
    GameState& state_;
    bool HeroDataGlobal::*bond_;
};

// 触发防御技能 of 幻灵剑主: in battle off the home stage it waits 触发技能, then adds 500 to the
// record's DefenseValue for 技能维持, and cycles so for as long as it is on the field.
class DefenceSkill : public eng::AnimatedSprite {
public:
    static constexpr double kTriggerWait = 8.0;
    static constexpr double kDuration = 5.0;

    // folder: where ywcdww.cfg lives; nullptr looks up Auto's folder on entry (none: in memory only).
    DefenceSkill(GameState& state, SaveFolder* folder = nullptr);

    bool 技能状态 = false;
    int64_t 初始化的防御值 = 0;  // the bonus now in the record: 500 while on, else 0
    eng::Timer* 触发技能 = nullptr;
    eng::Timer* 技能维持 = nullptr;

    void onEnter() override;
    void update(double dt) override;
    void _on_触发技能_timeout();
    void _on_技能维持_timeout();
    const char* typeName() const override { return "触发防御技能"; }

private:
    void writeBonus();
    GameState& state_;
    SaveFolder* folder_;
};

// The take-off step: reads the bonus still noted in ywcdww.cfg, takes its whole part off the
// record of 幻灵剑主, and leaves the file at 0 (a missing or unreadable file counts as 0 and is
// written anew). Returns the amount taken off. folder may be nullptr: nothing is read or written.
int64_t takeOffDefenceBonus(GameState& state, SaveFolder* folder);

// Adds the launcher (and for 幻灵剑主 the defence skill) to the actor of a skill-carrying hero.
void addHeroSkills(HeroActor& actor, GameState& state);

}  // namespace game
