// Offline idling on a small headless scene: the hours counted from gametimer.cfg, the bottles and
// the notice paid at entry, the file rewritten only after a payout, and stored times the game
// cannot use, which pay nothing and are kept.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/scene_tree.h"
#include "game/panels/offline_idle.h"
#include "game/save/auto_save.h"
#include "game/shell/game.h"
#include "game/ui/ui_root.h"
#include "tests/game/support.h"

namespace {

using game::OfflinePayout;

constexpr double kNow = 1767225600.0;
constexpr int kBottle = game::kExperienceBottle;

std::filesystem::path freshDataDir() { return game::test::freshDataDir("offline_test"); }

std::string slurp(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(OfflineHours, WholeHoursTowardZeroAndNeverNegative) {
    struct Case {
        int64_t stored;
        double now;
        int64_t want;
    };
    const Case cases[] = {
        {1000, 1000 + 3 * 3600 - 60, 2},   // 2 h 59 min
        {1000, 1000 + 3599.9, 0},          // 59 min 59.9 s
        {1000, 1000 + 3600, 1},
        {1000, 1000 + 61 * 60, 1},
        {1000, 1000 + 49 * 3600 + 0.5, 49},
        {1000, 1000, 0},
        {1000 + 7200, 1000, 0},            // the clock went back
        {1000 + 100, 1000, 0},             // back by less than an hour: no −0 sneaking through
    };
    for (const Case& c : cases)
        EXPECT_EQ(game::get_offline_hours(c.stored, c.now), c.want) << c.stored << " → " << c.now;
}

// A scene like the main one at entry: the payout stands before the UI root that registers
// SceneUI, as it does in the main game scene. Each world is a fresh game on its own data directory.
struct World {
    World() {
        tree.setClock(std::make_unique<eng::ManualClock>(kNow));
        tree.registerScene("入口", [this] {
            auto s = std::make_unique<eng::Node>("入口");
            payout = s->add(std::make_unique<OfflinePayout>(st, folder(), &log));
            s->add(game::buildUiRoot(st));
            return s;
        });
        tree.events.connect([this](const std::string& kind, const std::string& text) {
            if (kind == "panel") panels.push_back(text);
        });
    }
    ~World() { std::filesystem::remove_all(dataDir); }

    game::SaveFolder& folder() { return game::findAutoSave(tree)->folder(); }
    std::filesystem::path timeFile() const { return dataDir / game::kOfflineTimeFile; }
    void writeTimeFile(const std::string& text) { std::ofstream(timeFile(), std::ios::binary) << text; }
    void storeTime(double t) { ASSERT_TRUE(game::创建时间存档(folder(), t)); }
    std::optional<double> storedTime() {
        eng::SettingsFile f;
        if (!f.load(timeFile())) return std::nullopt;
        return f.get<double>("game", "timer");
    }
    // Enters the scene and runs a frame, as a start does.
    void enter() {
        tree.changeSceneNow("入口");
        tree.frame();
    }
    int64_t bottles() const { return st.Wup.物品数量[kBottle]; }
    int bottleKinds() const {
        int n = 0;
        for (const game::Icon& i : st.Wup.物品背包) n += i == game::Icon::item(kBottle);
        return n;
    }

    std::filesystem::path dataDir = freshDataDir();
    eng::SceneTree tree;
    game::Game g{tree, {dataDir}};
    game::GameState& st = g.state();
    OfflinePayout* payout = nullptr;
    std::ostringstream log;
    std::vector<std::string> panels;
};

class OfflineTest : public ::testing::Test, public World {};

TEST_F(OfflineTest, PaysTenBottlesAnHourShowsTheNoticeAndStoresTheTimeOfThePayout) {
    struct Case {
        const char* what;
        double away;       // seconds before now
        bool hadBottles;   // the bag already lists the bottle
        int64_t hours;
    };
    const Case cases[] = {
        {"2 h 59 min, bag without bottles", 3 * 3600 - 60, false, 2},
        {"3 h, bag with bottles", 3 * 3600, true, 3},
        {"1 h 1 min", 61 * 60, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        st.Wup.物品背包.clear();
        st.Wup.物品数量[kBottle] = 0;
        if (c.hadBottles) {
            game::grant(st.Wup.物品背包, game::Icon::item(kBottle));
            st.Wup.物品数量[kBottle] = 7;
        }
        const int64_t before = bottles();
        panels.clear();
        tree.clock().set(kNow);
        storeTime(kNow - c.away);
        enter();

        EXPECT_EQ(payout->下线多久了, c.hours);
        EXPECT_EQ(bottles(), before + 10 * c.hours);
        EXPECT_EQ(bottleKinds(), 1);
        ASSERT_TRUE(payout->node);
        EXPECT_EQ(payout->node->parent(), st.Hero.SceneUI.get());
        const std::string text = "下线挂机了" + std::to_string(c.hours) + "小时获得经验瓶" + std::to_string(10 * c.hours);
        EXPECT_EQ(payout->node->提示内容, text);
        EXPECT_EQ(payout->node->label->text, text);
        EXPECT_EQ(panels, std::vector<std::string>{"上线提示"});

        // The file now holds the moment of the payout, as a real.
        EXPECT_EQ(storedTime(), std::optional<double>(kNow));
    }
}

TEST_F(OfflineTest, LessThanAnHourPaysNothingAndKeepsTheStoredTimeSoTheHoursAddUp) {
    const double quit = kNow - 59 * 60;
    storeTime(quit);
    const std::string file = slurp(timeFile());
    enter();
    EXPECT_EQ(payout->下线多久了, 0);
    EXPECT_EQ(bottles(), 0);
    EXPECT_FALSE(payout->node);
    EXPECT_TRUE(panels.empty());
    EXPECT_EQ(slurp(timeFile()), file);

    // Two minutes later the next entry counts from the quit, not from the entry before.
    tree.clock().set(quit + 61 * 60);
    enter();
    EXPECT_EQ(bottles(), 10);
    EXPECT_NE(slurp(timeFile()), file);
}

TEST_F(OfflineTest, ClosingTheNoticeRemovesIt) {
    storeTime(kNow - 3600);
    enter();
    ASSERT_TRUE(payout->node);
    payout->node->close->press();
    tree.frame();
    EXPECT_FALSE(payout->node);
    EXPECT_EQ(st.Hero.SceneUI->children().size(), 0u);
}

TEST(OfflineFile, NoFileOrAnUnusableTimePaysNothingAndLosesNothing) {
    struct Case {
        const char* what;
        const char* text;  // nullptr: no file
        bool keptAside;    // the panel's next write moves it to NAME.bad first
    };
    const Case cases[] = {
        {"no file", nullptr, false},
        {"not JSON", "{\"game\": {\"timer\": 17", true},
        {"a text for a time", R"({"game": {"timer": "昨天"}})", true},
        {"no timer", R"({"game": {}})", true},
        {"a time no clock reaches", R"({"game": {"timer": -1e300}})", true},
        {"a time far ahead", R"({"game": {"timer": 1e300}})", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        World w;
        const auto aside = w.dataDir / "gametimer.cfg.bad";
        if (c.text) w.writeTimeFile(c.text);
        w.st.Wup.物品数量[kBottle] = 5;
        w.enter();
        EXPECT_EQ(w.bottles(), 5);
        EXPECT_FALSE(w.payout->node);
        EXPECT_TRUE(w.panels.empty());
        if (c.text)
            EXPECT_EQ(slurp(std::filesystem::exists(w.timeFile()) ? w.timeFile() : aside), c.text) << "in place or set aside";
        else
            EXPECT_FALSE(std::filesystem::exists(w.timeFile()));

        // Quitting through the panel stores a fresh time; a damaged file is kept aside.
        auto* p = w.st.Hero.SceneUI->add(game::build下线挂机());
        p->退出->press();
        EXPECT_TRUE(w.tree.quitRequested());
        EXPECT_EQ(std::filesystem::exists(aside), c.keptAside);
        if (c.keptAside && std::filesystem::exists(aside)) {
            EXPECT_EQ(slurp(aside), c.text);
        }
        EXPECT_EQ(w.storedTime(), std::optional<double>(kNow + 1.0 / 60));
    }
}

TEST_F(OfflineTest, AWholeNumberTimeCountsLikeAReal) {
    // A file written by hand or by another tool may hold whole seconds.
    writeTimeFile(R"({"game": {"timer": 1767218400}})");  // two hours before now
    enter();
    EXPECT_EQ(payout->下线多久了, 2);
    EXPECT_EQ(bottles(), 20);
}

TEST_F(OfflineTest, TheConsoleLinesNameBothTimesAndTheHours) {
    storeTime(kNow - 2 * 3600 - 0.75);
    enter();
    const std::string out = log.str();
    EXPECT_NE(out.find("存档时间：1767218399"), std::string::npos) << out;
    EXPECT_NE(out.find("当前时间：1767225600"), std::string::npos) << out;
    EXPECT_NE(out.find("转换为小时2"), std::string::npos) << out;
}

TEST_F(OfflineTest, CloseLeavesTheFileAlone) {
    enter();
    auto* p = st.Hero.SceneUI->add(game::build下线挂机());
    p->close->press();
    tree.frame();
    EXPECT_FALSE(tree.quitRequested());
    EXPECT_FALSE(std::filesystem::exists(timeFile()));
    EXPECT_EQ(st.Hero.SceneUI->children().size(), 0u);
}

}  // namespace
