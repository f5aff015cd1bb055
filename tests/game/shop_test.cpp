// The three shops on a small headless scene: item prices and currencies, the quantity box, the
// one-page rule, the hero shop's hints, and the soul shop's offers with their refusals.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/scene_tree.h"
#include "game/panels/hero_shop.h"
#include "game/panels/item_shop.h"
#include "game/panels/soul_shop.h"
#include "game/shell/game.h"
#include "game/state/item_catalogue.h"
#include "tests/game/support.h"

namespace {

using game::Icon;

std::filesystem::path freshDataDir() { return game::test::freshDataDir("shop_test"); }

// Every shop test drives the real panels through this fixture: it opens a shop on the ui layer,
// presses its buttons, and reads results from st and from the recorded toast and panel events. The
// pointers shop and souls are set by the open helpers, so the press helpers need one of those
// called first.
class ShopTest : public ::testing::Test {
protected:
    void SetUp() override {
        tree.registerScene("商城", [this] {
            auto s = std::make_unique<eng::Node>("商城");
            ui = s->make<eng::OverlayLayer>("ui_down", 5);
            return s;
        });
        // Changing the scene runs the builder above, which is what fills in ui; before this call
        // ui is still null, so SceneUI can only be set afterwards.
        tree.changeSceneNow("商城");
        st.Hero.SceneUI = ui;
        // Events are kept in the order they arrive and pile up over a test, so the tests that loop
        // over cases clear toasts before each purchase.
        tree.events.connect([this](const std::string& kind, const std::string& text) {
            if (kind == "toast") toasts.push_back(text);
            if (kind == "panel") panels.push_back(text);
        });
    }
    void TearDown() override { std::filesystem::remove_all(dataDir); }

    void frames(int n = 1) {
        for (int i = 0; i < n; ++i) tree.frame();
    }
    void setPurse(int64_t rubies, int64_t gold) {
        st.HeroData.红宝石数量 = rubies;
        st.HeroData.金石 = gold;
    }

    // Item shop helpers.
    game::ItemShop* openItemShop() {
        // The raw pointer is replaced on each opening. It must not be used once the shop was
        // closed and a frame has run, because the node is gone by then.
        shop = ui->add(game::build物品商城(st));
        return shop;
    }
    eng::Button* cell(const std::string& name) { return dynamic_cast<eng::Button*>(shop->表格容器->child(name)); }
    // Returns whatever page the shop holds after the press. That is null when nothing opened, but
    // the earlier page when one was already open, so a non-null result alone does not prove that
    // this press opened it.
    game::PurchasePage* pressItem(int index) {
        cell(std::to_string(index))->press();
        return shop->ui.get();
    }

    // Soul shop helpers.
    game::SoulShop* openSoulShop() {
        souls = ui->add(game::build兽魂商城(st));
        return souls;
    }
    void pressSoul(const std::string& button) { dynamic_cast<eng::Button*>(souls->child(button))->press(); }
    // The panel is looked up through souls, so call this only while the soul shop is still there,
    // even though the panel itself hangs on the ui layer.
    game::SoulShopConfirm* confirm() { return souls->ui.get(); }
    bool ownsSoul(int index) { return game::contains(st.Shouhundata.ImageIcon, Icon::soul(index)); }

    // The order of these members matters: g is built from tree and dataDir, and st refers into g.
    // Destruction runs the other way, so the game ends before the tree it works on.
    std::filesystem::path dataDir = freshDataDir();
    eng::SceneTree tree;
    game::Game g{tree, {dataDir}};
    game::GameState& st = g.state();
    eng::OverlayLayer* ui = nullptr;
    game::ItemShop* shop = nullptr;
    game::SoulShop* souls = nullptr;
    std::vector<std::string> toasts, panels;
};

// --- Item shop: prices, currencies, quantities ---------------------------------------------------

struct ItemBuyCase {
    // One purchase starting from an empty bag and zero counts. For a refusal the after columns
    // repeat the purse and leave the count at 0.
    int item;
    int quantity;
    int64_t rubies, gold;
    const char* toast;
    int64_t rubiesAfter, goldAfter, countAfter;
};

TEST_F(ShopTest, BuyingChargesQuantityTimesPriceInTheItemsCurrency) {
    const ItemBuyCase cases[] = {
        {0, 3, 900, 50, "购买 成功", 0, 50, 3},             // exactly enough leaves nothing
        {0, 3, 899, 5000, "红宝石数量不足", 899, 5000, 0},   // gold stones do not pay for rubies
        {1, 2, 2000, 0, "购买 成功", 0, 0, 2},
        {2, 1, 1499, 0, "红宝石数量不足", 1499, 0, 0},
        {3, 2, 5000, 1000, "购买 成功", 5000, 0, 2},         // the mid-grade book costs gold stones
        {3, 2, 5000, 999, "金石数量不足", 5000, 999, 0},
        {5, 4, 4800, 7, "购买 成功", 0, 7, 4},
    };
    // All cases share one game, so each first resets the bag, the counts and the purse; otherwise
    // an earlier purchase would show up in countAfter.
    for (const ItemBuyCase& c : cases) {
        SCOPED_TRACE("item " + std::to_string(c.item) + " x" + std::to_string(c.quantity));
        game::GameState& s = st;
        s.Wup.物品背包.clear();
        // Zeroes the counts but keeps the length, because the counts are indexed by item number
        // and an empty vector would have no slot to read below.
        s.Wup.物品数量.assign(s.Wup.物品数量.size(), 0);
        setPurse(c.rubies, c.gold);
        toasts.clear();
        openItemShop();
        frames();
        game::PurchasePage* page = pressItem(c.item);
        ASSERT_NE(page, nullptr);
        page->数量->setValueByUser(c.quantity);
        page->购买->press();
        EXPECT_EQ(toasts, std::vector<std::string>{c.toast});
        EXPECT_EQ(s.HeroData.红宝石数量, c.rubiesAfter);
        EXPECT_EQ(s.HeroData.金石, c.goldAfter);
        EXPECT_EQ(s.Wup.物品数量[size_t(c.item)], c.countAfter);
        // The bag lists an item exactly when its count is above zero, so a refused purchase must
        // not leave an entry behind.
        EXPECT_EQ(game::contains(s.Wup.物品背包, Icon::item(c.item)), c.countAfter > 0);
        // The page is a child of the shop and goes with it, which lets the next case open its own
        // page.
        shop->close->press();
        frames();
    }
}

// Item 3 costs 500 gold stones, so a quantity of 2 shows a total of 1000 next to the changed name.
TEST_F(ShopTest, PageShowsNameQuantityAndTotalFromItsRecord) {
    (*st.Wup.引用字典物品信息.at(3)).set("Name", std::string("改名秘典"));  // read from the record, not a copy
    openItemShop();
    frames();
    game::PurchasePage* page = pressItem(3);
    frames();
    page->数量->setValueByUser(2);
    frames();
    EXPECT_EQ(page->物品名字->text, "改名秘典 * 2");
    EXPECT_EQ(page->花费显示->text, "购买需要花费金石数量:1000");
    EXPECT_NE(page->Icons->image, nullptr);

    // The page pointer is dead after this frame and has to be fetched again. The new page starts
    // at quantity 1, not at the 2 typed into the last one.
    page->close->press();
    frames();
    page = pressItem(0);
    frames();
    EXPECT_EQ(page->物品名字->text, "血瓶 * 1");
    EXPECT_EQ(page->花费显示->text, "购买需要花费红宝石数量:300");
}

TEST_F(ShopTest, PageNamesTheItemEvenWithoutInformationRecords) {
    // With no records left to read, the name has to come from another source; the page must
    // neither fail nor show a blank.
    st.Wup.引用字典物品信息.clear();
    openItemShop();
    frames();
    game::PurchasePage* page = pressItem(5);
    frames();
    EXPECT_EQ(page->物品名字->text, "凝血瓶 * 1");
}

// What the box is given and the quantity the page then holds.
struct QuantityCase {
    double typed;
    int64_t quantity;  // after the box was at 3
};

TEST_F(ShopTest, QuantityBoxKeepsTheLastQuantityForNothingAndStaysInRange) {
    const QuantityCase cases[] = {
        {5, 5},
        {0, 3},  // 0 leaves the quantity as it was
        {-4, 3},
        {2.7, 3},  // whole numbers only
        {1e12, game::PurchasePage::kMaxQuantity},
        {std::numeric_limits<double>::quiet_NaN(), 3},
    };
    openItemShop();
    frames();
    game::PurchasePage* page = pressItem(0);
    for (const QuantityCase& c : cases) {
        SCOPED_TRACE(c.typed);
        // Back to 3 before each value, so a rejected entry shows as 3 and not as the result of the
        // case before.
        page->数量->setValueByUser(3);
        page->数量->setValueByUser(c.typed);
        frames();
        EXPECT_EQ(page->购买数量, c.quantity);
        EXPECT_EQ(page->总价格, c.quantity * 300);
        // The box has to show the corrected number as well, so the player never sees a quantity
        // other than the one that will be charged.
        EXPECT_EQ(page->数量->shownText(), std::to_string(c.quantity));
    }
}

// The purchase may not rely on a value refreshed once per frame: 7 at 300 each must leave 7900 of
// the 10000 rubies.
TEST_F(ShopTest, ChargeMatchesTheQuantityChangedInTheSameFrame) {
    setPurse(10000, 0);
    openItemShop();
    frames();
    game::PurchasePage* page = pressItem(0);
    frames();
    page->数量->setValueByUser(7);
    page->购买->press();  // no frame in between
    EXPECT_EQ(st.HeroData.红宝石数量, 10000 - 7 * 300);
    EXPECT_EQ(st.Wup.物品数量[0], 7);
}

TEST_F(ShopTest, BuyingAgainRaisesTheCountWithoutASecondBagEntry) {
    setPurse(100000, 0);
    st.Wup.物品背包 = {Icon::item(1)};
    st.Wup.物品数量[1] = 2;
    openItemShop();
    frames();
    game::PurchasePage* page = pressItem(0);
    // The first purchase uses the page's starting quantity of 1 and the second buys 4 from the
    // same page, which gives the 5 expected below. The new item goes behind the one already in the
    // bag.
    page->购买->press();
    page->数量->setValueByUser(4);
    page->购买->press();
    EXPECT_EQ(st.Wup.物品背包, (std::vector<Icon>{Icon::item(1), Icon::item(0)}));
    EXPECT_EQ(st.Wup.物品数量[0], 5);
    EXPECT_EQ(st.Wup.物品数量[1], 2);
}

// --- Item shop: the page rule and the buttons ---------------------------------------------------

TEST_F(ShopTest, HighGradeBookIsNotForSale) {
    // Enough of both currencies, so the refusal cannot come from the price.
    setPurse(1000000, 1000000);
    openItemShop();
    frames();
    EXPECT_EQ(pressItem(4), nullptr);
    frames();
    EXPECT_EQ(toasts, std::vector<std::string>{"暂时无法购买"});
    EXPECT_EQ(std::count(panels.begin(), panels.end(), "购买物品第二页"), 0);
    EXPECT_EQ(st.Wup.物品数量[4], 0);
    EXPECT_EQ(st.HeroData.红宝石数量, 1000000);
}

TEST_F(ShopTest, OnePurchasePageAtATimeAndTheShopTakesItAlongWhenClosed) {
    openItemShop();
    frames();
    game::PurchasePage* first = pressItem(0);
    ASSERT_NE(first, nullptr);
    // The shop still holds the first page, so the helper returns that one; its item code staying 0
    // shows that the second press did not switch it to item 3.
    EXPECT_EQ(pressItem(3), first);  // ignored without a word
    EXPECT_EQ(first->物品代码, 0);
    EXPECT_TRUE(toasts.empty());

    first->close->press();
    frames();
    EXPECT_EQ(shop->ui.get(), nullptr);
    game::PurchasePage* second = pressItem(3);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->物品代码, 3);
    EXPECT_EQ(second->parent(), shop);

    // A Ref turns null when its node is destroyed, whereas the raw pointer second would just
    // dangle, so only the Ref can prove that the page went with the shop.
    eng::Ref<game::PurchasePage> held = second;
    shop->close->press();
    frames();
    EXPECT_EQ(held.get(), nullptr);
    EXPECT_TRUE(ui->children().empty());
}

TEST_F(ShopTest, ButtonWithoutAPictureCannotBePressed) {
    openItemShop();
    frames();
    ASSERT_EQ(shop->全部按钮.size(), 6u);
    for (eng::Button* b : shop->全部按钮) EXPECT_FALSE(b->disabled) << b->name();

    shop->所有纹理[2]->image = nullptr;
    // The disabled state follows the picture on the next frame, not at the moment the image is
    // cleared.
    frames();
    EXPECT_TRUE(shop->全部按钮[2]->disabled);
    EXPECT_EQ(pressItem(2), nullptr);
}

TEST_F(ShopTest, OddButtonNamesOpenNothing) {
    openItemShop();
    frames();
    // The handler is called directly because no button has these names: empty, one past the last
    // item, negative, digits followed by a letter, and a number too large for a 32-bit int.
    for (const char* name : {"", "6", "-1", "2x", "99999999999"}) shop->所有按钮信号(name);
    frames();
    EXPECT_EQ(shop->ui.get(), nullptr);
    EXPECT_TRUE(toasts.empty());
}

// --- Hero shop ----------------------------------------------------------------------------------

TEST_F(ShopTest, HeroShopButtonsTellWhereEachHeroComesFrom) {
    const std::pair<const char*, const char*> cases[] = {
        {"虎圣", "获取途径 10级地图掉落"},
        {"赛博夜影", "获取途径 论坛兑换码"},
        {"光神", "获取途径 40级已上地图掉落"},
        {"影王", "获取途径 40级已上地图掉落"},
    };
    // On the layer the shop sits on, which need not be SceneUI.
    auto* layer = ui->make<eng::Control>("别的层");
    game::HeroShop* heroes = layer->add(game::build英雄商城(st));
    frames();
    // A copy, not a reference, so the comparison after the presses really shows that no hero was
    // handed out.
    const auto owned = st.HeroLattice.GetHeroIcon;
    for (const auto& [button, toast] : cases) {
        toasts.clear();
        dynamic_cast<eng::Button*>(heroes->child(button))->press();
        EXPECT_EQ(toasts, std::vector<std::string>{toast}) << button;
        ASSERT_FALSE(layer->children().empty());
        EXPECT_EQ(layer->children().back()->typeName(), std::string("Label")) << "the toast goes on the shop's layer";
    }
    EXPECT_EQ(st.HeroLattice.GetHeroIcon, owned);
    heroes->close->press();
    // Long enough for the toasts to run out too; they sit on the same layer as the shop and would
    // otherwise still be counted as children.
    frames(200);
    EXPECT_TRUE(layer->children().empty());
}

// --- Soul shop ----------------------------------------------------------------------------------

struct SoulBuyCase {
    // The number in the button name is not the soul's number: to_1 sells soul 1, but to_2 sells
    // soul 0 and to_3 sells soul 15.
    const char* button;
    int soul;
    bool ownedBefore;
    int64_t rubies, gold;
    const char* toast;
    int64_t rubiesAfter, goldAfter;
    bool ownedAfter;
};

TEST_F(ShopTest, SoulOffersChargeTheirPriceOrRefuse) {
    const SoulBuyCase cases[] = {
        {"to_1", 1, false, 2000, 9, "购买成功", 0, 9, true},
        {"to_2", 0, false, 3499, 9999, "红宝石数量不足！", 3499, 9999, false},
        {"to_2", 0, true, 4000, 0, "已经拥有 兽魂白鹰 购买失败", 4000, 0, true},
        {"to_3", 15, false, 0, 2600, "购买成功", 0, 0, true},
        {"to_3", 15, true, 0, 2599, "金石数量不足！", 0, 2599, true},  // the price is checked first
        {"to_4", 13, false, 9999, 3999, "金石数量不足！", 9999, 3999, false},
        {"to_4", 13, false, 0, 4000, "购买成功", 0, 0, true},
        {"to_5", 14, false, 5000, 0, "购买成功", 0, 0, true},
        {"to_5", 14, true, 5000, 0, "已经拥有 兽魂天马使者 购买失败", 5000, 0, true},
    };
    for (const SoulBuyCase& c : cases) {
        SCOPED_TRACE(std::string(c.button) + (c.ownedBefore ? " owned" : ""));
        // Soul 7 is in none of the offers. It stands for what the player already had, and the size
        // check below counts it as the 1 that must survive.
        st.Shouhundata.ImageIcon = {Icon::soul(7)};
        if (c.ownedBefore) st.Shouhundata.ImageIcon.push_back(Icon::soul(c.soul));
        setPurse(c.rubies, c.gold);
        toasts.clear();
        openSoulShop();
        frames();
        pressSoul(c.button);
        ASSERT_NE(confirm(), nullptr);
        confirm()->购买->press();
        EXPECT_EQ(toasts, std::vector<std::string>{c.toast});
        EXPECT_EQ(st.HeroData.红宝石数量, c.rubiesAfter);
        EXPECT_EQ(st.HeroData.金石, c.goldAfter);
        EXPECT_EQ(ownsSoul(c.soul), c.ownedAfter);
        if (c.ownedAfter && !c.ownedBefore) {
            EXPECT_EQ(st.Shouhundata.ImageIcon.back(), Icon::soul(c.soul));
        }
        // Owning the soul afterwards means two entries whether it was just bought or there before,
        // so a refused repeat cannot add a duplicate.
        EXPECT_EQ(st.Shouhundata.ImageIcon.size(), size_t(1 + (c.ownedAfter ? 1 : 0)));
        // Unlike the item shop's page, this panel is not a child of the shop, so it is closed on
        // its own, and first, since confirm() goes through souls.
        confirm()->close->press();
        souls->close->press();
        frames();
    }
}

TEST_F(ShopTest, ConfirmPanelStaysOpenAndASecondBuyIsRefused) {
    // The purse picks the refusal. After 2000 rubies for the first soul another 2000 remain, so
    // the second buy fails on ownership; the 2600 gold stones are used up at once, so that repeat
    // fails on the price, which is checked before ownership.
    setPurse(4000, 2600);
    openSoulShop();
    frames();
    pressSoul("to_1");
    game::SoulShopConfirm* c = confirm();
    c->购买->press();
    c->购买->press();
    EXPECT_EQ(toasts, (std::vector<std::string>{"购买成功", "已经拥有 兽魂团团 购买失败"}));
    EXPECT_EQ(st.HeroData.红宝石数量, 2000);
    EXPECT_EQ(std::count(st.Shouhundata.ImageIcon.begin(), st.Shouhundata.ImageIcon.end(), Icon::soul(1)), 1);

    c->close->press();
    frames();
    toasts.clear();
    pressSoul("to_3");
    confirm()->购买->press();
    confirm()->购买->press();
    EXPECT_EQ(toasts, (std::vector<std::string>{"购买成功", "金石数量不足！"}));
    EXPECT_EQ(st.HeroData.金石, 0);
}

TEST_F(ShopTest, OneConfirmPanelAtATimeOnTheUiRoot) {
    openSoulShop();
    frames();
    pressSoul("to_1");
    game::SoulShopConfirm* first = confirm();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->parent(), ui);
    // Ignored while the first panel is open: it keeps its texts, and no panel event is sent, which
    // is why the count at the end is 2 for three presses.
    pressSoul("to_3");
    frames();
    EXPECT_EQ(confirm(), first);
    EXPECT_EQ(first->title->text, "团团");
    EXPECT_EQ(first->物品功效->text, "是否要花费2000红宝石购买 兽魂团团？");

    first->close->press();
    frames();
    EXPECT_EQ(confirm(), nullptr);
    pressSoul("to_3");
    frames();
    ASSERT_NE(confirm(), nullptr);
    // Offer codes count from 0, so to_3 opens code 2.
    EXPECT_EQ(confirm()->code, 2);
    EXPECT_EQ(confirm()->title->text, "白衣邪灵");
    EXPECT_EQ(confirm()->物品功效->text, "是否要花费2600金石购买 兽魂白衣邪灵？");
    EXPECT_EQ(std::count(panels.begin(), panels.end(), "兽魂商城提示小面板"), 2);
}

TEST_F(ShopTest, ConfirmPanelShowsEveryOfferAndOddCodesChargeNothing) {
    const char* names[] = {"团团", "白鹰", "白衣邪灵", "灵仙", "天马使者"};
    for (int code = 0; code < 5; ++code) {
        // Built directly, without the shop, so codes that no button sends can be tried as well.
        auto* p = ui->add(game::build兽魂商城提示小面板(st, code));
        frames();
        EXPECT_EQ(p->title->text, names[code]);
        EXPECT_EQ(p->物品功效->text, p->兽魂介绍[size_t(code)]);
        p->close->press();
        frames();
    }
    setPurse(100000, 100000);
    // Just below the five offers, just above them, and far outside. The purse could pay for any
    // offer, so the unchanged rubies and the missing toast show that the code itself stops the
    // purchase.
    for (int code : {-1, 5, 1000}) {
        auto* p = ui->add(game::build兽魂商城提示小面板(st, code));
        frames();
        p->购买->press();
        p->close->press();
        frames();
    }
    EXPECT_TRUE(toasts.empty());
    EXPECT_TRUE(st.Shouhundata.ImageIcon.empty());
    EXPECT_EQ(st.HeroData.红宝石数量, 100000);
}

TEST_F(ShopTest, LastTwoSoulButtonsOnlyTellWhereTheSoulsComeFrom) {
    setPurse(100000, 100000);
    openSoulShop();
    frames();
    pressSoul("to_6");
    pressSoul("to_7");
    EXPECT_EQ(toasts, (std::vector<std::string>{"获取途径： 苍岚盟誓书", "获取途径： 魂契秘典"}));
    // These two buttons open no panel and charge nothing, even with a full purse; the toast is
    // their whole effect.
    EXPECT_EQ(confirm(), nullptr);
    EXPECT_TRUE(st.Shouhundata.ImageIcon.empty());
    eng::Ref<game::SoulShop> held = souls;
    souls->close->press();
    frames();
    EXPECT_EQ(held.get(), nullptr);
}

}  // namespace
