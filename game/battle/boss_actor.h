#pragma once
// A boss fights exactly like an ordinary enemy, with its own fixed stats, no level label, a glow
// under its body that goes out at death, a bigger body, and at death 50 experience and its kind's
// drop routine (A to C its own 死亡掉落奖励, D and E the shared ones of BonusDrop).
#include <memory>
#include <string_view>

#include "game/battle/enemy_actor.h"

namespace game {

struct BossKind;

class BossActor : public EnemyActor {
public:
    static constexpr int kBodySize = 192;

    // A boss of `kind` with the kind's Hp, AttackDamage and AttackSpeed; its node name is the
    // kind's name.
    BossActor(GameState& state, const BossKind& kind);

    eng::AnimatedSprite* Boos的体下特效 = nullptr;  // hidden at death
    eng::AnimatedSprite* 受击特效动画 = nullptr;    // the same part as 受击特效

    void Over() override;
    // The kind's drop routine.
    void 死亡掉落奖励();

    const BossKind& bossKind() const { return bossKind_; }
    const char* typeName() const override { return "BossActor"; }
    void onEnter() override;

protected:
    eng::SpriteFramesPtr lookFrames() override;
    void payDrop() override;

private:
    void keepLooksInField();
    const BossKind& bossKind_;
};

std::unique_ptr<BossActor> makeBoss(GameState& state, const BossKind& kind);
// By name; nullptr for a name that is no boss.
std::unique_ptr<BossActor> makeBoss(GameState& state, std::string_view name);

}  // namespace game
