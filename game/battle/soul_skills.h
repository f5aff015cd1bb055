#pragma once
// The battle skills of two beast souls, each switched on by its bond (bonds.h):
// - 暗夜神王技能: while 暗夜神王 is enchanted, off the home stage, it strikes every live enemy
//   for 100 on every frame of its animation, each hit with its log line and the cyan skill text;
// - 粉翼雷刃使技能管理: while 粉翼雷刃使 is enchanted, off the home stage, it launches homing
//   projectiles 粉翼雷刃使技能, each of which hurts its target once by 200.
// Each timer is one-shot, so the battle flag and the bond are checked again before every strike.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/timer.h"
#include "engine/scene/animated_sprite.h"
#include "engine/scene/area.h"
#include "game/state/actor_ref.h"
#include "game/state/game_state.h"

namespace game {

// What a strike of the night-god skill logs, before its value.
inline constexpr const char* kNightGodLogText = "暗夜神王发动暗夜神技伤害值:";

// The shared timer rule of both skills: with the soul enchanted off the home stage, a stopped
// timer starts when the battle flag and the bond are on; without the soul, or at home, it stops.
void controlSoulTimer(const GameState& state, eng::Timer& timer, int soulIndex, bool bond);

class NightGodSkill : public eng::AnimatedSprite {
public:
    static constexpr int kDamage = 100;
    // Seconds from the start of the timer to the strike: well inside a wave (about 8 s of fighting
    // from its first enemy), so a strike does not fall in the pause between two waves.
    static constexpr double kPeriod = 5.0;

    explicit NightGodSkill(GameState& state);

    eng::Timer* Timer = nullptr;
    bool 启动伤害 = false;

    void 控制();
    void 伤害();
    void _on_timer_timeout();
    void _on_animation_finished();

    const char* typeName() const override { return "暗夜神王技能"; }
    void update(double dt) override;  // control, damage, then the animation moves on

private:
    GameState& state_;
    bool framesAsked_ = false;  // their painting is queued on the store's helper
};

class ThunderBlade : public eng::Area {
public:
    explicit ThunderBlade(GameState& state);

    int64_t speed = 300;
    ActorRef<EnemyActor> 目标;
    eng::Vec2 目标位置距离;  // the direction of flight, a unit vector once it has flown
    eng::AnimatedSprite* 动画 = nullptr;

    static constexpr int kDamage = 200;

    void 寻找目标();
    void _on_area_entered(eng::Area* other);

    const char* typeName() const override { return "粉翼雷刃使技能"; }
    void onEnter() override;
    void fixedUpdate(double dt) override;

private:
    GameState& state_;
};
std::unique_ptr<ThunderBlade> make粉翼雷刃使技能(GameState& state);

class ThunderBladeLauncher : public eng::Node {
public:
    static constexpr double kPeriod = 2.0;

    explicit ThunderBladeLauncher(GameState& state);

    eng::Timer* Timer = nullptr;
    eng::Node* 位置 = nullptr;                                      // the launch point
    std::function<std::unique_ptr<ThunderBlade>()> 粉翼雷刃使技能;  // the projectile template

    void 控制();
    void _on_timer_timeout();

    const char* typeName() const override { return "粉翼雷刃使技能管理"; }
    void update(double dt) override { 控制(); }

private:
    GameState& state_;
};

// The two skills as the main scene holds them, placed over the field.
std::unique_ptr<NightGodSkill> build暗夜神王技能(GameState& state);
std::unique_ptr<ThunderBladeLauncher> build粉翼雷刃使技能管理(GameState& state);

}  // namespace game
