// The ordinary enemy on a small headless tree: entry, targeting, the attack hand-off, the damage
// display, death with its experience and its drop.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/scene_tree.h"
#include "game/battle/bonus_drop.h"
#include "game/battle/enemy_actor.h"
#include "game/battle/enemy_table.h"
#include "game/battle/hero_actor.h"
#include "game/battle/hero_table.h"
#include "game/state/game_state.h"

namespace game {
namespace {

// Tiny stand-in frames with the real animation names, so a death plays out in a few frames.
eng::SpriteFramesPtr quickFrames() {
    auto f = std::make_shared<eng::SpriteFrames>();
    auto img = std::make_shared<eng::Image>(4, 4, eng::Color{255, 255, 255, 255});
    auto anim = [&](int n, double fps, bool loop) { return eng::Animation{std::vector<eng::ImagePtr>(n, img), fps, loop}; };
    f->animations["idle"] = anim(2, 5, true);
    f->animations["attack1"] = anim(3, 12, false);
    f->animations["attack2"] = anim(3, 12, false);
    f->animations["over"] = anim(3, 10, false);  // 0.3 s
    f->animations["0"] = anim(2, 20, false);
    return f;
}

struct LogLine {
    std::string text;
    std::string value;
    bool operator==(const LogLine&) const = default;
};
std::ostream& operator<<(std::ostream& os, const LogLine& l) { return os << l.text << l.value; }

class EnemyField : public ::testing::Test {
protected:
    void SetUp() override {
        tree.random().reseed(20240601);
        markers = tree.root().make<eng::Node>("敌人位置");
        state.Hero.战斗信息.connect([this](const std::string& t, const BattleValue& v) { log.push_back({t, format(v)}); });
    }

    // A hero that is deployed but not in play: it keeps whatever enemies hand it, so the pending
    // fields can be read as the enemy left them.
    HeroActor& deploy(int code = 1) {
        heroes.push_back(std::make_unique<HeroActor>(state, *heroMember(code)));
        state.Hero.已上阵的英雄.emplace_back(heroes.back().get());
        return *heroes.back();
    }
    void withdraw(HeroActor& h) {
        std::erase_if(heroes, [&](auto& p) { return p.get() == &h; });
    }

    EnemyActor& spawn(const char* kind = "夜蝙蝠", EnemyStats stats = {100, "5", 10, 5.0}) {
        auto e = makeEnemy(state, *findEnemyKind(kind), stats);
        e->Body->frames = quickFrames();
        e->受击特效->frames = quickFrames();
        auto* marker = markers->make<eng::Node>(std::to_string(markers->children().size()));
        return *marker->add(std::move(e));
    }

    void frames(int n = 1) {
        for (int i = 0; i < n; ++i) tree.frame();
    }
    // Frames until the enemy has left 敌人对象 (bounded).
    void untilGone(EnemyActor& e) {
        eng::Ref<eng::Node> ref(&e);
        for (int i = 0; i < 600 && ref; ++i) tree.frame();
    }

    std::vector<std::string> floatingTexts(EnemyActor& e) {
        std::vector<std::string> out;
        for (auto& c : e.UILayer->children())
            if (auto* l = dynamic_cast<eng::Label*>(c.get())) out.push_back(l->text);
        return out;
    }

    GameState state;  // outlives the tree
    eng::SceneTree tree;
    eng::Node* markers = nullptr;
    std::vector<std::unique_ptr<HeroActor>> heroes;
    std::vector<LogLine> log;
};

TEST(WholeNumberTest, KeepsTheWholePartCutTowardZero) {
    struct Case {
        int64_t hp;
        Number loss;
        int64_t left;
    } cases[] = {
        {100, 12.7, 87}, {100, 12, 88}, {5, 12.7, -7}, {-3, 0.5, -3}, {1, 0.999, 0}, {2000, 1999.5, 0},
    };
    for (const Case& c : cases) {
        WholeNumber hp = c.hp;
        hp -= c.loss;
        EXPECT_EQ(hp.value(), c.left) << c.hp << " - " << format(c.loss);
        EXPECT_TRUE(Number(hp).isInteger());
    }
}

TEST_F(EnemyField, EntryShowsNameAndLevelFillsTheBarAndJoinsTheLiveList) {
    EnemyActor& e = spawn("夜蝙蝠", {800, "20", 80, 1.5});
    EXPECT_EQ(e.name(), "夜蝙蝠");
    EXPECT_EQ(e.path(), "root/敌人位置/0/夜蝙蝠");
    EXPECT_TRUE(e.inGroup("敌人"));
    EXPECT_EQ(e.ShowLv->text, "夜蝙蝠Lv:20");
    EXPECT_EQ(e.Hpbar->maxValue, 800);
    EXPECT_EQ(e.Hpbar->value(), 800);
    EXPECT_EQ(e.Init_Hp, 800);
    EXPECT_DOUBLE_EQ(e.AttackSpeedTimer->waitTime, 1.5);
    ASSERT_EQ(state.EnemyState.敌人对象.size(), 1u);
    EXPECT_EQ(state.EnemyState.敌人对象[0].get(), &e);

    // The driver's view: the design's names, whole numbers without a decimal point.
    const eng::Json j = e.fieldsIfAny()->toJson();
    EXPECT_EQ(j.dump(),
              R"({"Hp":800,"Lv":"20","AttackDamage":80,"AttackSpeed":1.5,"Type":1,"HeroTarget":null,)"
              R"("AnimatedState":"idle","Init_Hp":800,"暗夜神技":false})");
}

TEST_F(EnemyField, ALevelRecordGivesItsStatsButNotItsType) {
    Record level{{"Lv", std::string("15")}, {"Hp", Number(400)}, {"AttackDamage", Number(50)},
                 {"AttackSpeed", Number(2.0)}, {"Type", Number(2)}};
    auto e = makeEnemy(state, "影蝠灵蛇", level);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->Hp.value(), 400);
    EXPECT_EQ(e->Lv, "15");
    EXPECT_EQ(e->AttackDamage, 50);
    EXPECT_TRUE(e->AttackSpeed.isReal());
    EXPECT_EQ(e->Type, 1);
    EXPECT_FALSE(makeEnemy(state, "不存在的怪", level));
}

TEST_F(EnemyField, TargetIsAUniformPickAmongTheDeployedHeroes) {
    HeroActor* three[] = {&deploy(1), &deploy(0), &deploy(2)};
    std::map<HeroActor*, int> picks;
    for (uint64_t seed = 1; seed <= 60; ++seed) {
        tree.random().reseed(seed);
        eng::Random expected(seed);
        EnemyActor& e = spawn();
        frames(1);  // its first fixed update picks
        HeroActor* want = three[expected.range(0, 2)];
        ASSERT_EQ(e.HeroTarget.get(), want) << "seed " << seed;
        ++picks[want];
        e.queueFree();
        frames(1);
    }
    EXPECT_EQ(picks.size(), 3u) << "every deployed hero gets picked";
}

TEST_F(EnemyField, WithNoHeroItIdlesWithItsTimerStoppedUntilOneIsDeployed) {
    EnemyActor& e = spawn("食人花", {100, "5", 10, 0.5});
    frames(300);
    EXPECT_EQ(e.AnimatedState, "idle");
    EXPECT_TRUE(e.AttackSpeedTimer->isStopped());
    EXPECT_TRUE(log.empty());

    HeroActor& h = deploy();
    frames(1);
    EXPECT_EQ(e.HeroTarget.get(), &h);
    EXPECT_TRUE(e.AttackSpeedTimer->isStopped()) << "the timer starts one update after the pick";
    frames(1);
    EXPECT_FALSE(e.AttackSpeedTimer->isStopped());
    EXPECT_DOUBLE_EQ(e.AttackSpeedTimer->timeLeft(), 0.5);
}

TEST_F(EnemyField, EachAttackSetsThePendingDamageSoTheLastOfAnUpdateCounts) {
    HeroActor& h = deploy();
    h.敌人的伤害值 = 5;  // an earlier attack the hero has not taken yet
    EnemyActor& a = spawn("夜蝙蝠", {100, "5", 7, 1.0});
    EnemyActor& b = spawn("食人花", {100, "5", 12, 1.0});
    frames(2);  // both pick the only hero, then start their timers together
    ASSERT_EQ(a.HeroTarget.get(), &h);
    ASSERT_EQ(b.HeroTarget.get(), &h);
    frames(59);
    EXPECT_EQ(h.敌人的伤害值, 5) << "not yet";
    frames(1);
    EXPECT_EQ(h.敌人的伤害值, 12) << "set, not added: the later attacker's value";
    EXPECT_EQ(log, (std::vector<LogLine>{{"敌人发起了进攻伤害值:", "7"}, {"敌人发起了进攻伤害值:", "12"}}));
    for (EnemyActor* e : {&a, &b}) EXPECT_TRUE(e->AnimatedState == "attack1" || e->AnimatedState == "attack2");
}

TEST_F(EnemyField, AttackAnimationsPickBothAndReturnToIdle) {
    deploy();
    EnemyActor& e = spawn("夜蝙蝠", {1000000, "5", 1, 0.5});
    std::map<std::string, int> seen;
    std::string last = e.AnimatedState;
    for (int i = 0; i < 60 * 30; ++i) {
        frames(1);
        if (e.AnimatedState != last && e.AnimatedState != "idle") ++seen[e.AnimatedState];
        last = e.AnimatedState;
    }
    EXPECT_EQ(seen.size(), 2u);
    EXPECT_GT(seen["attack1"], 5);
    EXPECT_GT(seen["attack2"], 5);
    frames(30);  // an attack animation of 0.25 s has ended since the last tick
    EXPECT_EQ(e.AnimatedState, "idle");
}

TEST_F(EnemyField, ATargetThatLeftIsDroppedAndANewOneTaken) {
    HeroActor& first = deploy(1);
    EnemyActor& e = spawn("夜蝙蝠", {100, "5", 9, 1.0});
    frames(2);
    ASSERT_EQ(e.HeroTarget.get(), &first);
    withdraw(first);
    state.Hero.已上阵的英雄.clear();

    // The timer runs out with no hero: nothing is handed over or logged.
    frames(58);
    EXPECT_TRUE(log.empty());

    HeroActor& second = deploy(0);
    frames(1);
    EXPECT_EQ(e.AnimatedState, "idle");
    EXPECT_EQ(e.HeroTarget.get(), &second);
    EXPECT_EQ(second.敌人的伤害值, 0);
}

TEST_F(EnemyField, HitsOfOneUpdateShowAsOneNumberAndHpStaysWhole) {
    EnemyActor& e = spawn();
    frames(1);
    e.Hp -= 12.7;  // a hero's real-valued strike
    e.Hp -= 12.3;  // and a skill's, before the enemy's update
    EXPECT_EQ(e.Hp.value(), 74);
    frames(1);
    EXPECT_EQ(floatingTexts(e), std::vector<std::string>{"-26"});
    EXPECT_EQ(e.Init_Hp, 74);
    EXPECT_EQ(e.Hpbar->value(), 74);
    EXPECT_TRUE(e.受击特效->visible);
    EXPECT_EQ(e.受击特效->animation(), "0");
    EXPECT_EQ(e.fieldsIfAny()->toJson()["Hp"], eng::Json(74));

    frames(1);
    EXPECT_EQ(floatingTexts(e).size(), 1u) << "no loss, no new number";
}

TEST_F(EnemyField, TheKillingLossShowsAndLaterLossesDoNot) {
    deploy();
    EnemyActor& e = spawn("夜蝙蝠", {30, "5", 10, 5.0});
    frames(2);
    e.Hp -= 45;
    frames(1);
    EXPECT_EQ(floatingTexts(e), std::vector<std::string>{"-45"});
    EXPECT_EQ(e.AnimatedState, "over");
    EXPECT_FALSE(e.NodeUI->visible);

    e.Hp -= 10;  // struck again while dying
    frames(1);
    EXPECT_EQ(floatingTexts(e).size(), 1u);
    EXPECT_EQ(e.Init_Hp, -15);
    EXPECT_EQ(e.Hpbar->value(), 0) << "the bar keeps within its range";
    EXPECT_TRUE(e.AttackSpeedTimer->isStopped());
}

TEST_F(EnemyField, NightGodTextShowsWithTheStoredDamageOnlyOnALivingEnemy) {
    EnemyActor& e = spawn("夜蝙蝠", {300, "5", 10, 5.0});
    frames(1);
    state.ShowSkillHurt.暗夜神技伤害 = -100;
    e.暗夜神技 = true;
    e.Hp -= 100;  // the skill's own loss
    e.Hp -= 13;   // and a hero's, in the same update
    frames(1);
    EXPECT_EQ(floatingTexts(e), (std::vector<std::string>{"-113", "暗夜神技-100"}));
    EXPECT_FALSE(e.暗夜神技);

    frames(2);  // a later hit is a text of its own
    e.Hp -= 500;
    frames(1);  // dies, showing its last loss
    e.暗夜神技 = true;
    e.Hp -= 100;
    frames(1);
    EXPECT_TRUE(e.暗夜神技) << "a dead enemy shows nothing and keeps the flag";
    EXPECT_EQ(floatingTexts(e).size(), 3u);
}

TEST_F(EnemyField, DeathPaysItsTargetTenExperienceRollsTheDropAndLeavesTheList) {
    HeroActor& h = deploy();
    h.敌人经验值 = 3;
    EnemyActor& e = spawn("地底邪爪怪", {50, "40", 10, 5.0});
    frames(2);
    ASSERT_EQ(e.HeroTarget.get(), &h);
    e.Hp -= 50;
    eng::Ref<eng::Node> ref(&e);
    frames(1);
    EXPECT_EQ(state.EnemyState.敌人对象.size(), 1u) << "stays listed while its death animation plays";
    EXPECT_TRUE(log.empty());

    untilGone(e);
    EXPECT_FALSE(ref);
    EXPECT_TRUE(state.EnemyState.敌人对象.empty());
    EXPECT_EQ(h.敌人经验值, 13);
    ASSERT_GE(log.size(), 1u);
    EXPECT_EQ(log[0], (LogLine{"英雄获得经验+", "10"}));
    // Whatever the roll gave is what the log says it gave.
    ASSERT_LE(log.size(), 2u);
    if (log.size() == 2) {
        if (log[1].text == "获得血瓶 * ") {
            int64_t n = std::stoll(log[1].value);
            EXPECT_GE(n, 3);
            EXPECT_LE(n, 5);
            EXPECT_EQ(state.Wup.物品数量[0], n);
            EXPECT_EQ(state.Wup.物品背包, std::vector<Icon>{Icon::item(0)});
        } else {
            EXPECT_EQ(log[1].text, "获得红宝石 * ");
            EXPECT_EQ(state.HeroData.红宝石数量, 100 + std::stoll(log[1].value));
        }
    }
}

TEST_F(EnemyField, ATargetGoneDuringTheDeathAnimationGetsNothingButTheEnemyStillLeaves) {
    HeroActor& h = deploy();
    EnemyActor& e = spawn("暗夜蝙蝠", {10, "65", 10, 5.0});
    frames(2);
    e.Hp -= 10;
    frames(2);
    withdraw(h);
    state.Hero.已上阵的英雄.clear();
    const auto bag = state.Wup.物品数量;
    untilGone(e);
    EXPECT_TRUE(state.EnemyState.敌人对象.empty());
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(state.Wup.物品数量, bag);
    EXPECT_EQ(state.HeroData.红宝石数量, 100);
}

// Falling, an enemy is out of the fight: a tick of its attack timer hands no damage and logs no
// attack, and a target that leaves is not replaced by another hero who would then be paid.
TEST_F(EnemyField, AFallingEnemyNeitherAttacksNorTakesANewTarget) {
    HeroActor& first = deploy(1);
    HeroActor& second = deploy(13);
    EnemyActor& e = spawn("夜蝙蝠", {10, "5", 30, 5.0});
    frames(2);
    HeroActor* target = e.HeroTarget.get();
    ASSERT_TRUE(target == &first || target == &second);
    HeroActor& other = target == &first ? second : first;
    e.Hp -= 10;
    frames(2);  // falls at the end of one update; the next stops its timer
    ASSERT_EQ(e.AnimatedState, "over");

    e._on_attack_speed_timeout();
    EXPECT_EQ(target->敌人的伤害值, 0);
    EXPECT_EQ(e.AnimatedState, "over");
    EXPECT_TRUE(e.AttackSpeedTimer->isStopped());

    std::erase_if(state.Hero.已上阵的英雄, [&](const auto& r) { return r.node() == target; });
    withdraw(*target);
    untilGone(e);
    EXPECT_TRUE(state.EnemyState.敌人对象.empty());
    EXPECT_EQ(other.敌人经验值, 0);
    EXPECT_EQ(other.敌人的伤害值, 0);
    EXPECT_TRUE(log.empty());
}

TEST_F(EnemyField, AnAttackEndingAsTheEnemyDiesDoesNotCutItsDeathShort) {
    HeroActor& h = deploy();
    EnemyActor& e = spawn("夜蝙蝠", {10, "5", 10, 1.0});
    // Attacks of three frames at one frame per update: one that starts at update F ends in update F+2.
    auto frames60 = std::make_shared<eng::SpriteFrames>(*e.Body->frames);
    for (const char* a : {"attack1", "attack2"}) frames60->animations[a].fps = 60;
    e.Body->frames = frames60;
    for (int i = 0; i < 200 && e.AnimatedState == "idle"; ++i) frames(1);  // until it attacks
    ASSERT_NE(e.AnimatedState, "idle");
    frames(1);
    e.Hp -= 10;
    frames(1);  // dies in the update its attack animation ends
    ASSERT_EQ(e.AnimatedState, "over");
    EXPECT_EQ(state.EnemyState.敌人对象.size(), 1u) << "the attack's end is not the death animation's";
    EXPECT_EQ(log.size(), 1u) << "only the attack: no experience yet";
    frames(1);
    EXPECT_EQ(e.Body->animation(), "over");
    untilGone(e);
    EXPECT_EQ(h.敌人经验值, 10);
}

// --- The death roll, by form ------------------------------------------------------------------

// The first seed whose roll for `kind` gives a step matching `want` (or nothing when want is null).
template <class Want>
uint64_t seedFor(const EnemyKind& kind, Want want) {
    for (uint64_t s = 1; s < 100000; ++s) {
        eng::Random r(s);
        if (want(rollDeath(kind, r))) return s;
    }
    return 0;
}

using Span = std::pair<int64_t, int64_t>;

// The 28 kinds in their order, each with the stage levels whose pools hold it and its death roll:
// only the four-way kinds give coagulated blood bottles, 地底邪爪怪 gives 3 to 5 blood bottles a
// drop, every other kind 1 to 2, and rubies come 5 to 10.
TEST(EnemyKinds, EveryKindIsItsRowOfTheTable) {
    struct Row {
        const char* name;
        std::set<int> stages;
        bool fourWay;
        int bottleMin, bottleMax;
    };
    const Row rows[] = {
        {"夜蝙蝠", {5, 10}, false, 1, 2},
        {"食人花", {5, 10}, false, 1, 2},
        {"岩石怪", {10}, false, 1, 2},
        {"紫石魔", {10}, false, 1, 2},
        {"影蝠灵蛇", {15, 20}, false, 1, 2},
        {"宝袋灵蛇妖", {15, 20}, false, 1, 2},
        {"铃翼匣齿魔", {20}, false, 1, 2},
        {"岩王", {20}, false, 1, 2},
        {"蓝灵魔", {25, 30, 75}, false, 1, 2},
        {"恶灵幻姬", {25, 30, 75}, false, 1, 2},
        {"紫妖灵蛇", {30}, false, 1, 2},
        {"幻蓝灵鹰", {30}, false, 1, 2},
        {"黑紫煞影", {35, 40}, false, 1, 2},
        {"钳霸蛛蟹王", {35, 40}, false, 1, 2},
        {"地底邪爪怪", {40, 55, 60, 65}, false, 3, 5},
        {"幻紫蚀心潭", {40, 55, 60, 65, 70}, false, 1, 2},
        {"幽蓝噬灵潭", {45, 50}, false, 1, 2},
        {"青羽幻雀", {45, 50}, false, 1, 2},
        {"白羽空灵使", {50, 60, 65, 70}, false, 1, 2},
        {"宝袋紫蛇妖", {50, 60}, false, 1, 2},
        {"邪眸鬼面", {55}, false, 1, 2},
        {"暗夜蝙蝠", {65, 70, 75, 80}, true, 1, 2},
        {"澜海鱼叉使", {65, 70, 75, 80}, true, 1, 2},
        {"幽影鼠煞", {70, 75, 80}, false, 1, 2},
        {"红魔蟹尊", {80}, false, 1, 2},
        {"狱渊狼魔使", {80}, false, 1, 2},
        {"灵晶哥布邪灵", {}, false, 1, 2},
        {"烛龙残魂刃卫", {}, false, 1, 2},
    };
    ASSERT_EQ(std::size(rows), enemyKinds().size());
    for (size_t i = 0; i < std::size(rows); ++i) {
        const Row& row = rows[i];
        SCOPED_TRACE(row.name);
        const EnemyKind& kind = enemyKinds()[i];
        EXPECT_EQ(std::string(kind.name), row.name);
        EXPECT_EQ(kind.index, int(i));
        EXPECT_EQ(findEnemyKind(row.name), &kind);
        std::set<int> stages;
        for (int lv : kind.stages)
            if (lv) stages.insert(lv);
        EXPECT_EQ(stages, row.stages);

        std::map<std::string, std::pair<int64_t, int64_t>> seen;  // text -> min, max of n
        int nothing = 0;
        for (uint64_t s = 1; s <= 3000; ++s) {
            eng::Random r(s);
            DropPlan plan = rollDeath(kind, r);
            ASSERT_LE(plan.size(), 1u);
            if (plan.empty()) {
                ++nothing;
                continue;
            }
            auto [it, fresh] = seen.try_emplace(plan[0].text, plan[0].n, plan[0].n);
            it->second.first = std::min(it->second.first, plan[0].n);
            it->second.second = std::max(it->second.second, plan[0].n);
        }
        EXPECT_GT(nothing, 0);
        EXPECT_EQ(seen["获得血瓶 * "], (Span{row.bottleMin, row.bottleMax}));
        EXPECT_EQ(seen["获得红宝石 * "], (Span{5, 10}));
        EXPECT_EQ(seen.count("获得凝血瓶 * ") == 1, row.fourWay);
        if (row.fourWay) {
            EXPECT_EQ(seen["获得凝血瓶 * "], (Span{1, 2}));
        }
        EXPECT_EQ(seen.size(), row.fourWay ? 3u : 2u);
    }
}

TEST(EnemyDeathRoll, AnItemDropAddsItsIconOnceAndEveryCount) {
    const EnemyKind& kind = *findEnemyKind("暗夜蝙蝠");
    uint64_t s = seedFor(kind, [](const DropPlan& p) { return !p.empty() && p[0].index == kItem凝血瓶 && p[0].kind == DropStep::Kind::Item; });
    ASSERT_NE(s, 0u);
    GameState state;
    std::vector<LogLine> log;
    state.Hero.战斗信息.connect([&](const std::string& t, const BattleValue& v) { log.push_back({t, format(v)}); });
    state.Wup.物品背包 = {Icon::item(0)};
    for (int i = 0; i < 2; ++i) {
        eng::Random r(s);
        applyDrop(state, rollDeath(kind, r));
    }
    eng::Random r(s);
    const int64_t n = rollDeath(kind, r)[0].n;
    EXPECT_EQ(state.Wup.物品背包, (std::vector<Icon>{Icon::item(0), Icon::item(5)}));
    EXPECT_EQ(state.Wup.物品数量[5], 2 * n);
    EXPECT_EQ(log, (std::vector<LogLine>{{"获得凝血瓶 * ", std::to_string(n)}, {"获得凝血瓶 * ", std::to_string(n)}}));
}

TEST_F(EnemyField, TheActorsDeathRollIsItsKindsForm) {
    // The same seed through the actor and through the pure roll give the same drop.
    for (const char* kind : {"夜蝙蝠", "地底邪爪怪", "暗夜蝙蝠"}) {
        SCOPED_TRACE(kind);
        for (uint64_t seed = 1; seed <= 40; ++seed) {
            EnemyActor& e = spawn(kind);
            const auto before = state.Wup.物品数量;
            const int64_t rubies = state.HeroData.红宝石数量;
            tree.random().reseed(seed);
            e.死亡奖励();
            eng::Random copy(seed);
            GameState expected;
            expected.Wup.物品数量 = before;
            expected.HeroData.红宝石数量 = rubies;
            applyDrop(expected, rollDeath(*findEnemyKind(kind), copy));
            EXPECT_EQ(state.Wup.物品数量, expected.Wup.物品数量);
            EXPECT_EQ(state.HeroData.红宝石数量, expected.HeroData.红宝石数量);
            e.queueFree();
            frames(1);
        }
    }
}

}  // namespace
}  // namespace game
