#include "game/battle/boss_actor.h"

#include "engine/core/scene_tree.h"
#include "game/battle/bonus_drop.h"
#include "game/battle/boss_table.h"
#include "game/battle/enemy_looks.h"
#include "game/state/game_state.h"
#include "game/ui/screen_layout.h"

namespace game {

BossActor::BossActor(GameState& state, const BossKind& kind)
    : EnemyActor(state, Build{kind.name, kBodySize, "受击特效动画", false, "Boos发起了进攻 伤害值:", kBossExperience}),
      bossKind_(kind) {
    Hp = kind.Hp;
    AttackDamage = kind.AttackDamage;
    AttackSpeed = kind.AttackSpeed;
    受击特效动画 = 受击特效;

    // Under the body: first among the children, so it is drawn first.
    Boos的体下特效 = make<eng::AnimatedSprite>("Boos的体下特效");
    Boos的体下特效->position = {0, -6};
    moveChild(Boos的体下特效, 0);
}

void BossActor::Over() {
    if (Hp <= 0) {
        AnimatedState = "over";
        Boos的体下特效->visible = false;
        NodeUI->visible = false;
    }
}

void BossActor::onEnter() {
    if (!Boos的体下特效->frames) Boos的体下特效->frames = underBodyFrames(*tree(), kBodySize);
    Boos的体下特效->play("idle");
    EnemyActor::onEnter();
    keepLooksInField();
}

void BossActor::keepLooksInField() {
    // A boss is wider than the enemies its marker was placed for: on the outer marker its looks
    // move in from the field's edge. Its body for hits stays on the marker, so every hit lands
    // as it would.
    const float half = kBodySize / 2.f, x = globalPosition().x;
    const float left = kFieldRect.x + half, right = kFieldRect.x + kFieldRect.w - half;
    const float dx = x > right ? right - x : (x < left ? left - x : 0);
    if (dx == 0) return;
    for (eng::Node* part : {static_cast<eng::Node*>(Body), static_cast<eng::Node*>(受击特效),
                            static_cast<eng::Node*>(Boos的体下特效), NodeUI, HurtNumPos})
        part->position.x += dx;
}

eng::SpriteFramesPtr BossActor::lookFrames() { return bossFrames(*tree(), bossKind_); }

void BossActor::payDrop() { 死亡掉落奖励(); }

void BossActor::死亡掉落奖励() {
    GameState& s = state();
    eng::Random& rng = tree()->random();
    switch (bossKind_.routine) {
        case DropRoutine::A:
        case DropRoutine::B:
        case DropRoutine::C: applyDrop(s, rollBossDrop(bossKind_.routine, rng, s.HeroLattice.GetHeroIcon)); break;
        case DropRoutine::D: s.BonusDrop.Boos死亡奖励掉落(s, rng); break;
        case DropRoutine::E: s.BonusDrop.Boos死亡奖励掉落2(s, rng); break;
    }
}

std::unique_ptr<BossActor> makeBoss(GameState& state, const BossKind& kind) {
    return std::make_unique<BossActor>(state, kind);
}

std::unique_ptr<BossActor> makeBoss(GameState& state, std::string_view name) {
    const BossKind* k = findBossKind(name);
    return k ? makeBoss(state, *k) : nullptr;
}

}  // namespace game
