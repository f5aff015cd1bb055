/*
 * Checks that a scene tree drawn without a window reaches disk as a correct 720 by 1280 PNG. Each
 * test builds a small tree, renders it to a temporary file through the platform, the free
 * function, Offscreen or BandedShots, and then judges the file by its pixels, its size or its raw
 * bytes. Offscreen also works in two steps, where draw fills a surface and savePng writes it out.
 * Temporary names carry the process id, so test processes running side by side do not overwrite
 * each other's files.
 */
#include "platform/screenshot.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/ui/controls.h"
#include "test_support.h"

namespace plat {
namespace {

TEST(Screenshot, RenderToPngWritesA720By1280PngThatLoadsBack) {
    auto p = testing::makePlatform();
    ASSERT_TRUE(p);
    eng::SceneTree tree;
    auto* bg = tree.root().make<eng::Panel>("背景", eng::Vec2{720, 1280});
    bg->fill = eng::Color::rgb(0x335577);
    tree.root().make<eng::Label>("标题", "苍岚盟誓")->setRect({100, 100, 400, 80});
    auto dir = std::filesystem::temp_directory_path() / ("plat_shot_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::string err;
    for (int i = 0; i < 3; ++i) {  // repeated shots reuse the one offscreen renderer
        std::string file = (dir / ("shot" + std::to_string(i) + ".png")).string();
        ASSERT_TRUE(p->renderToPng(tree, file, err)) << err;
        SDL_Surface* s = IMG_Load(file.c_str());
        ASSERT_TRUE(s) << IMG_GetError();
        EXPECT_EQ(s->w, 720);
        EXPECT_EQ(s->h, 1280);
        ASSERT_EQ(s->format->BytesPerPixel, 4);
        // This point lies well clear of the title, whose box ends at x 500 and y 180, so only the
        // panel's fill can be here.
        EXPECT_EQ(testing::pixelAt(s, 600, 1200), eng::Color::rgb(0x335577));
        SDL_FreeSurface(s);
    }
    // Three shots of one label cost one text render, so the later shots must reuse the first one's
    // result.
    EXPECT_EQ(p->text().stats().renders, 1u);
    // The folder "missing" is never created, so the file cannot be opened and the call has to
    // report failure with a message.
    EXPECT_FALSE(p->renderToPng(tree, (dir / "missing" / "x.png").string(), err));
    EXPECT_FALSE(err.empty());
    std::filesystem::remove_all(dir);
}

TEST(Screenshot, WorksWithoutAnyVideoSubsystem) {
    // SDL keeps this state for the whole process, so a test that ran earlier and left video
    // started would fail here too.
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
    auto p = testing::makePlatform();
    ASSERT_TRUE(p);
    eng::SceneTree tree;
    tree.root().make<eng::Button>("按钮", "确定")->setRect({10, 10, 200, 64});
    auto file = std::filesystem::temp_directory_path() / ("plat_novideo_" + std::to_string(::getpid()) + ".png");
    std::string err;
    ASSERT_TRUE(renderToPng(p->text(), tree, file.string(), err)) << err;
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
    EXPECT_GT(std::filesystem::file_size(file), 1000u);
    std::filesystem::remove(file);
}

// The PNG is written as zlib packs it, in pieces: what loads back is every pixel of the shot, on
// a picture busy enough to need many pieces.
TEST(Screenshot, APngLoadsBackPixelForPixel) {
    auto p = testing::makePlatform();
    ASSERT_TRUE(p);
    auto noise = std::make_shared<eng::Image>(720, 1280);
    uint32_t seed = 12345;
    for (int y = 0; y < 1280; ++y)
        for (int x = 0; x < 720; ++x) {
            // Unsigned arithmetic wraps at 32 bits, and the fixed seed gives the same noise on
            // every run.
            seed = seed * 1664525u + 1013904223u;
            noise->set(x, y, {uint8_t(seed >> 24), uint8_t(seed >> 16), uint8_t(x), 255});
        }
    eng::SceneTree tree;
    tree.root().make<eng::ImageRect>("噪点", noise)->setRect({0, 0, 720, 1280});
    std::string err;
    auto shot = Offscreen::create(p->text(), err);
    ASSERT_TRUE(shot) << err;
    // savePng takes no tree: it writes what this draw left behind, so the draw must come first.
    // The surface is read again below while shot is still alive, and is not freed here.
    SDL_Surface* drawn = shot->draw(tree);
    auto file = std::filesystem::temp_directory_path() / ("plat_noise_" + std::to_string(::getpid()) + ".png");
    ASSERT_TRUE(shot->savePng(file.string(), err)) << err;
    SDL_Surface* loaded = IMG_Load(file.string().c_str());
    ASSERT_TRUE(loaded) << IMG_GetError();
    // Counting mismatches gives one failure with a total instead of up to 921,600 separate ones.
    int differ = 0;
    for (int y = 0; y < 1280; y += 1)
        for (int x = 0; x < 720; ++x) differ += !(testing::pixelAt(loaded, x, y) == testing::pixelAt(drawn, x, y));
    EXPECT_EQ(differ, 0);
    SDL_FreeSurface(loaded);
    std::filesystem::remove(file);
}

// A file that cannot be opened yields an empty string, which is why the caller checks the size
// before comparing.
std::string fileBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A shot drawn a band of rows at a time is the very file the whole picture gives, whatever the
// band's height: with things that straddle band edges, a clip, translucency, text and a compact
// picture scaled and flipped.
TEST(Screenshot, ABandedShotIsByteForByteTheWholeOne) {
    auto p = testing::makePlatform();
    ASSERT_TRUE(p);
    eng::SceneTree tree;
    auto* bg = tree.root().make<eng::Panel>("背景", eng::Vec2{720, 1280});
    bg->fill = eng::Color::rgb(0x335577);
    auto noise = std::make_shared<eng::Image>(97, 61);
    auto sprite = std::make_shared<eng::Image>(80, 80);
    uint32_t seed = 99;
    for (int y = 0; y < 61; ++y)
        for (int x = 0; x < 97; ++x) {
            seed = seed * 1664525u + 1013904223u;
            noise->set(x, y, {uint8_t(seed >> 24), uint8_t(seed >> 16), uint8_t(x * 2), uint8_t(seed >> 8)});
        }
    // Only a block 32 wide and 30 high is painted. Its alpha runs from 100 to 245, so every
    // painted pixel has to be blended.
    for (int y = 20; y < 50; ++y)
        for (int x = 30; x < 62; ++x) sprite->set(x, y, {uint8_t(x * 4), 200, uint8_t(y * 5), uint8_t(y * 5)});
    sprite->compact();
    noise->touch();
    sprite->touch();
    tree.root().make<eng::ImageRect>("噪点", noise)->setRect({13, 200, 301, 170});  // across 256
    auto* flipped = tree.root().make<eng::ImageRect>("精灵", sprite);
    // The 80 px square is stretched 3.125 times across and 3.1375 times down, so source rows do
    // not line up with band edges.
    flipped->setRect({400, 230, 250, 251});
    flipped->flipH = true;
    flipped->tint = {255, 200, 120, 220};
    auto* shade = tree.root().make<eng::Panel>("半透明", eng::Vec2{500, 300});
    shade->position = {100, 600};
    shade->fill = {20, 200, 90, 120};
    shade->borderWidth = 5;
    auto* scroll = tree.root().make<eng::ScrollArea>("滚动", eng::Vec2{300, 120});
    scroll->position = {40, 700};  // a clip across 768
    scroll->make<eng::Label>("长文", "苍岚盟誓，一段很长的文字被裁在框里")->setRect({0, 50, 600, 60});
    tree.root().make<eng::Label>("标题", "苍岚盟誓 Lv:5")->setRect({100, 235, 400, 40});  // text across 256
    tree.root().make<eng::Button>("按钮", "确定")->setRect({200, 1180, 300, 90});
    // The one frame runs before any shot, and none runs between them, so every renderer draws the
    // same state of the tree.
    tree.frame();

    auto dir = std::filesystem::temp_directory_path() / ("plat_bands_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::string err;
    auto whole = Offscreen::create(p->text(), err);
    ASSERT_TRUE(whole) << err;
    ASSERT_TRUE(whole->renderToPng(tree, (dir / "whole.png").string(), err)) << err;
    const std::string want = fileBytes(dir / "whole.png");
    ASSERT_GT(want.size(), 1000u);
    // Heights of 7 and 255 do not divide 1280: 182 bands of 7 leave 6 rows, and 5 bands of 255
    // leave 5. 256 divides it evenly, 1280 is a single band, and 5000 is taller than the picture.
    for (int rows : {1, 7, 255, 256, 1280, 5000}) {
        auto shots = BandedShots::create(p->text(), err, {720, 1280}, rows);
        ASSERT_TRUE(shots) << err;
        const auto file = dir / ("band" + std::to_string(rows) + ".png");
        ASSERT_TRUE(shots->renderToPng(tree, file.string(), err)) << err;
        // Comparing inside EXPECT_TRUE keeps a failure from printing both files' binary contents,
        // as EXPECT_EQ would.
        EXPECT_TRUE(fileBytes(file) == want) << "bands of " << rows << " rows";
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace plat
