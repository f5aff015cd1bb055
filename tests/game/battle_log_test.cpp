// The battle log and the status line of the main scene, on a small headless tree.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/scene_tree.h"
#include "game/battle/battle_log.h"
#include "game/shell/game.h"
#include "game/state/game_state.h"
#include "tests/game/support.h"

namespace {

using game::BattleValue;

std::filesystem::path freshDataDir() { return game::test::freshDataDir("battle_log_test"); }

// The game runs on a headless tree whose one scene is a bare node, so only the log and the status
// line are in play. Tests send events through the hero's signal and read the result in two places:
// the text of the log node, and the "log" reports that the tree's events pass on to the driver.
class BattleLogTest : public ::testing::Test {
protected:
    void SetUp() override {
        tree.registerScene("战场", [] { return std::make_unique<eng::Node>("战场"); });
        tree.changeSceneNow("战场");
        log = tree.currentScene()->add(game::buildBattleLog(st));
        status = tree.currentScene()->add(game::buildBattleStatusLine(st));
        tree.events.connect([this](const std::string& kind, const std::string& text) {
            if (kind == "log") reported.push_back(text);
        });
    }
    void TearDown() override { std::filesystem::remove_all(dataDir); }
    // Goes through the signal, not the log node, so a test also covers whether the log is
    // connected. The default value is the empty one, which adds nothing after the text.
    void emit(const std::string& text, const BattleValue& v = {}) { st.Hero.战斗信息.emit(text, v); }

    // Members are built in the order they stand here: the game needs the directory and the tree,
    // and st refers into the game. Moving one above what it uses would read it before it exists.
    std::filesystem::path dataDir = freshDataDir();
    eng::SceneTree tree;
    game::Game g{tree, {dataDir}};
    game::GameState& st = g.state();
    game::BattleLog* log = nullptr;
    game::BattleStatusLine* status = nullptr;
    std::vector<std::string> reported;
};

TEST_F(BattleLogTest, EachEventAddsItsTextAndValueAsOneLine) {
    struct Case {
        const char* text;
        BattleValue value;
        const char* line;
    };
    const Case cases[] = {
        {"物理攻击对敌人造成", BattleValue(int64_t(57)), "物理攻击对敌人造成57"},
        {"法术攻击对敌人造成", BattleValue(52.25), "法术攻击对敌人造成52.25"},
        {"敌人发起了进攻伤害值:", BattleValue(game::Number(12.5)), "敌人发起了进攻伤害值:12.5"},
        {"获得角色 光神", BattleValue(), "获得角色 光神"},
        {"获得 凝血瓶 *", BattleValue(3), "获得 凝血瓶 *3"},
    };
    std::string expected;
    std::vector<std::string> lines;
    for (const Case& c : cases) {
        emit(c.text, c.value);
        expected += std::string(c.line) + "\n";
        lines.push_back(c.line);
    }
    EXPECT_EQ(log->text(), expected);
    EXPECT_EQ(reported, lines) << "the driver hears every line, without its break";
}

TEST_F(BattleLogTest, AnEventAfterMoreThanFiveHundredCharactersWipesTheLogFirst) {
    struct Case {
        const char* what;
        int fill;  // characters of the first line, its break not counted
        bool wiped;
    };
    // The length is checked before the new event is added, and the break counts. 500 characters
    // and a break make 501, which is over the limit and wiped; 499 and a break make exactly 500,
    // which stays.
    for (const Case& c : {Case{"501 characters", 500, true}, Case{"exactly 500", 499, false},
                          Case{"499", 498, false}}) {
        SCOPED_TRACE(c.what);
        log->clear();
        // Two-byte and three-byte characters: the count is of characters, not bytes.
        std::string first;
        // 500 characters here are 250 of two bytes and 250 of three, 1250 bytes in all. Even the
        // shortest case is far above 500 bytes, so a count of bytes would wipe the log in all
        // three.
        for (int i = 0; i < c.fill; ++i) first += i % 2 ? "战" : "é";
        emit(first);
        ASSERT_EQ(log->characterCount(), size_t(c.fill + 1));
        emit("英雄获得经验+", BattleValue(10));
        if (c.wiped)
            EXPECT_EQ(log->text(), "英雄获得经验+10\n");
        else
            EXPECT_EQ(log->text(), first + "\n英雄获得经验+10\n");
    }
}

TEST_F(BattleLogTest, GrowsLineByLineUntilItPassesTheLimit) {
    // 30 lines of 19 characters (18 and the break): the 27th line takes it to 513, so the 28th
    // starts afresh.
    const std::string line = "获得红宝石 * 1234567890";
    // The sums below rest on this length, so a changed text stops the test here.
    ASSERT_EQ(eng::utf8Length(line), 18u);
    for (int i = 1; i <= 30; ++i) {
        emit(line);
        const size_t shown = log->characterCount();
        // After 26 lines the log holds 494 characters, so the 27th is still appended. The 28th
        // finds 513 and is left alone with 19; the 30th ends at 57.
        if (i <= 27)
            EXPECT_EQ(shown, size_t(19 * i)) << i;
        else
            EXPECT_EQ(shown, size_t(19 * (i - 27))) << i;
    }
}

TEST_F(BattleLogTest, ListensOnlyWhileInPlay) {
    // The detached node is owned by taken, so log stays valid while it is out of the tree and
    // points to the same node once it is added again.
    auto taken = log->detach();
    emit("物理攻击对敌人造成", BattleValue(int64_t(5)));  // no log in play: dropped
    EXPECT_EQ(log->text(), "");
    tree.currentScene()->addChild(std::move(taken));
    emit("物理攻击对敌人造成", BattleValue(int64_t(6)));
    EXPECT_EQ(log->text(), "物理攻击对敌人造成6\n") << "back in play, it hears each event once";
    EXPECT_EQ(reported, std::vector<std::string>{"物理攻击对敌人造成6"});
}

TEST_F(BattleLogTest, AFreshSceneStartsAnEmptyLog) {
    emit("获得血瓶 * ", BattleValue(2));
    // From here log and status belong to the scene that was left, so the rest of the test reads
    // only the new log.
    tree.changeSceneNow("战场");
    auto* again = tree.currentScene()->add(game::buildBattleLog(st));
    EXPECT_EQ(again->text(), "");
    emit("获得血瓶 * ", BattleValue(1));
    EXPECT_EQ(again->text(), "获得血瓶 * 1\n");
    EXPECT_EQ(st.Hero.战斗信息.receiverCount(), 1u) << "the old log no longer listens";
}

TEST_F(BattleLogTest, StatusLineFollowsTheBattleFlagWithinAFrame) {
    EXPECT_EQ(status->text, "当前状态：空闲");
    EXPECT_EQ(status->name(), "显示战斗状态");
    auto* enemy = tree.currentScene()->make<eng::Node>("夜蝙蝠");
    st.EnemyState.敌人对象.push_back(enemy);
    tree.frame();
    EXPECT_EQ(status->text, "当前状态：战斗中");
    // Only the list is emptied; the enemy node stays in the scene. The status therefore follows
    // the list and not the nodes on the field.
    st.EnemyState.敌人对象.clear();
    tree.frame();
    EXPECT_EQ(status->text, "当前状态：空闲");
}

}  // namespace
