// The item bag grid and the item panel on a small headless scene: what the slots show and how
// used-up kinds leave the bag, the potions' per-hero outcomes, and the soul books' draws checked
// use by use against what each toast says was given.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/core/scene_tree.h"
#include "game/battle/hero_actor.h"
#include "game/panels/item_bag.h"
#include "game/panels/item_panel.h"
#include "game/shell/game.h"
#include "game/stages/deploy.h"
#include "game/stages/positions.h"
#include "game/state/item_catalogue.h"
#include "tests/game/support.h"

namespace {

using game::HeroActor;
using game::Icon;
using game::ItemBagGrid;
using game::ItemPanel;
using game::Number;

constexpr int k赛博夜影 = 0, k托尔斯 = 1, k影王 = 2;

std::filesystem::path freshDataDir() { return game::test::freshDataDir("item_test"); }

class ItemTest : public ::testing::Test {
protected:
    void SetUp() override {
        tree.registerScene("物品", [this] {
            auto s = std::make_unique<eng::Node>("物品");
            s->add(game::build角色位置(st));
            grid = static_cast<ItemBagGrid*>(s->add(game::build物品背包格子(st)));
            ui = s->make<eng::OverlayLayer>("ui_down", 5);
            return s;
        });
        tree.changeSceneNow("物品");
        st.Hero.SceneUI = ui;
        grid->Parent = ui;
        tree.events.connect([this](const std::string& kind, const std::string& text) {
            if (kind == "toast") toasts.push_back(text);
        });
    }
    void TearDown() override { std::filesystem::remove_all(dataDir); }

    void frames(int n = 1) {
        for (int i = 0; i < n; ++i) tree.frame();
    }
    int64_t& count(int item) { return st.Wup.物品数量[size_t(item)]; }
    void give(int item, int64_t n) { game::放入背包(st.Wup, item, n); }
    // Deploys the heroes in this order and lets them enter play and show their health.
    std::vector<HeroActor*> deploy(std::initializer_list<int> codes) {
        for (int c : codes) {
            game::grant(st.HeroLattice.GetHeroIcon, Icon::hero(c));
            EXPECT_EQ(game::上阵英雄(st, c), game::DeployOutcome::Deployed);
        }
        frames(2);
        std::vector<HeroActor*> out;
        for (auto& ref : st.Hero.已上阵的英雄) out.push_back(ref.get());
        EXPECT_EQ(out.size(), codes.size());
        toasts.clear();
        return out;
    }
    void hurt(int code) {
        game::Record& r = **st.Hero.record(code);
        r.set("Hp", r.num("MaxHp") - Number(30));
        frames(1);
    }
    ItemPanel* open(int item) { return ui->add(game::buildItemPanel(st, item)); }

    std::filesystem::path dataDir = freshDataDir();
    eng::SceneTree tree;
    game::Game g{tree, {dataDir}};
    game::GameState& st = g.state();
    eng::OverlayLayer* ui = nullptr;
    ItemBagGrid* grid = nullptr;
    std::vector<std::string> toasts;
};

// --- Records ------------------------------------------------------------------------------------

TEST_F(ItemTest, InformationRecordsAreFilledOnceInItemOrder) {
    const auto& info = st.Wup.引用字典物品信息;
    ASSERT_EQ(info.size(), 6u);
    const std::pair<const char*, const char*> rows[] = {
        {"血瓶", "使用后全体上阵英雄恢复10点血量"},
        {"经验瓶", "使用后全体上阵英雄经验加20点经验"},
        {"苍岚盟誓书", "封印着兽魂残魂 使用后概率获得兽魂并且签下契约 为你所用"},
        {"魂契秘典", "以百年玄纹木篆刻的禁忌契约，封印着百年妖兽精魄 使用后概率获得兽魂并且签下契约 为你所用"},
        {"混沌归血契", "封印着混沌初开上古异兽的兽魂 使用后概率获得兽魂并且签下契约 为你所用"},
        {"凝血瓶", "使用后全体上阵英雄恢复50点血量"},
    };
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(*info[i], (game::Record{{"Name", rows[i].first}, {"功效", rows[i].second}})) << i;
    }
    game::填充物品信息(st.Wup);
    EXPECT_EQ(info.size(), 6u);
}

// --- The grid -----------------------------------------------------------------------------------

TEST_F(ItemTest, SlotsShowTheBagInOrderOfGainWithCounts) {
    give(game::k混沌归血契, 2);
    give(game::k血瓶, 7);
    give(game::k混沌归血契, 1);  // already held: no second slot
    frames(1);
    ASSERT_EQ(st.Wup.物品背包, (std::vector<Icon>{Icon::item(4), Icon::item(0)}));
    EXPECT_EQ(grid->shown(0), Icon::item(4));
    EXPECT_EQ(grid->shown(1), Icon::item(0));
    EXPECT_EQ(grid->counts()[0]->text, "3");
    EXPECT_EQ(grid->counts()[1]->text, "7");
    EXPECT_FALSE(grid->slots()[1]->disabled);
    for (size_t k = 2; k < grid->slots().size(); ++k) {
        EXPECT_TRUE(grid->slots()[k]->disabled) << k;
        EXPECT_FALSE(grid->counts()[k]->visible) << k;
    }
}

TEST_F(ItemTest, UsedUpKindsLeaveTheBagAndTheRestCloseUp) {
    give(game::k血瓶, 1);
    give(game::k经验瓶, 1);
    give(game::k凝血瓶, 4);
    frames(1);
    count(game::k血瓶) = 0;
    count(game::k经验瓶) = -3;  // a bad value counts as used up too
    frames(1);
    EXPECT_EQ(st.Wup.物品背包, (std::vector<Icon>{Icon::item(5)}));
    EXPECT_EQ(grid->shown(0), Icon::item(5));
    EXPECT_EQ(grid->counts()[0]->text, "4");
    EXPECT_FALSE(grid->shown(1).has_value());
    EXPECT_TRUE(grid->slots()[1]->disabled);
    EXPECT_FALSE(grid->counts()[1]->visible);
}

TEST_F(ItemTest, SlotPressOpensThePanelOfTheItemItShowsAndEmptySlotsOpenNothing) {
    give(game::k魂契秘典, 1);
    give(game::k血瓶, 1);
    frames(1);
    grid->Create_min_panel(1);
    grid->Create_min_panel(5);
    grid->Create_min_panel(-1);
    frames(1);
    ASSERT_EQ(ui->children().size(), 1u);
    auto* panel = dynamic_cast<ItemPanel*>(ui->children()[0].get());
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->Code, game::k血瓶);
    EXPECT_EQ(panel->Title->text, "血瓶");
    EXPECT_EQ(panel->物品功效->text, "使用后全体上阵英雄恢复10点血量");
}

TEST_F(ItemTest, UnknownItemPanelShowsNothingAndUsesNothing) {
    for (int code : {-1, 6, 24, 99}) {
        ItemPanel* p = open(code);
        frames(1);
        EXPECT_EQ(p->Title->text, "") << code;
        p->_on_使用_pressed();
        EXPECT_TRUE(toasts.empty()) << code;
    }
}

// --- Potions ------------------------------------------------------------------------------------

TEST_F(ItemTest, WithNoHeroDeployedEveryPotionRefusesAndSpendsNothing) {
    for (int item : {game::k血瓶, game::k经验瓶, game::k凝血瓶}) {
        give(item, 2);
        toasts.clear();
        open(item)->_on_使用_pressed();
        EXPECT_EQ(toasts, std::vector<std::string>{"使用失败 没有上阵的英雄"}) << item;
        EXPECT_EQ(count(item), 2) << item;
    }
}

TEST_F(ItemTest, HealingPotionsGoToHurtHeroesInListOrderWhileBottlesLast) {
    struct Case {
        int item, heal;
        const char* usedUp;
    };
    for (const Case& c : {Case{game::k血瓶, 10, "血瓶 已用完"}, Case{game::k凝血瓶, 50, "凝血瓶 已用完"}}) {
        SCOPED_TRACE(c.item);
        tree.changeSceneNow("物品");
        st.UpHero.StateSize = 0;
        st.UpHero.ImageIcon.clear();
        st.Hero.英雄名字.clear();
        st.Hero.已上阵的英雄.clear();
        st.Hero.SceneUI = ui;
        grid->Parent = ui;
        auto heroes = deploy({k托尔斯, k赛博夜影, k影王});
        hurt(k托尔斯);
        hurt(k影王);  // 赛博夜影 stays full
        toasts.clear();
        count(c.item) = 1;
        ItemPanel* p = open(c.item);
        p->_on_使用_pressed();
        EXPECT_EQ(heroes[0]->血瓶回血量, Number(c.heal));
        EXPECT_EQ(heroes[1]->血瓶回血量, Number(0));
        EXPECT_EQ(heroes[2]->血瓶回血量, Number(0));
        EXPECT_EQ(toasts, (std::vector<std::string>{"使用成功", "血量状态已满 使用失败", c.usedUp, c.usedUp}));
        EXPECT_EQ(count(c.item), 0);
        // The heal lands on the hero's next update.
        const Number before = (**st.Hero.record(k托尔斯)).num("Hp");
        frames(1);
        EXPECT_EQ((**st.Hero.record(k托尔斯)).num("Hp"), before + Number(c.heal));
        EXPECT_EQ(heroes[0]->血瓶回血量, Number(0));
        // The bag lost the kind on that frame; the panel stays and its button does nothing now.
        EXPECT_FALSE(game::contains(st.Wup.物品背包, Icon::item(c.item)));
        toasts.clear();
        ASSERT_EQ(p->parent(), ui);
        p->_on_使用_pressed();
        EXPECT_TRUE(toasts.empty());
    }
}

TEST_F(ItemTest, FullHeroesSpendNoBottle) {
    deploy({k托尔斯, k赛博夜影, k影王});
    give(game::k血瓶, 5);
    open(game::k血瓶)->_on_使用_pressed();
    EXPECT_EQ(toasts, std::vector<std::string>(3, "血量状态已满 使用失败"));
    EXPECT_EQ(count(game::k血瓶), 5);
}

TEST_F(ItemTest, ExperienceGoesToHeroesBelowTheirCapOneBottleEach) {
    game::Record& capped = **st.Hero.record(k赛博夜影);
    capped.set("Lv", capped.num("MaxLV"));
    auto heroes = deploy({k托尔斯, k赛博夜影, k影王});
    give(game::k经验瓶, 5);
    ItemPanel* p = open(game::k经验瓶);
    p->_on_使用_pressed();
    EXPECT_EQ(toasts, (std::vector<std::string>{"使用成功", "等级上线已满 使用失败", "使用成功"}));
    EXPECT_EQ(heroes[0]->StateExp, Number(20));
    EXPECT_EQ(heroes[1]->StateExp, Number(0));
    EXPECT_EQ(heroes[2]->StateExp, Number(20));
    EXPECT_EQ(count(game::k经验瓶), 3);
    // A second press before the heroes update adds on top.
    p->_on_使用_pressed();
    EXPECT_EQ(heroes[0]->StateExp, Number(40));
    EXPECT_EQ(count(game::k经验瓶), 1);
}

// --- Soul books ---------------------------------------------------------------------------------

struct Book {
    int item;
    std::vector<std::string> souls;
    const char* conversion;
    int conversionItem;  // -1: gold stones
    int64_t conversionAmount;
    std::map<std::string, int> potions;  // toast name -> item index the book may give
    int64_t potionMax;
};
const Book kBooks[] = {
    {game::k苍岚盟誓书, {"团团", "白鹰", "灵蛇", "白衣邪灵", "灵仙", "天马使者"}, "兽魂 自动转换经验瓶 * 10",
     game::k经验瓶, 10, {{"经验瓶", 1}, {"血瓶", 0}}, 2},
    {game::k魂契秘典, {"九尾灵狐", "灰袍星使", "钟韵裙仙", "白羽空灵使", "黑金魔龙", "暗鹰"}, "兽魂 自动转换金石 * 50",
     -1, 50, {{"经验瓶", 1}, {"血瓶", 0}}, 3},
    {game::k混沌归血契, {"翠剑仙子"}, "兽魂 自动转换经验瓶 * 20", game::k经验瓶, 20,
     {{"经验瓶", 1}, {"血瓶", 0}, {"凝血瓶", 5}}, 4},
};

int soulIndex(const std::string& name) {
    const auto& cat = game::soulCatalogue();
    for (size_t i = 0; i < cat.size(); ++i)
        if (name == cat[i].name) return int(i);
    return -1;
}

// Every use spends one book, shows exactly one toast, and changes the state exactly as that toast
// says: a new soul joins the owned list, an owned one pays its conversion, potions arrive in the
// bag. Souls outside the book's pool never appear.
TEST_F(ItemTest, EveryBookUseGivesExactlyWhatItsToastSays) {
    for (const Book& b : kBooks) {
        SCOPED_TRACE(b.item);
        st.Shouhundata.ImageIcon.clear();
        tree.random().reseed(7 + uint64_t(b.item));
        const int uses = b.item == game::k混沌归血契 ? 3000 : 600;
        give(b.item, uses);
        ItemPanel* p = open(b.item);
        std::map<std::string, int> seen;
        for (int u = 0; u < uses; ++u) {
            const std::vector<int64_t> counts = st.Wup.物品数量;
            const int64_t gold = st.HeroData.金石;
            const auto owned = st.Shouhundata.ImageIcon;
            toasts.clear();
            p->_on_使用_pressed();
            ASSERT_EQ(toasts.size(), 1u);
            const std::string& t = toasts[0];
            std::vector<int64_t> want = counts;
            want[size_t(b.item)] -= 1;
            int64_t wantGold = gold;
            auto wantOwned = owned;
            bool known = false;
            for (const std::string& soul : b.souls) {
                const Icon icon = Icon::soul(soulIndex(soul));
                if (t == "获得兽魂 " + soul) {
                    EXPECT_FALSE(game::contains(owned, icon)) << t;
                    wantOwned.push_back(icon);
                    known = true;
                    seen["new"]++;
                } else if (t == "已经拥有 " + soul + b.conversion) {
                    EXPECT_TRUE(game::contains(owned, icon)) << t;
                    if (b.conversionItem < 0)
                        wantGold += b.conversionAmount;
                    else
                        want[size_t(b.conversionItem)] += b.conversionAmount;
                    known = true;
                    seen["owned"]++;
                }
            }
            if (t == "金石 * 100" && b.item == game::k混沌归血契) {
                wantGold += 100;
                known = true;
            }
            for (const auto& [name, item] : b.potions)
                for (int64_t n = 1; n <= b.potionMax; ++n)
                    if (t == name + " * " + std::to_string(n)) {
                        want[size_t(item)] += n;
                        known = true;
                        seen[t]++;
                    }
            ASSERT_TRUE(known) << "unexpected toast: " << t;
            EXPECT_EQ(st.Wup.物品数量, want) << t;
            EXPECT_EQ(st.HeroData.金石, wantGold) << t;
            EXPECT_EQ(st.Shouhundata.ImageIcon, wantOwned) << t;
        }
        EXPECT_EQ(count(b.item), 0);
        // Each potion amount from 1 to the book's maximum turned up at least once.
        for (const auto& [name, item] : b.potions)
            for (int64_t n = 1; n <= b.potionMax; ++n) EXPECT_GT(seen[name + " * " + std::to_string(n)], 0) << name << n;
        if (b.item != game::k混沌归血契) {
            EXPECT_GT(seen["new"], 0);
            EXPECT_GT(seen["owned"], 0);
        }
        for (int item : {0, 1, 5}) count(item) = 0;
    }
}

// The books in the long run: 100 000 seeded uses of each land on the shares their draws give
// (uniform 0..5 gives a soul 1 in 6, 0..100 gives one 1 in 101), within 4.5 standard deviations.
// Each use is read off the state it changed, and every soul is given back after its use, so each
// soul draw shows as that soul's gain.
TEST_F(ItemTest, BookOutcomesLandOnTheirShares) {
    constexpr int kUses = 100000;
    const char* names[] = {"血瓶", "经验瓶", "苍岚盟誓书", "魂契秘典", "混沌归血契", "凝血瓶"};
    struct Case {
        int item;
        std::map<std::string, double> shares;
    };
    auto potions = [](std::map<std::string, double> m, const char* name, int top, double each) {
        for (int n = 1; n <= top; ++n) m[std::string(name) + " * " + std::to_string(n)] = each;
        return m;
    };
    auto souls = [](std::initializer_list<const char*> list, double each) {
        std::map<std::string, double> m;
        for (const char* s : list) m[std::string("soul ") + s] = each;
        return m;
    };
    // Low and mid: a soul 1 in 6, then one of six; else a bottle kind 1 in 2 and 1..2 or 1..3 of it.
    // High: a soul 1 in 101, then 翠剑仙子 1 in 6 or 100 gold stones; else 0..5 picks experience,
    // coagulated, or (2 to 5) blood bottles, 1..4 of them.
    const double high = 100.0 / 101 / 6 / 4;
    const Case cases[] = {
        {game::k苍岚盟誓书,
         potions(potions(souls({"团团", "白鹰", "灵蛇", "白衣邪灵", "灵仙", "天马使者"}, 1.0 / 36), "经验瓶", 2, 5.0 / 24),
                 "血瓶", 2, 5.0 / 24)},
        {game::k魂契秘典,
         potions(potions(souls({"九尾灵狐", "灰袍星使", "钟韵裙仙", "白羽空灵使", "黑金魔龙", "暗鹰"}, 1.0 / 36), "经验瓶",
                         3, 5.0 / 36),
                 "血瓶", 3, 5.0 / 36)},
        {game::k混沌归血契,
         [&] {
             auto m = potions(potions(potions(souls({"翠剑仙子"}, 1.0 / 606), "经验瓶", 4, high), "凝血瓶", 4, high), "血瓶",
                              4, 4 * high);
             m["金石 * 100"] = 5.0 / 606;
             return m;
         }()},
    };
    st.Hero.SceneUI = nullptr;  // no toasts: the state says what each use gave
    for (const Case& c : cases) {
        SCOPED_TRACE(names[c.item]);
        tree.random().reseed(2024 + uint64_t(c.item));
        give(c.item, kUses);
        ItemPanel* p = open(c.item);
        std::map<std::string, int> tally;
        for (int u = 0; u < kUses; ++u) {
            const int64_t gold = st.HeroData.金石;
            p->_on_使用_pressed();
            std::string what;
            if (!st.Shouhundata.ImageIcon.empty()) {
                what = std::string("soul ") + game::soulCatalogue()[size_t(st.Shouhundata.soulIndex(st.Shouhundata.ImageIcon[0]))].name;
                st.Shouhundata.ImageIcon.clear();
            } else if (st.HeroData.金石 != gold) {
                what = "金石 * " + std::to_string(st.HeroData.金石 - gold);
            } else {
                for (int item : {game::k血瓶, game::k经验瓶, game::k凝血瓶})
                    if (count(item) != 0) {
                        what = std::string(names[item]) + " * " + std::to_string(count(item));
                        count(item) = 0;
                    }
            }
            ++tally[what];
        }
        EXPECT_EQ(count(c.item), 0);
        for (const auto& [what, share] : c.shares) {
            const double got = double(tally[what]) / kUses;
            EXPECT_NEAR(got, share, 4.5 * std::sqrt(share * (1 - share) / kUses)) << what;
        }
        EXPECT_EQ(tally.size(), c.shares.size()) << "nothing else comes";
        p->_on_close_pressed();
    }
}

TEST_F(ItemTest, ConvertedBottlesEnterTheBagAtTheEndWhenAbsent) {
    // Every low-grade soul is owned, so any soul draw converts into experience bottles.
    for (const std::string& s : kBooks[0].souls) st.Shouhundata.ImageIcon.push_back(Icon::soul(soulIndex(s)));
    const auto owned = st.Shouhundata.ImageIcon;
    give(game::k凝血瓶, 1);
    give(game::k苍岚盟誓书, 1);
    ItemPanel* p = open(game::k苍岚盟誓书);
    for (uint64_t seed = 1;; ++seed) {
        ASSERT_LT(seed, 500u);
        tree.random().reseed(seed);
        count(game::k苍岚盟誓书) = 1;
        toasts.clear();
        p->_on_使用_pressed();
        if (toasts[0].rfind("已经拥有 ", 0) == 0) break;
        // Not a soul draw: undo the potions so the bag is as it was.
        count(game::k经验瓶) = count(game::k血瓶) = 0;
        st.Wup.物品背包 = {Icon::item(5), Icon::item(2)};
    }
    EXPECT_EQ(st.Wup.物品背包, (std::vector<Icon>{Icon::item(5), Icon::item(2), Icon::item(1)}));
    EXPECT_EQ(count(game::k经验瓶), 10);
    EXPECT_EQ(st.Shouhundata.ImageIcon, owned);
}

}  // namespace
