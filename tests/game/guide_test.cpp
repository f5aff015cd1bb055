// The new player's hints and the switch state on 探索, on the whole game headless: a damaged hints
// file is kept aside and the hints start over; a stage chosen during a fight shows that the switch
// waits for the wave, then that it can come now, and goes with the next wave or an accepted choice.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "engine/core/scene_tree.h"
#include "engine/driver/script_driver.h"
#include "engine/settings/settings_file.h"
#include "game/shell/game.h"
#include "game/shell/store_commands.h"
#include "game/stages/first_steps.h"
#include "game/stages/switch_state.h"
#include "game/state/game_state.h"
#include "support.h"

namespace game {
namespace {

// Plays the whole game through script lines against a data directory of its own. start() builds
// the tree, the game and the driver in that order, since each is built on the ones before it.
// drive() then feeds commands to the driver, runUntil() steps frames until a state is reached, and
// find() fetches the node to look at. Nothing starts by itself, so a test can put files into the
// directory before the game reads them.
class Guide : public ::testing::Test {
protected:
    void start() {
        tree = std::make_unique<eng::SceneTree>();
        // A fixed seed, set before the game is built, lets the fights run the same way each time.
        tree->random().reseed(1);
        g = std::make_unique<Game>(*tree, Options{dir});
        driver = std::make_unique<eng::ScriptDriver>(*tree, out, err);
        addStoreCommands(*g, *driver);
        tree->changeSceneNow(g->firstScene());
        drive("frames 60\nlogin 200\nframes 10\n");
    }
    void drive(const std::string& lines) {
        std::istringstream in(lines);
        ASSERT_EQ(driver->run(in), eng::ScriptDriver::kExitOk) << lines << "\n" << err.str();
    }
    // Runs frames until `done` holds, at most `limit` of them.
    template <class F>
    bool runUntil(F done, int limit) {
        // The condition is tested before each frame and once more after the last, so one that
        // already holds costs no frame and a limit of 3 allows four tests.
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            tree->frame();
        }
        return done();
    }
    template <class T>
    T* find(const char* path) {
        // A node of another type also comes back as null, so callers assert on the result before
        // using it.
        return dynamic_cast<T*>(tree->root().find(path));
    }
    void TearDown() override {
        // Goes against the order of building, because driver and game both hold on to the tree.
        // Resetting an empty pointer does nothing, so this may run before start() and again at the
        // end of the test.
        driver.reset();
        g.reset();
        tree.reset();
        std::filesystem::remove_all(dir);
    }

    std::filesystem::path dir = test::freshDataDir("guide_test");
    std::unique_ptr<eng::SceneTree> tree;
    std::unique_ptr<Game> g;
    std::unique_ptr<eng::ScriptDriver> driver;
    std::ostringstream out, err;
};

TEST_F(Guide, ADamagedHintsFileIsKeptAsideAndTheHintsStartOver) {
    struct Case {
        const char* name;
        const char* text;
        // Also selects the expected list: a file set aside contributes no ids, a readable one
        // does.
        bool keptAside;
    };
    const Case cases[] = {
        {"not a list", R"({"guide":{"seen":5}})", true},
        {"not a settings file", "seen: 上阵", true},
        {"unknown and repeated ids", R"({"guide":{"seen":["别的","探索","探索"]}})", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Ends the previous round. In the first round only the empty directory goes, and the next
        // line makes a new one.
        TearDown();
        dir = test::freshDataDir("guide_test");
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the game starts.
        std::ofstream(dir / kGuideFile) << c.text;
        start();
        auto* guide = find<NewPlayerGuide>("主游戏场景/新手提示");
        ASSERT_NE(guide, nullptr);
        // Holds in the third case too: its file marks 探索 as seen, but not 上阵.
        EXPECT_EQ(guide->current(), "上阵");
        // Putting the first hero on the field is what marks 上阵 as seen.
        drive("press 英雄背包格子/0\nframes 2\npress 英雄面板/up\nframes 10\n");
        g.reset();  // everything written
        EXPECT_EQ(std::filesystem::exists(dir / (std::string(kGuideFile) + ".bad")), c.keptAside);
        eng::SettingsFile f;
        ASSERT_TRUE(f.load(dir / kGuideFile));
        const eng::Value* seen = f.read("guide", "seen");
        ASSERT_TRUE(seen && seen->is<eng::Array>());
        std::vector<std::string> ids;
        for (const eng::Value& v : seen->as<eng::Array>()) ids.push_back(v.as<std::string>());
        // In the third case 别的 is dropped as unknown and the second 探索 as a repeat, then 上阵 is
        // added behind: 探索, 上阵.
        EXPECT_EQ(ids, (c.keptAside ? std::vector<std::string>{"上阵"} : std::vector<std::string>{"探索", "上阵"}));
    }
}

TEST_F(Guide, AStageChosenInAFightShowsTheSwitchWaitingForTheWave) {
    start();
    GameState& s = g->state();
    drive("press 英雄背包格子/0\nframes 2\npress 英雄面板/up\nframes 2\nselect 探索 1\nseconds 2\n");
    auto* sw = find<StageSwitchState>("主游戏场景/切换状态");
    ASSERT_NE(sw, nullptr);
    ASSERT_TRUE(s.Hero.战斗状态);
    EXPECT_EQ(sw->shown(), StageSwitchState::Shown::None) << "nothing chosen during the fight yet";

    drive("select 探索 0\nframes 1\n");
    EXPECT_EQ(s.EnemyState.当前关卡, "无尽沙海（5级）") << "the menu's rule is unchanged: refused";
    EXPECT_EQ(sw->shown(), StageSwitchState::Shown::AfterWave);
    EXPECT_EQ(sw->wanted(), "起源之地");

    // Both parts together mark the gap between waves, in which a choice of stage is accepted.
    auto clear = [&] { return !s.Hero.战斗状态 && s.EnemyState.敌人对象.empty(); };
    ASSERT_TRUE(runUntil(clear, 60 * 60));
    // The wait stops as soon as the gap opens; one more frame lets the switch state follow it.
    drive("frames 1\n");
    EXPECT_EQ(sw->shown(), StageSwitchState::Shown::Now);
    ASSERT_TRUE(runUntil([&] { return !s.EnemyState.敌人对象.empty(); }, 60 * 3));
    drive("frames 1\n");
    EXPECT_EQ(sw->shown(), StageSwitchState::Shown::None) << "the next wave came first";

    // Chosen again during the fight, then chosen between the waves: taken, and nothing waits.
    drive("select 探索 0\nframes 1\n");
    EXPECT_EQ(sw->shown(), StageSwitchState::Shown::AfterWave);
    ASSERT_TRUE(runUntil(clear, 60 * 60));
    // The same choice as before, but made in the gap: the stage changes at once and the waiting
    // wish goes with it.
    drive("frames 1\nselect 探索 0\nframes 2\n");
    EXPECT_EQ(s.EnemyState.当前关卡, "起源之地");
    EXPECT_EQ(sw->shown(), StageSwitchState::Shown::None);
}

}  // namespace
}  // namespace game
