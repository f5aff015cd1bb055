// The shell's elements answer `props` with their own fields, as a script reads them: the login
// element, the music element, the loader, and where the elements that open panels put them.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "engine/core/fields.h"
#include "engine/core/scene_tree.h"
#include "engine/driver/script_driver.h"
#include "game/shell/game.h"
#include "game/shell/store_commands.h"
#include "game/stages/loader.h"
#include "tests/game/support.h"

namespace {

class ShellFields : public ::testing::Test {
protected:
    void SetUp() override {
        game::addStoreCommands(g, driver);
        tree.changeSceneNow(g.firstScene());
    }
    // The JSON line `props PATH` prints after the driver lines of `before`.
    eng::Json props(const std::string& before, const std::string& path) {
        out.str("");
        std::istringstream in(before + "props " + path + "\n");
        EXPECT_EQ(driver.run(in), eng::ScriptDriver::kExitOk) << err.str();
        std::string last, line;
        for (std::istringstream lines(out.str()); std::getline(lines, line);)
            if (!line.empty() && line[0] == '{') last = line;
        return eng::Json::parse(last.empty() ? "null" : last);
    }

    // First, so it goes last: the game writes its files as it ends.
    struct Dir {
        std::filesystem::path path = game::test::freshDataDir("shell_fields_test");
        ~Dir() { std::filesystem::remove_all(path); }
    } dir;
    eng::SceneTree tree;
    game::Game g{tree, {dir.path}};
    std::ostringstream out, err;
    eng::ScriptDriver driver{tree, out, err};
};

TEST_F(ShellFields, TheLoginElementShowsItsFlagAndItsCountdown) {
    eng::Json before = props("frames 1\n", "tap登录");
    EXPECT_EQ(before["是否第一次登录"], true);
    EXPECT_EQ(before["自动登录"], "root/tap登录/自动登录");
    // Answered, the flag turns false; the next frame leaves the screen.
    std::istringstream in("frames 60\nlogin 200\n");
    ASSERT_EQ(driver.run(in), eng::ScriptDriver::kExitOk) << err.str();
    auto* login = tree.root().find("tap登录");
    ASSERT_NE(login, nullptr);
    EXPECT_EQ(login->fieldsIfAny()->toJson()["是否第一次登录"], false);
}

TEST_F(ShellFields, TheMusicElementListsItsTracksAndTheOnePlaying) {
    eng::Json home = props("frames 60\nlogin 200\nframes 2\n", "音乐");
    ASSERT_TRUE(home["全部音乐"].is_array());
    EXPECT_EQ(home["全部音乐"].size(), 17u);
    EXPECT_EQ(home["全部音乐"][3], "root/主游戏场景/音乐/3");
    EXPECT_EQ(home["正在播放"], 0) << "the home stage's track plays on entry";
    eng::Json stage = props("set HeroLattice.GetHeroIcon [\"hero:1\"]\nframes 1\npress 英雄背包格子/0\n"
                            "press 英雄面板/up\nframes 1\nselect 探索 1\nframes 2\n",
                            "音乐");
    EXPECT_EQ(stage["正在播放"], 1);
}

// The grids and the two stage elements that open something name the layer it lands on, though
// none was given to them: the UI root.
TEST_F(ShellFields, ElementsThatOpenPanelsNameTheLayerTheyLandOn) {
    props("frames 60\nlogin 200\nframes 2\n", "音乐");
    const struct {
        const char* path;
        const char* field;
    } cases[] = {{"英雄背包格子", "Parent"}, {"兽魂", "Parent"}, {"物品背包格子", "Parent"},
                 {"停止探索", "UI"}, {"战斗失败", "Ui"}};
    for (const auto& c : cases) EXPECT_EQ(props("", c.path)[c.field], "root/主游戏场景/ui_down") << c.path;
}

TEST_F(ShellFields, TheLoaderShowsItsTarget) {
    EXPECT_EQ(game::make加载器("主游戏场景")->fieldsIfAny()->toJson()["target"], "主游戏场景");
    EXPECT_EQ(game::make加载器("")->fieldsIfAny()->toJson()["target"], "");
}

}  // namespace
