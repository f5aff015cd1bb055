// The simulated player on short runs of the real game, judged by what the game itself holds
// afterwards (lineup, stage, records, files, events), never by the player's own tallies: it
// claims, deploys, explores and tempers as its rules say, picks its three strongest heroes, steps
// back a stage after a defeat, leaves through the offline panel, and a seed replays byte for byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/scene_tree.h"
#include "engine/settings/settings_file.h"
#include "game/save/auto_save.h"
#include "game/shell/game.h"
#include "game/sim/policy.h"
#include "game/sim/report.h"
#include "game/sim/run.h"
#include "game/state/stage_table.h"
#include "support.h"

namespace {

namespace fs = std::filesystem;
using game::Icon;
using game::sim::Player;
using game::sim::PlayerMemory;
using game::sim::PolicyOptions;

constexpr double kMorning = 1767600000;  // a fixed start for the game's clock

// One launch of the game on a fresh data directory, with every event it reports.
class PolicyTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = game::test::freshDataDir("policy_test");
        tree.setClock(std::make_unique<eng::ManualClock>(kMorning));
        tree.random().reseed(7);
        game = std::make_unique<game::Game>(tree, game::Options{dir, /*backgroundSaves=*/true});
        tree.events.connect([this](const std::string& kind, const std::string& text) {
            events.push_back(kind + " " + text);
        });
    }
    void TearDown() override {
        player.reset();
        game.reset();
        fs::remove_all(dir);
    }

    game::GameState& st() { return game->state(); }
    Player& start() {
        tree.changeSceneNow(game->firstScene());
        player = std::make_unique<Player>(*game, options, memory, nullptr);
        EXPECT_TRUE(player->enter());
        return *player;
    }
    // Plays `seconds` more of the game's clock.
    void playFor(double seconds) { player->play(tree.clock().unixTime() + seconds); }
    // A save file as the disk holds it, once everything handed to the writer is written.
    bool onDisk(const char* name, eng::SettingsFile& file) {
        game::findAutoSave(tree)->folder().flush();
        return file.load(dir / name);
    }
    size_t count(const std::string& event) const { return size_t(std::count(events.begin(), events.end(), event)); }
    double figure(const char* key) const { return game->state().Hero.托尔斯->num(key).toReal(); }

    fs::path dir;
    eng::SceneTree tree;
    std::unique_ptr<game::Game> game;
    PolicyOptions options;
    PlayerMemory memory;
    std::unique_ptr<Player> player;
    std::vector<std::string> events;
};

TEST_F(PolicyTest, FirstSessionClaimsTempersDeploysExploresAndLeavesThroughTheOfflinePanel) {
    options.shops = false;  // the gold stones stay for tempering
    options.souls = false;
    // 托尔斯 at his cap with a beginner's figures, so that any roll is better overall.
    game::Record& r = *st().Hero.托尔斯;
    r.set("Lv", 15);
    r.set("MaxHp", 100);
    r.set("AttackDamage", 10);
    r.set("DefenseValue", 1);
    st().HeroData.金石 = 300;

    start();
    playFor(2);

    // Ten welfare claims, each after a reward video, and the counter file says so.
    EXPECT_EQ(count("store advert-show"), 10u);
    eng::SettingsFile claims;
    ASSERT_TRUE(onDisk("data_num.cfg", claims));
    EXPECT_EQ(claims.get<int64_t>("datanum", "num"), 10);
    // The auto-heal threshold was set in the assist panel.
    EXPECT_DOUBLE_EQ(st().AddHp.加血百分比, options.autoHeal);

    // A roll was paid for and kept: the record holds figures from 托尔斯's tempering ranges.
    EXPECT_GE(count("toast 淬炼 成功"), 1u);
    EXPECT_GE(figure("MaxHp"), 600);
    EXPECT_LE(figure("MaxHp"), 1000);
    EXPECT_GE(figure("AttackDamage"), 45);
    EXPECT_LE(figure("AttackDamage"), 100);
    EXPECT_GE(figure("DefenseValue"), 17);
    EXPECT_LE(figure("DefenseValue"), 25);

    // Deployed, and out on the highest stage unlocked.
    EXPECT_EQ(st().UpHero.ImageIcon, std::vector<Icon>{Icon::hero(1)});
    EXPECT_EQ(st().Hero.已上阵的英雄.size(), 1u);
    EXPECT_EQ(st().EnemyState.当前关卡, "无尽沙海（5级）");

    // A few minutes later the first boss has fallen and the player has moved on to the stage it
    // opened (choosing it starts its music, track 2).
    playFor(240);
    ASSERT_GE(st().EnemyState.关卡信息.size(), 3u);
    EXPECT_GE(count("music 2"), 1u);

    const double quitAt = tree.clock().unixTime();
    EXPECT_TRUE(player->leave());
    EXPECT_TRUE(tree.quitRequested());
    eng::SettingsFile away;
    ASSERT_TRUE(onDisk("gametimer.cfg", away));
    EXPECT_NEAR(away.get<double>("game", "timer").value_or(0), quitAt, 1.0);
    EXPECT_EQ(player->hands().misses(), 0u) << player->hands().lastMiss();
}

TEST_F(PolicyTest, DeploysTheThreeStrongestOwnedHeroes) {
    options.welfare = false;
    auto& owned = st().HeroLattice.GetHeroIcon;
    owned = {Icon::hero(1), Icon::hero(13), Icon::hero(0), Icon::hero(12), Icon::hero(2)};
    for (int code : {0, 12, 2}) {
        st().Hero.HeroDatas[size_t(code)]->set("MaxHp", 5000);
        st().Hero.HeroDatas[size_t(code)]->set("AttackDamage", 400);
    }
    start();
    playFor(1);
    std::set<int> lineup;
    for (Icon icon : st().UpHero.ImageIcon) lineup.insert(icon.index);
    EXPECT_EQ(lineup, (std::set<int>{0, 2, 12}));
    EXPECT_EQ(st().UpHero.StateSize, 3);
}

TEST_F(PolicyTest, AfterADefeatExploresOneStageLower) {
    options.welfare = false;
    st().EnemyState.关卡信息 = game::allMenuEntries();  // every stage open to a beginner
    start();
    playFor(1);
    ASSERT_EQ(st().EnemyState.当前关卡, "沙海遗秘（80级）");

    // The defeat rebuilds the main screen; the player deploys again and picks the stage below.
    eng::Node* before = tree.currentScene();
    for (int i = 0; i < 120 && tree.currentScene() == before; ++i) playFor(1);
    ASSERT_NE(tree.currentScene(), before) << "no defeat on stage 80";
    for (int i = 0; i < 10 && st().EnemyState.当前关卡 == game::kHomeStage; ++i) playFor(0.25);
    EXPECT_EQ(st().EnemyState.当前关卡, "沙海遗秘（75级）");
    EXPECT_EQ(st().UpHero.ImageIcon, std::vector<Icon>{Icon::hero(1)});
}

// --- Whole runs ---------------------------------------------------------------------------------

std::string withoutSeedColumn(const std::string& csv) {
    std::istringstream in(csv);
    std::string line, out;
    while (std::getline(in, line)) out += line.substr(line.find(',')) + "\n";
    return out;
}

game::sim::RunPlan shortPlan() {
    PolicyOptions policy;
    policy.sessionsPerDay = 2;
    policy.sessionMinutes = 2;
    return game::sim::makePlan(1, policy);
}

TEST(PolicyRun, ASeedReplaysByteForByteAndAnotherSeedDoesNot) {
    const fs::path dir = game::test::freshDataDir("policy_run");
    const game::sim::RunPlan plan = shortPlan();
    std::ostringstream trace;
    const auto first = game::sim::runSeed(5, plan, dir / "a", nullptr, &trace);
    game::sim::RunPlan cold = plan;
    cold.keepPictures = false;  // pictures painted afresh at every launch change nothing
    const auto again = game::sim::runSeed(5, cold, dir / "b");
    const auto other = game::sim::runSeed(6, plan, dir / "c");
    fs::remove_all(dir);

    ASSERT_TRUE(first.error.empty()) << first.error;
    EXPECT_EQ(first.sessions, 2);
    EXPECT_EQ(first.leftThroughPanel, 2);
    EXPECT_EQ(first.misses, 0u) << first.lastMiss;
    ASSERT_EQ(first.rows.size(), 25u);  // every hour of the day and the midnight after it
    EXPECT_NEAR(first.rows.back().minutesPlayed, 4, 0.1);

    // The second launch found the first one's saves and paid the hours away.
    const std::string seen = trace.str();
    size_t notices = 0;
    for (size_t at = seen.find("panel 上线提示"); at != std::string::npos; at = seen.find("panel 上线提示", at + 1))
        ++notices;
    EXPECT_EQ(notices, 1u);

    const std::string a = game::sim::progressCsv({first});
    EXPECT_EQ(a, game::sim::progressCsv({again}));
    EXPECT_NE(withoutSeedColumn(a), withoutSeedColumn(game::sim::progressCsv({other})));
}

}  // namespace
