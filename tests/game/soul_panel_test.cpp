// The soul grid, the soul panel (star-up and enchant) and the enchanted-soul view, on a small
// headless scene with a UI layer for panels and toasts.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/core/scene_tree.h"
#include "game/panels/soul_grid.h"
#include "game/panels/soul_looks.h"
#include "game/panels/soul_panel.h"

namespace {

using game::Currency;
using game::Icon;
using game::Number;
using game::SoulGrid;
using game::SoulPanel;
using game::SoulView;

// These constants are soul indexes, used directly as positions in `souls` and as arguments to
// `Icon::soul` and `soulPicture`. The tests treat 0 to 18 as valid, so 19 is the first index past
// the end.
constexpr int k白鹰 = 0, k团团 = 1, k灵蛇 = 3, k冰火石灵 = 5, k九尾灵狐 = 12, k灵仙 = 13, k暗夜神王 = 17;

// The fixture drives the panels through their press handlers, then runs frames so that labels,
// pictures and queued removals catch up before anything is checked. `grid`, `view` and `ui` are
// plain pointers into nodes owned by the current scene. `toasts` and `panels` keep collecting
// until a test clears them.
class SoulTest : public ::testing::Test {
protected:
    void SetUp() override {
        st.enterPlay();
        // The builder runs again at each change to this scene and overwrites the three pointers,
        // so they refer to the newest nodes and any copy taken earlier is stale.
        tree.registerScene("兽魂测试", [this] {
            auto s = std::make_unique<eng::Node>("兽魂测试");
            grid = static_cast<SoulGrid*>(s->add(game::build兽魂(st)));
            view = static_cast<SoulView*>(s->add(game::build查看兽魂(st)));
            ui = s->make<eng::OverlayLayer>("ui_down", 5);
            return s;
        });
        tree.changeSceneNow("兽魂测试");
        // `ui` exists only once the scene change has run the builder, so this assignment must
        // follow it. It has to be repeated after any later scene change, because the layer is then
        // a new node.
        st.Hero.SceneUI = ui;
        tree.events.connect([this](const std::string& kind, const std::string& text) {
            if (kind == "toast") toasts.push_back(text);
            if (kind == "panel") panels.push_back(text);
        });
    }

    void frames(int n = 1) {
        for (int i = 0; i < n; ++i) tree.frame();
    }
    // Adds a panel without going through the grid, so any code can be tried, even an unowned or
    // invalid one. The frame lets the panel fill its labels. The UI layer owns the result; don't
    // use the pointer once the panel has closed and a frame has run.
    SoulPanel* open(int soul) {
        SoulPanel* p = ui->add(game::buildSoulPanel(st, soul));
        frames();
        return p;
    }
    std::vector<SoulPanel*> openPanels() const {
        std::vector<SoulPanel*> out;
        // A closed panel may still be among the children until its queued removal is carried out,
        // so those are skipped, as are children of other types.
        for (auto& c : ui->children())
            if (auto* p = dynamic_cast<SoulPanel*>(c.get()); p && !p->isQueuedForRemoval()) out.push_back(p);
        return out;
    }
    // Hands out a reference so that tests can set a star level as well as read it. There is no
    // range check: `soul` must be a valid index.
    int64_t& star(int soul) { return st.Shouhundata.souls[size_t(soul)].星等; }
    // The order here must match the lists of expected numbers in the tests.
    std::vector<Number> totals() const {
        const auto& s = st.Shouhundata;
        return {s.兽魂的伤害总和, s.兽魂的最大血量加成总和, s.兽魂的法术伤害加成总和, s.兽魂的防御值加成总和,
                s.兽魂的暴击加成总和};
    }
    // Doesn't report whether the enchant was accepted. After a refusal the panel stays open in the
    // UI layer.
    void enchant(int soul) { open(soul)->_on_附魔_pressed(); frames(); }

    eng::SceneTree tree;
    game::GameState st;
    SoulGrid* grid = nullptr;
    SoulView* view = nullptr;
    eng::OverlayLayer* ui = nullptr;
    std::vector<std::string> toasts, panels;
};

// --- Star-up ------------------------------------------------------------------------------------

TEST_F(SoulTest, StarUpPaysTheSoulsOwnCurrencyOrRefusesWithoutChangingAnything) {
    struct Case {
        const char* what;
        int soul;
        int64_t star, rubies, gold;
        int64_t wantStar, wantRubies, wantGold;
        std::vector<std::string> wantToasts;
    };
    // A balance equal to the price is enough (5500 - 5500 leaves 0), while one less is refused
    // (499 against 500, 1499 against 1500). Several rows are rich in the other currency to show
    // that it is neither accepted as payment nor touched.
    const Case cases[] = {
        {"白鹰 pays rubies", k白鹰, 0, 600, 0, 1, 100, 0, {"升星成功扣除500红宝石"}},
        {"九尾灵狐 spends its last gold stones", k九尾灵狐, 4, 0, 5500, 5, 0, 0, {"升星成功扣除5500金石"}},
        {"灵蛇 has 白鹰's prices but pays gold stones", k灵蛇, 0, 9999, 500, 1, 9999, 0, {"升星成功扣除500金石"}},
        {"灵蛇 short of gold stones, rich in rubies", k灵蛇, 0, 9999, 499, 0, 9999, 499, {"金石不足"}},
        {"团团 short of rubies by one", k团团, 2, 1499, 9999, 2, 1499, 9999, {"红宝石不足"}},
        {"灵仙 pays rubies at a higher star", k灵仙, 3, 5000, 0, 4, 5000 - 3500, 0, {"升星成功扣除3500红宝石"}},
        {"full stars: nothing happens, nothing shown", k冰火石灵, 5, 99999, 99999, 5, 99999, 99999, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The rows share one state, so toasts, star and both balances are reset before the panel
        // opens.
        toasts.clear();
        star(c.soul) = c.star;
        st.HeroData.红宝石数量 = c.rubies;
        st.HeroData.金石 = c.gold;
        SoulPanel* p = open(c.soul);
        p->_on_升星_pressed();
        frames();
        EXPECT_EQ(star(c.soul), c.wantStar);
        EXPECT_EQ(st.HeroData.红宝石数量, c.wantRubies);
        EXPECT_EQ(st.HeroData.金石, c.wantGold);
        EXPECT_EQ(toasts, c.wantToasts);
        p->_on_close_pressed();
        frames();
    }
}

TEST_F(SoulTest, CaptionAndTitleFollowTheStarLevelFromTheNextFixedUpdate) {
    // Enough for one step: 500 is paid at star 0 and 100 remains, while the caption moves on to
    // the next price, 1000.
    st.HeroData.红宝石数量 = 600;
    SoulPanel* p = open(k白鹰);
    EXPECT_TRUE(p->升星->visible);
    EXPECT_EQ(p->升星的label->text, "升星500");
    EXPECT_EQ(p->Title->text, "白鹰");
    p->_on_升星_pressed();
    // The press changes the star at once, but the labels are rewritten only in the fixed update,
    // so reading them before this frame would give the old text.
    frames();
    EXPECT_EQ(p->Title->text, "1星白鹰");
    EXPECT_EQ(p->升星的label->text, "升星1000");
    EXPECT_EQ(p->最大血量->text, "最大血量加成:110");

    // The last star: the caption reads 满星 and a further press is ignored.
    star(k九尾灵狐) = 4;
    st.HeroData.金石 = 5500;
    SoulPanel* fox = open(k九尾灵狐);
    fox->_on_升星_pressed();
    frames();
    EXPECT_EQ(fox->升星的label->text, "满星");
    EXPECT_EQ(fox->Title->text, "5星九尾灵狐");
    // Drops the success toast of the fourth-to-fifth step. The gold stones are now 0, so an empty
    // list afterwards also shows that full stars are checked before the balance; otherwise 金石不足
    // would appear.
    toasts.clear();
    fox->_on_升星_pressed();
    frames();
    EXPECT_EQ(star(k九尾灵狐), 5);
    EXPECT_TRUE(toasts.empty());
}

TEST_F(SoulTest, PanelWithoutASoulHidesStarUpAndIgnoresEveryPress) {
    // One code below the range, one just past the last soul (18), and one far outside.
    for (int code : {-1, 19, 500}) {
        SCOPED_TRACE(code);
        SoulPanel* p = open(code);
        EXPECT_FALSE(p->升星->visible);
        const auto before = totals();
        p->_on_升星_pressed();
        p->_on_附魔_pressed();
        frames();
        EXPECT_EQ(totals(), before);
        EXPECT_TRUE(st.Shouhundata.已上架的兽魂.empty());
        // This test sets no rubies, so 100 is the amount present after `enterPlay`.
        EXPECT_EQ(st.HeroData.红宝石数量, 100);
        p->_on_close_pressed();
        frames();
    }
    EXPECT_TRUE(toasts.empty());
}

TEST_F(SoulTest, BonusLinesShowTheCurrentRecordAsRealsWithTheirOwnColons) {
    star(k灵仙) = 2;
    SoulPanel* p = open(k灵仙);
    EXPECT_EQ(p->Title->text, "2星灵仙");
    // This line has an ASCII colon and the four below a full-width one; the expected texts must
    // keep that difference. Whole reals are shown without a decimal part: 30, not 30.0.
    EXPECT_EQ(p->最大血量->text, "最大血量加成:30");
    EXPECT_EQ(p->物理伤害->text, "物理伤害加成：5");
    EXPECT_EQ(p->法术伤害->text, "法术伤害加成：5");
    EXPECT_EQ(p->防御值->text, "防御值加成：5");
    EXPECT_EQ(p->暴击->text, "暴击加成：1");
    const game::Record& r = *st.Shouhundata.currentRecord(k灵仙);
    // The label texts can't show whether a value is a real, so the kind is checked on the record
    // itself.
    for (const char* key : game::kBonusKeys) EXPECT_TRUE(r.num(key).isReal()) << key;
    EXPECT_EQ(panels, std::vector<std::string>{"兽魂面板"});
}

// --- Enchant and clear --------------------------------------------------------------------------

TEST_F(SoulTest, EnchantAddsTheCurrentBonusesAsRealsAndStarUpLeavesThemUntilReenchanted) {
    enchant(k团团);
    // Physical, maximum HP, spell, defence, critical.
    EXPECT_EQ(totals(), (std::vector<Number>{2, 50, 10, 4, 1}));
    for (const Number& t : totals()) EXPECT_TRUE(t.isReal());
    EXPECT_EQ(st.Shouhundata.已上架的兽魂, std::vector<Icon>{Icon::soul(k团团)});
    EXPECT_EQ(st.Shouhundata.可装备的兽魂数量, 1);
    EXPECT_EQ(toasts, std::vector<std::string>{"附魔成功"});
    EXPECT_TRUE(openPanels().empty()) << "a successful enchant closes the panel";

    st.HeroData.红宝石数量 = 500;
    SoulPanel* p = open(k团团);
    p->_on_升星_pressed();
    frames(2);
    EXPECT_EQ(star(k团团), 1);
    EXPECT_EQ(totals(), (std::vector<Number>{2, 50, 10, 4, 1})) << "star-up leaves the enchanted totals alone";
    p->_on_close_pressed();

    // Without clearing first, the second enchant would be refused as a duplicate. Clearing also
    // makes the new totals the star 1 values alone, 55 maximum HP rather than 50 + 55.
    view->_on_clear_pressed();
    enchant(k团团);
    EXPECT_EQ(totals(), (std::vector<Number>{3, 55, 11, 5, 1})) << "enchanted again at star 1";
}

TEST_F(SoulTest, EnchantRefusalsChangeNothing) {
    struct Case {
        const char* what;
        std::vector<int> enchanted;  // souls enchanted first
        int soul;                    // then this one is tried
        const char* toast;
    };
    // Seven is the limit. In the last row soul 3 is already among the seven, so both refusals
    // apply, and the toast shows which check comes first.
    const Case cases[] = {
        {"already enchanted", {k灵蛇}, k灵蛇, "当前兽魂已附魔 附魔失败"},
        {"seven on, eighth soul", {0, 1, 2, 3, 4, 5, 6}, 7, "兽魂附魔已满 附魔失败"},
        {"seven on, the limit is told before the duplicate", {0, 1, 2, 3, 4, 5, 6}, 3, "兽魂附魔已满 附魔失败"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this, soul 3 from the first row would still be on, its enchant in the next row
        // would be refused, and the leftover panel would spoil the count of open panels below.
        view->清空兽魂附魔的属性();
        for (int s : c.enchanted) enchant(s);
        toasts.clear();
        const auto before = totals();
        const auto equipped = st.Shouhundata.已上架的兽魂;
        SoulPanel* p = open(c.soul);
        p->_on_附魔_pressed();
        frames();
        EXPECT_EQ(toasts, std::vector<std::string>{c.toast});
        EXPECT_EQ(totals(), before);
        EXPECT_EQ(st.Shouhundata.已上架的兽魂, equipped);
        EXPECT_EQ(st.Shouhundata.可装备的兽魂数量, int64_t(c.enchanted.size()));
        EXPECT_EQ(openPanels().size(), 1u) << "a refused enchant keeps the panel open";
        p->_on_close_pressed();
        frames();
    }
}

TEST_F(SoulTest, ClearTakesEverySoulOffAndLeavesStarsOwnedSoulsAndCurrencies) {
    view->_on_clear_pressed();
    EXPECT_EQ(toasts, std::vector<std::string>{"已卸下"}) << "even with nothing on";
    EXPECT_EQ(totals(), (std::vector<Number>{0, 0, 0, 0, 0}));

    st.Shouhundata.ImageIcon = {Icon::soul(k暗夜神王), Icon::soul(k白鹰)};
    star(k暗夜神王) = 3;
    enchant(k暗夜神王);
    enchant(k白鹰);
    // The view takes its pictures from the enchanted list during a frame, in the order the souls
    // were put on.
    frames();
    EXPECT_EQ(view->所有图片[0]->image, game::soulPicture(tree.images(), k暗夜神王));
    EXPECT_EQ(view->所有图片[1]->image, game::soulPicture(tree.images(), k白鹰));
    EXPECT_EQ(view->所有图片[2]->image, nullptr);

    const int64_t rubies = st.HeroData.红宝石数量, gold = st.HeroData.金石;
    view->_on_clear_pressed();
    EXPECT_EQ(totals(), (std::vector<Number>{0, 0, 0, 0, 0}));
    EXPECT_EQ(st.Shouhundata.可装备的兽魂数量, 0);
    EXPECT_TRUE(st.Shouhundata.已上架的兽魂.empty());
    // No frame runs between the clear and this check, so the clear handler must empty the images
    // itself.
    for (eng::ImageRect* img : view->所有图片) EXPECT_EQ(img->image, nullptr);
    EXPECT_EQ(star(k暗夜神王), 3);
    EXPECT_EQ(st.Shouhundata.ImageIcon.size(), 2u);
    EXPECT_EQ(st.HeroData.红宝石数量, rubies);
    EXPECT_EQ(st.HeroData.金石, gold);
}

// --- The grid -----------------------------------------------------------------------------------

TEST_F(SoulTest, GridShowsOwnedSoulsInOrderAndEnablesOnlyThoseSlots) {
    // One slot per soul is the minimum. This is an assertion because the indexing below depends on
    // it.
    ASSERT_GE(grid->slots().size(), 19u);
    frames();
    for (eng::ImageButton* slot : grid->slots()) EXPECT_TRUE(slot->disabled) << "nothing owned yet";

    // The owned order differs from the index order on purpose: soul 12 comes first, so slot 0 must
    // open code 12 and not code 0.
    st.Shouhundata.ImageIcon = {Icon::soul(k九尾灵狐), Icon::soul(k白鹰)};
    frames();
    EXPECT_EQ(grid->icons()[0]->image, game::soulPicture(tree.images(), k九尾灵狐));
    EXPECT_EQ(grid->icons()[1]->image, game::soulPicture(tree.images(), k白鹰));
    EXPECT_FALSE(grid->slots()[0]->disabled);
    EXPECT_FALSE(grid->slots()[1]->disabled);
    EXPECT_EQ(grid->icons()[2]->image, nullptr);
    EXPECT_TRUE(grid->slots()[2]->disabled);

    // A press on slot 0 opens the panel of the soul shown there, by its soul index.
    grid->slots()[0]->press();
    frames();
    ASSERT_EQ(openPanels().size(), 1u);
    EXPECT_EQ(openPanels()[0]->Code, k九尾灵狐);
    // A slot past the owned list opens nothing, even called directly.
    grid->Create_min_panel(5);
    grid->Create_min_panel(-1);
    frames();
    EXPECT_EQ(openPanels().size(), 1u);
}

TEST_F(SoulTest, EachEntryIntoPlayRaisesTheBagSizeByTheSlotCount) {
    const int64_t slots = int64_t(grid->slots().size());
    // `SetUp` has already entered play once. The size lives in the game state, which outlasts the
    // scene, so the second entry adds to it: N slots give N, then 2N.
    EXPECT_EQ(st.Shouhundata.兽魂的背包大小, slots);
    tree.changeSceneNow("兽魂测试");
    EXPECT_EQ(st.Shouhundata.兽魂的背包大小, 2 * slots);
    // The rebuilt grid opens one panel per press, not two.
    st.Shouhundata.ImageIcon = {Icon::soul(k白鹰)};
    // The scene change built a new layer, and `openPanels` looks only in that one.
    st.Hero.SceneUI = ui;
    frames();
    grid->slots()[0]->press();
    frames();
    EXPECT_EQ(openPanels().size(), 1u);
}

TEST_F(SoulTest, OnlyTheGlowingSoulsPlayTheirFrameAnimation) {
    std::vector<Icon> all;
    for (int i = 0; i < 19; ++i) all.push_back(Icon::soul(i));
    st.Shouhundata.ImageIcon = all;
    frames();
    frames();
    // Soul i is placed in slot i above, so these soul indexes can be compared directly with slot
    // positions.
    const std::set<int> glowing{5, 7, 9, 11, 16, 17, 18};
    for (int i = 0; i < 19; ++i) {
        eng::AnimatedSprite* anim = grid->animations()[size_t(i)];
        ASSERT_NE(anim, nullptr);
        EXPECT_EQ(anim->visible, glowing.count(i) == 1) << i;
        EXPECT_EQ(anim->isPlaying(), glowing.count(i) == 1) << i;
        if (glowing.count(i)) {
            EXPECT_EQ(anim->animation(), "0") << i;
        }
    }
    // Empty slots and a slot whose soul has gone stop and hide theirs.
    st.Shouhundata.ImageIcon = {Icon::soul(k白鹰)};
    frames(2);
    for (size_t i = 0; i < grid->animations().size(); ++i) {
        EXPECT_FALSE(grid->animations()[i]->visible) << i;
        EXPECT_FALSE(grid->animations()[i]->isPlaying()) << i;
    }
}

TEST_F(SoulTest, OddEntriesInTheSoulListsShowNothingAndOpenNothing) {
    // A hero icon in the owned list (a hand-edited save) and more enchanted souls than images.
    st.Shouhundata.ImageIcon = {Icon::hero(1), Icon::soul(k灵蛇)};
    // Pushing straight into the list bypasses the panel's limit of seven, giving the view nine
    // entries to cope with.
    for (int i = 0; i < 9; ++i) st.Shouhundata.已上架的兽魂.push_back(Icon::soul(i));
    frames();
    EXPECT_EQ(grid->icons()[0]->image, nullptr);
    EXPECT_TRUE(grid->slots()[0]->disabled);
    EXPECT_NE(grid->icons()[1]->image, nullptr);
    // Called directly because slot 0 is disabled; the hero icon it holds must still not open a
    // soul panel.
    grid->Create_min_panel(0);
    frames();
    EXPECT_TRUE(openPanels().empty());
    for (eng::ImageRect* img : view->所有图片) EXPECT_NE(img->image, nullptr);
}

// --- Looks --------------------------------------------------------------------------------------

TEST(SoulLooks, EverySoulHasItsOwnEmblemMadeOnce) {
    eng::ImageStore store;
    // Keyed by pixel content, so two souls drawn alike would collapse into one entry and leave
    // fewer than 19.
    std::set<std::vector<uint32_t>> distinct;
    for (int i = 0; i < 19; ++i) {
        eng::ImagePtr img = game::soulPicture(store, i);
        ASSERT_NE(img, nullptr) << i;
        EXPECT_EQ(game::soulPicture(store, i), img) << "kept in the store";
        distinct.insert(std::vector<uint32_t>(img->pixels(), img->pixels() + img->width() * img->height()));
    }
    EXPECT_EQ(distinct.size(), 19u);
    // Indexes outside 0 to 18 still give a picture rather than null.
    EXPECT_NE(game::soulPicture(store, -3), nullptr);
    EXPECT_NE(game::soulPicture(store, 19), nullptr);
}

}  // namespace
