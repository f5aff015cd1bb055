#include "platform/layer_cache.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <functional>
#include <sstream>

#include "engine/core/scene_tree.h"
#include "engine/driver/script_driver.h"
#include "game/shell/game.h"
#include "game/shell/store_commands.h"
#include "platform/partial_redraw.h"
#include "platform/surface_renderer.h"
#include "test_support.h"

namespace plat {
namespace {

// Surfaces drawn alike: one straight by SurfaceRenderer, one through a LayerCache in front of it,
// and one through a PartialRedraw in front of a LayerCache, which keeps its pixels from frame to
// frame. Whatever the caches leave out, the pixels must come out the same, frame after frame.
// At a render scale other than 1 all draw the canvas at that size, as a window of another size does.
struct Pair {
    std::unique_ptr<Platform> platform = testing::makePlatform();
    const int w, h;
    SDL_Surface* plain = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Surface* cached = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Surface* kept = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    std::unique_ptr<SurfaceRenderer> direct, behind, underKept;
    std::unique_ptr<LayerCache> cache, keptCache;
    std::unique_ptr<PartialRedraw> redraw;

    explicit Pair(float scale = 1, LayerCache::Limits keptLimits = {})
        : w(int(std::lround(720 * scale))), h(int(std::lround(1280 * scale))) {
        direct = std::make_unique<SurfaceRenderer>(plain, platform->text(), SurfaceRenderer::Limits{}, scale);
        behind = std::make_unique<SurfaceRenderer>(cached, platform->text(), SurfaceRenderer::Limits{}, scale);
        cache = std::make_unique<LayerCache>(*behind);
        underKept = std::make_unique<SurfaceRenderer>(kept, platform->text(), SurfaceRenderer::Limits{}, scale);
        keptCache = std::make_unique<LayerCache>(*underKept, keptLimits);
        redraw = std::make_unique<PartialRedraw>(*keptCache);
    }
    ~Pair() {
        redraw.reset();
        keptCache.reset();
        underKept.reset();
        cache.reset();
        behind.reset();
        direct.reset();
        SDL_FreeSurface(plain);
        SDL_FreeSurface(cached);
        SDL_FreeSurface(kept);
    }
    void frame(const std::function<void(CanvasRenderer&)>& draw) {
        for (CanvasRenderer* r : {static_cast<CanvasRenderer*>(direct.get()), static_cast<CanvasRenderer*>(cache.get()),
                                  static_cast<CanvasRenderer*>(redraw.get())}) {
            r->beginFrame();
            r->clear({10, 20, 30, 255});
            draw(*r);
            r->flush();
        }
    }
    // Pixels that differ, with the first of them for the message.
    std::string differences() const {
        std::string out;
        for (auto [name, other] : {std::pair{"cached", cached}, std::pair{"redrawn", kept}}) {
            int n = 0, fx = -1, fy = -1;
            for (int y = 0; y < h; ++y) {
                const auto* a = reinterpret_cast<const uint32_t*>(static_cast<uint8_t*>(plain->pixels) + y * plain->pitch);
                const auto* b = reinterpret_cast<const uint32_t*>(static_cast<uint8_t*>(other->pixels) + y * other->pitch);
                for (int x = 0; x < w; ++x)
                    if (a[x] != b[x] && n++ == 0) fx = x, fy = y;
            }
            if (n > 0)
                out += std::string(name) + ": " + std::to_string(n) + " pixels, first at " + std::to_string(fx) + "," +
                       std::to_string(fy) + "; ";
        }
        return out;
    }
};

eng::ImagePtr framedArt(int w, int h) {  // opaque inside, transparent corners, a translucent edge
    auto img = std::make_shared<eng::Image>(w, h, eng::Color{60, 90, 140, 255});
    for (int k = 0; k < 6; ++k) {
        img->set(k, 0, {0, 0, 0, 0});
        img->set(w - 1 - k, h - 1, {0, 0, 0, 0});
    }
    for (int x = 0; x < w; ++x) img->set(x, 1, {240, 200, 90, 120});
    img->touch();
    return img;
}

eng::ImagePtr solidArt(int w, int h, eng::Color c) {
    auto img = std::make_shared<eng::Image>(w, h, c);
    img->touch();
    return img;
}

struct Case {
    const char* name;
    std::function<void(eng::Renderer&, int frame)> draw;
};

// Each case is drawn for four frames; `frame` lets a case change what it draws between them.
class Draws : public ::testing::TestWithParam<Case> {};

const eng::LayerId& layerA() {
    static eng::LayerId id;
    return id;
}
const eng::LayerId& layerB() {
    static eng::LayerId id;
    return id;
}

const eng::ImagePtr& art() {
    static eng::ImagePtr img = framedArt(300, 120);
    return img;
}
const eng::ImagePtr& backdrop() {
    static eng::ImagePtr img = solidArt(720, 520, {30, 70, 40, 255});
    return img;
}

constexpr eng::Color kGround{18, 24, 36, 255};

// A layer with a translucent look on the ground, which the caller has put under it.
void groundedLayer(eng::Renderer& r, const eng::LayerId& id, uint64_t version, eng::Rect at,
                   eng::Color ground = kGround) {
    r.drawCached(id, version, at, ground, [at](eng::Renderer& to) {
        to.drawImage(*art(), at);
        to.fillRect({at.x + 10, at.y + 30, at.w - 20, 40}, {0, 0, 0, 140});
        to.strokeRect(at, {230, 190, 90, 200}, 2);
    });
}

INSTANTIATE_TEST_SUITE_P(
    LayerCache, Draws,
    ::testing::Values(
        Case{"FillsUnderAnOpaquePictureAndTheClear",
             [](eng::Renderer& r, int) {
                 r.fillRect({0, 0, 720, 1280}, {18, 24, 36, 255});  // covers the clear
                 r.fillRect({0, 192, 720, 520}, {24, 32, 47, 255});  // covered by the backdrop
                 r.drawImage(*backdrop(), {0, 192, 720, 520});
                 r.fillRect({6, 716, 708, 168}, {12, 16, 24, 220});  // over the ground: that band is made
                 r.drawText("物理攻击对敌人造成60", {16, 730}, 24, {240, 240, 240, 255});
             }},
        Case{"AnOpaqueFillPartlyCoveredKeepsTheRest",
             [](eng::Renderer& r, int) {
                 r.fillRect({100, 100, 400, 400}, {200, 40, 40, 255});
                 r.fillRect({50, 200, 600, 100}, {40, 200, 40, 255});   // a band wider than it
                 r.fillRect({150, 150, 100, 100}, {40, 40, 200, 255});  // a hole in it
                 r.drawImage(*art(), {0, 380, 300, 120});               // translucent: what is under shows
             }},
        Case{"WaitingFillsOutlastClipChanges",
             [](eng::Renderer& r, int) {
                 r.pushClip({0, 0, 360, 640});
                 r.fillRect({0, 0, 720, 1280}, {90, 30, 60, 255});  // clipped to the top-left quarter
                 r.popClip();
                 r.pushClip({200, 200, 400, 400});
                 r.drawImage(*art(), {100, 300, 300, 120});
                 r.popClip();
                 r.fillRect({300, 0, 100, 1280}, {0, 0, 0, 100});
             }},
        Case{"ALayerKeptWhileItsVersionStays",
             [](eng::Renderer& r, int) {
                 r.fillRect({0, 0, 720, 1280}, {18, 24, 36, 255});
                 groundedLayer(r, layerA(), 7, {0, 884, 720, 300});
                 r.drawImage(*art(), {40, 900, 300, 120});  // what lies on the layer, drawn every frame
                 r.drawText("英雄", {60, 930}, 28, {255, 246, 220, 255});
             }},
        Case{"ALayerPaintedAgainWhenItsVersionOrPlaceChanges",
             [](eng::Renderer& r, int frame) {
                 r.fillRect({0, 0, 720, 1280}, {18, 24, 36, 255});
                 groundedLayer(r, layerA(), uint64_t(frame / 2), {0, 884, 720, 300});
                 groundedLayer(r, layerB(), 1, {float(frame % 2) * 40, 200, 320, 200});
             }},
        Case{"ALayerUnderAMovingClip",
             [](eng::Renderer& r, int frame) {
                 r.fillRect({0, 0, 720, 1280}, kGround);
                 r.pushClip({0, float(900 + frame * 30), 720, 200});
                 groundedLayer(r, layerA(), 3, {0, 884, 720, 300});
                 r.popClip();
             }},
        Case{"PicturesThatMoveChangeOrGo",
             [](eng::Renderer& r, int frame) {
                 static eng::ImagePtr changing = solidArt(90, 90, {200, 60, 60, 255});
                 r.drawImage(*backdrop(), {0, 192, 720, 520});
                 r.drawImage(*art(), {float(40 + frame * 37), 300, 300, 120}, {255, 255, 255, 255}, frame % 2 == 1);
                 auto& img = const_cast<eng::Image&>(*changing);
                 img.set(frame * 3, 5, {0, 255, 0, 255});
                 img.touch();  // the same picture, other pixels
                 r.drawImage(*changing, {500, 500, 90, 90});
                 if (frame < 2) r.drawImage(*art(), {200, 600, 150, 60});  // gone from the third frame
                 r.fillRect({float(frame * 50), 650, 120, 30}, {255, 255, 0, 90});
             }},
        Case{"TextThatChangesAndOverlapsThatSwapOrder",
             [](eng::Renderer& r, int frame) {
                 r.drawText(frame % 2 ? "9999" : "10000", {300, 100}, 30, {255, 255, 255, 255});
                 r.drawText("伤害", {300.5f + float(frame), 140}, 24, {255, 200, 80, 255});
                 const eng::Rect a{100, 800, 200, 200}, b{160, 860, 200, 200};
                 const eng::Color red{200, 40, 40, 255}, blue{40, 40, 200, 200};
                 if (frame % 2) {
                     r.fillRect(a, red);
                     r.fillRect(b, blue);
                 } else {
                     r.fillRect(b, blue);
                     r.fillRect(a, red);
                 }
                 r.pushClip({0, 0, 720, float(1000 + frame * 20)});
                 r.strokeRect({20, 980, 680, 100}, {230, 190, 90, 255}, 3);
                 r.popClip();
             }},
        Case{"LayersInsideALayer",
             [](eng::Renderer& r, int frame) {
                 r.drawCached(layerA(), 1, {0, 0, 720, 400}, {}, [&](eng::Renderer& to) {
                     to.fillRect({0, 0, 720, 400}, {50, 50, 50, 255});
                     groundedLayer(to, layerB(), uint64_t(frame), {100, 100, 300, 120}, {50, 50, 50, 255});
                 });
             }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_P(Draws, PixelsAreThoseOfTheDrawerAlone) {
    for (float scale : {1.f, 0.75f}) {
        Pair p(scale);
        for (int frame = 0; frame < 4; ++frame) {
            p.frame([&](CanvasRenderer& r) { GetParam().draw(r, frame); });
            EXPECT_EQ(p.differences(), "") << "scale " << scale << ", frame " << frame;
        }
    }
}

// The browser's drawer writes R,G,B,A bytes: the caches in front of such a drawer (here one with no
// text of its own) must leave its pixels as they are too.
class RgbaDrawer : public PixelRenderer {
public:
    RgbaDrawer(int w, int h, float scale) : PixelRenderer(Order::Rgba, Limits{}), px(size_t(w) * size_t(h)) {
        setTarget(px.data(), w, h, size_t(w) * 4, scale);
    }
    void drawText(std::string_view, eng::Vec2, int, eng::Color, float) override {}
    eng::Vec2 measureText(std::string_view text, int size, float wrapWidth) override {
        return eng::estimateText(text, size, wrapWidth);
    }
    std::vector<uint32_t> px;
};

TEST_P(Draws, PixelsAreThoseOfTheDrawerAloneInTheBrowsersByteOrder) {
    for (float scale : {1.f, 0.75f}) {
        const int w = int(std::lround(720 * scale)), h = int(std::lround(1280 * scale));
        RgbaDrawer direct(w, h, scale), behind(w, h, scale);
        LayerCache cache(behind);
        PartialRedraw redraw(cache);
        for (int frame = 0; frame < 4; ++frame) {
            for (CanvasRenderer* r : {static_cast<CanvasRenderer*>(&direct), static_cast<CanvasRenderer*>(&redraw)}) {
                r->beginFrame();
                r->clear({10, 20, 30, 255});
                GetParam().draw(*r, frame);
                r->flush();
            }
            size_t differ = 0;
            for (size_t i = 0; i < direct.px.size(); ++i) differ += direct.px[i] != behind.px[i];
            EXPECT_EQ(differ, 0u) << "scale " << scale << ", frame " << frame;
        }
    }
}

// What a frame like the last redraws: nothing; a small picture that moves: the tiles it left and
// the tiles it came to; a cache that forgot everything: all of it.
TEST(PartialRedraw, RedrawsOnlyTheTilesWhoseDrawsChanged) {
    Pair p;
    float x = 100;
    const eng::ImagePtr dot = solidArt(20, 20, {255, 0, 0, 255});
    auto draw = [&](CanvasRenderer& r) {
        r.fillRect({0, 0, 720, 1280}, kGround);
        r.drawImage(*backdrop(), {0, 192, 720, 520});
        groundedLayer(r, layerA(), 1, {0, 884, 720, 300});
        r.drawImage(*dot, {x, 400, 20, 20});
        r.drawText("苍岚", {40, 40}, 28, {255, 255, 255, 255});
    };
    const auto& c = p.redraw->counters();
    const uint64_t all = uint64_t(p.redraw->tilesAcross()) * uint64_t(p.redraw->tilesDown());
    p.frame(draw);
    EXPECT_EQ(c.tilesRedrawn, all);
    p.frame(draw);
    EXPECT_EQ(c.tilesRedrawn, all);
    EXPECT_TRUE(p.redraw->changed().empty());
    x = 140;  // from tile 3 across to tile 4, on tiles 12 and 13 down
    p.frame(draw);
    EXPECT_EQ(c.tilesRedrawn - all, 4u);
    const IRect moved = p.redraw->changed();
    EXPECT_EQ((std::array{moved.x, moved.y, moved.w, moved.h}), (std::array{96, 384, 64, 64}));
    EXPECT_EQ(p.differences(), "");
    p.redraw->dropCaches();
    p.frame(draw);
    EXPECT_EQ(c.tilesRedrawn - all - 4, all);
    EXPECT_EQ(c.wholeFrames, 2u);
    EXPECT_EQ(p.differences(), "");
}

// A layer the cache behind let go (here by age, between frames that did not need it) is painted
// again whole when it is next met, and what lies on it is redrawn with it.
TEST(PartialRedraw, ALayerTheCacheLetGoIsPaintedAgainWhole) {
    Pair p(1, {/*maxAgeFrames=*/30, /*maxBytes=*/size_t(1) << 30});
    bool shown = true;
    auto draw = [&](CanvasRenderer& r) {
        r.fillRect({0, 0, 720, 1280}, kGround);
        if (shown) groundedLayer(r, layerA(), 1, {0, 884, 720, 300});
        r.drawText("英雄", {60, 930}, 28, {255, 246, 220, 255});
    };
    p.frame(draw);
    shown = false;
    for (int i = 0; i < 120; ++i) p.frame(draw);
    EXPECT_EQ(p.keptCache->counters().layers, 0u);
    shown = true;
    p.frame(draw);
    EXPECT_EQ(p.differences(), "");
    p.frame(draw);
    EXPECT_EQ(p.differences(), "");
    EXPECT_EQ(p.keptCache->counters().layers, 1u);
}

TEST(LayerCache, KeepsAnUnchangedLayerAndPaintsAChangedOneAgain) {
    Pair p;
    uint64_t version = 1;
    eng::Rect at{0, 884, 720, 300};
    int painted = 0;
    auto draw = [&](CanvasRenderer& r) {
        r.drawCached(layerA(), version, at, {18, 24, 36, 255}, [&](eng::Renderer& to) {
            ++painted;
            to.drawImage(*art(), at);
        });
    };
    auto frame = [&] {
        p.cache->beginFrame();
        draw(*p.cache);
        p.cache->flush();
    };
    frame();
    frame();
    frame();
    EXPECT_EQ(painted, 1);
    EXPECT_EQ(p.cache->counters().kept, 2u);
    version = 2;
    frame();
    EXPECT_EQ(painted, 2);
    at.y = 880;  // moved
    frame();
    EXPECT_EQ(painted, 3);
    p.cache->beginFrame();
    p.cache->pushClip({0, 0, 720, 1000});  // less of it shows
    draw(*p.cache);
    p.cache->popClip();
    EXPECT_EQ(painted, 4);
    p.cache->dropCaches();
    frame();
    EXPECT_EQ(painted, 5);
}

TEST(LayerCache, ALayerNotDrawnForAWhileIsDropped) {
    std::unique_ptr<Platform> platform = testing::makePlatform();
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 720, 1280, 32, SDL_PIXELFORMAT_ARGB8888);
    {
        SurfaceRenderer inner(s, platform->text());
        LayerCache cache(inner, {/*maxAgeFrames=*/30, /*maxBytes=*/size_t(1) << 30});
        const eng::Rect at{0, 0, 100, 100};
        cache.beginFrame();
        cache.drawCached(layerA(), 1, at, {}, [&](eng::Renderer& to) { to.fillRect(at, {1, 2, 3, 255}); });
        EXPECT_EQ(cache.counters().layers, 1u);
        EXPECT_EQ(cache.counters().bytes, 100u * 100u * 4u);
        for (int i = 0; i < 120; ++i) cache.beginFrame();
        EXPECT_EQ(cache.counters().layers, 0u);
        EXPECT_EQ(cache.counters().bytes, 0u);
    }
    SDL_FreeSurface(s);
}

TEST(LayerCache, CoveredFillsAreNotMade) {
    Pair p;
    p.cache->beginFrame();
    p.cache->clear({0, 0, 0, 255});
    p.cache->fillRect({0, 0, 720, 1280}, {18, 24, 36, 255});
    p.cache->drawImage(*backdrop(), {0, 192, 720, 520});
    p.cache->flush();
    // The clear whole, and the ground where the backdrop lies.
    EXPECT_EQ(p.cache->counters().skippedPixels, 720u * 1280u + 720u * 520u);
}

// The game's own main screen, with a panel open over it, and in a fight: the frame and the bottom
// bar are kept, and the screen is the one the drawer alone makes, at the canvas's size and at a
// smaller window's.
class MainScreen : public ::testing::TestWithParam<float> {};
INSTANTIATE_TEST_SUITE_P(LayerCache, MainScreen, ::testing::Values(1.f, 0.75f),
                         [](const auto& info) { return info.param == 1 ? std::string("AtScale1") : "AtScale075"; });

TEST_P(MainScreen, IsDrawnAsItIsWithout) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("layer_cache_test_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    {
        Pair p(GetParam());
        eng::SceneTree tree;
        tree.random().reseed(3);
        tree.setClock(std::make_unique<eng::ManualClock>(1767225600));
        game::Game g(tree, {dir});
        std::ostringstream out, err;
        eng::ScriptDriver driver(tree, out, err);
        game::addStoreCommands(g, driver);
        tree.changeSceneNow(g.firstScene());
        std::istringstream start("frames 70\nlogin 200\nframes 2\n");
        ASSERT_EQ(driver.run(start), 0) << err.str();
        for (int i = 0; i < 3; ++i) {
            tree.frame();
            p.frame([&](CanvasRenderer& r) { tree.draw(r); });
            EXPECT_EQ(p.differences(), "") << "frame " << i;
        }
        // The frame, the bar, the title strip and the log's back, kept on the second and third frames.
        EXPECT_EQ(p.cache->counters().kept, 8u);
        std::istringstream menu("press 底部按钮/菜单\nframes 2\n");
        ASSERT_EQ(driver.run(menu), 0) << err.str();
        for (int i = 0; i < 2; ++i) {
            tree.frame();
            p.frame([&](CanvasRenderer& r) { tree.draw(r); });
            EXPECT_EQ(p.differences(), "") << "with the menu, frame " << i;
        }
        std::istringstream fight(
            "press 菜单面板/close\n"
            "set EnemyState.关卡信息 [\"起源之地\",\"无尽沙海（5级）\"]\n"
            "set HeroLattice.GetHeroIcon [\"hero:1\"]\n"
            "frames 2\npress 英雄背包格子/0\nframes 1\npress 英雄面板/up\nframes 1\n"
            "select 探索 1\nseconds 3\n");
        ASSERT_EQ(driver.run(fight), 0) << err.str();
        for (int i = 0; i < 40; ++i) {
            tree.frame();
            p.frame([&](CanvasRenderer& r) { tree.draw(r); });
            EXPECT_EQ(p.differences(), "") << "in a fight, frame " << i;
        }
        // Most of the screen stands still in a fight.
        const auto& c = p.redraw->counters();
        EXPECT_LT(double(c.tilesRedrawn - c.wholeFrames * p.redraw->tilesAcross() * p.redraw->tilesDown()),
                  0.5 * double(c.frames - c.wholeFrames) * p.redraw->tilesAcross() * p.redraw->tilesDown());
    }
    fs::remove_all(dir);
}

}  // namespace
}  // namespace plat
