// The two settings panels and the guide on a small headless scene: the auto-heal slider and its
// percent label, the volume slider on the master bus, and what reopening a panel shows.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/scene_tree.h"
#include "game/panels/settings_panels.h"
#include "game/shell/game.h"
#include "tests/game/support.h"

namespace {

std::filesystem::path freshDataDir() { return game::test::freshDataDir("settings_panels_test"); }

TEST(HealPercentText, TenthsTimesAHundredWithoutTrailingZeros) {
    const std::pair<double, const char*> cases[] = {
        {0, "0"}, {0.3, "30"}, {0.5, "50"}, {0.7, "70"}, {1, "100"}, {0.04, "0"}, {0.96, "100"},
    };
    for (const auto& [value, want] : cases) EXPECT_EQ(game::healPercentText(value), want) << value;
}

class SettingsPanelsTest : public ::testing::Test {
protected:
    void SetUp() override {
        tree.registerScene("面板", [this] {
            auto s = std::make_unique<eng::Node>("面板");
            ui = s->make<eng::OverlayLayer>("ui_down", 5);
            return s;
        });
        tree.changeSceneNow("面板");
        st.Hero.SceneUI = ui;
        tree.events.connect([this](const std::string& kind, const std::string& text) {
            if (kind == "panel") panels.push_back(text);
        });
    }
    void TearDown() override { std::filesystem::remove_all(dataDir); }

    std::filesystem::path dataDir = freshDataDir();
    eng::SceneTree tree;
    game::Game g{tree, {dataDir}};
    game::GameState& st = g.state();
    eng::OverlayLayer* ui = nullptr;
    std::vector<std::string> panels;
};

TEST_F(SettingsPanelsTest, AssistPanelOpensAtTheThresholdAndKeepsItWithinTheSlider) {
    struct Case {
        double stored;
        double slider;  // where the panel opens, and what the threshold becomes
        const char* label;
    };
    const Case cases[] = {
        {0.0, 0.0, "0"},
        {0.3, 0.3, "30"},
        {1.0, 1.0, "100"},
        {7.5, 1.0, "100"},   // a save from elsewhere with a value no slider shows
        {-2.0, 0.0, "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        st.AddHp.加血百分比 = c.stored;
        auto* p = ui->add(game::build辅助功能(st));
        EXPECT_DOUBLE_EQ(p->滑块->value(), c.slider);
        EXPECT_DOUBLE_EQ(st.AddHp.加血百分比, c.slider);
        EXPECT_EQ(p->百分比->text, c.label);
        p->_on_close_pressed();
        tree.frame();
    }
    EXPECT_EQ(panels, std::vector<std::string>(std::size(cases), "辅助功能"));
}

TEST_F(SettingsPanelsTest, MovingTheAssistSliderSetsTheThresholdAndTheLabel) {
    auto* p = ui->add(game::build辅助功能(st));
    const std::pair<double, const char*> moves[] = {{0.5, "50"}, {0.3, "30"}, {0.7, "70"}, {1.0, "100"}, {0.0, "0"}};
    for (const auto& [value, label] : moves) {
        p->滑块->setValueByUser(value);
        EXPECT_EQ(st.AddHp.加血百分比, value);  // exactly: the save writes this number
        EXPECT_EQ(p->百分比->text, label);
    }
    p->close->press();
    tree.frame();
    EXPECT_TRUE(ui->children().empty());
}

TEST_F(SettingsPanelsTest, VolumeSetsTheBusInDecibelsAndReopensAtTheWholeNumber) {
    tree.audio().setMasterDb(0);
    auto* p = ui->add(game::build音效调节(st));
    EXPECT_DOUBLE_EQ(p->滑块->value(), 0);
    p->滑块->setValueByUser(-12.5);
    EXPECT_DOUBLE_EQ(tree.audio().masterDb(), -12.5);
    EXPECT_EQ(st.HeroData.音效数值, -12);
    p->close->press();
    tree.frame();
    EXPECT_TRUE(ui->children().empty());

    // Opening puts the slider at the whole number and leaves the bus where the player put it.
    auto* again = ui->add(game::build音效调节(st));
    EXPECT_DOUBLE_EQ(again->滑块->value(), -12);
    EXPECT_DOUBLE_EQ(tree.audio().masterDb(), -12.5);
    EXPECT_EQ(st.HeroData.音效数值, -12);

    // Beyond the slider's ends the bus gets the end, not the asked-for value.
    again->滑块->setValueByUser(-500);
    EXPECT_DOUBLE_EQ(tree.audio().masterDb(), game::VolumePanel::kMinDb);
    EXPECT_EQ(st.HeroData.音效数值, int64_t(game::VolumePanel::kMinDb));
}

// The label says how far along the slider is; the value stays in decibels. The mixer has 128
// steps, and no position of the slider rounds to silence.
TEST_F(SettingsPanelsTest, VolumeShowsThePercentOfItsTravelAndEveryPositionIsHeard) {
    auto* p = ui->add(game::build音效调节(st));
    const std::pair<double, const char*> moves[] = {
        {-12.5, "主音量：69%"}, {-20, "主音量：50%"}, {game::VolumePanel::kMinDb, "主音量：0%"}, {0, "主音量：100%"}};
    EXPECT_EQ(p->数值->text, "主音量：100%");
    for (const auto& [db, label] : moves) {
        p->滑块->setValueByUser(db);
        EXPECT_DOUBLE_EQ(tree.audio().masterDb(), db);
        EXPECT_EQ(p->数值->text, label) << db;
    }
    for (double db = game::VolumePanel::kMinDb; db <= game::VolumePanel::kMaxDb; db += game::VolumePanel::kStepDb)
        EXPECT_GE(std::lround(eng::dbToGain(db) * 128), 1) << db << " dB is silent";
}

TEST_F(SettingsPanelsTest, AFreshGameOpensTheVolumeAtZero) {
    st.HeroData.音效数值 = -30;
    for (int i = 0; i < 90; ++i) tree.frame();  // the autosave has written its files meanwhile
    {
        eng::SceneTree other;
        game::Game fresh{other, {dataDir}};  // the same data directory: nothing carries the volume
        EXPECT_EQ(fresh.state().HeroData.音效数值, 0);
        auto* p = other.root().add(game::build音效调节(fresh.state()));
        EXPECT_DOUBLE_EQ(p->滑块->value(), 0);
    }
}

TEST_F(SettingsPanelsTest, GuideShowsItsPageAndCloses) {
    auto* p = ui->add(game::build攻略());
    EXPECT_EQ(p->内容->text, game::guideText());
    EXPECT_NE(p->内容->text.find("下线挂机"), std::string::npos);
    EXPECT_EQ(panels, std::vector<std::string>{"攻略"});
    p->close->press();
    tree.frame();
    EXPECT_TRUE(ui->children().empty());
}

}  // namespace

// The save button is there only where the platform has a settings sheet of its own, and opens it.
TEST_F(SettingsPanelsTest, VolumePanelOpensThePlatformsSheetOnlyWhereThereIsOne) {
    auto* natively = ui->add(game::build音效调节(st));
    EXPECT_FALSE(natively->存档->visible);
    natively->close->press();
    tree.frame();

    int opened = 0;
    tree.openHostSettings = [&opened] { ++opened; };
    auto* page = ui->add(game::build音效调节(st));
    ASSERT_TRUE(page->存档->visible);
    EXPECT_EQ(page->存档->name(), "存档");
    page->存档->press();
    EXPECT_EQ(opened, 1);
    // Mirrors the close button across the title, clear of it.
    EXPECT_FLOAT_EQ(page->存档->position.x + page->存档->size.x / 2, page->size.x - (page->close->position.x + page->close->size.x / 2));
    EXPECT_LE(page->存档->position.x + page->存档->size.x, page->close->position.x);
}
