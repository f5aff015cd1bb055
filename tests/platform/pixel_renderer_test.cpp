// The pixel drawer both our software backends share: at a render scale, in either byte order.
#include "platform/pixel_renderer.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <vector>

#include "platform/pixel_ops.h"

namespace {

using plat::PixelRenderer;

// The drawer over a plain buffer; text is a solid block the measured size, through the coverage path.
class Canvas : public PixelRenderer {
public:
    Canvas(int w, int h, float scale, Order order = Order::Argb)
        : PixelRenderer(order, Limits{}), w(int(w * scale)), h(int(h * scale)), px(size_t(this->w) * size_t(this->h)) {
        setTarget(px.data(), this->w, this->h, size_t(this->w) * 4, scale);
    }
    void drawText(std::string_view text, eng::Vec2 at, int size, eng::Color c, float) override {
        if (!textVisible(at, {float(size), float(size)})) return;
        const int side = int(size * scale());
        const std::vector<uint8_t> mask(size_t(side) * size_t(side), 200);
        plat::IRect whole;
        const plat::IRect v = textBox(at, side, side, &whole);
        if (!v.empty()) blendCoverage(v, whole, mask.data(), size_t(side), c);
    }
    eng::Vec2 measureText(std::string_view, int size, float) override { return {float(size), float(size)}; }
    uint32_t at(int x, int y) const { return px[size_t(y) * size_t(w) + size_t(x)]; }

    int w, h;
    std::vector<uint32_t> px;
};

// Clear, opaque and translucent pixels mixed (or only opaque ones).
eng::ImagePtr randomImage(int w, int h, unsigned seed, bool opaque = false) {
    std::mt19937 rng(seed);
    auto img = std::make_shared<eng::Image>(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint32_t pick = opaque ? 1 : rng() % 3;
            const uint8_t a = pick == 0 ? 0 : pick == 1 ? 255 : uint8_t(1 + rng() % 254);
            img->set(x, y, {uint8_t(rng()), uint8_t(rng()), uint8_t(rng()), a});
        }
    img->touch();
    return img;
}

// Everything the drawer does, on whole canvas pixels (so scale 2 makes exact 2×2 blocks).
void scene(PixelRenderer& r, const eng::Image& img, const eng::Image& opaque) {
    r.beginFrame();
    r.clear({10, 20, 30, 255});
    r.fillRect({2, 3, 30, 20}, {200, 40, 90, 255});
    r.fillRect({5, 1, 12, 25}, {30, 220, 60, 128});
    r.strokeRect({1, 1, 38, 28}, {250, 250, 0, 180}, 2);
    r.pushClip({4, 4, 28, 20});
    r.drawImage(img, {6, 5, 6, 4});                                    // as it is
    r.drawImage(img, {14, 6, 12, 8}, {255, 128, 64, 200}, true);       // twice the size, tinted, flipped
    r.drawImage(opaque, {3, 12, 9, 6}, {90, 200, 255, 255});           // opaque, three times, tinted
    r.drawText("字", {20, 15}, 6, {255, 255, 255, 230});
    r.popClip();
    r.drawImage(img, {30, 20, 6, 4}, {255, 255, 255, 255}, true);      // flipped only, outside the clip
}

TEST(PixelRenderer, AtScaleTwoEveryCanvasPixelIsATwoByTwoBlock) {
    auto img = randomImage(6, 4, 1), opaque = randomImage(3, 2, 2, true);
    Canvas one(40, 30, 1), two(40, 30, 2);
    scene(one, *img, *opaque);
    scene(two, *img, *opaque);
    int differing = 0;
    for (int y = 0; y < two.h; ++y)
        for (int x = 0; x < two.w; ++x) differing += two.at(x, y) != one.at(x / 2, y / 2);
    EXPECT_EQ(differing, 0);
    EXPECT_EQ(two.stats().draws, one.stats().draws);
    EXPECT_EQ(two.stats().culled, one.stats().culled);
}

TEST(PixelRenderer, BothByteOrdersMakeTheSamePicture) {
    auto img = randomImage(6, 4, 3), opaque = randomImage(3, 2, 4, true);
    Canvas argb(40, 30, 1.5f, PixelRenderer::Order::Argb), rgba(40, 30, 1.5f, PixelRenderer::Order::Rgba);
    scene(argb, *img, *opaque);
    scene(rgba, *img, *opaque);
    ASSERT_EQ(argb.px.size(), rgba.px.size());
    int differing = 0;
    for (size_t i = 0; i < argb.px.size(); ++i) {
        const uint32_t v = rgba.px[i];
        differing += argb.px[i] != ((v & 0xFF00FF00u) | (v & 0xFFu) << 16 | (v >> 16 & 0xFFu));
    }
    EXPECT_EQ(differing, 0);
}

// A picture with a clear margin round a random middle: compact() keeps only the middle.
eng::ImagePtr framedImage(int w, int h, eng::Image::Box middle, unsigned seed, bool opaque, bool compact) {
    auto inner = randomImage(middle.w, middle.h, seed, opaque);
    auto img = std::make_shared<eng::Image>(w, h);
    for (int y = 0; y < middle.h; ++y)
        for (int x = 0; x < middle.w; ++x) img->set(middle.x + x, middle.y + y, inner->at(x, y));
    if (compact) img->compact();
    img->touch();
    return img;
}

// One draw of a picture, as the tables below try them.
struct DrawCase {
    const char* name;
    eng::Rect dst;
    eng::Color tint;
    bool flip;
    float scale;
    eng::Rect clip;  // w 0: none
};

// The drawer reads a compact picture's box where it lies; whatever the size, tint, flip, scale,
// clip or byte order, the pixels are those the whole picture makes.
TEST(PixelRenderer, ACompactPictureDrawsAsTheWholeOneDoes) {
    const eng::Color plain{255, 255, 255, 255};
    const DrawCase cases[] = {
        {"as it is", {4, 3, 20, 16}, plain, false, 1, {}},
        {"as it is, tinted", {4, 3, 20, 16}, {255, 128, 64, 200}, false, 1, {}},
        {"larger, flipped", {2, 2, 37, 29}, plain, true, 1, {}},
        {"smaller: box columns skipped", {5, 4, 9, 7}, plain, false, 1, {}},
        {"smaller, flipped, tinted", {5, 4, 9, 7}, {90, 200, 255, 255}, true, 1, {}},
        {"at 1.5, flipped", {3.3f, 2.6f, 23.4f, 19.1f}, plain, true, 1.5f, {}},
        {"clipped through the box", {4, 3, 20, 16}, plain, false, 1, {9, 7, 6, 30}},
        {"clipped, larger, flipped", {0, 0, 40, 32}, {200, 255, 100, 255}, true, 2, {12, 0, 8, 13}},
        {"half off the canvas", {-12, 20, 20, 16}, plain, false, 1, {}},
        {"clip misses the box", {4, 3, 20, 16}, plain, false, 1, {4, 3, 3, 16}},
    };
    const eng::Image::Box middle{6, 5, 8, 5};
    for (bool opaque : {false, true})
        for (auto order : {PixelRenderer::Order::Argb, PixelRenderer::Order::Rgba}) {
            auto whole = framedImage(20, 16, middle, 11, opaque, false);
            auto compact = framedImage(20, 16, middle, 11, opaque, true);
            ASSERT_TRUE(compact->compacted());
            ASSERT_LT(compact->bytes(), whole->bytes());
            for (const DrawCase& k : cases) {
                Canvas a(40, 32, k.scale, order), b(40, 32, k.scale, order);
                for (auto [c, img] : {std::pair{&a, whole}, std::pair{&b, compact}}) {
                    c->beginFrame();
                    c->clear({10, 20, 30, 255});
                    c->fillRect({0, 0, 20, 32}, {200, 40, 90, 128});
                    if (k.clip.w > 0) c->pushClip(k.clip);
                    c->drawImage(*img, k.dst, k.tint, k.flip);
                    if (k.clip.w > 0) c->popClip();
                }
                int differing = 0;
                for (size_t i = 0; i < a.px.size(); ++i) differing += a.px[i] != b.px[i];
                EXPECT_EQ(differing, 0) << k.name << (opaque ? ", opaque middle" : "")
                                        << (order == PixelRenderer::Order::Argb ? ", ARGB" : ", RGBA");
            }
        }
    // Nothing visible at all: the box is empty and nothing is drawn.
    auto clear = std::make_shared<eng::Image>(20, 16);
    clear->compact();
    Canvas c(40, 32, 1);
    c.beginFrame();
    c.clear({10, 20, 30, 255});
    const auto before = c.px;
    c.drawImage(*clear, {0, 0, 40, 32});
    EXPECT_EQ(c.px, before);
}

// Drawn larger at a fractional scale, rows of the image repeat; each target pixel is still the
// source pixel under its centre, tinted, blended.
TEST(PixelRenderer, ScaledImagesSampleTheSourcePixelUnderEachPixelsCentre) {
    auto img = randomImage(5, 7, 5);
    for (bool flip : {false, true}) {
        Canvas c(60, 60, 1.625f);
        c.beginFrame();
        c.clear({0, 0, 0, 255});
        const eng::Color tint{200, 255, 100, 255};
        c.drawImage(*img, {3.3f, 2.6f, 23.4f, 31.1f}, tint, flip);
        const plat::IRect d = plat::snapRect({3.3f * 1.625f, 2.6f * 1.625f, 23.4f * 1.625f, 31.1f * 1.625f});
        int wrong = 0;
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x) {
                uint32_t want = 0xFF000000u;
                if (x >= d.x && x < d.x + d.w && y >= d.y && y < d.y + d.h) {
                    int u = int((int64_t(x - d.x) * 2 + 1) * 5 / (int64_t(d.w) * 2));
                    const int v = int((int64_t(y - d.y) * 2 + 1) * 7 / (int64_t(d.h) * 2));
                    if (flip) u = 4 - u;
                    const eng::Color s = img->at(u, v);
                    const auto mul = [](uint32_t a, uint32_t b) { return (a * b + 127) / 255; };  // rounded
                    const uint32_t a = mul(s.a, tint.a);
                    const auto ch = [&](uint32_t sc, uint32_t tc) { return mul(mul(sc, tc), a); };  // over black
                    want = 0xFF000000u | ch(s.r, tint.r) << 16 | ch(s.g, tint.g) << 8 | ch(s.b, tint.b);
                }
                wrong += c.at(x, y) != want;
            }
        EXPECT_EQ(wrong, 0) << "flipped " << flip;
    }
}

// A picture as the game's art is: rounded, opaque inside, a translucent rim, clear round it, a clear
// hole, with thin stripes and single pixels of every kind.
eng::ImagePtr artLike(int w, int h, unsigned seed) {
    std::mt19937 rng(seed);
    auto img = std::make_shared<eng::Image>(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float dx = (x - w / 2.f) / (w * 0.36f), dy = (y - h / 2.f) / (h * 0.36f), d = dx * dx + dy * dy;
            uint8_t a = d > 1 ? 0 : d > 0.8f ? uint8_t(1 + rng() % 254) : 255;
            if (d < 0.05f) a = 0;                                        // a hole
            if (x % 11 == 5 && a == 255) a = 128;                        // a translucent stripe
            if (y % 7 == 3 && x % 13 == 0 && d < 1) a = uint8_t(rng());  // lone pixels of any kind
            img->set(x, y, {uint8_t(rng()), uint8_t(rng()), uint8_t(rng()), a});
        }
    img->compact();
    img->touch();
    return img;
}

// The plain way: every target pixel in the rectangle and the clip takes the source pixel under its
// centre, tinted, and blended alone.
std::vector<uint32_t> plainDraw(const Canvas& c, std::vector<uint32_t> px, const eng::Image& img, eng::Rect dst,
                                eng::Color tint, bool flip, plat::IRect clip, PixelRenderer::Order order) {
    const float s = c.scale();
    const plat::IRect d = plat::snapRect({dst.x * s, dst.y * s, dst.w * s, dst.h * s});
    const uint32_t t = uint32_t(tint.a) << 24 | uint32_t(tint.b) << 16 | uint32_t(tint.g) << 8 | tint.r;
    for (int y = std::max(d.y, clip.y); y < std::min(d.y + d.h, clip.y + clip.h); ++y)
        for (int x = std::max(d.x, clip.x); x < std::min(d.x + d.w, clip.x + clip.w); ++x) {
            int u = std::clamp(int((int64_t(x - d.x) * 2 + 1) * img.width() / (int64_t(d.w) * 2)), 0, img.width() - 1);
            const int v =
                std::clamp(int((int64_t(y - d.y) * 2 + 1) * img.height() / (int64_t(d.h) * 2)), 0, img.height() - 1);
            if (flip) u = img.width() - 1 - u;
            const eng::Color p = img.at(u, v);
            uint32_t src = uint32_t(p.a) << 24 | uint32_t(p.b) << 16 | uint32_t(p.g) << 8 | p.r;  // R,G,B,A bytes
            plat::px::tintRowScalar(&src, 1, t);
            if (order == PixelRenderer::Order::Argb) src = plat::px::swapRedBlue(src);
            if (x >= 0 && y >= 0 && x < c.w && y < c.h)
                plat::px::blendRowScalar(&px[size_t(y) * size_t(c.w) + size_t(x)], &src, 1);
        }
    return px;
}

// Clear stretches skipped, opaque ones copied, the rest blended, wide kernels or not: the pixels are
// those of drawing every pixel the plain way.
TEST(PixelRenderer, DrawingByRunsMakesThePixelsOfThePlainDraw) {
    const eng::Color plain{255, 255, 255, 255};
    const DrawCase cases[] = {
        {"as it is", {3, 2, 45, 30}, plain, false, 1, {}},
        {"tinted, opaque tint", {3, 2, 45, 30}, {200, 90, 255, 255}, false, 1, {}},
        {"tinted, translucent tint", {3, 2, 45, 30}, {255, 255, 255, 140}, false, 1, {}},
        {"flipped", {3, 2, 45, 30}, plain, true, 1, {}},
        {"larger, flipped, tinted", {1, 1, 70, 47}, {120, 255, 200, 255}, true, 1, {}},
        {"smaller", {6, 4, 20, 13}, plain, false, 1, {}},
        {"window scale 0.75", {3, 2, 45, 30}, plain, false, 0.75f, {}},
        {"window scale 0.75, flipped", {3.5f, 2.2f, 45, 30}, plain, true, 0.75f, {}},
        {"scale 1.5, tinted", {3, 2, 45, 30}, {255, 128, 64, 200}, false, 1.5f, {}},
        {"clipped through runs", {3, 2, 45, 30}, plain, false, 1, {17, 5, 9, 40}},
        {"clipped, flipped, larger", {0, 0, 70, 47}, plain, true, 1, {30, 10, 25, 12}},
        {"half off the canvas", {-20, -9, 45, 30}, plain, false, 1, {}},
    };
    auto img = artLike(45, 30, 21);
    ASSERT_TRUE(img->compacted());
    for (bool wide : {true, false}) {
        const bool was = plat::px::useWideKernels(wide);
        for (auto order : {PixelRenderer::Order::Argb, PixelRenderer::Order::Rgba})
            for (const DrawCase& k : cases) {
                Canvas c(72, 48, k.scale, order);
                c.beginFrame();
                c.clear({10, 20, 30, 255});
                c.fillRect({0, 0, 30, 48}, {200, 40, 90, 128});  // a translucent ground under part of it
                const plat::IRect clip = k.clip.w > 0 ? plat::snapRect({k.clip.x * k.scale, k.clip.y * k.scale,
                                                                        k.clip.w * k.scale, k.clip.h * k.scale})
                                                      : plat::IRect{0, 0, c.w, c.h};
                const auto want = plainDraw(c, c.px, *img, k.dst, k.tint, k.flip, clip, order);
                if (k.clip.w > 0) c.pushClip(k.clip);
                c.drawImage(*img, k.dst, k.tint, k.flip);
                if (k.clip.w > 0) c.popClip();
                int differing = 0;
                for (size_t i = 0; i < want.size(); ++i) differing += want[i] != c.px[i];
                EXPECT_EQ(differing, 0) << k.name << (order == PixelRenderer::Order::Argb ? ", ARGB" : ", RGBA")
                                        << (wide ? "" : ", four-wide");
            }
        plat::px::useWideKernels(was);
    }
}

}  // namespace
