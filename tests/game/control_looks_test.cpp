// Controls show their state: a press that can only be refused, or that has nothing left to do, is
// drawn grey beforehand, and the press still reaches its handler and its toast.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "engine/core/scene_tree.h"
#include "engine/driver/script_driver.h"
#include "engine/ui/controls.h"
#include "game/shell/game.h"
#include "game/shell/store_commands.h"
#include "game/stages/stage_menu.h"
#include "support.h"

namespace {

class Looks : public ::testing::Test {
protected:
    // A fresh game on the main screen.
    void start() {
        TearDown();
        dir = game::test::freshDataDir("looks_test");
        tree = std::make_unique<eng::SceneTree>();
        g = std::make_unique<game::Game>(*tree, game::Options{dir});
        driver = std::make_unique<eng::ScriptDriver>(*tree, out, err);
        game::addStoreCommands(*g, *driver);
        tree->changeSceneNow(g->firstScene());
        drive("frames 60\nlogin 200\nframes 2\n");
    }
    void TearDown() override {
        driver.reset();
        g.reset();
        tree.reset();
        if (!dir.empty()) std::filesystem::remove_all(dir);
        dir.clear();
    }
    void drive(const std::string& lines) {
        std::istringstream in(lines);
        ASSERT_EQ(driver->run(in), eng::ScriptDriver::kExitOk) << lines << "\n" << err.str();
    }
    eng::Button* button(const std::string& path) {
        return tree->root().findAs<eng::Button>("主游戏场景/" + path);
    }

    std::filesystem::path dir;
    std::unique_ptr<eng::SceneTree> tree;
    std::unique_ptr<game::Game> g;
    std::ostringstream out, err;
    std::unique_ptr<eng::ScriptDriver> driver;
};

struct Case {
    const char* name;
    std::string lines;   // from the main screen to the panel
    const char* button;  // below the main game scene
    bool grey;
    const char* after;   // what its press shows, as the driver reports it ("" for nothing)
};

const char* kSoul = "set Shouhundata.ImageIcon [\"soul:0\"]\npress 兽魂\nframes 1\npress 兽魂/0\nframes 1\n";
const char* kShop = "press 底部按钮/菜单\nframes 1\npress 菜单面板/物品商城\nframes 1\n";

TEST_F(Looks, EachStateIsShownBeforeThePressAndThePressStillAnswers) {
    const std::string soul = kSoul, shop = kShop;
    const std::string full = "set Shouhundata.白鹰的星等 5\n" + soul;
    const std::string rich = "set HeroData.红宝石数量 100000\nset HeroData.金石 100000\n";
    const std::string enchanted = soul + "press 兽魂面板/附魔\nframes 2\npress 兽魂/0\nframes 1\n";
    const std::string deployed =
        "press 英雄背包格子/0\nframes 1\npress 英雄面板/up\nframes 2\npress 英雄背包格子/0\nframes 1\n";
    const std::string onStage = "press 英雄背包格子/0\nframes 1\npress 英雄面板/up\nframes 2\nselect 探索 1\nframes 2\n";
    const Case cases[] = {
        {"满星", full, "ui_down/兽魂面板/升星", true, ""},
        {"升星 short", soul, "ui_down/兽魂面板/升星", true, "toast 红宝石不足"},
        {"升星", (rich + soul), "ui_down/兽魂面板/升星", false, "toast 升星成功扣除500红宝石"},
        {"附魔 enchanted", enchanted, "ui_down/兽魂面板/附魔", true, "toast 当前兽魂已附魔 附魔失败"},
        {"附魔", soul, "ui_down/兽魂面板/附魔", false, "toast 附魔成功"},
        {"上阵 deployed", deployed, "ui_down/英雄面板/up", true, "toast 上阵失败 已经有该英雄上阵"},
        {"上阵", "press 英雄背包格子/0\nframes 1\n", "ui_down/英雄面板/up", false, "toast 上阵成功"},
        {"停止探索 at home", "", "停止探索", true, "panel 停止探索面板"},
        {"停止探索 on a stage", onStage, "停止探索", false, "panel 停止探索面板"},
        {"暂不出售", shop, "ui_down/物品商城/表格容器/4", true, "toast 暂时无法购买"},
        {"for sale", shop, "ui_down/物品商城/表格容器/0", false, "panel 购买物品第二页"},
        {"购买 short", (shop + "press 物品商城/表格容器/0\nframes 1\n"), "ui_down/物品商城/购买物品第二页/购买",
         true, "toast 红宝石数量不足"},
        {"购买", (rich + shop + "press 物品商城/表格容器/0\nframes 1\n"),
         "ui_down/物品商城/购买物品第二页/购买", false, "toast 购买 成功"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start();
        drive(c.lines);
        drive("frames 2\n");
        eng::Button* b = button(c.button);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->dimmed, c.grey);
        EXPECT_FALSE(b->disabled) << "a grey look still takes the press";
        out.str("");
        drive(std::string("press ") + c.button + "\nframes 1\n");
        const std::string said = out.str();
        if (*c.after) {
            EXPECT_NE(said.find(std::string(" ") + c.after + "\n"), std::string::npos) << said;
        } else {
            EXPECT_EQ(said.find(" toast "), std::string::npos) << said;
        }
        EXPECT_EQ(said.find(" refused "), std::string::npos) << said;
    }
}

// 领取 greys once the day's claims are used up, and its press still gives the limit's toast.
TEST_F(Looks, TheWelfareClaimGreysAtTheDaysLimit) {
    start();
    drive("set HeroData.开通会员 true\npress 底部按钮/菜单\nframes 1\npress 菜单面板/每日福利\nframes 1\n");
    eng::Button* claim = button("ui_down/每日福利/领取");
    ASSERT_NE(claim, nullptr);
    for (int i = 0; i < 20; ++i) {
        EXPECT_FALSE(claim->dimmed) << i;
        drive("press 每日福利/领取\nframes 1\n");
    }
    EXPECT_TRUE(claim->dimmed);
    out.str("");
    drive("press 每日福利/领取\nframes 1\n");
    EXPECT_NE(out.str().find(" toast 获取福利已达上线\n"), std::string::npos) << out.str();
}

}  // namespace

namespace {

// 最大 sets the quantity the purse pays for, never under one nor over the box's limit.
TEST_F(Looks, MostSetsTheQuantityThePursePaysFor) {
    struct Case {
        const char* rubies;
        int item;
        int64_t quantity;
    };
    const Case cases[] = {
        {"10000", 0, 33},               // 300 each
        {"299", 0, 1},                  // not even one: one, and 购买 says what is short
        {"9223372036854775807", 5, 9999},  // the box's limit
        {"2999", 2, 1},                 // 1500 each
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rubies);
        start();
        drive(std::string("set HeroData.红宝石数量 ") + c.rubies + "\n" + kShop + "press 物品商城/表格容器/" +
              std::to_string(c.item) + "\nframes 1\npress 购买物品第二页/最大\nframes 1\n");
        out.str("");
        drive("props 购买物品第二页\n");
        EXPECT_NE(out.str().find("\"购买数量\":" + std::to_string(c.quantity) + ","), std::string::npos) << out.str();
    }
}

}  // namespace

#include "game/panels/hero_bag.h"
#include "game/panels/soul_grid.h"
#include "game/ui/state_tag.h"

namespace {

// Cells carry their state: 已上阵 on a deployed hero, a soul's stars and 已附魔.
TEST_F(Looks, CellsTellWhoIsDeployedAndWhatEachSoulHas) {
    start();
    drive("set HeroLattice.GetHeroIcon [\"hero:1\",\"hero:0\"]\n"
          "set Shouhundata.ImageIcon [\"soul:0\",\"soul:1\"]\n"
          "set Shouhundata.白鹰的星等 3\nframes 1\n"
          "press 英雄背包格子/1\nframes 1\npress 英雄面板/up\nframes 2\n"
          "press 兽魂\nframes 1\npress 兽魂/1\nframes 1\npress 兽魂面板/附魔\nframes 2\n");
    const game::GameState& s = g->state();
    EXPECT_EQ(game::heroCellTag(s, 0), "");
    EXPECT_EQ(game::heroCellTag(s, 1), "已上阵");
    EXPECT_EQ(game::heroCellTag(s, 2), "") << "an empty cell";
    EXPECT_EQ(game::soulCellTags(s, 0).stars, "★3");
    EXPECT_EQ(game::soulCellTags(s, 0).enchanted, "");
    EXPECT_EQ(game::soulCellTags(s, 1).stars, "") << "no star yet";
    EXPECT_EQ(game::soulCellTags(s, 1).enchanted, "已附魔");
    EXPECT_EQ(game::soulCellTags(s, 5).stars, "");
}

// 探索 shows a dot from a stage's unlock until the list is opened; 菜单 and 每日福利 show one while
// a claim of the day is open.
TEST_F(Looks, DotsMarkANewStageAndAnOpenClaim) {
    start();
    auto* stageDot = tree->root().findAs<game::BadgeDot>("主游戏场景/探索/新关卡");
    auto* menuDot = tree->root().findAs<game::BadgeDot>("主游戏场景/底部按钮/菜单/福利可领");
    ASSERT_TRUE(stageDot && menuDot);
    EXPECT_FALSE(stageDot->lit()) << "the stages of the start are not news";
    EXPECT_TRUE(menuDot->lit()) << "a new day: every claim is open";
    auto* menu = tree->root().findAs<eng::MenuButton>("主游戏场景/探索");
    ASSERT_NE(menu, nullptr);
    dynamic_cast<game::StageMenu*>(menu)->add_items.emit("无尽沙海（10级）");
    EXPECT_TRUE(stageDot->lit());
    drive("press 探索\nframes 1\npress 探索\nframes 1\n");
    EXPECT_FALSE(stageDot->lit()) << "seen once the list has been open";

    drive("set HeroData.开通会员 true\npress 底部按钮/菜单\nframes 1\npress 菜单面板/每日福利\nframes 1\n");
    auto* welfareDot = tree->root().findAs<game::BadgeDot>("主游戏场景/ui_down/菜单面板/每日福利/福利可领");
    ASSERT_NE(welfareDot, nullptr);
    for (int i = 0; i < 20; ++i) {
        EXPECT_TRUE(welfareDot->lit()) << i;
        drive("press 每日福利/领取\nframes 1\n");
    }
    EXPECT_FALSE(welfareDot->lit());
    EXPECT_FALSE(menuDot->lit());
    drive("clock +86400\nframes 1\n");
    EXPECT_TRUE(menuDot->lit()) << "the next day opens the claims again";
}

}  // namespace
