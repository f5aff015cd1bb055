// The moments of a fight on the whole game headless: a boss going down, then the stage it opens,
// each once and in that order; a hero or soul granted alone gets its card, a list put back whole
// gets none; a defeat is said by the veil over the fresh scene.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/scene_tree.h"
#include "engine/driver/script_driver.h"
#include "game/shell/game.h"
#include "game/shell/moments.h"
#include "game/shell/store_commands.h"
#include "game/state/game_state.h"
#include "game/ui/scene_veil.h"
#include "support.h"

namespace game {
namespace {

// Plays the whole game headless: SetUp signs in through script lines, each test steers with
// drive(), and watch() runs frames and reports the moments that begin in them.
class MomentsTest : public ::testing::Test {
protected:
    void SetUp() override {
        tree.random().reseed(1);
        g = std::make_unique<Game>(tree, Options{dir});
        driver = std::make_unique<eng::ScriptDriver>(tree, out, err);
        addStoreCommands(*g, *driver);
        tree.changeSceneNow(g->firstScene());
        drive("frames 60\nlogin 200\nframes 2\n");
    }
    void TearDown() override {
        // The driver goes first, while the game whose commands it carries and the streams it was
        // given still exist; the data directory is removed only once the game is gone.
        driver.reset();
        g.reset();
        std::filesystem::remove_all(dir);
    }
    void drive(const std::string& lines) {
        std::istringstream in(lines);
        ASSERT_EQ(driver->run(in), eng::ScriptDriver::kExitOk) << lines << "\n" << err.str();
    }
    Moments& moments() {
        // Looked up afresh on each call, so no pointer outlives a scene that gets replaced.
        auto* m = dynamic_cast<Moments*>(tree.root().find("主游戏场景/时刻"));
        EXPECT_NE(m, nullptr);
        return *m;
    }
    // Each moment that begins in the next `frames` frames, in order, as kind and text.
    std::vector<std::pair<Moments::Kind, std::string>> watch(int frames) {
        std::vector<std::pair<Moments::Kind, std::string>> seen;
        // Starting from the current clock lets back-to-back calls join without a gap, and catches
        // a moment stamped between the last frame and this call.
        double last = tree.gameTime();
        for (int i = 0; i < frames; ++i) {
            tree.frame();
            // Moments stay listed for several frames, so the start time decides: once `last` has
            // passed it, a moment is not reported again.
            for (const Moments::Moment& m : moments().moments())
                if (m.at >= last) seen.emplace_back(m.kind, m.text);  // begun in this frame
            last = tree.gameTime();
        }
        return seen;
    }

    std::filesystem::path dir = test::freshDataDir("moments_test");
    eng::SceneTree tree;
    std::unique_ptr<Game> g;
    std::unique_ptr<eng::ScriptDriver> driver;
    std::ostringstream out, err;
};

using Kind = Moments::Kind;

TEST_F(MomentsTest, ABossGoesDownThenTheStageItOpens) {
    drive("set Hero.托尔斯.MaxHp 100000000\nset Hero.托尔斯.Hp 100000000\nset Hero.托尔斯.AttackDamage 100000\n"
          "press 英雄背包格子/0\nframes 2\npress 英雄面板/up\nframes 2\nselect 探索 1\n");
    std::vector<std::pair<Kind, std::string>> seen;
    // Runs in rounds of 60 frames, 3600 at most, until a third stage is listed; the 120 frames
    // after it catch announcements that come later, and any repeat would break the count of two.
    for (int i = 0; i < 60 && g->state().EnemyState.关卡信息.size() < 3; ++i)
        for (auto& m : watch(60)) seen.push_back(m);
    for (auto& m : watch(120)) seen.push_back(m);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], (std::pair<Kind, std::string>{Kind::BossDown, "Boos灵齿巨鼠"}));
    EXPECT_EQ(seen[1], (std::pair<Kind, std::string>{Kind::Unlock, "无尽沙海（10级）"}));
}

TEST_F(MomentsTest, ANewcomerAloneGetsItsCardAListPutBackWholeNone) {
    drive("set HeroLattice.GetHeroIcon [\"hero:1\",\"hero:0\"]\n");
    EXPECT_EQ(watch(2), (std::vector<std::pair<Kind, std::string>>{{Kind::NewHero, "赛博夜影"}}));
    drive("set Shouhundata.ImageIcon [\"soul:3\"]\n");
    EXPECT_EQ(watch(2), (std::vector<std::pair<Kind, std::string>>{{Kind::NewSoul, "灵蛇"}}));
    // Two heroes and two souls arrive at once here, unlike the single additions above, so no card
    // may appear.
    drive("set HeroLattice.GetHeroIcon [\"hero:1\",\"hero:0\",\"hero:2\",\"hero:13\"]\n"
          "set Shouhundata.ImageIcon [\"soul:3\",\"soul:0\",\"soul:1\"]\n");
    EXPECT_TRUE(watch(2).empty());
    // Gives a late card time to show, and the two earlier cards time to leave the list checked
    // next.
    EXPECT_TRUE(watch(60 * 2).empty());
    EXPECT_TRUE(moments().moments().empty()) << "each card goes by itself";
}

TEST_F(MomentsTest, ADefeatIsSaidOverTheFreshScene) {
    auto* veil = SceneVeil::of(&tree);
    ASSERT_NE(veil, nullptr);
    drive("set Hero.托尔斯.MaxHp 1\nset Hero.托尔斯.Hp 1\n"
          "press 英雄背包格子/0\nframes 2\npress 英雄面板/up\nframes 2\nselect 探索 1\n");
    // Stops at the first frame with a cut, so the time read below lies close to its start.
    for (int i = 0; i < 60 * 60 && veil->cut() == SceneVeil::Cut::None; ++i) tree.frame();
    ASSERT_EQ(veil->cut(), SceneVeil::Cut::Defeat);
    EXPECT_EQ(g->state().EnemyState.当前关卡, "起源之地");
    const double at = tree.gameTime();
    // Darkness and banner are computed from the time passed in, so later instants are checked
    // without running more frames.
    EXPECT_GT(veil->darkness(at), 0.9f);
    EXPECT_EQ(veil->darkness(at + 1), 0.f);
    EXPECT_GT(veil->bannerAlpha(at + 1), 0.9f);
    EXPECT_EQ(veil->bannerAlpha(at + SceneVeil::kBannerTime), 0.f);
}

}  // namespace
}  // namespace game
