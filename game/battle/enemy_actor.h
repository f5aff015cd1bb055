#pragma once
// The enemy on the field: one class for all 28 kinds, and the base of the boss. It joins 敌人对象
// on entry, picks a random deployed hero, hands that hero its attack at every tick of its attack
// timer, shows each loss of hit points as one red number per fixed update, and once its hit points
// are gone plays "over", pays its target experience and a drop, and leaves the list.
//
// Heroes and skills hurt it by lowering Hp directly (`enemy->Hp -= damage`); Hp keeps only the
// whole part of the result.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/timer.h"
#include "engine/scene/animated_sprite.h"
#include "engine/scene/area.h"
#include "engine/ui/controls.h"
#include "game/state/actor_ref.h"
#include "game/state/number.h"
#include "game/state/record.h"
#include "game/ui/toast.h"

namespace game {

struct GameState;
struct EnemyKind;

// A whole number that stays whole: anything assigned, added or subtracted keeps the whole part of
// the result, cut toward zero (100 − 12.7 leaves 87).
class WholeNumber {
public:
    constexpr WholeNumber() = default;
    template <std::integral I>
        requires(!std::same_as<I, bool>)
    constexpr WholeNumber(I v) : v_(static_cast<int64_t>(v)) {}  // NOLINT
    WholeNumber(Number n) : v_(n.toInteger()) {}                 // NOLINT: a real is cut

    WholeNumber& operator-=(Number d) { return *this = WholeNumber(Number(v_) - d); }
    WholeNumber& operator+=(Number d) { return *this = WholeNumber(Number(v_) + d); }
    constexpr int64_t value() const { return v_; }
    operator Number() const { return Number(v_); }  // NOLINT

    friend constexpr bool operator==(WholeNumber a, WholeNumber b) { return a.v_ == b.v_; }
    friend constexpr auto operator<=>(WholeNumber a, WholeNumber b) { return a.v_ <=> b.v_; }

private:
    int64_t v_ = 0;
};

// What the spawner hands an enemy before it enters play, from a level record.
struct EnemyStats {
    WholeNumber Hp = 100;
    std::string Lv;
    Number AttackDamage = 10;
    Number AttackSpeed = 3.0;

    // The "Hp", "Lv", "AttackDamage" and "AttackSpeed" of a level record ("Type" is not copied).
    static EnemyStats fromLevelRecord(const Record& level);
};

class EnemyActor : public eng::Area {
public:
    // An ordinary enemy of `kind` with the default stats; its node name is the kind's name.
    EnemyActor(GameState& state, const EnemyKind& kind);
    ~EnemyActor() override;

    // --- Fields, under their design names (also registered in fields() for the driver) ---
    WholeNumber Hp = 100;
    std::string Lv;  // ordinary enemies only; shown in the label
    Number AttackDamage = 10;
    Number AttackSpeed = 3.0;
    int64_t Type = 1;  // 1 physical, 2 spell: the formula heroes strike with
    ActorRef<HeroActor> HeroTarget;
    std::string AnimatedState = "idle";  // "idle", "attack1", "attack2", "over"
    int64_t Init_Hp = 0;                 // the Hp last shown
    bool 暗夜神技 = false;               // set by the night-god skill, cleared once its text shows

    // --- Parts, made by the constructor (the actor's scene) ---
    eng::Timer* AttackSpeedTimer = nullptr;
    eng::ProgressBar* Hpbar = nullptr;
    eng::Label* ShowLv = nullptr;  // none on a boss
    eng::AnimatedSprite* Body = nullptr;
    eng::AnimatedSprite* 受击特效 = nullptr;  // the hit flash, animation "0" (a boss's 受击特效动画)
    eng::Node* HurtNumPos = nullptr;
    eng::OverlayLayer* UILayer = nullptr;
    eng::Node* NodeUI = nullptr;  // bar and label
    std::function<std::unique_ptr<FloatingText>()> HurtNum = make红色飘浮字体;
    eng::Ref<FloatingText> lastHurtNum_;  // a loss on the very next frame adds to it

    // --- Operations ---
    void UpdateAnimateds();
    void GetHeroObject();
    void UpdateBar();
    virtual void Over();
    void Create_HurtNum(const std::string& text);
    void 激活暗夜神技伤害特效();
    // The ordinary death roll, by the kind's form (standard or four-way).
    void 死亡奖励();
    void _on_attack_speed_timeout();
    void _on_body_animation_finished();

    // The ordinary enemy's kind; none for a boss.
    const EnemyKind* kind() const { return kind_; }
    bool isBoss() const { return kind_ == nullptr; }
    GameState& state() const { return state_; }

    const char* typeName() const override { return "EnemyActor"; }
    void onEnter() override;
    void fixedUpdate(double dt) override;

    // The body's frame size in pixels; the bar and label sit above it.
    int bodySize() const { return bodySize_; }

protected:
    // What differs between an ordinary enemy and a boss.
    struct Build {
        std::string name;
        int bodySize = 128;
        const char* hitFlashName = "受击特效";
        bool label = true;
        const char* attackText = "敌人发起了进攻伤害值:";
        int64_t experience = 10;
    };
    EnemyActor(GameState& state, const Build& build);

    // The body frames of this kind, used when none were set before entry.
    virtual eng::SpriteFramesPtr lookFrames();
    // What the death pays after the experience: the death roll here, a boss's own routine there.
    virtual void payDrop();
    void describeFields() override;

private:
    void makeParts(const Build& b);

    GameState& state_;
    const EnemyKind* kind_ = nullptr;
    std::string attackText_;
    int64_t experience_ = 10;
    int bodySize_ = 128;
    bool listed_ = false;  // in 敌人对象
};

// A new ordinary enemy of `kind` with `stats`, ready to be added to a spawn marker.
std::unique_ptr<EnemyActor> makeEnemy(GameState& state, const EnemyKind& kind, const EnemyStats& stats);
// By kind name and a level record; nullptr for a name that is no enemy kind.
std::unique_ptr<EnemyActor> makeEnemy(GameState& state, std::string_view kindName, const Record& level);

}  // namespace game
