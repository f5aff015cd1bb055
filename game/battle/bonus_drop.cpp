/*
 * Turns a death into loot in two stages: a roll draws from the generator and returns a DropPlan
 * without touching the game state, then applyDrop carries that plan out. rollDeath serves ordinary
 * enemies, while rollBossDrop hands over to one of five routines built on the same small step
 * helpers. Each draw moves the generator on, so adding, removing or reordering draws changes what
 * a given seed yields.
 */
#include "game/battle/bonus_drop.h"

#include "game/state/amount.h"
#include "game/state/game_state.h"

namespace game {

namespace {
using K = DropStep::Kind;

// The battle log puts the step's count straight after these texts, which is why they end in the
// multiplication sign.
constexpr const char* k书 = "获得物品：苍岚盟誓书 * ";
constexpr const char* k中级书 = "获得物品：中级兽魂书 * ";
constexpr const char* k高级书 = "获得物品：魂契秘典 * ";
constexpr const char* k凝血瓶 = "获得 凝血瓶 *";
constexpr const char* k金石 = "获得金石 * ";

DropStep item(int index, int64_t n, const char* text) { return {K::Item, index, n, text}; }
DropStep gold(eng::Random& rng, int64_t lo, int64_t hi) { return {K::Gold, 0, rng.range(lo, hi), k金石}; }
DropStep hero(int code, const char* text) { return {K::Hero, code, 0, text}; }

bool owns(const std::vector<Icon>& owned, int code) { return contains(owned, Icon::hero(code)); }

// Routine A: a contract book or gold.
void routineA(DropPlan& out, eng::Random& rng) {
    // Both ends of the range can come up, so 50 of 101 values win, just under half.
    if (rng.range(0, 100) < 50)
        out.push_back(item(kItem苍岚盟誓书, rng.range(1, 2), k书));
    else
        out.push_back(gold(rng, 10, 20));
}

// Routine B: 虎圣 once, gold 20-30 on every later lucky kill.
void routineB(DropPlan& out, eng::Random& rng, const std::vector<Icon>& owned) {
    if (rng.range(0, 100) < 50) {
        if (!owns(owned, kHero虎圣))
            out.push_back(hero(kHero虎圣, "获得英雄：虎圣"));
        else
            out.push_back(gold(rng, 20, 30));
    } else {
        out.push_back(gold(rng, 10, 20));
    }
}

// Routine C: the contract book three times in four, else the mid-grade book.
void routineC(DropPlan& out, eng::Random& rng) {
    if (rng.range(0, 100) < 50) {
        int64_t c = rng.range(0, 3);
        if (c <= 2)
            out.push_back(item(kItem苍岚盟誓书, rng.range(1, 2), k书));
        else
            out.push_back(item(kItem魂契秘典, rng.range(1, 2), k中级书));
    } else {
        out.push_back(gold(rng, 10, 20));
    }
}

// Routine D (Boos死亡奖励掉落).
void routineD(DropPlan& out, eng::Random& rng, const std::vector<Icon>& owned) {
    if (rng.range(0, 100) >= 50) {
        // A miss ends here, so the hero roll further down is reached only by kills that also gave
        // an item.
        out.push_back(gold(rng, 10, 20));
        return;
    }
    int64_t c = rng.range(0, 4);
    // Drawn before the item's amount, whereas routine E draws it after; the two sequences are not
    // interchangeable for a seed.
    int64_t h = rng.range(0, 100);
    if (c <= 2)
        out.push_back(item(kItem苍岚盟誓书, rng.range(1, 2), k书));
    else if (c == 3)
        out.push_back(item(kItem魂契秘典, rng.range(1, 2), k中级书));
    else
        out.push_back(item(kItem凝血瓶, rng.range(1, 3), k凝血瓶));
    // Only h = 1 passes. Together with the first roll that is 50/101 * 1/101, about one kill in
    // 204.
    if (h > 0 && h < 2) {
        int64_t k = rng.range(0, 2);
        if (k == 0) {
            // An owned hero leaves this outcome empty, with no gold in its place; the item above
            // is still given.
            if (!owns(owned, kHero光神)) out.push_back(hero(kHero光神, "获得角色 光神"));
        } else if (k == 1) {
            if (!owns(owned, kHero影王)) out.push_back(hero(kHero影王, "获得角色 影王"));
        } else {
            out.push_back(gold(rng, 10, 20));
        }
    }
}

// Routine E (Boos死亡奖励掉落2).
void routineE(DropPlan& out, eng::Random& rng, const std::vector<Icon>& owned) {
    if (rng.range(0, 100) >= 50) {
        out.push_back(gold(rng, 20, 30));
        return;
    }
    int64_t c = rng.range(0, 5);
    if (c <= 2)
        out.push_back(item(kItem苍岚盟誓书, rng.range(1, 2), k书));
    else if (c == 3)
        out.push_back(item(kItem魂契秘典, rng.range(1, 2), k中级书));
    else if (c == 4)
        out.push_back(item(kItem混沌归血契, rng.range(1, 2), k高级书));
    else
        out.push_back(item(kItem凝血瓶, rng.range(1, 3), k凝血瓶));
    int64_t h = rng.range(0, 100);
    if (h > 0 && h < 2) {
        // Here an owned hero is replaced by gold, so a lucky roll always adds a second step.
        if (!owns(owned, kHero光神))
            out.push_back(hero(kHero光神, "获得角色 光神"));
        else
            out.push_back(gold(rng, 10, 20));
    }
}
}  // namespace

DropPlan rollDeath(const EnemyKind& kind, eng::Random& rng) {
    DropPlan out;
    if (rng.range(0, 100) >= 50) return out;
    // A FourWay kind draws 0 to 3: 0 is a 血瓶, 1 a 凝血瓶, 2 and 3 rubies. Other kinds draw 0 or 1,
    // and there 1 means rubies.
    int64_t k = rng.range(0, kind.roll == DeathRoll::FourWay ? 3 : 1);
    if (k == 0)
        out.push_back(item(kItem血瓶, rng.range(kind.bottleMin, kind.bottleMax), "获得血瓶 * "));
    else if (k == 1 && kind.roll == DeathRoll::FourWay)
        out.push_back(item(kItem凝血瓶, rng.range(1, 2), "获得凝血瓶 * "));
    else
        out.push_back({K::Rubies, 0, rng.range(5, 10), "获得红宝石 * "});
    return out;
}

DropPlan rollBossDrop(DropRoutine routine, eng::Random& rng, const std::vector<Icon>& owned) {
    DropPlan out;
    switch (routine) {
        case DropRoutine::A: routineA(out, rng); break;
        case DropRoutine::B: routineB(out, rng, owned); break;
        case DropRoutine::C: routineC(out, rng); break;
        case DropRoutine::D: routineD(out, rng, owned); break;
        case DropRoutine::E: routineE(out, rng, owned); break;
    }
    return out;
}

void applyDrop(GameState& state, const DropPlan& plan) {
    for (const DropStep& s : plan) {
        switch (s.kind) {
            case K::Item:
                // The indices are checked by at(), which throws on a bad one; steps already
                // applied then stay applied.
                grant(state.Wup.物品背包, state.Wup.物品源文件.at(s.index));
                state.Wup.物品数量.at(s.index) = addAmount(state.Wup.物品数量.at(s.index), s.n);
                break;
            case K::Rubies: state.HeroData.红宝石数量 = addAmount(state.HeroData.红宝石数量, s.n); break;
            case K::Gold: state.HeroData.金石 = addAmount(state.HeroData.金石, s.n); break;
            case K::Hero: grant(state.HeroLattice.GetHeroIcon, state.HeroData.HeroIcon.at(s.index)); break;
        }
        // Logged after the state is written, so a listener that reads the state sees the new
        // amounts.
        if (s.kind == K::Hero)
            state.Hero.战斗信息.emit(s.text, BattleValue());
        else
            state.Hero.战斗信息.emit(s.text, BattleValue(s.n));
    }
}

void BonusDropService::Boos死亡奖励掉落(GameState& state, eng::Random& rng) const {
    // The owned heroes are read while rolling, and the plan is complete before applyDrop adds to
    // that same list.
    applyDrop(state, rollBossDrop(DropRoutine::D, rng, state.HeroLattice.GetHeroIcon));
}

void BonusDropService::Boos死亡奖励掉落2(GameState& state, eng::Random& rng) const {
    applyDrop(state, rollBossDrop(DropRoutine::E, rng, state.HeroLattice.GetHeroIcon));
}

}  // namespace game
