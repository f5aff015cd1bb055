// Bosses on a small headless tree, and their drop routines A to E with seeded generators.
#include <gtest/gtest.h>

#include <algorithm>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/scene_tree.h"
#include "game/battle/bonus_drop.h"
#include "game/battle/boss_actor.h"
#include "game/battle/boss_table.h"
#include "game/battle/hero_actor.h"
#include "game/battle/hero_table.h"
#include "game/state/game_state.h"
#include "game/ui/screen_layout.h"

namespace game {
namespace {

// One set of tiny animations serves both the body and the hit effect. Only "idle" loops; the
// others come to an end, as "over" does after 3 frames at 10 per second, 0.3 seconds, so a falling
// boss can finish and leave within a test's frame budget.
eng::SpriteFramesPtr quickFrames() {
    auto f = std::make_shared<eng::SpriteFrames>();
    auto img = std::make_shared<eng::Image>(4, 4, eng::Color{255, 255, 255, 255});
    // All n frames share the one image, since the tests depend on timing and not on pixels.
    auto anim = [&](int n, double fps, bool loop) { return eng::Animation{std::vector<eng::ImagePtr>(n, img), fps, loop}; };
    f->animations["idle"] = anim(2, 5, true);
    f->animations["attack1"] = anim(3, 12, false);
    f->animations["attack2"] = anim(3, 12, false);
    f->animations["over"] = anim(3, 10, false);
    f->animations["0"] = anim(2, 20, false);
    return f;
}

// One event of the battle signal, its value already formatted as text. The defaulted comparison
// lets a test check a whole log against a list in one go.
struct LogLine {
    std::string text;
    std::string value;
    bool operator==(const LogLine&) const = default;
};
// Lets a failed check print the line readably. It stands in the same namespace as LogLine because
// gtest finds it through the argument's type.
std::ostream& operator<<(std::ostream& os, const LogLine& l) { return os << '"' << l.text << "\" " << l.value; }

// Heroes and bosses share one state, and every event of its battle signal lands in log in order.
// Tests deploy a hero, spawn a boss under the marker node and then step the tree frame by frame,
// so time passes only when a test asks for it.
class BossArena : public ::testing::Test {
protected:
    void SetUp() override {
        markers = tree.root().make<eng::Node>("敌人位置");
        state.Hero.战斗信息.connect([this](const std::string& t, const BattleValue& v) { log.push_back({t, format(v)}); });
    }
    // The fixture owns the hero and the state only gets a pointer to it. Each hero sits in its own
    // allocation, so the returned reference survives later growth of the vector.
    HeroActor& deploy() {
        heroes.push_back(std::make_unique<HeroActor>(state, *heroMember(1)));
        state.Hero.已上阵的英雄.emplace_back(heroes.back().get());
        return *heroes.back();
    }
    BossActor& spawn(const char* name) {
        // The frames are replaced while the boss is still outside the tree, so it enters with the
        // short animations. The marker node then owns it, and the returned reference is good only
        // until the boss leaves.
        auto b = makeBoss(state, name);
        b->Body->frames = quickFrames();
        b->受击特效->frames = quickFrames();
        return *markers->add(std::move(b));
    }
    void frames(int n = 1) {
        for (int i = 0; i < n; ++i) tree.frame();
    }

    // Declared first and so destroyed last: the heroes and the tree with its bosses, all built on
    // this state, go before it.
    GameState state;
    eng::SceneTree tree;
    eng::Node* markers = nullptr;
    std::vector<std::unique_ptr<HeroActor>> heroes;
    std::vector<LogLine> log;
};

TEST_F(BossArena, EachBossEntersWithItsOwnStatsAndNoLevelLabel) {
    struct Row {
        const char* name;
        int64_t hp;
        Number damage, speed;
        DropRoutine routine;
    } rows[] = {
        {"Boos灵齿巨鼠", 350, 20, 2.0, DropRoutine::A},      {"Booss沙夜狂魔", 800, 30, 2.5, DropRoutine::A},
        {"Boos紫晶炎角魔", 1500, 80, 2, DropRoutine::A},     {"Boos邪斧黄角魔", 2000, 60, 2, DropRoutine::C},
        {"Boos浴火凤尊", 3000, 100, 1, DropRoutine::D},      {"Boos灵晶翼蛇尊", 2800, 60, 1.5, DropRoutine::D},
        {"Boos血口焚鲸煞", 3000, 60, 1.5, DropRoutine::D},   {"Boos弑魂灰狼", 6000, 80, 1, DropRoutine::D},
        {"Boos紫幻时零幽颅", 6000, 100, 1, DropRoutine::D},  {"Booss灵齿巨鼠Lv15", 1500, 35, 1.5, DropRoutine::B},
        {"Booss幻灵剑主", 8500, 200, 0.9, DropRoutine::E},   {"Booss幻翼剑尾姬", 12000, 300, 0.8, DropRoutine::E},
        {"Booss炽天使", 35000, 900, 0.8, DropRoutine::E},    {"Booss雷霄云主", 100000, 1000, 0.8, DropRoutine::E},
    };
    // An assertion and not an expectation, because the loop below uses one index for both tables.
    ASSERT_EQ(std::size(rows), bossKinds().size());
    for (size_t i = 0; i < std::size(rows); ++i) {
        const Row& r = rows[i];
        SCOPED_TRACE(r.name);
        EXPECT_EQ(bossKinds()[i].name, std::string(r.name)) << "the spawner's order";
        EXPECT_EQ(bossKinds()[i].routine, r.routine);
        BossActor& b = spawn(r.name);
        EXPECT_EQ(b.name(), r.name);
        EXPECT_EQ(b.Hp.value(), r.hp);
        EXPECT_EQ(b.Hpbar->maxValue, double(r.hp));
        EXPECT_EQ(b.Init_Hp, r.hp);
        EXPECT_TRUE(b.AttackDamage.sameAs(r.damage));
        EXPECT_TRUE(b.AttackSpeed.sameAs(r.speed));
        EXPECT_DOUBLE_EQ(b.AttackSpeedTimer->waitTime, r.speed.toReal());
        EXPECT_EQ(b.Type, 1);
        EXPECT_TRUE(b.inGroup("敌人"));
        EXPECT_EQ(b.ShowLv, nullptr);
        EXPECT_EQ(b.NodeUI->child("ShowLv"), nullptr);
        EXPECT_EQ(b.fieldsIfAny()->find("Lv"), nullptr);
        EXPECT_EQ(b.child("受击特效动画"), b.受击特效动画);
        EXPECT_EQ(b.children().front().get(), b.Boos的体下特效) << "drawn under the body";
        EXPECT_EQ(b.bodySize(), BossActor::kBodySize);
        // Bosses of earlier rows stay on the field, so the newest one has to be the last in the
        // list.
        EXPECT_EQ(state.EnemyState.敌人对象.back().get(), &b);
    }
}

TEST_F(BossArena, ABossAttackIsLoggedAsTheBosssAndHandedOver) {
    HeroActor& h = deploy();
    BossActor& b = spawn("Boos灵齿巨鼠");
    // Stops at the first event, so the log holds exactly one attack. The bound makes a boss that
    // never attacks fail the check below instead of hanging the test.
    for (int i = 0; i < 200 && log.empty(); ++i) frames(1);
    EXPECT_EQ(log, (std::vector<LogLine>{{"Boos发起了进攻 伤害值:", "20"}}));
    EXPECT_EQ(h.敌人的伤害值, 20);
    EXPECT_EQ(b.HeroTarget.get(), &h);
}

TEST_F(BossArena, DeathHidesBarAndGlowPaysFiftyAndRunsTheDropThenLeaves) {
    HeroActor& h = deploy();
    BossActor& b = spawn("Boos灵齿巨鼠");
    frames(2);
    // Takes 350 down to -0.5, so the killing blow overshoots by a fraction.
    b.Hp -= 350.5;
    frames(1);
    EXPECT_EQ(b.AnimatedState, "over");
    EXPECT_FALSE(b.NodeUI->visible);
    EXPECT_FALSE(b.Boos的体下特效->visible);
    // The boss frees itself at the end of its fall, after which b must not be touched. The Ref
    // turns false at that moment, and the loop waits for it.
    eng::Ref<eng::Node> ref(&b);
    for (int i = 0; i < 600 && ref; ++i) frames(1);
    EXPECT_FALSE(ref);
    EXPECT_TRUE(state.EnemyState.敌人对象.empty());
    EXPECT_EQ(h.敌人经验值, 50);
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0], (LogLine{"英雄获得经验+", "50"}));
    // The generator is not seeded here, so either outcome of routine A is accepted, the book or
    // the gold.
    EXPECT_TRUE(log[1].text == "获得物品：苍岚盟誓书 * " || log[1].text == "获得金石 * ") << log[1];
}

// Falling, a boss is still struck by heroes who hold it as their target, but nothing more comes
// of it: no damage handed over by its timer, no number over it, and the kill paid once.
TEST_F(BossArena, AFallingBossHandsNoDamageShowsNoMoreHitsAndPaysOnce) {
    HeroActor& h = deploy();
    BossActor& b = spawn("Boos灵齿巨鼠");
    frames(2);
    b.Hp -= 350.5;
    frames(2);
    ASSERT_EQ(b.AnimatedState, "over");
    // Counted after the killing blow, whose own number may still be showing. Numbers can vanish
    // during the next frames, so the later check is for no more than this, not for the same count.
    const size_t shown = b.UILayer->children().size();
    for (int i = 0; i < 3; ++i) {
        b.Hp -= 40;
        // Calls the timer's handler directly, so the test does not depend on whether the timer
        // would still fire during the fall.
        b._on_attack_speed_timeout();
        frames(1);
    }
    EXPECT_EQ(h.敌人的伤害值, 0);
    EXPECT_LE(b.UILayer->children().size(), shown) << "no number for a hit on the fallen";
    eng::Ref<eng::Node> ref(&b);
    for (int i = 0; i < 600 && ref; ++i) frames(1);
    EXPECT_FALSE(ref);
    EXPECT_EQ(h.敌人经验值, 50);
    EXPECT_EQ(std::count(log.begin(), log.end(), LogLine{"英雄获得经验+", "50"}), 1);
    EXPECT_EQ(std::count_if(log.begin(), log.end(), [](const LogLine& l) { return l.text.starts_with("Boos发起了进攻"); }),
              0);
}

TEST_F(BossArena, ABossWhoseTargetIsGonePaysNothingAndStillLeaves) {
    HeroActor& h = deploy();
    BossActor& b = spawn("Booss雷霄云主");
    frames(2);
    // Exactly the full 100000, which leaves 0: reaching zero is enough to die.
    b.Hp -= 100000;
    frames(1);
    // Destroys the hero in mid-fall, before the kill is paid. From here h refers to nothing; the
    // comparison uses only its address while the hero still exists.
    std::erase_if(heroes, [&](auto& p) { return p.get() == &h; });
    state.Hero.已上阵的英雄.clear();
    for (int i = 0; i < 600 && !state.EnemyState.敌人对象.empty(); ++i) frames(1);
    EXPECT_TRUE(state.EnemyState.敌人对象.empty());
    // Neither an experience line nor a drop line appears, so both rewards depend on the target
    // still being there. The gold stays at its starting 100.
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(state.HeroData.金石, 100);
}

// --- Drop routines ----------------------------------------------------------------------------

using Span = std::pair<int64_t, int64_t>;
struct Expect {
    const char* text;
    Span range;  // of the logged value; {0, 0} for the empty value
};

// What a drop's log lines say it gave, as the state should show it.
const std::map<std::string, int> kItemOfText{
    {"获得物品：苍岚盟誓书 * ", 2}, {"获得物品：中级兽魂书 * ", 3}, {"获得物品：魂契秘典 * ", 4}, {"获得 凝血瓶 *", 5}};
// Read with at(), which throws on an unknown text, so a new hero line in the cases needs an entry
// here. An item text missing from the map above would instead be counted as gold.
const std::map<std::string, int> kHeroOfText{{"获得英雄：虎圣", 13}, {"获得角色 光神", 12}, {"获得角色 影王", 2}};

struct RoutineCase {
    const char* what;
    const char* boss;
    std::vector<int> owned;      // hero codes owned before
    std::vector<Expect> lines;   // the log, in order
};

// Each row names a wanted outcome, and the test looks for a seed that produces it. Owned heroes
// are part of the case because they change the result: in routine E a roll for 光神 (code 12) gives
// the hero when he is not owned, and 10 to 20 gold when he is.
const RoutineCase kRoutineCases[] = {
    {"A book", "Boos灵齿巨鼠", {1}, {{"获得物品：苍岚盟誓书 * ", {1, 2}}}},
    {"A gold", "Booss沙夜狂魔", {1}, {{"获得金石 * ", {10, 20}}}},
    {"B hero", "Booss灵齿巨鼠Lv15", {1}, {{"获得英雄：虎圣", {0, 0}}}},
    // Above 20: only the owned-hero branch pays that much.
    {"B hero owned", "Booss灵齿巨鼠Lv15", {1, 13}, {{"获得金石 * ", {21, 30}}}},
    {"B gold", "Booss灵齿巨鼠Lv15", {1}, {{"获得金石 * ", {10, 20}}}},
    {"C low book", "Boos邪斧黄角魔", {1}, {{"获得物品：苍岚盟誓书 * ", {1, 2}}}},
    {"C mid book", "Boos邪斧黄角魔", {1}, {{"获得物品：中级兽魂书 * ", {1, 2}}}},
    {"C gold", "Boos邪斧黄角魔", {1}, {{"获得金石 * ", {10, 20}}}},
    {"D low book", "Boos浴火凤尊", {1}, {{"获得物品：苍岚盟誓书 * ", {1, 2}}}},
    {"D mid book", "Boos灵晶翼蛇尊", {1}, {{"获得物品：中级兽魂书 * ", {1, 2}}}},
    {"D bottles", "Boos血口焚鲸煞", {1}, {{"获得 凝血瓶 *", {1, 3}}}},
    {"D gold", "Boos弑魂灰狼", {1}, {{"获得金石 * ", {10, 20}}}},
    {"D 光神", "Boos紫幻时零幽颅", {1}, {{"获得物品：苍岚盟誓书 * ", {1, 2}}, {"获得角色 光神", {0, 0}}}},
    {"D 影王", "Boos浴火凤尊", {1}, {{"获得 凝血瓶 *", {1, 3}}, {"获得角色 影王", {0, 0}}}},
    {"D hero roll gold", "Boos浴火凤尊", {1}, {{"获得物品：中级兽魂书 * ", {1, 2}}, {"获得金石 * ", {10, 20}}}},
    {"E low book", "Booss幻灵剑主", {1}, {{"获得物品：苍岚盟誓书 * ", {1, 2}}}},
    {"E mid book", "Booss幻翼剑尾姬", {1}, {{"获得物品：中级兽魂书 * ", {1, 2}}}},
    {"E high book", "Booss炽天使", {1}, {{"获得物品：魂契秘典 * ", {1, 2}}}},
    {"E bottles", "Booss雷霄云主", {1}, {{"获得 凝血瓶 *", {1, 3}}}},
    {"E gold", "Booss雷霄云主", {1}, {{"获得金石 * ", {20, 30}}}},
    {"E 光神", "Booss炽天使", {1}, {{"获得物品：魂契秘典 * ", {1, 2}}, {"获得角色 光神", {0, 0}}}},
    {"E 光神 owned", "Booss炽天使", {1, 12}, {{"获得 凝血瓶 *", {1, 3}}, {"获得金石 * ", {10, 20}}}},
};

std::vector<Icon> heroIcons(const std::vector<int>& codes) {
    std::vector<Icon> out;
    for (int c : codes) out.push_back(Icon::hero(c));
    return out;
}

// Compares texts and amounts, not the kind of step. A hero line has the range {0, 0}, so its step
// must carry 0. The size check comes first because lines is indexed by the plan's positions.
bool planMatches(const DropPlan& plan, const std::vector<Expect>& lines) {
    if (plan.size() != lines.size()) return false;
    for (size_t i = 0; i < plan.size(); ++i) {
        if (std::string(plan[i].text) != lines[i].text) return false;
        if (plan[i].n < lines[i].range.first || plan[i].n > lines[i].range.second) return false;
    }
    return true;
}

// The routine as the boss runs it at its death, with the generator seeded.
void runBossDrop(BossActor& b, eng::SceneTree& tree, uint64_t seed) {
    // Reseeding right before the call makes the boss draw the same numbers as a new generator with
    // this seed. Anything drawn in between would shift the outcome away from the plan that was
    // searched for.
    tree.random().reseed(seed);
    b.死亡掉落奖励();
}

TEST_F(BossArena, EachRoutineGivesWhatItsLogSaysAndNeverAHeroTwice) {
    for (const RoutineCase& c : kRoutineCases) {
        SCOPED_TRACE(c.what);
        const BossKind& kind = *findBossKind(c.boss);
        const std::vector<Icon> owned = heroIcons(c.owned);
        // 0 stands for "none found", which is why the search starts at 1. It ends at the first
        // seed that fits.
        uint64_t seed = 0;
        for (uint64_t s = 1; s < 400000 && !seed; ++s) {
            eng::Random r(s);
            // The roll gets the same owned heroes that the state is given below. With another list
            // the same seed could take a different branch when the boss drops for real.
            if (planMatches(rollBossDrop(kind.routine, r, owned), c.lines)) seed = s;
        }
        ASSERT_NE(seed, 0u) << "no seed gives this outcome";

        // The state is shared by all cases, so bag, counts, gold and heroes are set anew each
        // time, or one case's gains would show up in the next.
        state.HeroLattice.GetHeroIcon = owned;
        state.Wup.物品背包 = {Icon::item(2)};  // one kind held already: it must not be added again
        state.Wup.物品数量.assign(WupGlobal::kCountSlots, 0);
        state.HeroData.金石 = 100;
        log.clear();
        BossActor& b = spawn(c.boss);
        runBossDrop(b, tree, seed);

        ASSERT_EQ(log.size(), c.lines.size());
        // The expected state is built from the log lines and not from the plan, so a line that
        // claims something the state did not receive fails. In "D 光神", a logged 2 for the book
        // means count 2 at item 2, and the second line means hero 12 is owned.
        std::vector<Icon> wantOwned = owned, wantBag = {Icon::item(2)};
        std::vector<int64_t> wantCounts(WupGlobal::kCountSlots, 0);
        int64_t wantGold = 100;
        for (size_t i = 0; i < log.size(); ++i) {
            const Expect& e = c.lines[i];
            EXPECT_EQ(log[i].text, e.text);
            // Hero lines carry no amount, and std::stoll would throw on their empty value, so they
            // are settled here.
            if (e.range == Span{0, 0}) {
                EXPECT_EQ(log[i].value, "");
                grant(wantOwned, Icon::hero(kHeroOfText.at(e.text)));
                continue;
            }
            const int64_t n = std::stoll(log[i].value);
            EXPECT_GE(n, e.range.first);
            EXPECT_LE(n, e.range.second);
            // A text that names no item is taken as gold.
            if (auto it = kItemOfText.find(e.text); it != kItemOfText.end()) {
                grant(wantBag, Icon::item(it->second));
                wantCounts[it->second] += n;
            } else {
                wantGold += n;
            }
        }
        EXPECT_EQ(state.HeroLattice.GetHeroIcon, wantOwned);
        EXPECT_EQ(state.Wup.物品背包, wantBag);
        EXPECT_EQ(state.Wup.物品数量, wantCounts);
        EXPECT_EQ(state.HeroData.金石, wantGold);
        // Rubies are in no routine's reward, so they must keep their starting amount.
        EXPECT_EQ(state.HeroData.红宝石数量, 100);
        // The boss was never hurt; only its drop routine ran. It is removed before the next case
        // spawns its own, and the frame carries out the queued removal.
        b.queueFree();
        frames(1);
    }
}

TEST(BossDrop, AHeroRollForAnOwnedHeroInRoutineDGivesNothing) {
    // With both heroes owned, no seed makes routine D log a hero, and a hero roll then shows only
    // as the item drop or the third choice's gold.
    const std::vector<Icon> owned = heroIcons({1, 2, 12});
    int itemOnly = 0;
    for (uint64_t s = 1; s <= 20000; ++s) {
        eng::Random r(s);
        DropPlan p = rollBossDrop(DropRoutine::D, r, owned);
        for (const DropStep& step : p) ASSERT_NE(step.kind, DropStep::Kind::Hero) << "seed " << s;
        if (p.size() == 1 && p[0].kind == DropStep::Kind::Item) ++itemOnly;
    }
    EXPECT_GT(itemOnly, 0);

    GameState state;
    state.HeroLattice.GetHeroIcon = owned;
    for (uint64_t s = 1; s <= 2000; ++s) {
        eng::Random r(s);
        // The same rule through the service, which changes the state itself: after 2000 drops the
        // owned list must be the same three icons in the same order.
        BonusDropService{}.Boos死亡奖励掉落(state, r);
    }
    EXPECT_EQ(state.HeroLattice.GetHeroIcon, owned);
}

TEST(BossDrop, TheFirstLuckyKillOfRoutineBGivesTheHeroAndLaterOnesGold) {
    GameState state;
    std::vector<LogLine> log;
    state.Hero.战斗信息.connect([&](const std::string& t, const BattleValue& v) { log.push_back({t, format(v)}); });
    // One fixed seed makes the run repeatable, and the single generator carries on through all 200
    // kills instead of starting over for each.
    eng::Random r(99);
    // The owned list is read again for each roll, so the hero won by one kill changes what later
    // kills can give.
    for (int i = 0; i < 200; ++i) applyDrop(state, rollBossDrop(DropRoutine::B, r, state.HeroLattice.GetHeroIcon));
    EXPECT_EQ(state.HeroLattice.GetHeroIcon, heroIcons({1, 13}));
    int heroLines = 0, richGold = 0;
    bool heroSeen = false;
    for (const LogLine& l : log) {
        if (l.text == "获得英雄：虎圣") {
            ++heroLines;
            heroSeen = true;
        } else {
            ASSERT_EQ(l.text, "获得金石 * ");
            // Ordinary gold ends at 20, so a larger amount can only come from the branch for an
            // owned hero. Amounts of 20 or less prove nothing about the branch and are not
            // counted.
            if (std::stoll(l.value) > 20) {
                EXPECT_TRUE(heroSeen) << "gold above 20 comes only once 虎圣 is owned";
                ++richGold;
            }
        }
    }
    EXPECT_EQ(heroLines, 1);
    EXPECT_GT(richGold, 20);
}

}  // namespace
}  // namespace game

namespace game {
namespace {

// A boss is wider than the marker it stands on: on the outer markers its looks move inside the
// field, while its body for hits stays on the marker.
TEST_F(BossArena, ABossOnAnOuterMarkerIsDrawnInsideTheFieldAndHitWhereItStands) {
    for (eng::Vec2 at : {kEnemyMarkers[0], kEnemyMarkers[2], eng::Vec2{40, 690}}) {
        SCOPED_TRACE(at.x);
        // Set before the boss is spawned, so it enters the tree already at the spot under test and
        // fits its looks to that place.
        markers->position = at;
        BossActor& b = spawn("Boos灵齿巨鼠");
        // The body's position is its centre, so half its size on either side gives the edges that
        // must stay inside the field.
        const float half = BossActor::kBodySize / 2.f, x = b.Body->globalPosition().x;
        EXPECT_GE(x - half, kFieldRect.x);
        EXPECT_LE(x + half, kFieldRect.x + kFieldRect.w);
        EXPECT_EQ(b.NodeUI->position.x, b.Body->position.x) << "its bar stays over its body";
        EXPECT_EQ(b.globalPosition().x, at.x);
        // The hit shape is measured from the boss's own node, so an unchanged offset means it did
        // not move along with the body and the bar.
        EXPECT_EQ(b.shape.x, -0.3f * BossActor::kBodySize) << "hits land where it stands";
        // The marker is the parent of all these bosses, so one left behind would be carried along
        // to the next spot.
        b.queueFree();
        frames();
    }
}

}  // namespace
}  // namespace game
