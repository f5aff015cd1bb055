// The drop tables in the long run: 100 000 seeded rolls of each pure roll land on the shares the
// uniform draws give (a draw from 0 to 100 below 50 is 50 in 101), within 4.5 standard deviations.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "engine/core/random.h"
#include "game/battle/bonus_drop.h"
#include "game/battle/enemy_table.h"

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

}  // namespace
}  // namespace game
