// The store stand-in's two sheets as a player meets them in the window, on the real game: each says
// that it is the offline stand-in, its texts fit their boxes on the 720×1280 canvas with the real
// font, and its buttons are big enough for a thumb. Set CANGLAN_SHEET_SHOTS=DIR to keep a PNG of
// each sheet there and look at it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include "engine/core/scene_tree.h"
#include "engine/driver/script_driver.h"
#include "engine/ui/controls.h"
#include "game/shell/game.h"
#include "platform/screenshot.h"
#include "test_support.h"

namespace {

namespace fs = std::filesystem;

constexpr float kMinTouch = 88;  // canvas pixels, either side

class StoreSheets : public ::testing::Test {
protected:
    void SetUp() override {
        platform = plat::testing::makePlatform();
        ASSERT_TRUE(platform);
        std::string err;
        offscreen = plat::Offscreen::create(platform->text(), err);
        ASSERT_TRUE(offscreen) << err;
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = fs::temp_directory_path() /
              ("canglan-sheets-" + std::string(info->name()) + "-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        const char* keep = std::getenv("CANGLAN_SHEET_SHOTS");
        shots = keep && *keep ? fs::path(keep) : dir;
        fs::create_directories(shots);

        tree.setClock(std::make_unique<eng::ManualClock>(1772700000.0));
        game = std::make_unique<game::Game>(tree, game::Options{dir});
        // No store commands: the store stays in its window mode and shows its sheets.
        driver = std::make_unique<eng::ScriptDriver>(tree, out, errs);
        driver->shot = [this](const std::string& file, std::string& error) {
            return offscreen->renderToPng(tree, (shots / file).string(), error);
        };
        tree.changeSceneNow(game->firstScene());
    }
    void TearDown() override {
        driver.reset();
        game.reset();
        fs::remove_all(dir);
    }

    void run(const std::string& script) {
        std::istringstream in(script);
        ASSERT_EQ(driver->run(in), eng::ScriptDriver::kExitOk) << errs.str() << out.str();
    }

    // Checks every control of the sheet against the canvas and returns all the words it shows.
    std::string expectFitsThePhone(const eng::Node& sheet) {
        std::string words;
        walk(sheet, words);
        return words;
    }

    eng::SceneTree tree;
    std::unique_ptr<plat::Platform> platform;
    std::unique_ptr<plat::Offscreen> offscreen;
    std::unique_ptr<game::Game> game;
    std::unique_ptr<eng::ScriptDriver> driver;
    std::ostringstream out, errs;
    fs::path dir, shots;

private:
    void walk(const eng::Node& n, std::string& words) {
        if (auto* c = dynamic_cast<const eng::Control*>(&n)) {
            SCOPED_TRACE(c->name());
            const eng::Rect g = c->globalRect();
            EXPECT_GE(g.x, 0);
            EXPECT_GE(g.y, 0);
            EXPECT_LE(g.x + g.w, 720);
            EXPECT_LE(g.y + g.h, 1280);
            if (c->pressable()) {
                EXPECT_GE(g.w, kMinTouch);
                EXPECT_GE(g.h, kMinTouch);
            }
            std::string text;
            int size = 0;
            bool wrap = false;
            if (auto* l = dynamic_cast<const eng::Label*>(c)) {
                text = l->text, size = l->fontSize, wrap = l->wrap;
            } else if (auto* b = dynamic_cast<const eng::Button*>(c)) {
                text = b->text, size = b->fontSize;
            }
            if (!text.empty()) {
                const eng::Vec2 m =
                    offscreen->renderer().measureText(text, size > 0 ? size : eng::theme().fontSize, wrap ? g.w : 0);
                EXPECT_LE(m.x, g.w) << text;
                EXPECT_LE(m.y, g.h) << text;
                words += text + "\n";
            }
        }
        for (const auto& child : n.children()) walk(*child, words);
    }
};

// What the sheet says: that it stands in for the store, offline, without an account or a real
// video; never the store's name as its own title.
void expectSaysWhatItIs(const std::string& words) {
    EXPECT_NE(words.find("离线"), std::string::npos) << words;
    EXPECT_NE(words.find("替身"), std::string::npos) << words;
    EXPECT_NE(words.find("不会有数据离开本机"), std::string::npos) << words;
    EXPECT_EQ(words.find("TapTap"), std::string::npos) << words;
}

TEST_F(StoreSheets, SignInSheetSaysItIsTheOfflineStandInAndFitsThePhone) {
    run("frames 60\nexpect-event store login\nexpect-event panel 登录页\nshot 登录页.png\n");
    const eng::Node* sheet = tree.currentScene()->find("登录页");
    ASSERT_NE(sheet, nullptr);
    const std::string words = expectFitsThePhone(*sheet);
    expectSaysWhatItIs(words);
    EXPECT_NE(words.find("不使用任何账号"), std::string::npos) << words;
    EXPECT_TRUE(fs::exists(shots / "登录页.png"));
    // Its buttons are where the player's tap lands, above the screen below.
    run("press 登录页/同意\nframes 1\nexpect-event scene 主游戏场景\n");
}

TEST_F(StoreSheets, AdvertPageSaysItIsTheOfflineStandInAndFitsThePhone) {
    run("frames 60\npress 登录页/同意\nframes 1\nexpect-event scene 主游戏场景\n"
        "press 底部按钮/菜单\npress 菜单面板/每日福利\nframes 1\npress 每日福利/领取\n"
        "expect-event store advert-show\nexpect-event panel 广告页\nframes 1\nshot 广告页.png\n");
    const eng::Node* page = tree.currentScene()->find("广告页");
    ASSERT_NE(page, nullptr);
    const std::string words = expectFitsThePhone(*page);
    expectSaysWhatItIs(words);
    EXPECT_NE(words.find("不播放真实广告"), std::string::npos) << words;
    EXPECT_TRUE(fs::exists(shots / "广告页.png"));
    run("press 广告页/关闭\nframes 1\nexpect-no-event toast\n");
}

}  // namespace
