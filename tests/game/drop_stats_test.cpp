// The drop tables in the long run: 100 000 seeded rolls of each pure roll land on the shares the
// uniform draws give (a draw from 0 to 100 below 50 is 50 in 101), within 4.5 standard deviations;
// and so do the drops of enemies and bosses that die on a field and run out their death animation.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/random.h"
#include "engine/core/scene_tree.h"
#include "game/battle/bonus_drop.h"
#include "game/battle/boss_actor.h"
#include "game/battle/enemy_actor.h"
#include "game/battle/enemy_table.h"
#include "game/battle/hero_actor.h"
#include "game/battle/hero_table.h"
#include "game/state/game_state.h"

namespace game {
namespace {

constexpr int kRolls = 100000;

// Outcome of a roll by its steps' texts (and counts where those matter), counted.
using Tally = std::map<std::string, int>;

void expectShare(const Tally& t, const std::string& key, double share, int rolls = kRolls) {
    const auto it = t.find(key);
    const double got = it == t.end() ? 0.0 : double(it->second) / rolls;
    const double tolerance = 4.5 * std::sqrt(share * (1 - share) / rolls);
    EXPECT_NEAR(got, share, tolerance) << key;
}

std::string outcome(const DropPlan& p) { return p.empty() ? "nothing" : p[0].text; }

TEST(DropStats, DeathRollFormsLandOnTheirShares) {
    struct Case {
        const char* kind;
        double blood, coagulated, rubies, nothing;  // in 101
    } cases[] = {
        {"夜蝙蝠", 25, 0, 25, 51},
        {"地底邪爪怪", 25, 0, 25, 51},
        {"暗夜蝙蝠", 12.5, 12.5, 25, 51},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        const EnemyKind& kind = *findEnemyKind(c.kind);
        eng::Random rng(2024);
        Tally t;
        std::map<int64_t, int> bottles;
        for (int i = 0; i < kRolls; ++i) {
            DropPlan p = rollDeath(kind, rng);
            ++t[outcome(p)];
            if (!p.empty() && p[0].index == kItem血瓶 && p[0].kind == DropStep::Kind::Item) ++bottles[p[0].n];
        }
        expectShare(t, "获得血瓶 * ", c.blood / 101);
        expectShare(t, "获得凝血瓶 * ", c.coagulated / 101);
        expectShare(t, "获得红宝石 * ", c.rubies / 101);
        expectShare(t, "nothing", c.nothing / 101);
        // Bottles per drop are uniform over the kind's range.
        const int width = kind.bottleMax - kind.bottleMin + 1;
        ASSERT_EQ(bottles.size(), size_t(width));
        for (auto [n, count] : bottles) {
            EXPECT_GE(n, kind.bottleMin);
            expectShare({{"n", count}}, "n", 1.0 / width, t["获得血瓶 * "]);
        }
    }
}

TEST(DropStats, BossRoutinesLandOnTheirShares) {
    const std::string book = "获得物品：苍岚盟誓书 * ", mid = "获得物品：中级兽魂书 * ", high = "获得物品：魂契秘典 * ",
                      bottles = "获得 凝血瓶 *", gold = "获得金石 * ";
    struct Case {
        DropRoutine routine;
        std::vector<int> owned;
        std::map<std::string, double> first;   // the kill's first step -> chance (every outcome)
        std::map<std::string, double> second;  // a hero roll's step after an item -> chance
    };
    // r < 50 is 50 in 101; the hero roll (h exactly 1) is 1 in 101 of the item drops.
    const double p = 50.0 / 101, q = 51.0 / 101, h = 1.0 / 101;
    const Case cases[] = {
        {DropRoutine::A, {1}, {{book, p}, {gold, q}}, {}},
        {DropRoutine::B, {1}, {{"获得英雄：虎圣", p}, {gold, q}}, {}},
        {DropRoutine::B, {1, 13}, {{gold, 1.0}}, {}},
        {DropRoutine::C, {1}, {{book, p * 3 / 4}, {mid, p / 4}, {gold, q}}, {}},
        {DropRoutine::D,
         {1},
         {{book, p * 3 / 5}, {mid, p / 5}, {bottles, p / 5}, {gold, q}},
         {{"获得角色 光神", p * h / 3}, {"获得角色 影王", p * h / 3}, {gold, p * h / 3}}},
        {DropRoutine::D, {1, 2, 12}, {{book, p * 3 / 5}, {mid, p / 5}, {bottles, p / 5}, {gold, q}}, {{gold, p * h / 3}}},
        {DropRoutine::E,
         {1},
         {{book, p / 2}, {mid, p / 6}, {high, p / 6}, {bottles, p / 6}, {gold, q}},
         {{"获得角色 光神", p * h}}},
        {DropRoutine::E, {1, 12}, {{book, p / 2}, {mid, p / 6}, {high, p / 6}, {bottles, p / 6}, {gold, q}}, {{gold, p * h}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "routine " << "ABCDE"[int(c.routine)] << ", owned " << c.owned.size());
        std::vector<Icon> owned;
        for (int code : c.owned) owned.push_back(Icon::hero(code));
        eng::Random rng(77);
        Tally first, second;
        int64_t goldOnlyLow = 1000, goldOnlyHigh = 0;
        for (int i = 0; i < kRolls; ++i) {
            DropPlan plan = rollBossDrop(c.routine, rng, owned);
            ASSERT_FALSE(plan.empty());
            ASSERT_LE(plan.size(), 2u);
            ++first[plan[0].text];
            if (plan[0].kind == DropStep::Kind::Item) {
                const int64_t top = plan[0].index == kItem凝血瓶 ? 3 : 2;
                ASSERT_GE(plan[0].n, 1);
                ASSERT_LE(plan[0].n, top);
            }
            if (plan.size() == 2) {
                ASSERT_EQ(plan[0].kind, DropStep::Kind::Item) << "a hero roll comes only with an item drop";
                ++second[plan[1].text];
                if (plan[1].kind == DropStep::Kind::Gold) {
                    ASSERT_GE(plan[1].n, 10);
                    ASSERT_LE(plan[1].n, 20);
                }
            }
            if (plan.size() == 1 && plan[0].kind == DropStep::Kind::Gold) {
                goldOnlyLow = std::min(goldOnlyLow, plan[0].n);
                goldOnlyHigh = std::max(goldOnlyHigh, plan[0].n);
            }
        }
        for (const auto& [what, share] : c.first) expectShare(first, what, share);
        for (const auto& [what, share] : c.second) expectShare(second, what, share);
        // Nothing else happens.
        EXPECT_EQ(first.size(), c.first.size());
        EXPECT_EQ(second.size(), c.second.size());
        // Gold-only kills pay 10 to 20, in routine E 20 to 30; in B with 虎圣 owned a lucky kill pays 20 to 30.
        const bool e = c.routine == DropRoutine::E;
        const bool bOwned = c.routine == DropRoutine::B && c.owned.size() == 2;
        EXPECT_EQ(goldOnlyLow, e ? 20 : 10);
        EXPECT_EQ(goldOnlyHigh, e || bOwned ? 30 : 20);
    }
}

// --- Through the actors ------------------------------------------------------------------------

// Frames under the real animation names whose death animation ends within two updates.
eng::SpriteFramesPtr quickFrames() {
    auto f = std::make_shared<eng::SpriteFrames>();
    auto img = std::make_shared<eng::Image>(4, 4, eng::Color{255, 255, 255, 255});
    auto anim = [&](int n, bool loop) { return eng::Animation{std::vector<eng::ImagePtr>(n, img), 60, loop}; };
    for (const char* a : {"idle", "0"}) f->animations[a] = anim(1, true);
    for (const char* a : {"attack1", "attack2", "over"}) f->animations[a] = anim(1, false);
    return f;
}

// One hero deployed (not in play, so it keeps what it is paid) and a marker for the dead; the
// battle log split into deaths, each the lines after its experience line.
class DeathsOnTheField : public ::testing::Test {
protected:
    static constexpr int kBatch = 100;

    void SetUp() override {
        tree.random().reseed(31);
        markers = tree.root().make<eng::Node>("敌人位置");
        hero = std::make_unique<HeroActor>(state, *heroMember(1));
        state.Hero.已上阵的英雄.emplace_back(hero.get());
        state.Hero.战斗信息.connect([this](const std::string& text, const BattleValue& v) {
            if (text == "英雄获得经验+") {
                deaths.push_back({});
                experience.push_back(format(v));
                return;
            }
            ASSERT_FALSE(deaths.empty()) << text << " before any death";
            deaths.back().push_back(text);
            // A hero given is taken back, so every kill rolls with the same owned heroes.
            if (v.empty()) state.HeroLattice.GetHeroIcon = {Icon::hero(1)};
        });
    }

    // `n` deaths of actors made by `make`, kBatch at a time: each enters play, takes the hero as its
    // target, is killed, and runs out its death animation.
    template <class Make>
    void kill(int n, Make make) {
        for (int done = 0; done < n; done += kBatch) {
            std::vector<EnemyActor*> batch;
            for (int i = 0; i < kBatch; ++i) {
                std::unique_ptr<EnemyActor> e = make();
                e->Body->frames = frames;
                e->受击特效->frames = frames;
                if (auto* b = dynamic_cast<BossActor*>(e.get())) b->Boos的体下特效->frames = frames;
                e->position = {1000.0f * float(i), 0};  // apart: nothing overlaps
                batch.push_back(markers->add(std::move(e)));
            }
            tree.frame();
            for (EnemyActor* e : batch) {
                ASSERT_EQ(e->HeroTarget.get(), hero.get());
                e->Hp = 0;
            }
            for (int i = 0; i < 20 && !state.EnemyState.敌人对象.empty(); ++i) tree.frame();
            ASSERT_TRUE(state.EnemyState.敌人对象.empty());
        }
    }

    GameState state;  // outlives the tree
    eng::SceneTree tree;
    eng::Node* markers = nullptr;
    eng::SpriteFramesPtr frames = quickFrames();
    std::unique_ptr<HeroActor> hero;
    std::vector<std::vector<std::string>> deaths;  // the drop lines of each death
    std::vector<std::string> experience;           // the experience each death paid
};

TEST_F(DeathsOnTheField, EnemiesDropByTheirKindsForm) {
    constexpr int kKills = 20000;
    struct Case {
        const char* kind;
        double blood, coagulated, rubies, nothing;  // in 101
    } cases[] = {
        {"夜蝙蝠", 25, 0, 25, 51},
        {"地底邪爪怪", 25, 0, 25, 51},
        {"暗夜蝙蝠", 12.5, 12.5, 25, 51},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        deaths.clear();
        experience.clear();
        hero->敌人经验值 = 0;
        kill(kKills, [&] { return makeEnemy(state, *findEnemyKind(c.kind), EnemyStats{1, "5", 10, 5.0}); });
        ASSERT_EQ(deaths.size(), size_t(kKills));
        EXPECT_EQ(hero->敌人经验值, 10 * kKills);
        EXPECT_EQ(std::count(experience.begin(), experience.end(), "10"), kKills);
        Tally t;
        for (const auto& d : deaths) {
            ASSERT_LE(d.size(), 1u);
            ++t[d.empty() ? "nothing" : d[0]];
        }
        expectShare(t, "获得血瓶 * ", c.blood / 101, kKills);
        expectShare(t, "获得凝血瓶 * ", c.coagulated / 101, kKills);
        expectShare(t, "获得红宝石 * ", c.rubies / 101, kKills);
        expectShare(t, "nothing", c.nothing / 101, kKills);
        EXPECT_EQ(t.size(), c.coagulated > 0 ? 4u : 3u);
    }
}

TEST_F(DeathsOnTheField, BossesDropByTheirRoutine) {
    constexpr int kKills = 10000;
    const std::string book = "获得物品：苍岚盟誓书 * ", mid = "获得物品：中级兽魂书 * ", high = "获得物品：魂契秘典 * ",
                      bottles = "获得 凝血瓶 *", gold = "获得金石 * ";
    // r < 50 is 50 in 101; the hero roll (h exactly 1) is 1 in 101 of the item drops.
    const double p = 50.0 / 101, q = 51.0 / 101, h = 1.0 / 101;
    struct Case {
        const char* boss;
        std::map<std::string, double> first;   // the kill's first drop line -> chance
        std::map<std::string, double> second;  // the hero roll's line after an item -> chance
    };
    const Case cases[] = {
        {"Boos灵齿巨鼠", {{book, p}, {gold, q}}, {}},
        {"Booss灵齿巨鼠Lv15", {{"获得英雄：虎圣", p}, {gold, q}}, {}},
        {"Boos邪斧黄角魔", {{book, p * 3 / 4}, {mid, p / 4}, {gold, q}}, {}},
        {"Boos浴火凤尊",
         {{book, p * 3 / 5}, {mid, p / 5}, {bottles, p / 5}, {gold, q}},
         {{"获得角色 光神", p * h / 3}, {"获得角色 影王", p * h / 3}, {gold, p * h / 3}}},
        {"Booss雷霄云主",
         {{book, p / 2}, {mid, p / 6}, {high, p / 6}, {bottles, p / 6}, {gold, q}},
         {{"获得角色 光神", p * h}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.boss);
        deaths.clear();
        experience.clear();
        hero->敌人经验值 = 0;
        kill(kKills, [&] { return makeBoss(state, c.boss); });
        ASSERT_EQ(deaths.size(), size_t(kKills));
        EXPECT_EQ(hero->敌人经验值, 50 * kKills);
        EXPECT_EQ(std::count(experience.begin(), experience.end(), "50"), kKills);
        Tally first, second;
        for (const auto& d : deaths) {
            ASSERT_GE(d.size(), 1u);
            ASSERT_LE(d.size(), 2u);
            ++first[d[0]];
            if (d.size() == 2) ++second[d[1]];
        }
        for (const auto& [what, share] : c.first) expectShare(first, what, share, kKills);
        for (const auto& [what, share] : c.second) expectShare(second, what, share, kKills);
        EXPECT_EQ(first.size(), c.first.size());
        for (const auto& [what, n] : second) EXPECT_TRUE(c.second.count(what)) << what;
    }
}

}  // namespace
}  // namespace game
