// Looks made ahead on the picture store's helper: a caller gets the very frames and icons it would
// have made itself, whether the helper finished, is still at it, or never started, and the
// store's budget never leaves a sprite with frames missing.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/scene_tree.h"
#include "engine/driver/script_driver.h"
#include "game/art/ui.h"
#include "game/battle/enemy_looks.h"
#include "game/battle/hero_looks.h"
#include "game/panels/hero_bag.h"
#include "game/panels/soul_grid.h"
#include "game/panels/soul_looks.h"
#include "game/shell/game.h"
#include "game/shell/store_commands.h"
#include "game/stages/lineup.h"
#include "game/state/stage_table.h"
#include "tests/game/support.h"

namespace game {
namespace {

void expectSameFrames(const eng::SpriteFrames& a, const eng::SpriteFrames& b, const std::string& what) {
    ASSERT_EQ(a.animations.size(), b.animations.size()) << what;
    for (const auto& [name, anim] : a.animations) {
        ASSERT_TRUE(b.has(name)) << what << " " << name;
        const eng::Animation& other = b.animations.at(name);
        EXPECT_EQ(anim.fps, other.fps) << what << " " << name;
        EXPECT_EQ(anim.loop, other.loop) << what << " " << name;
        ASSERT_EQ(anim.frames.size(), other.frames.size()) << what << " " << name;
        for (size_t i = 0; i < anim.frames.size(); ++i) {
            const eng::Image& p = *anim.frames[i];
            const eng::Image& q = *other.frames[i];
            ASSERT_EQ(p.width(), q.width());
            ASSERT_EQ(p.height(), q.height());
            const size_t n = size_t(p.width()) * size_t(p.height());
            std::vector<uint32_t> pp(p.pixels(), p.pixels() + n);
            EXPECT_TRUE(std::equal(pp.begin(), pp.end(), q.pixels())) << what << " " << name << " frame " << i;
        }
    }
}

// A stage with both enemies and a boss, prepared on one tree and not on another: every body,
// flash and glow comes out the same, frame for frame and pixel for pixel.
TEST(PreparedLooks, AreTheLooksMadeOnDemand) {
    const StageRow* row = findStage(80);
    ASSERT_NE(row, nullptr);
    ASSERT_FALSE(row->pool.empty());
    const EnemyKind* kind = findEnemyKind(row->pool[0]);
    const BossKind* boss = findBossKind(row->boss);
    ASSERT_TRUE(kind && boss);

    eng::SceneTree prepared, plain;
    prepareStageLooks(prepared.images(), *row);
    prepared.images().finishAll();
    expectSameFrames(*enemyFrames(prepared, *kind), *enemyFrames(plain, *kind), kind->name);
    expectSameFrames(*bossFrames(prepared, *boss), *bossFrames(plain, *boss), boss->name);
    expectSameFrames(*hitFlashFrames(prepared, kBossBodySize), *hitFlashFrames(plain, kBossBodySize), "hit flash");
    expectSameFrames(*underBodyFrames(prepared, kBossBodySize), *underBodyFrames(plain, kBossBodySize), "under-body");
}

// Asked for at once after the stage is chosen (a headless run outpaces the helper): the caller
// finishes the job, and later callers share those frames.
TEST(PreparedLooks, AskedForBeforeTheHelperIsDoneAreMadeOnce) {
    const StageRow* row = findStage(80);
    ASSERT_NE(row, nullptr);
    eng::SceneTree tree;
    prepareStageLooks(tree.images(), *row);
    for (const char* name : row->pool) {
        const EnemyKind* kind = findEnemyKind(name);
        ASSERT_NE(kind, nullptr);
        eng::SpriteFramesPtr first = enemyFrames(tree, *kind);
        eng::SpriteFramesPtr again = enemyFrames(tree, *kind);
        ASSERT_TRUE(first->has("over"));
        EXPECT_EQ(first->animations.at("over").frames, again->animations.at("over").frames) << name;
    }
    tree.images().finishAll();

    // Made here first, prepared after: the preparation leaves the frames handed out alone.
    eng::SceneTree early;
    const EnemyKind* kind = findEnemyKind(row->pool[0]);
    eng::SpriteFramesPtr before = enemyFrames(early, *kind);
    prepareStageLooks(early.images(), *row);
    early.images().finishAll();
    EXPECT_EQ(enemyFrames(early, *kind)->animations.at("idle").frames, before->animations.at("idle").frames);
}

// A store too small for two kinds drops the one nobody shows, whole: asked for again, it comes
// back with every animation and every frame.
TEST(PreparedLooks, ABudgetNeverLeavesASpriteWithFramesMissing) {
    const EnemyKind& a = enemyKinds()[0];
    const EnemyKind& b = enemyKinds()[1];
    eng::SceneTree tree;
    eng::SpriteFramesPtr reference;
    {
        eng::SceneTree other;
        reference = enemyFrames(other, a);
    }
    tree.images().setBudget(1);  // nothing unshown is kept
    enemyFrames(tree, a);         // made, then shown by nobody
    eng::SpriteFramesPtr shown = enemyFrames(tree, b);
    EXPECT_EQ(tree.images().getGroup("looks/" + std::string(a.name)).size(), 0u) << "dropped whole";
    expectSameFrames(*enemyFrames(tree, a), *reference, a.name);
    EXPECT_FALSE(tree.images().getGroup("looks/" + std::string(b.name)).empty()) << "shown: kept";
}

// Icons prepared at start-up are the ones asked for later, and a hero's portrait is still
// recognised as that hero's.
TEST(PreparedLooks, IconsPreparedAreTheIconsShown) {
    eng::ImageStore prepared, plain;
    eng::ImagePtr early = heroPicture(prepared, Icon::hero(1));  // asked for before the preparation
    prepareHeroPictures(prepared);
    prepareSoulPictures(prepared);
    prepared.finishAll();
    EXPECT_EQ(heroPicture(prepared, Icon::hero(1)), early) << "never replaced once handed out";
    for (int code : {0, 2, 13}) {
        eng::ImagePtr p = heroPicture(prepared, Icon::hero(code));
        eng::ImagePtr q = heroPicture(plain, Icon::hero(code));
        ASSERT_TRUE(p && q);
        EXPECT_TRUE(std::equal(p->pixels(), p->pixels() + size_t(p->width()) * p->height(), q->pixels())) << code;
        EXPECT_EQ(heroShownBy(prepared, p), Icon::hero(code));
    }
    for (int soul : {0, 12, 18}) {
        eng::ImagePtr p = soulPicture(prepared, soul);
        eng::ImagePtr q = soulPicture(plain, soul);
        EXPECT_TRUE(std::equal(p->pixels(), p->pixels() + size_t(p->width()) * p->height(), q->pixels())) << soul;
    }
}

// The main screen's frame, bars, tabs and cells are made on the helper while the player signs in:
// with that done (a player takes a moment to sign in), entering the main screen paints nothing.
TEST(PreparedLooks, TheMainScreenOpensWithNothingToPaint) {
    const std::filesystem::path dir = test::freshDataDir("looks_test_main_screen");
    {
        eng::SceneTree tree;
        Game g(tree, {dir});
        std::ostringstream out, err;
        eng::ScriptDriver driver(tree, out, err);
        addStoreCommands(g, driver);
        tree.changeSceneNow(g.firstScene());
        std::istringstream waiting("frames 60\n");  // the sign-in screen, until it asks the store
        ASSERT_EQ(driver.run(waiting), 0) << err.str();
        tree.images().finishAll();
        const uint64_t before = tree.images().madeOutsideJobs();
        std::istringstream signIn("login 200\nframes 2\n");
        ASSERT_EQ(driver.run(signIn), 0) << err.str();
        ASSERT_NE(tree.currentScene(), nullptr);
        EXPECT_EQ(tree.currentScene()->name(), "主游戏场景");
        EXPECT_EQ(tree.images().madeOutsideJobs(), before);
    }
    std::filesystem::remove_all(dir);
}

uint32_t maxAlpha(const eng::Image& img) {
    uint32_t m = 0;
    for (size_t n = 0; n < size_t(img.width()) * size_t(img.height()); ++n) m = std::max(m, img.pixels()[n] >> 24);
    return m;
}

bool samePixels(const eng::Image& a, const eng::Image& b) {
    return a.width() == b.width() && a.height() == b.height() &&
           std::equal(a.pixels(), a.pixels() + size_t(a.width()) * size_t(a.height()), b.pixels());
}

// The cells' glows pulse: the ring swells to full strength in the middle of the cycle and fades
// back the way it came.
TEST(PreparedLooks, CellGlowsPulseUpToTheFullRingAndBack) {
    struct Case {
        const char* name;
        void (*prepare)(eng::ImageStore&);
        int ringSize;
        eng::Color colour;
        std::vector<float> strengths;
    };
    const Case cases[] = {
        {"hero-bag", prepareHeroBagArt, 124, eng::Color::rgb(0xffd860), {0.55f, 0.75f, 0.9f, 1.0f, 0.9f, 0.75f}},
        {"soul-grid", prepareSoulGridArt, 120, eng::Color::rgb(0xc58aff), {0.5f, 0.7f, 0.85f, 1.0f, 0.85f, 0.7f}},
    };
    for (const Case& c : cases) {
        eng::ImageStore store;
        c.prepare(store);
        const uint32_t full = maxAlpha(*art::makeGlowRing(c.ringSize, c.colour));
        for (size_t i = 0; i < c.strengths.size(); ++i) {
            eng::ImagePtr frame = store.get("glow/" + std::string(c.name) + ":" + std::to_string(i));
            ASSERT_NE(frame, nullptr) << c.name << " " << i;
            EXPECT_EQ(maxAlpha(*frame), uint32_t(float(full) * c.strengths[i])) << c.name << " frame " << i;
        }
        EXPECT_EQ(store.get("glow/" + std::string(c.name) + ":" + std::to_string(c.strengths.size())), nullptr);
    }
}

// The line-up's withdraw button shows the face of the state it is in.
TEST(PreparedLooks, TheWithdrawButtonHasAFaceForEachState) {
    eng::SceneTree tree;
    GameState state;
    tree.registerScene("s", [&state] { return build查看阵容(state); });
    tree.changeSceneNow("s");
    auto* down = dynamic_cast<eng::ImageButton*>(tree.currentScene()->find("down"));
    ASSERT_NE(down, nullptr);
    const int w = int(down->size.x), h = int(down->size.y);
    ASSERT_TRUE(down->normal && down->pressedImage && down->disabledImage);
    EXPECT_TRUE(samePixels(*down->normal, *art::makeButton(w, h, art::ButtonState::Normal)));
    EXPECT_TRUE(samePixels(*down->pressedImage, *art::makeButton(w, h, art::ButtonState::Pressed)));
    EXPECT_TRUE(samePixels(*down->disabledImage, *art::makeButton(w, h, art::ButtonState::Disabled)));
}

}  // namespace
}  // namespace game
