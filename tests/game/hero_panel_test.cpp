// The hero panel and tempering on a small headless scene: figures, the buttons for the level and
// the lock, the roll and its bounds, the preview page's accept and close.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/scene_tree.h"
#include "game/panels/hero_panel.h"
#include "game/shell/game.h"
#include "game/stages/positions.h"
#include "tests/game/support.h"

namespace {

using game::HeroPanel;
using game::Number;
using game::Record;
using game::TemperPage;

// These codes index the hero records. Valid codes run from 0 to 13, so 虎圣 is the last one, and the
// test that opens panels for -1 and 14 depends on that.
constexpr int k赛博夜影 = 0, k托尔斯 = 1, k影王 = 2, k幻灵剑主 = 11, k光神 = 12, k虎圣 = 13;
constexpr int kTemperable[] = {k赛博夜影, k托尔斯, k影王, k幻灵剑主, k光神, k虎圣};
// The six fields that a roll writes and that accepting copies to the hero. Hp, level and
// experience are left out on purpose, because tempering must not change them.
const char* const kRolledKeys[] = {"MaxHp", "AttackDamage", "SpellDamage", "AttackSpeed", "DefenseValue",
                                   "Critical_Strike"};

std::filesystem::path freshDataDir() { return game::test::freshDataDir("hero_panel_test"); }

// Member order matters here: g is built from tree and dataDir, and st refers into g, so each must
// come after what it uses. Destruction runs in reverse, so the game goes before the tree it was
// given.
class HeroPanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The builder assigns ui, so ui stays null until the scene change has run it. That is why
        // SceneUI can only be set after changeSceneNow.
        tree.registerScene("面板", [this] {
            auto s = std::make_unique<eng::Node>("面板");
            s->add(game::build角色位置(st));
            ui = s->make<eng::OverlayLayer>("ui_down", 5);
            return s;
        });
        tree.changeSceneNow("面板");
        st.Hero.SceneUI = ui;
        // Toasts and panel announcements are kept apart and in order, so a test can compare the
        // whole list and also catch an extra or repeated message.
        tree.events.connect([this](const std::string& kind, const std::string& text) {
            if (kind == "toast") toasts.push_back(text);
            if (kind == "panel") panels.push_back(text);
        });
    }
    void TearDown() override { std::filesystem::remove_all(dataDir); }

    void frames(int n = 1) {
        for (int i = 0; i < n; ++i) tree.frame();
    }
    // Returns the live record, not a copy: a set through it changes the game state at once. Take a
    // Record by value when a "before" picture is needed. The code must have a record, since
    // nothing is checked before the dereference.
    Record& rec(int code) { return **st.Hero.record(code); }
    // Tempering is offered at the hero's own level cap, which differs between heroes, so the level
    // is taken from MaxLV instead of a fixed number.
    void atCap(int code) { rec(code).set("Lv", rec(code).num("MaxLV")); }
    // The layer owns the panel and the caller only borrows the pointer. It must not be used after
    // a frame has removed a closed panel.
    HeroPanel* open(int code) { return ui->add(game::buildHeroPanel(st, code)); }
    // One scratch record serves every panel, so a roll in one panel overwrites the values another
    // panel rolled before it.
    Record& scratch() { return *st.Hero.淬炼的零时数据; }

    std::filesystem::path dataDir = freshDataDir();
    eng::SceneTree tree;
    game::Game g{tree, {dataDir}};
    game::GameState& st = g.state();
    eng::OverlayLayer* ui = nullptr;
    std::vector<std::string> toasts, panels;
};

// --- What the panel shows -----------------------------------------------------------------------

TEST_F(HeroPanelTest, FiguresShowTheRecordWithTheSoulTotalsBesideThem) {
    // The figures without a value set here, such as 200 maximum HP, 10 damage and level cap 50,
    // come from the starting record of 影王. Changing that record changes the expected texts below.
    Record& r = rec(k影王);
    r.set("Hp", Number(187.5));
    r.set("AttackSpeed", Number(-2.9));
    // A whole real must print without a decimal part: 12.0 becomes "12", while 187.5 and -2.9 keep
    // theirs.
    r.set("DefenseValue", Number(12.0));
    r.set("ExpState", 37);
    st.Shouhundata.兽魂的最大血量加成总和 = 120.5;
    st.Shouhundata.兽魂的伤害总和 = 7;
    st.Shouhundata.兽魂的法术伤害加成总和 = 3.25;
    st.Shouhundata.兽魂的防御值加成总和 = 0;
    st.Shouhundata.兽魂的暴击加成总和 = 1.5;
    HeroPanel* p = open(k影王);
    frames();
    // The number in brackets is the soul total, shown apart and not added in: 200 with 120.5 reads
    // "200(120.5)". A total of zero is still written, as "12(0)" shows.
    const std::pair<eng::Label*, const char*> want[] = {
        {p->Title, "影王"},
        {p->血量, "当前血量：187.5"},
        {p->最大血量, "最大血量：200(120.5)"},
        {p->物理伤害, "物理伤害：10(7)"},
        {p->法术伤害, "法术伤害：10(3.25)"},
        {p->攻击速度, "攻击速度：-2.9"},
        {p->防御值, "防御值：12(0)"},
        {p->等级, "等级：1"},
        {p->最大等级, "最大等级：50"},
        {p->最大经验值, "最大经验值：100"},
        {p->当前经验值, "当前经验值：37"},
        {p->暴击, "暴击：0(1.5)"},
    };
    for (const auto& [label, text] : want) EXPECT_EQ(label->text, text) << label->name();
    // A change anywhere shows from the next fixed update on.
    r.set("Lv", 9);
    frames();
    EXPECT_EQ(p->等级->text, "等级：9");
    // Two updates have run by now, yet there is a single entry: opening announces the panel once,
    // and refreshing the figures does not announce it again.
    EXPECT_EQ(panels, std::vector<std::string>{"英雄面板"});
}

TEST_F(HeroPanelTest, TemperingAndLockButtonsFollowTheLevelAndTheLock) {
    struct Case {
        int code;
        bool capped;
        bool locked;
        bool temperShown, lockShown;
        const char* temperCaption;
        const char* lockCaption;
    };
    // The temper button needs the cap and an open lock, while the lock button needs only the cap.
    // A null caption means the text is not checked, not that it must be empty. The number in each
    // caption is that hero's price.
    const Case cases[] = {
        {k托尔斯, true, false, true, true, "金石淬炼300", "淬炼已开启"},
        {k托尔斯, true, true, false, true, nullptr, "淬炼已锁定"},
        {k托尔斯, false, false, false, false, nullptr, nullptr},
        {k托尔斯, false, true, false, false, nullptr, nullptr},
        {k赛博夜影, true, false, true, true, "金石淬炼2000", nullptr},
        {k影王, true, false, true, true, "金石淬炼3500", nullptr},
        {k幻灵剑主, true, false, true, true, "金石淬炼4000", nullptr},
        {k光神, true, false, true, true, "金石淬炼3500", nullptr},
        {k虎圣, true, false, true, true, "金石淬炼2000", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.code) + (c.capped ? " capped" : " below cap") + (c.locked ? " locked" : ""));
        // One level below the cap is the nearest case that must still hide both buttons, so a
        // comparison that is off by one shows up here.
        rec(c.code).set("Lv", c.capped ? rec(c.code).num("MaxLV") : rec(c.code).num("MaxLV") - 1);
        // The flag is shared state that outlives the panel, so every case sets it, or the value
        // from the case before would leak in.
        st.HeroData.锁定淬炼 = c.locked;
        HeroPanel* p = open(c.code);
        frames();
        EXPECT_EQ(p->洗练属性->visible, c.temperShown);
        EXPECT_EQ(p->锁定淬炼->visible, c.lockShown);
        if (c.temperCaption) {
            EXPECT_EQ(p->锤炼Label->text, c.temperCaption);
        }
        if (c.lockCaption) {
            EXPECT_EQ(p->淬炼锁定Label->text, c.lockCaption);
        }
        // Closing and running a frame clears the layer, so old panels do not pile up under the
        // next case.
        p->_on_close_pressed();
        frames();
    }
}

// The lock is one flag for every hero: it hides tempering in every open panel at once, and its
// toasts go on the panel's own parent.
TEST_F(HeroPanelTest, TheLockTogglesForEveryPanelWithItsToast) {
    atCap(k托尔斯);
    atCap(k光神);
    HeroPanel* a = open(k托尔斯);
    HeroPanel* b = open(k光神);
    frames();
    a->_on_锁定淬炼_pressed();
    frames();
    EXPECT_TRUE(st.HeroData.锁定淬炼);
    EXPECT_FALSE(a->洗练属性->visible);
    EXPECT_FALSE(b->洗练属性->visible);
    EXPECT_EQ(b->淬炼锁定Label->text, "淬炼已锁定");
    b->_on_锁定淬炼_pressed();
    frames();
    EXPECT_FALSE(st.HeroData.锁定淬炼);
    EXPECT_TRUE(a->洗练属性->visible);
    EXPECT_EQ(toasts, (std::vector<std::string>{"淬炼已锁定", "淬炼已开启"}));
    // Each comparison adds 0 or 1, which counts the toast nodes. Both presses leave one on ui
    // because ui is the parent of both panels, and both are still there a few frames later.
    size_t onLayer = 0;
    for (const auto& c : ui->children()) onLayer += c->name() == "提示框";
    EXPECT_EQ(onLayer, 2u);
}

// --- Deploy and close ---------------------------------------------------------------------------

TEST_F(HeroPanelTest, ThePanelClosesAfterEveryDeployPressRefusedOrNot) {
    HeroPanel* first = open(k托尔斯);
    first->_on_up_pressed();
    // The flag has to be read before the next frame, which deletes the panel and leaves the
    // pointer dangling.
    EXPECT_TRUE(first->isQueuedForRemoval());
    HeroPanel* again = open(k托尔斯);
    again->_on_up_pressed();
    EXPECT_TRUE(again->isQueuedForRemoval());
    frames();
    EXPECT_EQ(toasts, (std::vector<std::string>{"上阵成功", "上阵失败 已经有该英雄上阵"}));
    // The refused second press must not add the hero again, so the count stays at one.
    EXPECT_EQ(st.UpHero.StateSize, 1);
    for (const auto& c : ui->children()) EXPECT_NE(c->name(), "英雄面板");
}

// --- Tempering ----------------------------------------------------------------------------------

TEST_F(HeroPanelTest, ARollChargesTheGoldAndShowsItsValuesOnThePreviewPage) {
    atCap(k托尔斯);
    // Exactly the price of 300, so the roll must succeed and leave 0. The refusal test uses 299,
    // and together they fix the limit at "at least the price".
    st.HeroData.金石 = 300;
    HeroPanel* p = open(k托尔斯);
    frames();
    p->_on_金石淬炼_pressed();
    EXPECT_EQ(st.HeroData.金石, 0);
    EXPECT_EQ(toasts, std::vector<std::string>{"淬炼 成功"});
    ASSERT_TRUE(p->page);
    TemperPage* page = p->page.get();
    EXPECT_EQ(page->parent(), p->淬炼属性父节点);
    EXPECT_EQ(page->code, k托尔斯);
    EXPECT_EQ(panels, (std::vector<std::string>{"英雄面板", "淬炼属性分页"}));

    // A reference to the live scratch record, so the labels are compared with the very values
    // rolled. No frame runs after the press, which means the page must fill in its texts as it is
    // created.
    const Record& roll = scratch();
    const double hp = roll.num("MaxHp").toReal();
    // Maximum HP is rolled as a whole number but stored as a real, and the type is checked apart
    // from the value.
    EXPECT_TRUE(roll.num("MaxHp").isReal());
    EXPECT_GE(hp, 600);
    EXPECT_LE(hp, 1000);
    EXPECT_EQ(page->最大血量->text, "最大血量：" + game::format(roll.num("MaxHp")));
    EXPECT_EQ(page->物理伤害->text, "物理伤害：" + game::format(roll.num("AttackDamage")));
    EXPECT_EQ(page->攻击速度->text, "攻击速度：" + game::format(roll.num("AttackSpeed")));
    // Unlike the lines above, this compares a random figure with fixed text. It holds only while
    // every crit roll for 托尔斯 rounds to 0.1.
    EXPECT_EQ(page->暴击->text, "暴击：0.1");
    // The level and experience lines are never rolled; one caption has a plain colon.
    EXPECT_EQ(page->等级->text, "等级：0");
    EXPECT_EQ(page->最大等级->text, "最大等级：0");
    EXPECT_EQ(page->最大经验值->text, "最大经验值:0");
    EXPECT_EQ(page->当前经验值->text, "当前经验值：0");
}

TEST_F(HeroPanelTest, NotEnoughGoldIsRefusedAndChangesNothing) {
    atCap(k托尔斯);
    st.HeroData.金石 = 299;
    // A copy, not a reference, or the comparison at the end would compare the scratch record with
    // itself.
    const Record before = scratch();
    HeroPanel* p = open(k托尔斯);
    p->_on_金石淬炼_pressed();
    EXPECT_EQ(toasts, std::vector<std::string>{"金石不足"});
    EXPECT_EQ(st.HeroData.金石, 299);
    EXPECT_FALSE(p->page);
    EXPECT_EQ(scratch(), before);
}

TEST_F(HeroPanelTest, WhileAPageIsOpenFurtherRollsAreSilentlyIgnored) {
    atCap(k幻灵剑主);
    st.HeroData.金石 = 10000;
    HeroPanel* p = open(k幻灵剑主);
    p->_on_金石淬炼_pressed();
    const Record first = scratch();
    TemperPage* page = p->page.get();
    // The success toast of the first roll is dropped, so an empty list afterwards proves the
    // second press said nothing.
    toasts.clear();
    p->_on_金石淬炼_pressed();
    EXPECT_TRUE(toasts.empty());
    // One charge of 4000 from 10000. A second roll could be paid for, so it is the open page that
    // stops it and not a lack of gold.
    EXPECT_EQ(st.HeroData.金石, 6000);
    EXPECT_EQ(scratch(), first);
    EXPECT_EQ(p->page.get(), page);
    EXPECT_EQ(p->淬炼属性父节点->children().size(), 1u);
}

TEST_F(HeroPanelTest, AcceptWritesTheSixRolledFiguresIntoTheHerosOwnRecord) {
    atCap(k幻灵剑主);
    st.HeroData.金石 = 4000;
    Record& r = rec(k幻灵剑主);
    r.set("Hp", 77);
    HeroPanel* p = open(k幻灵剑主);
    p->_on_金石淬炼_pressed();
    // Changing the scratch record after the roll proves that accepting reads it at the moment of
    // the press. It also gives the label check below a known number.
    scratch().set("DefenseValue", Number(120.4));
    const Record roll = scratch();
    p->page->_on_up_pressed();
    frames();
    EXPECT_FALSE(p->page);
    EXPECT_FALSE(p->isQueuedForRemoval()) << "the panel stays open";
    for (const char* key : kRolledKeys) EXPECT_TRUE(r.num(key).sameAs(roll.num(key))) << key;
    EXPECT_EQ(st.Hero.HeroDatas[k幻灵剑主]->num("DefenseValue"), Number(120.4));
    EXPECT_EQ(r.num("Hp"), 77) << "health, level and experience are left alone";
    // 65 is the level cap of 幻灵剑主, set by atCap at the start.
    EXPECT_EQ(r.num("Lv"), 65);
    EXPECT_EQ(scratch(), roll) << "accepting leaves the scratch record as it is";
    EXPECT_EQ(p->防御值->text, "防御值：120.4(0)");
    // Once the page is gone the next press rolls (and charges) again.
    st.HeroData.金石 = 4000;
    p->_on_金石淬炼_pressed();
    EXPECT_TRUE(p->page);
    EXPECT_EQ(st.HeroData.金石, 0);
}

TEST_F(HeroPanelTest, ClosingThePageDiscardsTheRollAndKeepsTheGoldSpent) {
    atCap(k托尔斯);
    st.HeroData.金石 = 1000;
    const Record hero = rec(k托尔斯);
    HeroPanel* p = open(k托尔斯);
    p->_on_金石淬炼_pressed();
    p->page->_on_close_pressed();
    frames();
    EXPECT_FALSE(p->page);
    EXPECT_EQ(rec(k托尔斯), hero);
    EXPECT_EQ(st.HeroData.金石, 700);
    // Closing resets more than the six rolled fields: level and experience go to zero too, and the
    // scratch record gets its own name back.
    for (const char* key : {"MaxHp", "AttackDamage", "SpellDamage", "AttackSpeed", "DefenseValue", "Lv", "MaxLV",
                            "ExpMaxValue", "ExpState", "Critical_Strike"})
        EXPECT_TRUE(scratch().num(key).sameAs(Number(0))) << key;
    EXPECT_EQ(scratch().text("Name"), "淬炼的零时数据");
    p->_on_金石淬炼_pressed();
    EXPECT_TRUE(p->page);
    EXPECT_EQ(st.HeroData.金石, 400);
}

// Each panel has its own page: a page open in one does not block a roll in another.
TEST_F(HeroPanelTest, TwoPanelsRollIndependently) {
    atCap(k托尔斯);
    // Exactly two rolls at 300, so a balance of 0 shows that both panels charged.
    st.HeroData.金石 = 600;
    HeroPanel* a = open(k托尔斯);
    HeroPanel* b = open(k托尔斯);
    a->_on_金石淬炼_pressed();
    b->_on_金石淬炼_pressed();
    EXPECT_TRUE(a->page);
    EXPECT_TRUE(b->page);
    EXPECT_NE(a->page.get(), b->page.get());
    EXPECT_EQ(st.HeroData.金石, 0);
}

// A panel whose hero cannot be tempered, or that shows no hero, does nothing and shows nothing.
TEST_F(HeroPanelTest, APanelOutsideTheTemperableHeroesNeverRolls) {
    st.HeroData.金石 = 100000;
    // -1 and 14 lie outside the hero list, while 3 and 9 are real heroes without tempering. With
    // plenty of gold and the level at the cap, nothing else can explain a refusal.
    for (int code : {-1, 3, 9, 14}) {
        SCOPED_TRACE(code);
        if (code >= 0 && code < 14) atCap(code);
        HeroPanel* p = open(code);
        frames();
        if (code < 0 || code >= 14) {
            EXPECT_FALSE(p->洗练属性->visible);
            EXPECT_FALSE(p->锁定淬炼->visible);
        }
        p->_on_金石淬炼_pressed();
        EXPECT_FALSE(p->page);
        EXPECT_EQ(st.HeroData.金石, 100000);
    }
    EXPECT_TRUE(toasts.empty());
}

// Every roll of every temperable hero lies within that hero's two range records, with the
// maximum HP whole and the other five on one decimal.
TEST_F(HeroPanelTest, RollsStayWithinEachHerosTemperingRanges) {
    for (int code : kTemperable) {
        SCOPED_TRACE(st.Hero.Name[code]);
        auto range = st.Hero.temperRange(code);
        ASSERT_TRUE(range);
        const Record& lo = **range->min;
        const Record& hi = **range->max;
        for (int i = 0; i < 400; ++i) {
            // Rolling into a copy keeps the shared scratch record unchanged through all 400 rolls.
            Record roll = scratch();
            game::rollTemper(tree.random(), lo, hi, roll);
            for (const char* key : kRolledKeys) {
                // The ends are sorted for each key because the min record need not hold the
                // smaller number, for instance with negative attack speeds.
                const double a = std::min(lo.num(key).toReal(), hi.num(key).toReal());
                const double b = std::max(lo.num(key).toReal(), hi.num(key).toReal());
                const double v = roll.num(key).toReal();
                ASSERT_TRUE(roll.num(key).isReal()) << key;
                ASSERT_GE(v, a) << key;
                ASSERT_LE(v, b) << key;
                // A value on one decimal becomes whole when multiplied by ten, as 120.4 becomes
                // 1204. The small tolerance is needed because most tenths have no exact binary
                // form.
                const double steps = std::string(key) == "MaxHp" ? v : v * 10;
                ASSERT_NEAR(steps, std::round(steps), 1e-6) << key << " " << v;
            }
        }
    }
}

// The HP roll covers its whole range, both ends included.
TEST_F(HeroPanelTest, TheHpRollReachesBothEnds) {
    Record lo, hi, roll;
    // A roll reads both ends for all six keys, so the five that do not matter here get a range of
    // 0 to 0.
    for (const char* key : kRolledKeys) {
        lo.set(key, 0);
        hi.set(key, 0);
    }
    lo.set("MaxHp", 10);
    hi.set("MaxHp", 12);
    bool seen[3] = {};
    for (int i = 0; i < 300; ++i) {
        game::rollTemper(tree.random(), lo, hi, roll);
        // Maps the rolls 10, 11 and 12 to slots 0, 1 and 2. With an even spread, the chance that
        // 300 rolls miss a given value is about 1e-53, so the test does not fail by luck.
        seen[roll.num("MaxHp").toInteger() - 10] = true;
    }
    EXPECT_TRUE(seen[0] && seen[1] && seen[2]);
}

// Rounding goes through "%0.1f", which rounds the binary value (so 2.25 gives 2.2, where a
// half-up rule would give 2.3).
TEST(TemperRounding, RoundsTheWayPrintfWritesOneDecimal) {
    struct Case {
        double in, out;
    };
    // The stored binary value decides: 3.55 is held slightly below itself, so -3.55 gives -3.5,
    // while 120.45 is held slightly above and gives 120.5. 2.25 is an exact tie and goes to the
    // even digit. 299.99 checks the carry into the whole part.
    const Case cases[] = {{120.44, 120.4}, {120.45, 120.5}, {2.25, 2.2},    {0.05, 0.1},
                          {-14.96, -15.0}, {-3.55, -3.5},   {299.99, 300.0}, {45.0, 45.0}};
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(game::roundTenth(c.in), c.out) << c.in;
}

}  // namespace
