// Deployment on a small headless field: the hero bag grid, the deploy step, the position markers
// and the lineup view, with the real hero templates.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/scene_tree.h"
#include "engine/driver/script_driver.h"
#include "game/battle/hero_actor.h"
#include "game/battle/hero_looks.h"
#include "game/panels/hero_bag.h"
#include "game/panels/hero_panel.h"
#include "game/shell/game.h"
#include "game/stages/deploy.h"
#include "game/stages/lineup.h"
#include "game/stages/positions.h"
#include "tests/game/support.h"

namespace {

using game::DeployOutcome;
using game::Icon;

// These codes stand for heroes wherever one is named: in Icon::hero, in the HeroScene table and in
// 上阵英雄. The highest here is 13, and a test below expects both -1 and 14 to be refused as no hero.
constexpr int k赛博夜影 = 0, k托尔斯 = 1, k影王 = 2, k幻灵剑主 = 11, k光神 = 12, k虎圣 = 13;

std::filesystem::path freshDataDir() { return game::test::freshDataDir("deploy_test"); }

// The deployment pieces in the order the main scene holds them, and the UI layer for toasts and
// panels.
class Deployment : public ::testing::Test {
protected:
    void SetUp() override {
        // The scene is registered as a factory, so each change to it builds fresh nodes and points
        // positions, bag, lineup and ui at them. Pointers taken before a scene change must not be
        // used after it.
        tree.registerScene("部署", [this] {
            auto s = std::make_unique<eng::Node>("部署");
            positions = s->add(game::build角色位置(st));
            bag = dynamic_cast<game::HeroBagGrid*>(s->addChild(game::build英雄背包格子(st)));
            lineup = dynamic_cast<game::LineupView*>(s->addChild(game::build查看阵容(st)));
            ui = s->make<eng::OverlayLayer>("ui_down", 5);
            return s;
        });
        tree.changeSceneNow("部署");
        // This has to follow the scene change, because ui is null until the factory has run.
        st.Hero.SceneUI = ui;
        // The listener hangs on the tree, not on the scene, so it goes on recording across scene
        // changes. Both lists keep growing until a test clears them, which is why several tests
        // clear toasts just before the step they check.
        tree.events.connect([this](const std::string& kind, const std::string& text) {
            if (kind == "toast") toasts.push_back(text);
            if (kind == "panel") panels.push_back(text);
        });
    }
    void TearDown() override { std::filesystem::remove_all(dataDir); }

    // Several effects show only after a frame: actors queued for removal leave their markers, and
    // the bag and lineup take up changed lists. Tests call this between changing the state and
    // looking at the nodes.
    void frames(int n = 1) {
        for (int i = 0; i < n; ++i) tree.frame();
    }
    // Writes the owned list directly instead of going through grant, so a test can set up repeats
    // or a shorter list. The bag cells follow on the next frame.
    void own(std::vector<int> codes) {
        st.HeroLattice.GetHeroIcon.clear();
        for (int c : codes) st.HeroLattice.GetHeroIcon.push_back(Icon::hero(c));
    }
    // The names of the actors standing on each marker, marker by marker.
    std::vector<std::vector<std::string>> standing() const {
        // Each marker gets an entry even when nobody stands on it, so one hero on the second
        // marker reads {{}, {name}, {}}. Actors already queued for removal are left out, though
        // they are still children until the frame ends.
        std::vector<std::vector<std::string>> out;
        for (const auto& marker : positions->children()) {
            out.emplace_back();
            for (const auto& actor : marker->children())
                if (!actor->isQueuedForRemoval()) out.back().push_back(actor->name());
        }
        return out;
    }
    eng::ImagePtr picture(int code) { return game::heroPicture(tree.images(), Icon::hero(code)); }
    // Runs driver lines against the tree; the exit code.
    int drive(const std::string& script) {
        std::istringstream in(script);
        // Output is emptied for each run, so a search in it sees this script's lines alone.
        // driverErr is not emptied and gathers the errors of the whole test.
        driverOut.str("");
        eng::ScriptDriver driver(tree, driverOut, driverErr);
        return driver.run(in);
    }

    // Members are built in the order they are declared: the game needs the directory and the tree,
    // and st is a reference into the game. Moving one of these lines above what it uses would read
    // an unbuilt member.
    std::filesystem::path dataDir = freshDataDir();
    eng::SceneTree tree;
    game::Game g{tree, {dataDir}};
    game::GameState& st = g.state();
    // These four only point at nodes the current scene owns, so the fixture never deletes them.
    game::HeroPositions* positions = nullptr;
    game::HeroBagGrid* bag = nullptr;
    game::LineupView* lineup = nullptr;
    eng::OverlayLayer* ui = nullptr;
    std::vector<std::string> toasts, panels;
    std::ostringstream driverOut, driverErr;
};

// --- Deploying ----------------------------------------------------------------------------------

TEST_F(Deployment, HeroesTakeTheMarkersInSlotOrderAndJoinTheDeployedLists) {
    for (int code : {k托尔斯, k幻灵剑主, k光神}) EXPECT_EQ(game::上阵英雄(st, code), DeployOutcome::Deployed);
    using Names = std::vector<std::vector<std::string>>;
    EXPECT_EQ(standing(), (Names{{"托尔斯"}, {"幻灵剑主"}, {"光神"}}));
    // One deployment is recorded in several places: the icons, the slot count, the names, the
    // actors in play and the position node's own list. The checks here hold them in step, all in
    // slot order.
    EXPECT_EQ(st.UpHero.ImageIcon, (std::vector<Icon>{Icon::hero(k托尔斯), Icon::hero(k幻灵剑主), Icon::hero(k光神)}));
    EXPECT_EQ(st.UpHero.StateSize, 3);
    EXPECT_EQ(st.Hero.英雄名字, (std::vector<std::string>{"托尔斯", "幻灵剑主", "光神"}));
    ASSERT_EQ(st.Hero.已上阵的英雄.size(), 3u);
    EXPECT_EQ(positions->记录并且引用上架的英雄.size(), 3u);
    EXPECT_EQ(toasts, (std::vector<std::string>{"上阵成功", "上阵成功", "上阵成功"}));
    // Entering play put each at full health.
    EXPECT_EQ((*st.Hero.record(k幻灵剑主))->num("Hp"), (*st.Hero.record(k幻灵剑主))->num("MaxHp"));
}

// Each refusal shows its toast and changes nothing; the checks come in a fixed order.
TEST_F(Deployment, RefusalsShowTheirToastAndChangeNothing) {
    struct Case {
        const char* what;
        std::string stage;
        std::vector<int> before;  // deployed first, on the home stage
        int code;
        DeployOutcome outcome;
        const char* toast;
    };
    // The two rows named "beats" fix the order of the checks, since both reasons apply to each of
    // them. The stage is tested first, then the full lineup of three, then whether the hero is
    // already deployed.
    const Case cases[] = {
        {"away from home", "无尽沙海（5级）", {}, k托尔斯, DeployOutcome::BattleScene, "当前是战斗场景 无法上阵英雄"},
        {"away from home beats a full lineup", "无尽沙海（5级）", {k托尔斯, k影王, k光神}, k虎圣,
         DeployOutcome::BattleScene, "当前是战斗场景 无法上阵英雄"},
        {"a fourth hero", "起源之地", {k托尔斯, k影王, k光神}, k虎圣, DeployOutcome::Full, "上阵已满，上阵失败"},
        {"full beats already deployed", "起源之地", {k托尔斯, k影王, k光神}, k托尔斯, DeployOutcome::Full,
         "上阵已满，上阵失败"},
        {"the same hero twice", "起源之地", {k托尔斯}, k托尔斯, DeployOutcome::AlreadyDeployed,
         "上阵失败 已经有该英雄上阵"},
        {"the same hero beside another", "起源之地", {k影王, k赛博夜影}, k影王, DeployOutcome::AlreadyDeployed,
         "上阵失败 已经有该英雄上阵"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The game state outlives the scene, so what the previous row left in it is emptied by
        // hand before the scene is rebuilt. Otherwise a row that deploys three heroes would make
        // the next row start full.
        st.UpHero.ImageIcon.clear();
        st.UpHero.all_image.clear();
        st.UpHero.StateSize = 0;
        st.Hero.已上阵的英雄.clear();
        st.Hero.英雄名字.clear();
        st.EnemyState.当前关卡 = "起源之地";
        tree.changeSceneNow("部署");
        // The scene change made a new layer, and SceneUI would still point at the one from the
        // previous scene.
        st.Hero.SceneUI = ui;
        for (int code : c.before) ASSERT_EQ(game::上阵英雄(st, code), DeployOutcome::Deployed);
        // The row's stage is set only now, because away from home the heroes deployed beforehand
        // would themselves have been refused. Their success toasts are dropped next, so that just
        // the refusal is left to compare.
        st.EnemyState.当前关卡 = c.stage;
        toasts.clear();
        // These are copies, not references, so a change made by the refused call would show up
        // against them.
        const auto icons = st.UpHero.ImageIcon;
        const auto names = st.Hero.英雄名字;
        const auto before = standing();

        EXPECT_EQ(game::上阵英雄(st, c.code), c.outcome);
        EXPECT_EQ(toasts, std::vector<std::string>{c.toast});
        EXPECT_EQ(st.UpHero.ImageIcon, icons);
        EXPECT_EQ(st.UpHero.StateSize, int64_t(c.before.size()));
        EXPECT_EQ(st.Hero.英雄名字, names);
        EXPECT_EQ(standing(), before);
    }
}

// The name test is made only while a deployed actor is in play: a hero whose actor has gone (its
// name stays behind) can be deployed again, into the next slot.
TEST_F(Deployment, ANameLeftBehindByAGoneActorDoesNotBlockDeployment) {
    ASSERT_EQ(game::上阵英雄(st, k托尔斯), DeployOutcome::Deployed);
    // The actor is only queued here and leaves its marker during the frame below. The name list
    // and the slot count are deliberately left alone.
    st.Hero.已上阵的英雄.front()->queueFree();
    st.Hero.已上阵的英雄.clear();  // as the actor does when its death animation ends
    frames();
    ASSERT_EQ(st.Hero.英雄名字, std::vector<std::string>{"托尔斯"});
    EXPECT_EQ(game::上阵英雄(st, k托尔斯), DeployOutcome::Deployed);
    using Names = std::vector<std::vector<std::string>>;
    // The slot count was still 1 after the actor went, so the second deployment takes marker 1 and
    // raises the count to 2. Marker 0 stays empty: slots are given by the count, not by looking
    // for a free marker.
    EXPECT_EQ(standing(), (Names{{}, {"托尔斯"}, {}}));
    EXPECT_EQ(st.UpHero.StateSize, 2);
}

TEST_F(Deployment, ACodeOutsideTheRosterOrWithoutAMarkerDeploysNothing) {
    // The values lie just below the roster, just past its end and far beyond it. Such a code is
    // turned down without a toast, unlike the refusals above.
    for (int code : {-1, 14, 1000}) {
        EXPECT_EQ(game::上阵英雄(st, code), DeployOutcome::NoSuchHero) << code;
    }
    EXPECT_TRUE(toasts.empty());
    EXPECT_TRUE(st.UpHero.ImageIcon.empty());
    // A slot count that names no marker (written from outside) places no actor and breaks nothing.
    st.UpHero.StateSize = -2;
    game::上阵英雄(st, k托尔斯);
    using Names = std::vector<std::vector<std::string>>;
    EXPECT_EQ(standing(), (Names{{}, {}, {}}));
    // A frame is run as well, so that trouble left behind by the odd slot count would surface
    // here.
    frames();
}

// --- Withdrawing --------------------------------------------------------------------------------

TEST_F(Deployment, WithdrawOnTheHomeStageEmptiesTheLineupAndTheNextHeroStartsAtMarkerZero) {
    for (int code : {k托尔斯, k影王}) game::上阵英雄(st, code);
    frames();
    ASSERT_EQ(lineup->Center_image->image, picture(k托尔斯));
    toasts.clear();

    lineup->_on_down_pressed();
    EXPECT_EQ(toasts, std::vector<std::string>{"下阵成功"});
    EXPECT_TRUE(st.UpHero.ImageIcon.empty());
    EXPECT_EQ(st.UpHero.StateSize, 0);
    EXPECT_TRUE(st.Hero.已上阵的英雄.empty());
    EXPECT_TRUE(st.Hero.英雄名字.empty());
    EXPECT_TRUE(positions->记录并且引用上架的英雄.empty());
    // The pictures are gone as soon as the handler returns, with no frame in between, while the
    // actors are still children of their markers until the next frame.
    for (eng::ImageRect* p : {lineup->Center_image, lineup->Left_image, lineup->Right_image}) EXPECT_EQ(p->image, nullptr);
    frames();
    for (const auto& marker : positions->children()) EXPECT_TRUE(marker->children().empty()) << "removed at frame end";

    // 影王 stood on marker 1 before. With the count back at 0 it now takes marker 0 and the centre
    // picture.
    game::上阵英雄(st, k影王);
    frames();
    using Names = std::vector<std::vector<std::string>>;
    EXPECT_EQ(standing(), (Names{{"影王"}, {}, {}}));
    EXPECT_EQ(lineup->Center_image->image, picture(k影王));
    EXPECT_EQ(lineup->Left_image->image, nullptr);
}

// An empty lineup is no reason for refusal: the same success toast appears and the count stays at
// 0.
TEST_F(Deployment, WithdrawWithNothingDeployedStillSucceeds) {
    lineup->_on_down_pressed();
    EXPECT_EQ(toasts, std::vector<std::string>{"下阵成功"});
    EXPECT_EQ(st.UpHero.StateSize, 0);
}

TEST_F(Deployment, WithdrawAwayFromHomeIsRefusedAndTheHeroesStay) {
    for (int code : {k托尔斯, k光神}) game::上阵英雄(st, code);
    frames();
    st.EnemyState.当前关卡 = "无尽沙海（5级）";
    toasts.clear();
    lineup->_on_down_pressed();
    // The frame matters: a removal that had been queued by mistake would take effect in it and
    // show in the checks below.
    frames();
    EXPECT_EQ(toasts, std::vector<std::string>{"英雄战斗中，下阵失败"});
    EXPECT_EQ(st.UpHero.StateSize, 2);
    EXPECT_EQ(st.UpHero.ImageIcon.size(), 2u);
    EXPECT_EQ(st.Hero.已上阵的英雄.size(), 2u);
    using Names = std::vector<std::vector<std::string>>;
    EXPECT_EQ(standing(), (Names{{"托尔斯"}, {"光神"}, {}}));
    EXPECT_EQ(lineup->Left_image->image, picture(k光神));
}

// The position node also takes away deployed actors it did not place itself.
TEST_F(Deployment, RemoveSceneTakesAwayEveryDeployedActor) {
    game::上阵英雄(st, k托尔斯);
    // This actor is made straight from the scene table and put under the scene root, past the
    // deploy step and the markers. Entering play is enough to add it to the deployed list, as the
    // count of 2 shows.
    tree.currentScene()->addChild(st.HeroData.HeroScene[k虎圣]());
    ASSERT_EQ(st.Hero.已上阵的英雄.size(), 2u);
    st.UpHero.RemoveScene.emit();
    frames();
    EXPECT_TRUE(st.Hero.已上阵的英雄.empty());
    EXPECT_TRUE(st.Hero.英雄名字.empty());
    EXPECT_EQ(tree.currentScene()->child("虎圣"), nullptr);
}

// --- The lineup view ----------------------------------------------------------------------------

TEST_F(Deployment, LineupShowsSlotOneInTheCentreThenLeftThenRight) {
    EXPECT_EQ(st.UpHero.all_image.size(), 3u);
    // all_image is in slot order, centre, left, right, which differs from the order on screen.
    // Reordering it would put heroes in the wrong frame.
    EXPECT_EQ(st.UpHero.all_image[0].get(), lineup->Center_image);
    EXPECT_EQ(st.UpHero.all_image[1].get(), lineup->Left_image);
    EXPECT_EQ(st.UpHero.all_image[2].get(), lineup->Right_image);
    game::上阵英雄(st, k光神);
    frames();
    EXPECT_EQ(lineup->Center_image->image, picture(k光神));
    EXPECT_EQ(lineup->Left_image->image, nullptr);
    game::上阵英雄(st, k赛博夜影);
    game::上阵英雄(st, k托尔斯);
    frames();
    EXPECT_EQ(lineup->Center_image->image, picture(k光神));
    EXPECT_EQ(lineup->Left_image->image, picture(k赛博夜影));
    EXPECT_EQ(lineup->Right_image->image, picture(k托尔斯));
    // On screen the row reads left, centre, right.
    EXPECT_LT(lineup->Left_image->globalPosition().x, lineup->Center_image->globalPosition().x);
    EXPECT_LT(lineup->Center_image->globalPosition().x, lineup->Right_image->globalPosition().x);
}

// --- The hero bag grid --------------------------------------------------------------------------

TEST_F(Deployment, BagCellsShowOwnedHeroesInOrderOfGainAndOnlyThoseCellsTakePresses) {
    // The codes are gained as 1, 12, 0, so a grid sorted by code would fail here.
    own({k托尔斯, k光神, k赛博夜影});
    frames();
    ASSERT_GE(bag->cells().size(), 14u);
    for (size_t i = 0; i < bag->cells().size(); ++i) {
        // The cell names are their indices, and the driver scripts below rely on this when they
        // press a path such as 英雄背包格子/1.
        EXPECT_EQ(bag->cells()[i]->name(), std::to_string(i));
        const bool held = i < 3;
        EXPECT_EQ(bag->cells()[i]->disabled, !held) << i;
        EXPECT_EQ(bag->pictures()[i]->image != nullptr, held) << i;
    }
    EXPECT_EQ(bag->pictures()[1]->image, picture(k光神));
    // A hero gained later shows in the next cell from the next frame on.
    game::grant(st.HeroLattice.GetHeroIcon, Icon::hero(k虎圣));
    frames();
    EXPECT_EQ(bag->pictures()[3]->image, picture(k虎圣));
    EXPECT_FALSE(bag->cells()[3]->disabled);
}

TEST_F(Deployment, OnlyCellsShowingThePhantomSwordMasterGlow) {
    own({k托尔斯, k幻灵剑主, k光神, k幻灵剑主});  // a repeat only a direct write makes
    frames();
    for (size_t i = 0; i < bag->glows().size(); ++i) {
        const bool glows = i == 1 || i == 3;
        EXPECT_EQ(bag->glows()[i]->visible, glows) << i;
        if (glows) {
            EXPECT_EQ(bag->glows()[i]->animation(), "default");
            EXPECT_TRUE(bag->glows()[i]->isPlaying());
        }
    }
    // Shrinking the list must also turn off glows that were lit, not merely leave new ones unlit.
    own({k托尔斯});
    frames();
    for (auto* glow : bag->glows()) EXPECT_FALSE(glow->visible);
}

TEST_F(Deployment, PressingACellOpensThePanelOfTheHeroItShows) {
    own({k托尔斯, k光神});
    frames();
    // Cell 1 holds the second hero gained, 光神 with code 12. Code 1 is 托尔斯 in cell 0, so mixing up
    // cell index and hero code would open the wrong panel.
    ASSERT_EQ(drive("press 英雄背包格子/1\n"), 0) << driverErr.str();
    ASSERT_EQ(ui->children().size(), 1u);
    auto* panel = dynamic_cast<game::HeroPanel*>(ui->children()[0].get());
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->Code, k光神);
    EXPECT_EQ(panels, std::vector<std::string>{"英雄面板"});
    EXPECT_EQ(panel->Title->text, "光神");
}

// A list that shrank, or an entry that is not a hero, leaves no cell that opens anything.
TEST_F(Deployment, CellsWithNothingOwnedBehindThemStayEmptyAndRefusePresses) {
    own({k托尔斯, k光神, k影王});
    frames();
    // The three heroes were shown for a frame first, so cell 2 has a picture to lose. The list now
    // holds a hero at 0 and an item at 1, with nothing behind cell 2.
    own({k托尔斯});
    st.HeroLattice.GetHeroIcon.push_back(Icon::item(2));
    frames();
    EXPECT_EQ(bag->pictures()[2]->image, nullptr);
    EXPECT_TRUE(bag->cells()[2]->disabled);
    EXPECT_TRUE(bag->cells()[1]->disabled) << "an item icon has no hero picture";
    // A refused press is not a script error: the run still returns 0 and the refusal is read from
    // the output.
    ASSERT_EQ(drive("press 英雄背包格子/2\npress 英雄背包格子/1\n"), 0) << driverErr.str();
    EXPECT_NE(driverOut.str().find("refused 英雄背包格子/2"), std::string::npos) << driverOut.str();
    // Calling the method directly goes round the disabled cells, so it has to check the index
    // itself: 1 is the item, 7 is past the end and -1 is below the start.
    bag->打开英雄面板(1);
    bag->打开英雄面板(7);
    bag->打开英雄面板(-1);
    EXPECT_TRUE(ui->children().empty());
}

// The grid sends its panels to its own layer when it has one, else to SceneUI.
TEST_F(Deployment, PanelsGoToTheGridsParentLayerWhenSet) {
    auto* other = tree.currentScene()->make<eng::OverlayLayer>("other", 6);
    bag->Parent = other;
    frames();
    // No heroes were set with own here, so the test depends on a new game already owning a hero in
    // the first cell.
    bag->打开英雄面板(0);
    EXPECT_EQ(other->children().size(), 1u);
    EXPECT_TRUE(ui->children().empty());
    // With both targets null the call must do nothing. The other layer still exists and keeps its
    // one panel, so a second one there would mean the old Parent was still in use.
    st.Hero.SceneUI = nullptr;
    bag->Parent = nullptr;
    bag->打开英雄面板(0);  // nowhere to show it: nothing
    EXPECT_EQ(other->children().size(), 1u);
}

}  // namespace
