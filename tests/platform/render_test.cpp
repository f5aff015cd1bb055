/*
 * Draws into memory and reads the pixels back, through the plain surface drawer and through SDL's
 * software renderer. Tests on the Render fixture run once per backend, either by building a scene
 * tree and drawing it whole or by calling the canvas renderer directly between beginFrame and
 * flush. The cache tests build a renderer with tight limits and watch its counters over many
 * frames. The remaining tests compare the two backends on one screen and the same text at several
 * scales.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/core/scene_tree.h"
#include "engine/ui/controls.h"
#include "platform/screenshot.h"
#include "platform/sdl_renderer.h"
#include "platform/surface_renderer.h"
#include "platform/text.h"
#include "test_support.h"

namespace plat {
namespace {

using testing::countDiff;
using testing::pixelAt;

// The three channels differ and none is 0 or 255, so the background is not mistaken for the pure
// colours the tests draw.
const eng::Color kBg = eng::Color::rgb(0x203040);

// The offscreen is created from the platform's text, so platform is declared first and therefore
// destroyed last. The tree starts empty in each test.
struct Fixture : ::testing::TestWithParam<OffscreenBackend> {
    std::unique_ptr<Platform> platform = testing::makePlatform();
    std::unique_ptr<Offscreen> shot;
    eng::SceneTree tree;

    void SetUp() override {
        // A fatal failure in SetUp makes gtest skip the test body, so the tests can use platform
        // and shot without checking them.
        ASSERT_TRUE(platform);
        std::string err;
        shot = Offscreen::create(platform->text(), err, {720, 1280}, GetParam());
        ASSERT_TRUE(shot) << err;
    }
    SDL_Surface* draw() { return shot->draw(tree, kBg); }
    Text& text() { return platform->text(); }
};

// Within a few steps per channel: GPU-style linear sampling of scaled images is not exact.
::testing::AssertionResult near(eng::Color got, eng::Color want, int tolerance = 24) {
    // The worst single channel decides, alpha included: with the default tolerance, 231 passes for
    // a wanted 255 and 230 does not.
    int d = std::max(
        {std::abs(got.r - want.r), std::abs(got.g - want.g), std::abs(got.b - want.b), std::abs(got.a - want.a)});
    if (d <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got " << int(got.r) << "," << int(got.g) << "," << int(got.b) << ","
                                         << int(got.a) << " want " << int(want.r) << "," << int(want.g) << ","
                                         << int(want.b) << "," << int(want.a);
}

using Render = Fixture;
INSTANTIATE_TEST_SUITE_P(Backends, Render, ::testing::Values(OffscreenBackend::Surface, OffscreenBackend::SdlSoftware),
                         [](const auto& info) {
                             return std::string(info.param == OffscreenBackend::Surface ? "Surface" : "SdlSoftware");
                         });

TEST_P(Render, ALabelDrawsInsideItsRectangleAndNowhereElse) {
    eng::Rect box{100, 200, 320, 64};
    auto* label = tree.root().make<eng::Label>("标题", "苍岚盟誓 Test");
    label->setRect(box);
    label->color = {255, 255, 255, 255};
    SDL_Surface* s = draw();
    ASSERT_EQ(s->w, 720);
    ASSERT_EQ(s->h, 1280);
    auto d = countDiff(s, box, kBg);
    EXPECT_GT(d.inside, 300);  // strokes of seven or so glyphs
    EXPECT_EQ(d.outside, 0);
    // Some pixel is the label's full colour (a glyph's interior).
    bool solid = false;
    // The bounds are the label's box, 100 + 320 and 200 + 64. Glyph edges are mixed with the
    // background, so only a pixel wholly inside a stroke can be pure white; the search ends at the
    // first.
    for (int y = 200; y < 264 && !solid; ++y)
        for (int x = 100; x < 420 && !solid; ++x) solid = pixelAt(s, x, y) == eng::Color{255, 255, 255, 255};
    EXPECT_TRUE(solid);
}

TEST_P(Render, ASteadyLabelIsRenderedOnceAcrossManyFrames) {
    auto* label = tree.root().make<eng::Label>("金币", "金币：12345");
    label->setRect({20, 20, 300, 50});
    auto* btn = tree.root().make<eng::Button>("开始", "开始战斗");
    btn->setRect({20, 100, 200, 64});
    // Counting starts here, so whatever building the controls did to the text counters is left
    // out.
    text().resetStats();
    for (int i = 0; i < 120; ++i) {
        tree.frame();
        draw();
    }
    // The first frame renders both texts and the other 119 must find them again, which is where
    // the 2 * 119 hits below come from.
    EXPECT_EQ(text().stats().renders, 2u);  // the label and the button's caption
    EXPECT_GE(text().stats().hits, 2u * 119);
    if (GetParam() == OffscreenBackend::SdlSoftware) {
        EXPECT_EQ(shot->renderer().stats().textUploads, 2u);
    }
    // A change renders the new text once more, then it is steady again.
    label->text = "金币：12346";
    // Only the changed label costs a render, taking the total from 2 to 3; the button's caption is
    // still found.
    for (int i = 0; i < 30; ++i) draw();
    EXPECT_EQ(text().stats().renders, 3u);
}

TEST_P(Render, AHiddenPanelIsNotDrawnAndTakesNoPress) {
    auto* panel = tree.root().make<eng::Panel>("背包", eng::Vec2{400, 300});
    panel->position = {160, 400};
    panel->fill = eng::Color::rgb(0xFF0000);
    auto* btn = panel->make<eng::Button>("close", "关闭");
    btn->setRect({20, 20, 160, 64});
    int presses = 0;
    btn->pressed.connect([&] { ++presses; });

    panel->visible = false;
    // With an empty box, any pixel that differs from the background counts as outside.
    auto d = countDiff(draw(), {0, 0, 0, 0}, kBg);
    EXPECT_EQ(d.outside, 0) << "nothing of a hidden panel is drawn";
    // The centre of the button on the canvas: panel position, plus the button's offset, plus half
    // its 160 by 64 size, which is (260, 452).
    eng::Vec2 at{160 + 20 + 80, 400 + 20 + 32};
    EXPECT_EQ(tree.controlAt(at), nullptr);
    tree.pointerDown(at);
    tree.pointerUp(at);
    EXPECT_EQ(presses, 0);
    EXPECT_FALSE(tree.backAction());

    panel->visible = true;
    d = countDiff(draw(), {160, 400, 400, 300}, kBg);
    EXPECT_GT(d.inside, 400 * 300 / 2);
    EXPECT_EQ(d.outside, 0);
    // The same point now reaches the button. A total of exactly 1 also shows that the press made
    // while the panel was hidden was not kept for later.
    tree.pointerDown(at);
    tree.pointerUp(at);
    EXPECT_EQ(presses, 1);
}

TEST_P(Render, ClipsNestAndIntersect) {
    CanvasRenderer& r = shot->renderer();
    r.beginFrame();
    r.clear(kBg);
    r.pushClip({100, 100, 200, 200});
    r.pushClip({150, 50, 400, 100});  // within the first: 150..300 × 100..150
    r.fillRect({0, 0, 720, 1280}, {255, 0, 0, 255});
    r.popClip();
    r.fillRect({0, 290, 720, 100}, {0, 255, 0, 128});  // first clip only: 100..300 × 290..300
    r.popClip();
    r.pushClip({10, 10, 0, 0});  // empty: nothing at all
    r.fillRect({0, 0, 720, 1280}, {0, 0, 255, 255});
    r.drawText("看不见", {0, 0}, 30, {255, 255, 255, 255});
    r.popClip();
    // SDL may hold draw calls in a queue, so the surface is read only after the flush.
    r.flush();
    SDL_Surface* s = shot->surface();
    int red = 0, green = 0, blue = 0, stray = 0;
    for (int y = 0; y < 1280; ++y)
        for (int x = 0; x < 720; ++x) {
            // Pixels are sorted by colour, and one that has a known colour but lies outside its
            // clip counts as stray too. Green at alpha 128 over the background comes to about (16,
            // 152, 32), which is why that branch tests ranges and not an exact value.
            eng::Color c = pixelAt(s, x, y);
            if (c == kBg) continue;
            if (c.r == 255 && c.g == 0) {
                ++red;
                stray += !(x >= 150 && x < 300 && y >= 100 && y < 150);
            } else if (c.g > 100 && c.r < 100) {
                ++green;
                stray += !(x >= 100 && x < 300 && y >= 290 && y < 300);
            } else if (c.b == 255) {
                ++blue;
            } else {
                ++stray;
            }
        }
    EXPECT_EQ(red, 150 * 50);
    EXPECT_EQ(green, 200 * 10);
    // An empty clip must cut everything, not act as no clip. White text that got through would be
    // counted here as well, since its blue is 255 and neither earlier branch takes it.
    EXPECT_EQ(blue, 0);
    EXPECT_EQ(stray, 0);
}

TEST_P(Render, ImagesAreTintedFlippedAndUploadedAgainWhenChanged) {
    auto img = std::make_shared<eng::Image>(4, 2, eng::Color{255, 255, 255, 255});
    img->set(0, 0, {255, 0, 0, 255});  // left column red, the rest white
    img->set(0, 1, {255, 0, 0, 255});
    img->touch();
    CanvasRenderer& r = shot->renderer();
    // Wraps one drawing step in a complete frame, so each check starts from a bare background and
    // reads the surface after the flush.
    auto frame = [&](auto&& body) {
        r.beginFrame();
        r.clear(kBg);
        body();
        r.flush();
        return shot->surface();
    };
    // Each source pixel becomes a 10 by 10 block, so x = 5 and x = 35 are the middles of the first
    // and last columns, away from the seams where linear sampling mixes neighbours. x = 45 lies
    // just past the picture.
    SDL_Surface* s = frame([&] { r.drawImage(*img, {0, 0, 40, 20}); });
    EXPECT_TRUE(near(pixelAt(s, 5, 10), (eng::Color{255, 0, 0, 255})));
    EXPECT_TRUE(near(pixelAt(s, 35, 10), (eng::Color{255, 255, 255, 255})));
    EXPECT_TRUE(near(pixelAt(s, 45, 10), kBg));
    s = frame([&] { r.drawImage(*img, {0, 0, 40, 20}, {}, true); });
    EXPECT_TRUE(near(pixelAt(s, 35, 10), (eng::Color{255, 0, 0, 255}))) << "flipped: red on the right";
    EXPECT_TRUE(near(pixelAt(s, 5, 10), (eng::Color{255, 255, 255, 255})));
    // The tint multiplies channel by channel: white keeps the tint's green, while red has no green
    // to keep and turns black.
    s = frame([&] { r.drawImage(*img, {0, 0, 40, 20}, {0, 255, 0, 255}); });
    EXPECT_TRUE(near(pixelAt(s, 35, 10), (eng::Color{0, 255, 0, 255}))) << "white tinted green";
    EXPECT_TRUE(near(pixelAt(s, 5, 10), (eng::Color{0, 0, 0, 255}))) << "red tinted green";
    s = frame([&] { r.drawImage(*img, {0, 0, 40, 20}, {255, 255, 255, 0}); });
    EXPECT_TRUE(near(pixelAt(s, 35, 10), kBg)) << "fully transparent tint";
    s = frame([&] { r.drawImage(*img, {0, 0, 40, 20}, {255, 255, 255, 128}); });
    // At alpha 128 the red is 128 + 32 * 127 / 255, about 144, against the simple average of 143;
    // the margin of 3 takes up the difference.
    eng::Color half = pixelAt(s, 35, 10);
    EXPECT_NEAR(half.r, (255 + kBg.r) / 2, 3);
    EXPECT_NEAR(half.b, (255 + kBg.b) / 2, 3);

    // Five frames with different tints and flips have drawn the picture by now. One upload in all
    // means that neither is baked into the texture.
    uint64_t uploads = r.stats().imageUploads;
    if (GetParam() == OffscreenBackend::SdlSoftware) {
        EXPECT_EQ(uploads, 1u);
    }
    img->set(3, 0, {0, 0, 255, 255});
    img->touch();
    s = frame([&] { r.drawImage(*img, {0, 0, 40, 20}); });
    // Only the top pixel of the last column changed, so the sample moves up to y = 5, the middle
    // of the first row; y = 10 would sit on the seam with the white one below.
    EXPECT_TRUE(near(pixelAt(s, 35, 5), (eng::Color{0, 0, 255, 255})));
    if (GetParam() == OffscreenBackend::SdlSoftware) {
        EXPECT_EQ(r.stats().imageUploads, 2u);
        // Steady: no more uploads.
        for (int i = 0; i < 10; ++i) frame([&] { r.drawImage(*img, {0, 0, 40, 20}); });
        EXPECT_EQ(r.stats().imageUploads, 2u);
    }
}

TEST(RendererCaches, TexturesOfImagesNoLongerDrawnAreDropped) {
    auto platform = testing::makePlatform();
    ASSERT_TRUE(platform);
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 720, 1280, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* sw = SDL_CreateSoftwareRenderer(target);
    ASSERT_TRUE(sw) << SDL_GetError();
    {
        // The inner scope ends r before SDL_DestroyRenderer runs. That call frees the renderer's
        // textures as well, so r must have let go of its own by then.
        SdlRenderer::Limits lim;
        lim.imageMaxAgeFrames = 30;
        lim.maxImageTextures = 16;
        SdlRenderer r(sw, platform->text(), {720, 1280}, lim);
        std::vector<std::shared_ptr<eng::Image>> imgs;
        // The vector keeps all the pictures alive, so a texture can only go because of the limits,
        // not because its picture died.
        for (int i = 0; i < 40; ++i) imgs.push_back(std::make_shared<eng::Image>(8, 8, eng::Color{10, 20, 30, 255}));
        // One new image a frame: the bound holds (what one frame draws is never dropped within it).
        for (auto& im : imgs) {
            r.beginFrame();
            r.drawImage(*im, {0, 0, 8, 8});
        }
        // The limit of 16 plus one for the picture drawn in the current frame.
        EXPECT_LE(r.stats().imageTextures, 17u) << "bounded";
        // 120 frames is four times the allowed age, so the pictures that are no longer drawn are
        // well past it.
        for (int f = 0; f < 120; ++f) {
            r.beginFrame();
            r.drawImage(*imgs[0], {0, 0, 8, 8});
        }
        EXPECT_EQ(r.stats().imageTextures, 1u) << "only the one still drawn";
        // 40 pictures passed through at most 17 places, so at least 23 textures had already been
        // dropped before the long loop.
        EXPECT_GT(r.stats().evictions, 0u);
    }
    // The renderer draws into target, so it goes first and the surface after it.
    SDL_DestroyRenderer(sw);
    SDL_FreeSurface(target);
}

// The surface drawer keeps no copy of a picture, only whether it is opaque: that too is forgotten
// once the picture is no longer drawn, and a steady picture is not looked at again.
TEST(RendererCaches, ImagesNoLongerDrawnAreForgotten) {
    auto platform = testing::makePlatform();
    ASSERT_TRUE(platform);
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 720, 1280, 32, SDL_PIXELFORMAT_ARGB8888);
    {
        // The scope ends r while the surface it draws into still exists.
        SurfaceRenderer::Limits lim;
        lim.imageMaxAgeFrames = 30;
        SurfaceRenderer r(target, platform->text(), lim);
        std::vector<std::shared_ptr<eng::Image>> imgs;
        for (int i = 0; i < 40; ++i) imgs.push_back(std::make_shared<eng::Image>(8, 8, eng::Color{10, 20, 30, 255}));
        for (auto& im : imgs) {
            r.beginFrame();
            r.drawImage(*im, {0, 0, 8, 8});
        }
        EXPECT_EQ(r.stats().imageUploads, 40u) << "each looked at once";
        // The first picture was last drawn 40 frames ago, beyond the age of 30, so it may have to
        // be looked at afresh. Drawing it once before taking the count keeps that look out of the
        // steady stretch measured below.
        r.beginFrame();
        r.drawImage(*imgs[0], {0, 0, 8, 8});
        uint64_t uploads = r.stats().imageUploads;
        for (int f = 0; f < 120; ++f) {
            r.beginFrame();
            r.drawImage(*imgs[0], {0, 0, 8, 8});
        }
        EXPECT_EQ(r.stats().imageTextures, 1u) << "only the one still drawn";
        EXPECT_EQ(r.stats().imageUploads, uploads) << "steady: not looked at again";
    }
    SDL_FreeSurface(target);
}

TEST_P(Render, StrokeAndTranslucentFill) {
    CanvasRenderer& r = shot->renderer();
    r.beginFrame();
    r.clear({0, 0, 0, 255});
    r.strokeRect({10, 10, 100, 50}, {255, 255, 255, 255}, 3);
    r.fillRect({200, 10, 10, 10}, {255, 255, 255, 128});
    r.flush();
    SDL_Surface* s = shot->surface();
    auto d = countDiff(s, {10, 10, 100, 50}, {0, 0, 0, 255});
    // The stroke grows inwards: 3 pixels on each side leave a hole of 94 by 44, so 5000 - 4136 =
    // 864 pixels are lit. The outside count is not checked, because the translucent square lies
    // there.
    EXPECT_EQ(d.inside, 100 * 50 - 94 * 44);
    // Columns and rows 10, 11 and 12 belong to the stroke, and 13 is the first of the hole.
    EXPECT_EQ(pixelAt(s, 12, 12), (eng::Color{255, 255, 255, 255}));
    EXPECT_EQ(pixelAt(s, 13, 13), (eng::Color{0, 0, 0, 255}));
    EXPECT_NEAR(pixelAt(s, 205, 15).r, 128, 2);
}

// A whole screen drawn by both backends looks the same.
TEST(Backends, SurfaceAndSdlSoftwareAgree) {
    auto platform = testing::makePlatform();
    ASSERT_TRUE(platform);
    eng::SceneTree tree;
    auto* bg = tree.root().make<eng::Panel>("背景", eng::Vec2{720, 1280});
    bg->fill = eng::Color::rgb(0x304050);
    auto* panel = tree.root().make<eng::Panel>("面板", eng::Vec2{500, 600});
    panel->position = {100, 300};
    panel->make<eng::Label>("标题", "苍岚盟誓 第一章")->setRect({20, 20, 400, 60});
    panel->make<eng::Button>("close", "关闭")->setRect({300, 500, 160, 64});
    auto* bar = panel->make<eng::ProgressBar>("血", eng::Vec2{300, 24});
    bar->position = {20, 100};
    bar->setValue(40);
    auto img = std::make_shared<eng::Image>(32, 32, eng::Color{0, 0, 0, 0});
    // A clear margin of 4 pixels, then an opaque left half and a translucent right half, so
    // skipping, copying and blending all have work. The largest colour value is 27 * 8 = 216,
    // which fits a byte.
    for (int y = 4; y < 28; ++y)
        for (int x = 4; x < 28; ++x) img->set(x, y, {uint8_t(x * 8), 200, uint8_t(y * 8), uint8_t(x < 16 ? 255 : 140)});
    img->touch();
    auto* pic = panel->make<eng::ImageRect>("图", img);
    // Both pictures are drawn at their own 32 by 32 size, so the backends' different ways of
    // sampling a scaled image do not enter into the comparison.
    pic->setRect({20, 150, 32, 32});
    auto* tinted = panel->make<eng::ImageRect>("图2", img);
    tinted->setRect({80, 150, 32, 32});
    tinted->tint = {255, 128, 128, 200};
    std::string err;
    auto a = Offscreen::create(platform->text(), err, {720, 1280}, OffscreenBackend::Surface);
    auto b = Offscreen::create(platform->text(), err, {720, 1280}, OffscreenBackend::SdlSoftware);
    ASSERT_TRUE(a && b) << err;
    SDL_Surface* sa = a->draw(tree);
    SDL_Surface* sb = b->draw(tree);
    int differ = 0, worst = 0;
    for (int y = 0; y < 1280; ++y)
        for (int x = 0; x < 720; ++x) {
            eng::Color p = pixelAt(sa, x, y), q = pixelAt(sb, x, y);
            // Alpha is left out: only the visible colour has to agree.
            int d = std::max({std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)});
            worst = std::max(worst, d);
            differ += d > 4;  // the two round their blending differently
        }
    EXPECT_EQ(differ, 0) << "worst channel difference " << worst;
}

// A compact picture (only its box kept) draws as the whole one does on either backend: the SDL
// one uploads its box into a cleared whole.
TEST_P(Render, ACompactPictureDrawsAsTheWholeOne) {
    auto whole = std::make_shared<eng::Image>(64, 48, eng::Color{0, 0, 0, 0});
    for (int y = 10; y < 30; ++y)
        for (int x = 20; x < 44; ++x)
            whole->set(x, y, {uint8_t(x * 5), uint8_t(y * 7), 90, uint8_t(x < 30 ? 255 : 150)});
    whole->touch();
    // Compacting a copy leaves the original whole, with the same pixels. The part with anything in
    // it is 24 by 20, at (20, 10).
    auto compact = std::make_shared<eng::Image>(*whole);
    compact->compact();
    compact->touch();
    ASSERT_TRUE(compact->compacted());
    auto* a = tree.root().make<eng::ImageRect>("整", whole);
    a->setRect({10, 10, 64, 48});
    auto* big = tree.root().make<eng::ImageRect>("整大", whole);
    // Twice the size and tinted, so the scaled path is compared as well as the plain one.
    big->setRect({100, 10, 128, 96});
    big->tint = {255, 200, 120, 230};
    SDL_Surface* s = draw();
    // The colours are copied out before the second draw, which may write into the same surface.
    std::vector<eng::Color> want;
    // 240 by 120 takes in both pictures: the larger one ends at x = 228 and y = 106.
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 240; ++x) want.push_back(pixelAt(s, x, y));
    // Only the image changes; the controls, rectangles and tint stay, so a difference can come
    // from nothing but the compact storage. The comparison below is exact for that reason.
    a->image = compact;
    big->image = compact;
    s = draw();
    int differing = 0;
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 240; ++x) {
            const eng::Color p = pixelAt(s, x, y), q = want[size_t(y) * 240 + size_t(x)];
            differing += p.r != q.r || p.g != q.g || p.b != q.b || p.a != q.a;
        }
    EXPECT_EQ(differing, 0);
}

// Drawn at a window's scale, text keeps the lines it has at scale 1, one every line height times
// the scale, and each is rasterised at the scaled size (not a scaled bitmap).
TEST(SurfaceRenderer, AtAnotherScaleTextKeepsItsLinesAndIsRasterisedAtThatSize) {
    auto platform = testing::makePlatform();
    ASSERT_TRUE(platform);
    Text& text = platform->text();
    const std::string words = "苍岚盟誓苍岚盟誓苍岚盟誓";
    const int size = 24;
    const float wrap = 150;
    const auto lines = text.layout(words, size, wrap);
    // With a single line the band counts below would say nothing about line spacing.
    ASSERT_GE(lines.size(), 2u);
    // The box of the lit pixels. The minimums start huge and the maximums at -1, so the first lit
    // pixel sets all four; bands counts the lines of text.
    struct Ink {
        int x0 = 1 << 20, y0 = 1 << 20, x1 = -1, y1 = -1, bands = 0;
    };
    // Draws the words on a new surface of the scaled size and measures the ink. The surface is
    // handed out through s and outlives the renderer, because the caller still reads it at scale
    // 2; the caller frees it.
    const auto draw = [&](float scale, SDL_Surface*& s) {
        s = SDL_CreateRGBSurfaceWithFormat(0, int(std::lround(400 * scale)), int(std::lround(200 * scale)), 32,
                                           SDL_PIXELFORMAT_ARGB8888);
        SurfaceRenderer r(s, text, SurfaceRenderer::Limits{}, scale);
        r.beginFrame();
        r.clear({0, 0, 0, 255});
        r.drawText(words, {20, 30}, size, {255, 255, 255, 255}, wrap);
        Ink ink;
        bool inBand = false;
        for (int y = 0; y < s->h; ++y) {
            bool any = false;
            // White text on black: any red above 0 is ink, faint edges included.
            for (int x = 0; x < s->w; ++x)
                if (pixelAt(s, x, y).r > 0) {
                    any = true;
                    ink.x0 = std::min(ink.x0, x);
                    ink.x1 = std::max(ink.x1, x);
                    ink.y0 = std::min(ink.y0, y);
                    ink.y1 = y;
                }
            // A band begins at a row with ink that follows one without, so lines are told apart by
            // the empty rows between them.
            ink.bands += any && !inBand;
            inBand = any;
        }
        return ink;
    };
    SDL_Surface* one = nullptr;
    const Ink at1 = draw(1, one);
    EXPECT_EQ(at1.bands, int(lines.size()));
    for (float scale : {2.f, 0.75f}) {
        SDL_Surface* s = nullptr;
        const Ink ink = draw(scale, s);
        EXPECT_EQ(ink.bands, int(lines.size())) << "scale " << scale;
        // 6 pixels at scale 2 and 3.5 at 0.75. The bottom edge below gets a further 2 * scale,
        // making 10 and 5.
        const float slack = 2 + 2 * scale;  // hinting at another size moves an edge by a pixel or two
        EXPECT_NEAR(ink.x0, at1.x0 * scale, slack) << "scale " << scale;
        EXPECT_NEAR(ink.y0, at1.y0 * scale, slack) << "scale " << scale;
        EXPECT_NEAR(ink.x1, at1.x1 * scale, slack) << "scale " << scale;
        EXPECT_NEAR(ink.y1, at1.y1 * scale, slack + scale * 2) << "scale " << scale;
        if (scale == 2.f) {
            // The first line is the bitmap of that line at twice the size, blended where it lands.
            const TextBitmap* bmp = text.render(lines[0], size * 2, {255, 255, 255, 255});
            ASSERT_TRUE(bmp && bmp->surface);
            int differing = 0;
            for (int y = 0; y < bmp->h; ++y)
                for (int x = 0; x < bmp->w; ++x) {
                    // The text starts at (20, 30) on the canvas, so at scale 2 its first line's
                    // bitmap lands at (40, 60).
                    const eng::Color g = pixelAt(bmp->surface, x, y), p = pixelAt(s, 40 + x, 60 + y);
                    // Coverage sits in the bitmap's alpha. A white pixel with alpha 128 gives
                    // (32640 + 127) / 255 = 128, and the check allows one step either way for
                    // rounding.
                    const int want = (g.r * g.a + 127) / 255;  // white over black
                    differing += std::abs(p.r - want) > 1;
                }
            EXPECT_EQ(differing, 0);
        }
        SDL_FreeSurface(s);
    }
    SDL_FreeSurface(one);
}

}  // namespace
}  // namespace plat
