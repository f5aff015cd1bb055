/*
 * Paints a complete scenery picture from a recipe and supplies ready-made recipes. Painting runs
 * back to front: sky gradient, scenery layers in list order, ground band, ground decorations, and
 * last the drifting particles that must lie over the ground. Scenery layers give their position
 * and size as fractions of the image height, which are turned into pixels just before drawing.
 * Random choices come from small generators seeded from the recipe, so the order in which numbers
 * are drawn is part of how a scene looks.
 */
#include "game/art/background.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "game/art/effects.h"
#include "game/art/painter.h"

namespace game::art {

namespace {

constexpr float kPi = 3.14159265f;
const Color kWhite{255, 255, 255, 255};

// Small seeded generator whose whole state is one word. Inserting or removing a single draw shifts
// the numbers that follow on the same instance, so an edit in one shape can rearrange the shapes
// drawn after it.
struct Rng {
    uint32_t s;
    float next() {
        // The hash output becomes the next state. The added constant moves the state on before
        // hashing.
        s = hash32(s + 0x9E3779B9u);
        // Dropping the low 8 bits leaves 24, which a float holds exactly, so the result is at
        // least 0 and strictly below 1. Using all 32 bits could round up to 1.
        return (s >> 8) * (1.f / 16777216.f);
    }
    float range(float a, float b) { return a + (b - a) * next(); }
    // The product can round up to n when next() is very close to 1, so the result is capped at n -
    // 1. That keeps it valid as an array index. n must be at least 1.
    int pick(int n) { return std::min(n - 1, int(next() * n)); }
};

// Smooth value noise over x in [0, 1), octaves summed, result roughly 0..1.
struct Noise1 {
    float v[8][65];
    // Fills the table once, so later calls to at() are pure lookups. Two curves that must agree
    // have to share one instance or one seed.
    explicit Noise1(uint32_t seed) {
        Rng r{seed};
        for (auto& o : v)
            for (float& x : o) x = r.next();
    }
    // Sums octaves of interpolated lattice values and divides by the total weight, which keeps the
    // result within 0..1 whatever the roughness. octaves must be at least 1, because with 0 the
    // weight is zero and the division gives NaN.
    float at(float x, int octaves, float rough, bool ridged) const {
        float sum = 0, amp = 1, norm = 0;
        for (int o = 0; o < octaves && o < 8; ++o) {
            // Octave 0 has 2 cells across the unit range, octave 1 has 4, octave 4 has 32. Each
            // one adds detail twice as fine as the one before.
            float f = x * float(2 << o);
            int i = int(std::floor(f));
            float t = f - i;
            // Smoothstep makes the slope zero at lattice points, so no kinks show between cells.
            // For x = 0.3 in octave 0, f is 0.6 and t goes from 0.6 to 0.648.
            t = t * t * (3 - 2 * t);
            // The double modulo keeps the index in 0..63 for negative cells too. Cliffs need this
            // when they sample above the top of the image, and ridges also sample slightly past x
            // = 1.
            float a = v[o][((i % 64) + 64) % 64], b = v[o][(((i + 1) % 64) + 64) % 64];
            float n = a + (b - a) * t;
            // Folds the value around its middle: 0.5 becomes 1, while 0 and 1 both become 0. The
            // fold leaves a sharp crease at the top, which reads as a mountain crest instead of a
            // rounded hill.
            if (ridged) n = 1 - std::abs(n * 2 - 1);
            sum += n * amp;
            norm += amp;
            amp *= rough;
        }
        return sum / norm;
    }
};

// What the drawing helpers share during one render. It holds references, so the painter and the
// recipe copy have to outlive it.
struct Ctx {
    Painter& p;
    const BackgroundRecipe& r;
    float W, H, G;  // size and ground line in pixels
};

// A skyline from heights (pixels, one per step) filled down to `bottom`.
void silhouette(Painter& p, const std::vector<float>& ys, float step, float bottom, const Paint& paint) {
    // Builds a closed shape: the skyline from left to right, then the two bottom corners from
    // right to left. ys must not be empty, since size() - 1 would wrap around, and step must equal
    // the spacing at which the heights were sampled.
    std::vector<Vec2> pts;
    pts.reserve(ys.size() + 2);
    for (size_t i = 0; i < ys.size(); ++i) pts.push_back({i * step, ys[i]});
    pts.push_back({(ys.size() - 1) * step, bottom});
    pts.push_back({0, bottom});
    p.polygon(pts, paint);
}

// Samples a noise skyline at a fixed spacing and returns y values, where smaller means higher on
// screen. The caller passes the same step on to silhouette.
std::vector<float> ridge(const Ctx& c, const SceneryLayer& l, uint32_t seed, int octaves, float rough, bool ridged,
                         float step) {
    Noise1 n(seed);
    std::vector<float> ys;
    float base = l.base * c.H, amp = l.height * c.H;
    // Running to c.W + step puts the last sample beyond the right edge, so the filled shape leaves
    // no gap there when the width is not a multiple of step.
    for (float x = 0; x <= c.W + step; x += step) {
        // The factor 0.999 keeps the sample at the right edge just below 1, inside the last noise
        // cell.
        float h = n.at(x / c.W * 0.999f, octaves, rough, ridged);
        // Noise up to 0.25 is flattened into valley floor and the rest is stretched to the full
        // height. A value of 0.625 gives 0.5, so y is base - 0.58 * amp. The fixed 0.08 keeps
        // valleys slightly above the base line.
        ys.push_back(base - amp * std::clamp((h - 0.25f) / 0.75f, 0.f, 1.f) - amp * 0.08f);
    }
    return ys;
}

Paint layerPaint(const SceneryLayer& l, float top, float bottom) {
    // The gradient is tied to the layer's vertical span, not to a single shape, so shapes that
    // share this paint are lit alike at the same height.
    return Paint::vertical(lighten(l.color, 0.12f), darken(l.color, 0.12f), top, bottom);
}

// ---------------------------------------------------------------------------------------------
void tree(Painter& p, Vec2 foot, float h, Color col, Rng& rng) {
    // The foot is the bottom of the tree and y grows downwards, so parts are placed with negative
    // offsets. The trunk ends at 0.45h, inside the crown, which reaches down to about 0.35h, so no
    // gap appears between them.
    p.taper(foot, foot + Vec2{0, -h * 0.45f}, h * 0.09f, h * 0.06f, darken(col, 0.45f));
    Vec2 c = foot + Vec2{0, -h * 0.62f};
    float r = h * 0.3f;
    // One gradient is shared by the three big circles so that they blend into a single crown. The
    // topmost circle ends at about 0.98h, so h is close to the real height of the tree.
    Paint leaf = Paint::vertical(lighten(col, 0.15f), darken(col, 0.2f), c.y - r * 1.3f, c.y + r);
    p.circle(c + Vec2{-r * 0.55f, r * 0.15f}, r * 0.75f, leaf);
    p.circle(c + Vec2{r * 0.55f, r * 0.2f}, r * 0.7f, leaf);
    p.circle(c + Vec2{0, -r * 0.35f}, r * 0.85f, leaf);
    p.circle(c + Vec2{-r * 0.25f, -r * 0.6f}, r * 0.3f, scaleAlpha(lighten(col, 0.3f), 0.5f));
    (void)rng;
}

void pine(Painter& p, Vec2 foot, float h, Color col) {
    p.rect({foot.x - h * 0.035f, foot.y - h * 0.2f, h * 0.07f, h * 0.2f}, darken(col, 0.45f));
    for (int k = 0; k < 3; ++k) {
        // Tiers start at 0.12h, 0.38h and 0.64h and are each 0.42h tall, so neighbours overlap by
        // 0.16h. Drawing upwards puts each higher tier in front of the lower one. The last tip
        // ends at 1.06h, a little above the nominal height.
        float y0 = foot.y - h * (0.12f + k * 0.26f), w = h * (0.32f - k * 0.07f);
        Vec2 t[] = {{foot.x - w, y0}, {foot.x + w, y0}, {foot.x, y0 - h * 0.42f}};
        p.polygon(t, Paint::vertical(lighten(col, 0.12f), darken(col, 0.15f), y0 - h * 0.42f, y0));
    }
}

void deadTree(Painter& p, Vec2 a, float len, float ang, float w, int depth, Color col, Rng& rng) {
    // An angle of 0 points straight up and positive angles lean right.
    Vec2 b = a + Vec2{std::sin(ang), -std::cos(ang)} * len;
    // The segment narrows to 0.6 of its width, the same width its children start with, so the
    // joints are seamless. Change both factors together.
    p.taper(a, b, w, w * 0.6f, col);
    if (depth <= 0) return;
    int n = 2;
    for (int i = 0; i < n; ++i) {
        // The first branch turns left and the second right, by at least 0.3 radians, so the two
        // never coincide.
        float na = ang + (i == 0 ? -1.f : 1.f) * rng.range(0.3f, 0.8f);
        // Each level doubles the number of segments: depth 3 draws 1 + 2 + 4 + 8 = 15 of them. The
        // cost grows quickly if the depth is raised.
        deadTree(p, b, len * rng.range(0.55f, 0.75f), na, w * 0.6f, depth - 1, col, rng);
    }
}

void pagoda(Painter& p, Vec2 foot, float h, Color col, Color window) {
    int tiers = 4;
    float w = h * 0.32f, y = foot.y;
    // Storeys share 0.8h, so each is 0.2h tall. With the roof steps each storey climbs 0.24h, four
    // reach 0.96h, and the spire ends at 1.14h, so the tower stands taller than h.
    float th = h * 0.8f / tiers;
    for (int k = 0; k < tiers; ++k) {
        float bw = w * (1 - k * 0.16f);
        p.rect({foot.x - bw * 0.5f, y - th, bw, th}, col);
        p.rect({foot.x - bw * 0.12f, y - th * 0.75f, bw * 0.24f, th * 0.4f}, window);
        // Roof with upturned eaves.
        float rw = bw * 0.85f, ry = y - th;
        // The outer corners sit at +0.05 of a storey, above the inner ones at +0.18, and that is
        // what turns the eaves up. The half-width is 0.85 of the storey against 0.5 for the wall,
        // which gives the overhang.
        Vec2 roof[] = {{foot.x - rw, ry + th * 0.05f},         {foot.x - rw * 0.75f, ry + th * 0.18f},
                       {foot.x + rw * 0.75f, ry + th * 0.18f}, {foot.x + rw, ry + th * 0.05f},
                       {foot.x + rw * 0.6f, ry - th * 0.22f},  {foot.x - rw * 0.6f, ry - th * 0.22f}};
        p.polygon(roof, darken(col, 0.15f));
        // The next storey starts slightly below the roof's top edge at 0.22, so the two overlap
        // and no seam shows.
        y = ry - th * 0.2f;
    }
    p.line({foot.x, y}, {foot.x, y - h * 0.18f}, std::max(1.5f, h * 0.02f), darken(col, 0.15f));
    p.circle({foot.x, y - h * 0.1f}, h * 0.025f, darken(col, 0.15f));
}

void crystal(Painter& p, Vec2 foot, float h, float ang, Color col) {
    // u runs along the crystal's axis and n points to its right. At angle 0, u is (0, -1) and n is
    // (1, 0).
    Vec2 u{std::sin(ang), -std::cos(ang)}, n{-u.y, u.x};
    float w = h * 0.18f;
    // Both facets include the centre line from foot to tip, so they meet without a gap. The light
    // left and dark right paints make the flat outline look like a solid with an edge facing the
    // viewer.
    Vec2 left[] = {foot - n * w, foot - n * w + u * h * 0.75f, foot + u * h, foot + u * h * 0.75f, foot};
    Vec2 right[] = {foot, foot + u * h * 0.75f, foot + u * h, foot + n * w + u * h * 0.75f, foot + n * w};
    p.polygon(left, Paint::linear(lighten(col, 0.5f), col, foot, foot + u * h));
    p.polygon(right, Paint::linear(col, darken(col, 0.35f), foot, foot + u * h));
}

// Draws one scenery layer. What base and height mean depends on the kind: for the sun and moon
// they are centre and radius, for standing shapes the ground line and the height, for ceilings the
// upper edge and the drop. Each call has its own generator, so a change inside one layer does not
// disturb the others.
void drawLayer(Ctx& c, const SceneryLayer& l, uint32_t seed) {
    Painter& p = c.p;
    Rng rng{seed};
    const float base = l.base * c.H, size = l.height * c.H;
    // A count of zero or less in the recipe selects the default of the kind. There is no upper
    // limit here, so a huge count simply takes longer.
    auto count = [&](int def) { return l.count > 0 ? l.count : def; };
    switch (l.kind) {
        case Scenery::Sun: {
            Vec2 at{c.W * rng.range(0.2f, 0.8f), base};
            // The glows go first, widest underneath, so that the disc covers their bright centre.
            p.glow(at, size * 5, scaleAlpha(l.color, 0.45f));
            p.glow(at, size * 2, scaleAlpha(lighten(l.color, 0.4f), 0.6f));
            p.circle(at, size, Paint::radial(kWhite, l.color, at, size));
            break;
        }
        case Scenery::Moon: {
            Vec2 at{c.W * rng.range(0.15f, 0.85f), base};
            p.glow(at, size * 4, scaleAlpha(l.color, 0.35f));
            // Shifting the centre of the gradient up and left makes the disc look like a lit ball.
            p.circle(at, size,
                     Paint::radial(lighten(l.color, 0.4f), l.color, at - Vec2{size * 0.3f, size * 0.3f}, size * 1.4f));
            for (int i = 0; i < 5; ++i)
                p.circle(at + Vec2{rng.range(-0.6f, 0.6f), rng.range(-0.6f, 0.6f)} * size,
                         size * rng.range(0.08f, 0.2f), scaleAlpha(darken(l.color, 0.2f), 0.5f));
            break;
        }
        case Scenery::Stars: {
            int n = count(140);
            for (int i = 0; i < n; ++i) {
                Vec2 q{rng.range(0, c.W), rng.range(0, base)};
                // Stars fade towards the horizon, from full strength at the top to 0.4 of it at
                // the base line. The max() avoids dividing by zero for a layer whose base is 0.
                float a = rng.range(0.3f, 1.f) * (1 - 0.6f * q.y / std::max(1.f, base));
                p.circle(q, rng.range(0.5f, 1.5f), scaleAlpha(l.color, a));
            }
            // One larger star for every 14 small ones, 10 for the default of 140, kept to the
            // upper 70 percent of the star area. Fewer than 14 small stars gives none.
            for (int i = 0; i < n / 14; ++i)
                fx::star(p, {rng.range(0, c.W), rng.range(0, base * 0.7f)}, rng.range(3, 6), l.color, 0.8f, 0);
            break;
        }
        case Scenery::Aurora: {
            for (int b = 0; b < 3; ++b) {
                float ph = rng.range(0, 6.28f), fq = rng.range(1.5f, 3.f), y0 = base + b * size * 0.18f;
                std::vector<Vec2> top, bot;
                for (float x = -10; x <= c.W + 10; x += 12) {
                    float y = y0 + std::sin(x / c.W * fq * 6.28f + ph) * size * 0.25f;
                    // The upper edge uses a faster wave than the lower one, so the height of the
                    // curtain varies between 0.4 and 0.8 of the layer size.
                    top.push_back({x, y - size * (0.6f + 0.2f * std::sin(x * 0.02f + ph))});
                    bot.push_back({x, y});
                }
                std::vector<Vec2> poly = top;
                // Appending the lower edge in reverse makes one closed outline. In forward order
                // the polygon would cross itself.
                poly.insert(poly.end(), bot.rbegin(), bot.rend());
                Color col = b == 1 ? mix(l.color, Color::rgb(0x9060ff), 0.4f) : l.color;
                // Fading to zero alpha at the top leaves the lower edge as the brightest part of
                // the curtain.
                p.polygon(poly, Paint::vertical(col.withAlpha(0), scaleAlpha(col, 0.45f), y0 - size * 0.8f, y0));
            }
            break;
        }
        case Scenery::Clouds: {
            int n = count(6);
            for (int i = 0; i < n; ++i) {
                // Each cloud gets its own slot of the width and is jittered inside it, which
                // spreads the clouds out without a visible grid. With 6 clouds the first falls
                // between 1.7 and 15 percent of the width. Most other kinds place their items the
                // same way.
                float cx = (i + rng.range(0.1f, 0.9f)) / n * c.W, cy = base + rng.range(-1, 1) * size;
                float s = rng.range(0.6f, 1.2f) * c.W * 0.05f;
                // Puffs are drawn opaque on their own layer so overlaps don't show through.
                int lw = int(s * 6), lh = int(s * 3.2f);
                eng::Image puff(lw, lh);
                Painter q(puff);
                // Moves the cloud's centre to a fixed spot in the small image, so the shapes below
                // can use scene coordinates. The composite call subtracts the same offsets to put
                // it back.
                q.translate(lw / 2.f - cx, lh * 0.72f - cy);
                // The layer's own alpha is left out here and applied once to the finished cloud.
                // Applying it to each puff would show darker overlaps.
                Color col = l.color.withAlpha(255);
                Paint pt = Paint::vertical(lighten(col, 0.25f), darken(col, 0.08f), cy - s * 1.6f, cy + s * 0.5f);
                for (int k = 0; k < 5; ++k) {
                    // The middle puff is the largest, its neighbours are 0.95s and the outer ones
                    // 0.7s, which gives the domed outline.
                    float ox = (k - 2) * s * 0.8f, rr = s * (k == 2 ? 1.2f : (k % 2 ? 0.95f : 0.7f));
                    q.circle({cx + ox, cy - rr * 0.5f}, rr, pt);
                }
                q.roundRect({cx - s * 2.2f, cy - s * 0.6f, s * 4.4f, s * 0.9f}, s * 0.45f, pt);
                composite(p.image(), puff, int(cx - lw / 2.f), int(cy - lh * 0.72f), l.color.a / 255.f);
            }
            break;
        }
        case Scenery::Mountains:
        case Scenery::SnowPeaks: {
            // The sample spacing of 4 is repeated in the silhouette call and in the snow cap
            // below, and all of them must match or the snow slides off the ridge.
            auto ys = ridge(c, l, seed, 5, 0.55f, true, 4);
            silhouette(p, ys, 4, c.H, layerPaint(l, base - size, base));
            if (l.kind == Scenery::SnowPeaks) {
                float snow = base - size * 0.55f;
                // A different seed keeps the lower edge of the snow from copying the shape of the
                // ridge above it.
                Noise1 n(seed ^ 0x51u);
                std::vector<Vec2> cap;
                for (size_t i = 0; i < ys.size(); ++i) cap.push_back({i * 4.f, ys[i]});
                // Walks back from right to left to close the cap. The test decrements after
                // comparing because i is unsigned and could never go below zero.
                for (size_t i = ys.size(); i-- > 0;) {
                    float depth = size * (0.06f + 0.1f * n.at(i * 4.f / c.W * 0.999f, 3, 0.6f, false));
                    // The snow ends at the snow line but never above the ridge. With base 600 and
                    // size 200 the line is 490: a ridge at 450 with depth 25 is covered to 475,
                    // one at 480 stops at 490, and one at 520 lies below the line and gets no
                    // thickness.
                    cap.push_back({i * 4.f, std::max(ys[i], std::min(snow, ys[i] + depth))});
                }
                p.polygon(cap, Paint::vertical(kWhite, Color::rgb(0xd8e4f0), base - size, snow));
            }
            break;
        }
        case Scenery::Hills: {
            auto ys = ridge(c, l, seed, 3, 0.45f, false, 6);
            silhouette(p, ys, 6, c.H, layerPaint(l, base - size, base));
            break;
        }
        case Scenery::Dunes: {
            std::vector<float> ys;
            float ph = rng.range(0, 6.28f);
            for (float x = 0; x <= c.W + 6; x += 6) {
                float t = x / c.W * 2.2f * 6.28f + ph;
                // The weights add up to 1, so s stays within -1..1 and the dune tops stay between
                // base - size and base. The second, slower wave keeps the dunes from repeating
                // evenly.
                float s = std::sin(t) * 0.6f + std::sin(t * 0.47f + 1.3f) * 0.4f;
                ys.push_back(base - size * (0.5f + 0.5f * s));
            }
            silhouette(p, ys, 6, c.H, layerPaint(l, base - size, base));
            // Lit crests.
            for (size_t i = 1; i + 1 < ys.size(); ++i)
                if (ys[i] < ys[i - 1] && ys[i] <= ys[i + 1])
                    p.taper({i * 6.f - 40, ys[i] + 12}, {i * 6.f, ys[i] + 1}, 0.5f, 3,
                            scaleAlpha(lighten(l.color, 0.45f), 0.7f));
            break;
        }
        case Scenery::Forest:
        case Scenery::PineForest: {
            // One tree per 34 pixels, 30 at a width of 1024. An image narrower than 34 pixels
            // gives 0, in which case the loop is skipped and the division by n never happens.
            int n = count(int(c.W / 34));
            for (int i = 0; i < n; ++i) {
                float x = (i + rng.range(0, 1)) / n * c.W, h = size * rng.range(0.6f, 1.f);
                Vec2 foot{x, base + rng.range(-0.05f, 0.05f) * size};
                if (l.kind == Scenery::Forest)
                    tree(p, foot, h, l.color, rng);
                else
                    pine(p, foot, h, l.color);
            }
            // Fills everything below the tree line, hiding the uneven feet and whatever earlier
            // layers drew there. A layer that should stay visible below this line has to come
            // later in the recipe.
            p.rect({0, base - 2, c.W, c.H - base + 2}, darken(l.color, 0.15f));
            break;
        }
        case Scenery::DeadTrees: {
            int n = count(5);
            for (int i = 0; i < n; ++i) {
                float x = (i + rng.range(0.2f, 0.8f)) / n * c.W;
                // The trunk takes only 0.3 to 0.45 of the layer size because the three levels of
                // branches add their own length on top.
                deadTree(p, {x, base}, size * rng.range(0.3f, 0.45f), rng.range(-0.15f, 0.15f), size * 0.06f, 3,
                         l.color, rng);
            }
            break;
        }
        case Scenery::Bamboo: {
            int n = count(16);
            for (int i = 0; i < n; ++i) {
                float x = (i + rng.range(0, 1)) / n * c.W, w = rng.range(5, 10);
                float top = base - size * rng.range(0.7f, 1.1f);
                Color col = mix(l.color, darken(l.color, 0.3f), rng.next());
                // Stalks run to the bottom of the image instead of stopping at the base line, and
                // the ground band later covers their lower ends.
                p.rect({x - w / 2, top, w, c.H - top},
                       Paint::linear(lighten(col, 0.25f), darken(col, 0.2f), {x - w / 2, 0}, {x + w / 2, 0}));
                // The spacing is drawn again for every joint, so the number of draws depends on
                // the height of the image. The same seed therefore gives a different grove at
                // another size.
                for (float y = top + 30; y < c.H; y += rng.range(34, 50)) {
                    p.line({x - w / 2 - 1, y}, {x + w / 2 + 1, y}, 2, darken(col, 0.3f));
                    if (rng.next() < 0.35f) {
                        // The sign picks the side of the stalk and also mirrors the tilt of the
                        // leaves, so both leaves point outwards.
                        float s = rng.next() < 0.5f ? -1.f : 1.f;
                        p.ellipse({x + s * 14, y - 6}, 14, 3, col, s * 0.5f);
                        p.ellipse({x + s * 12, y + 2}, 12, 2.6f, darken(col, 0.1f), s * 0.2f);
                    }
                }
            }
            break;
        }
        case Scenery::IceSpires: {
            int n = count(9);
            for (int i = 0; i < n; ++i) {
                float x = (i + rng.range(0.1f, 0.9f)) / n * c.W, h = size * rng.range(0.45f, 1.f);
                float w = h * rng.range(0.12f, 0.2f), lean = rng.range(-0.08f, 0.08f) * h;
                Vec2 tip{x + lean, base - h};
                // The two faces share the tip and a foot point slightly right of the middle. The
                // off-centre split with a light and a dark side makes the spire look faceted.
                Vec2 l1[] = {{x - w, base}, tip, {x + w * 0.1f, base}};
                Vec2 r1[] = {{x + w * 0.1f, base}, tip, {x + w, base}};
                p.polygon(l1, Paint::vertical(lighten(l.color, 0.5f), l.color, base - h, base));
                p.polygon(r1, Paint::vertical(l.color, darken(l.color, 0.25f), base - h, base));
            }
            break;
        }
        case Scenery::Volcano: {
            float cx = c.W * rng.range(0.35f, 0.65f), top = base - size, hw = c.W * 0.38f, cw = c.W * 0.06f;
            // The two inner points lie 6 pixels below the rim and form the crater notch. The lava
            // streams start 3 pixels below the rim.
            Vec2 cone[] = {{cx - hw, base},           {cx - cw, top}, {cx - cw * 0.4f, top + 6},
                           {cx + cw * 0.4f, top + 6}, {cx + cw, top}, {cx + hw, base}};
            p.polygon(cone, layerPaint(l, top, base));
            Color lava = Color::rgb(0xff7a20);
            p.glow({cx, top}, cw * 3, scaleAlpha(lava, 0.8f));
            for (int k = 0; k < 4; ++k) {
                float sx = cx + rng.range(-cw, cw);
                Vec2 s[] = {{sx, top + 3},
                            {sx + rng.range(-20, 20), top + size * 0.3f},
                            {sx + rng.range(-50, 50), top + size * rng.range(0.5f, 0.8f)}};
                p.stroke(s, 5, 1, scaleAlpha(lava, 0.85f));
            }
            for (int k = 0; k < 7; ++k) {
                // t runs from 0 at the crater to 1 at the last puff. Over that distance the radius
                // grows from 16 to 50 pixels and the opacity factor falls from 0.45 to 0.20, so
                // the smoke spreads and thins as it rises and drifts right.
                float t = k / 6.f;
                p.circle({cx + std::sin(t * 4) * 20 + t * 60, top - 20 - t * size * 0.9f}, 16 + t * 34,
                         scaleAlpha(Color::rgb(0x3a3038), 0.45f - t * 0.25f));
            }
            break;
        }
        case Scenery::Ruins: {
            int n = count(6);
            Paint stone = layerPaint(l, base - size, base);
            for (int i = 0; i < n; ++i) {
                float x = (i + rng.range(0.1f, 0.9f)) / n * c.W, w = size * 0.16f, h = size * rng.range(0.35f, 1.f);
                // The middle item becomes the arch: with 6 items it is number 3, and with a single
                // item there is only the arch. The continue at its end skips the broken column.
                if (i == n / 2) {
                    // An arch still standing.
                    float aw = size * 0.7f;
                    p.rect({x - aw / 2, base - size, w, size}, stone);
                    p.rect({x + aw / 2 - w, base - size, w, size}, stone);
                    p.rect({x - aw / 2 - 6, base - size - w * 0.7f, aw + 12, w * 0.7f}, stone);
                    // The vault between the pillars.
                    std::vector<Vec2> vault;
                    // The opening is what remains between the pillars, 0.19 of the layer size on
                    // each side of the centre. The curve springs from 0.55 of the height.
                    float inner = aw / 2 - w, top = base - size * 0.55f;
                    vault.push_back({x - aw / 2 + w, base - size});
                    vault.push_back({x + aw / 2 - w, base - size});
                    // The angle runs from 0 to pi, so the curve goes from right to left. That
                    // follows on from the upper right corner added just before and closes the
                    // shape above the opening without crossing itself.
                    for (int k = 0; k <= 12; ++k) {
                        float a = k / 12.f * kPi;
                        vault.push_back({x + std::cos(a) * inner, top - std::sin(a) * inner * 0.9f});
                    }
                    p.polygon(vault, stone);
                    continue;
                }
                // The uneven upper points give the column its broken top. The base slab is drawn
                // last so that it covers the lower ends of the grooves.
                Vec2 col[] = {{x - w / 2, base},
                              {x - w / 2, base - h},
                              {x - w * 0.1f, base - h - w * 0.4f},
                              {x + w * 0.15f, base - h + w * 0.2f},
                              {x + w / 2, base - h - w * 0.2f},
                              {x + w / 2, base}};
                p.polygon(col, stone);
                for (int k = 1; k < 4; ++k)
                    p.line({x - w / 2 + k * w / 4, base - h + 6}, {x - w / 2 + k * w / 4, base}, 1.2f,
                           darken(l.color, 0.2f));
                p.rect({x - w * 0.7f, base - 8, w * 1.4f, 8}, stone);
            }
            break;
        }
        case Scenery::Pagodas: {
            int n = count(2);
            Color window = Color::rgb(0xffc870, 200);
            for (int i = 0; i < n; ++i) {
                float x = (i + rng.range(0.2f, 0.8f)) / n * c.W;
                pagoda(p, {x, base}, size * rng.range(0.7f, 1.f), l.color, window);
            }
            break;
        }
        case Scenery::FloatingIslands: {
            int n = count(3);
            for (int i = 0; i < n; ++i) {
                float x = (i + rng.range(0.15f, 0.85f)) / n * c.W, y = base + rng.range(-1, 1) * size * 0.5f;
                float w = size * rng.range(0.5f, 0.9f);
                std::vector<Vec2> rock{{x - w, y}, {x + w, y}};
                for (int k = 0; k <= 6; ++k) {
                    float t = k / 6.f;
                    // The underside runs from right to left. The factor is 0 at both ends and 1 in
                    // the middle, so the rock hangs deepest at its centre, with random depths
                    // making it ragged.
                    rock.push_back({x + w - t * 2 * w, y + (1 - std::abs(t * 2 - 1)) * w * rng.range(0.7f, 1.1f) + 4});
                }
                // The rock comes first so that the two green ellipses cover its flat top edge. The
                // tree and the thin waterfall are then set on top of them.
                p.polygon(rock, Paint::vertical(l.color, darken(l.color, 0.45f), y, y + w));
                p.ellipse({x, y}, w * 1.02f, w * 0.14f, Color::rgb(0x6ab84a));
                p.ellipse({x, y - w * 0.04f}, w * 0.9f, w * 0.08f, Color::rgb(0x8ad860));
                tree(p, {x + w * 0.3f, y}, w * 0.6f, Color::rgb(0x4a9a3a), rng);
                p.rect({x - w * 0.6f, y + 2, 4, w * 0.9f},
                       Paint::vertical(scaleAlpha(kWhite, 0.8f), kWhite.withAlpha(0), y, y + w));
            }
            break;
        }
        case Scenery::Stalactites: {
            std::vector<Vec2> ceil{{0, 0}, {c.W, 0}};
            Noise1 nz(seed);
            // The lower edge is sampled from right to left because the outline already went from
            // left to right along the top of the image.
            for (float x = c.W; x >= 0; x -= 6) {
                float y = base + nz.at(x / c.W * 0.999f, 4, 0.6f, false) * size * 0.3f;
                ceil.push_back({x, y});
            }
            p.polygon(ceil, Paint::vertical(darken(l.color, 0.3f), l.color, 0, base + size * 0.3f));
            int n = count(18);
            for (int i = 0; i < n; ++i) {
                float x = rng.range(0, c.W), len = size * rng.range(0.3f, 1.f), w = len * rng.range(0.1f, 0.18f);
                // Uses the same noise and the same arguments as the ceiling, so each spike hangs
                // from the real edge. The 4 pixels subtracted push its root into the rock and hide
                // the joint.
                float y = base + nz.at(x / c.W * 0.999f, 4, 0.6f, false) * size * 0.3f - 4;
                Vec2 t[] = {{x - w, y}, {x + w, y}, {x + rng.range(-3, 3), y + len}};
                p.polygon(t, Paint::vertical(l.color, darken(l.color, 0.35f), y, y + len));
            }
            break;
        }
        case Scenery::Crystals: {
            int n = count(6);
            for (int i = 0; i < n; ++i) {
                float x = (i + rng.range(0.1f, 0.9f)) / n * c.W, h = size * rng.range(0.5f, 1.f);
                Vec2 foot{x, base};
                p.glow(foot + Vec2{0, -h * 0.4f}, h * 0.9f, scaleAlpha(l.color, 0.35f));
                // Gives 3, 4 or 5 crystals per cluster, since pick(3) returns 0 to 2.
                int k = 3 + rng.pick(3);
                for (int j = 0; j < k; ++j)
                    crystal(p, foot + Vec2{rng.range(-h * 0.2f, h * 0.2f), 0}, h * rng.range(0.45f, 1.f),
                            rng.range(-0.6f, 0.6f), l.color);
            }
            break;
        }
        case Scenery::Cliffs: {
            for (int side = 0; side < 2; ++side) {
                // Each side gets its own seed, otherwise the right wall would be a mirror image of
                // the left.
                Noise1 nz(seed + side);
                std::vector<Vec2> pts;
                float edge = side == 0 ? 0 : c.W;
                pts.push_back({edge, c.H});
                pts.push_back({edge, base - size});
                for (float y = base - size; y <= c.H; y += 8) {
                    // The wall reaches inwards by 10 to 22 percent of the image width, so the
                    // middle always stays open.
                    float d = c.W * (0.1f + 0.12f * nz.at((y / c.H) * 0.999f, 4, 0.6f, true));
                    pts.push_back({side == 0 ? d : c.W - d, y});
                }
                // The colours and the end points are swapped for the right wall, so both are dark
                // at the image edge and lighter towards the gap.
                p.polygon(pts, Paint::linear(side == 0 ? darken(l.color, 0.2f) : lighten(l.color, 0.1f),
                                             side == 0 ? lighten(l.color, 0.1f) : darken(l.color, 0.2f),
                                             {side == 0 ? 0.f : c.W * 0.8f, 0}, {side == 0 ? c.W * 0.2f : c.W, 0}));
                for (int k = 0; k < 6; ++k) {
                    float y = rng.range(base - size, c.H), x0 = side == 0 ? 0 : c.W;
                    float x1 = side == 0 ? c.W * rng.range(0.05f, 0.15f) : c.W * (1 - rng.range(0.05f, 0.15f));
                    p.line({x0, y}, {x1, y + 4}, 2, scaleAlpha(darken(l.color, 0.35f), 0.6f));
                }
            }
            break;
        }
        case Scenery::Waterfall: {
            float x = c.W * rng.range(0.25f, 0.75f), w = c.W * 0.05f, top = base - size;
            p.rect({x - w, top, 2 * w, size},
                   Paint::vertical(scaleAlpha(l.color, 0.9f), scaleAlpha(lighten(l.color, 0.3f), 0.95f), top, base));
            for (int k = 0; k < 7; ++k) {
                float sx = x - w + rng.range(0.1f, 0.9f) * 2 * w;
                // Streaks start at different heights in the upper 30 percent but all end at the
                // foot, where the foam circles drawn afterwards cover their ends.
                p.line({sx, top + rng.range(0, size * 0.3f)}, {sx, base}, 1.5f, scaleAlpha(kWhite, 0.6f));
            }
            for (int k = 0; k < 6; ++k)
                p.circle({x + rng.range(-w * 1.5f, w * 1.5f), base}, w * rng.range(0.5f, 0.9f),
                         scaleAlpha(kWhite, 0.5f));
            break;
        }
        case Scenery::Lake: {
            // Covers a strip from the base line downwards. Shapes meant to stand behind the water
            // must come earlier in the layer list.
            p.rect({0, base, c.W, size},
                   Paint::vertical(lighten(l.color, 0.15f), darken(l.color, 0.15f), base, base + size));
            for (int k = 0; k < 22; ++k) {
                float y = base + rng.range(0.05f, 0.95f) * size, x = rng.range(0, c.W), len = rng.range(20, 90);
                p.line({x, y}, {x + len, y}, 1.5f, scaleAlpha(lighten(l.color, 0.55f), 0.5f));
            }
            break;
        }
        case Scenery::Mist: {
            int n = count(5);
            // The layer's alpha also sets the strength of the fade: an alpha of 120 gives a factor
            // of 120 / 255 * 0.7, about 0.33. The low opacity lets the wide ellipses overlap
            // softly.
            for (int i = 0; i < n; ++i)
                p.ellipse({rng.range(0, c.W), base + rng.range(-1, 1) * size * 0.4f}, c.W * rng.range(0.25f, 0.5f),
                          size * rng.range(0.12f, 0.25f), scaleAlpha(l.color, l.color.a / 255.f * 0.7f));
            break;
        }
        case Scenery::VoidCracks: {
            int n = count(3);
            for (int i = 0; i < n; ++i) {
                std::vector<Vec2> pts;
                Vec2 q{rng.range(0, c.W), rng.range(0, base)};
                float ang = rng.range(0, 6.28f);
                for (int k = 0; k < 7; ++k) {
                    pts.push_back(q);
                    // The heading changes by at most 0.8 radians per step, so the crack wanders
                    // without folding sharply back on itself.
                    ang += rng.range(-0.8f, 0.8f);
                    q += Vec2{std::cos(ang), std::sin(ang)} * size * rng.range(0.1f, 0.2f);
                }
                // The same path is drawn twice, first wide and faint as a halo, then narrow and
                // bright as the core. Both strokes taper towards the end.
                p.stroke(pts, 9, 1, scaleAlpha(l.color, 0.35f));
                p.stroke(pts, 3.5f, 0.5f, lighten(l.color, 0.5f));
            }
            break;
        }
        case Scenery::Snowfall:
        case Scenery::Embers:
        case Scenery::Fireflies:
        case Scenery::Petals: {
            int def = l.kind == Scenery::Snowfall ? 160 : (l.kind == Scenery::Petals ? 40 : 50);
            int n = count(def);
            for (int i = 0; i < n; ++i) {
                Vec2 q{rng.range(0, c.W), rng.range(0, c.H)};
                // Replaces the height chosen above. The square root favours large values, so
                // embers gather higher up: a draw of 0.25 lands at 0.55 of the image height, and
                // half of them end above about 0.36.
                if (l.kind == Scenery::Embers) q.y = c.H - std::sqrt(rng.next()) * c.H * 0.9f;
                float s = rng.range(0.6f, 1.4f);
                switch (l.kind) {
                    case Scenery::Snowfall:
                        p.circle(q, 1.2f + s, scaleAlpha(l.color, 0.85f));
                        break;
                    case Scenery::Embers:
                        p.glow(q, 6 * s, scaleAlpha(l.color, 0.6f));
                        p.circle(q, 1.2f * s, lighten(l.color, 0.5f));
                        break;
                    case Scenery::Fireflies:
                        // Fireflies are the one particle kind here that uses the base line: it is
                        // their upper limit, and they spread from there to the bottom edge. The
                        // others cover the picture without it.
                        q.y = rng.range(base, c.H);
                        p.glow(q, 9 * s, scaleAlpha(l.color, 0.55f));
                        p.circle(q, 1.5f, lighten(l.color, 0.6f));
                        break;
                    default:
                        // Petals end up here, as they are the only remaining kind that the outer
                        // case lets through.
                        p.ellipse(q, 3.5f * s, 2 * s, scaleAlpha(l.color, 0.85f), rng.range(0, 3));
                        break;
                }
            }
            break;
        }
    }
}

// ---------------------------------------------------------------------------------------------
void decor(Ctx& c, Decor d, Vec2 at, float s, Rng& rng) {
    // Draws one ground decoration standing at the given point. s scales it with distance. The
    // generator is shared with the ground and the other decorations, so changing the number of
    // draws in one case moves the ones placed later.
    Painter& p = c.p;
    // Used by grass, flower stems, rocks, crystals and reeds. The remaining kinds have fixed
    // colours and ignore the recipe here.
    Color col = c.r.decorColor;
    switch (d) {
        case Decor::Grass:
            for (int k = 0; k < 5; ++k) {
                // Five blades fan out from about -0.6 to 0.6 radians, with the middle one nearly
                // upright.
                float ang = (k - 2) * 0.3f + rng.range(-0.1f, 0.1f);
                p.taper(at + Vec2{(k - 2) * 2.f * s, 0}, at + Vec2{std::sin(ang) * 14 * s, -std::cos(ang) * 16 * s},
                        3 * s, 0.4f, k % 2 ? col : lighten(col, 0.15f));
            }
            break;
        case Decor::Flowers: {
            const Color petals[] = {Color::rgb(0xff6a8a), Color::rgb(0xffd04a), Color::rgb(0xf0f0ff),
                                    Color::rgb(0xc07aff)};
            for (int k = 0; k < 3; ++k) {
                Vec2 top = at + Vec2{(k - 1) * 7 * s, -rng.range(10, 18) * s};
                p.line(at + Vec2{(k - 1) * 4 * s, 0}, top, 1.4f * s, col);
                Color pc = petals[rng.pick(4)];
                for (int j = 0; j < 5; ++j) {
                    // A fifth of a full turn, so the five petals are spaced evenly.
                    float a = j * 1.2566f;
                    p.circle(top + Vec2{std::cos(a), std::sin(a)} * 2.6f * s, 2.2f * s, pc);
                }
                p.circle(top, 1.6f * s, Color::rgb(0xffe070));
            }
            break;
        }
        case Decor::Rocks: {
            Color rc = mix(Color::rgb(0x8a8a90), col, 0.35f);
            Vec2 pts[7];
            float w = rng.range(10, 18) * s, h = w * rng.range(0.5f, 0.8f);
            for (int k = 0; k < 7; ++k) {
                // Angles from pi to two pi have a sine of zero or less, which is upwards on
                // screen. The points form an upper half, and the closing edge gives the rock its
                // flat underside.
                float a = kPi + k / 6.f * kPi;
                pts[k] = at + Vec2{std::cos(a) * w * rng.range(0.85f, 1.1f), std::sin(a) * h * rng.range(0.8f, 1.1f)};
            }
            p.ellipse(at + Vec2{2, 1}, w * 1.1f, 3 * s, scaleAlpha(Color::rgb(0x101018), 0.3f));
            p.polygon(pts, Paint::vertical(lighten(rc, 0.2f), darken(rc, 0.3f), at.y - h, at.y));
            p.line(at + Vec2{-w * 0.4f, -h * 0.6f}, at + Vec2{w * 0.1f, -h * 0.8f}, 1.5f * s, scaleAlpha(kWhite, 0.4f));
            break;
        }
        case Decor::Cacti: {
            Color cc = Color::rgb(0x4a8a4a);
            float h = rng.range(30, 46) * s, w = 8 * s;
            p.line(at, at + Vec2{0, -h}, w,
                   Paint::linear(lighten(cc, 0.2f), darken(cc, 0.2f), at - Vec2{w / 2, 0}, at + Vec2{w / 2, 0}));
            // Each arm goes straight out from the stem and then up. Different heights and lengths
            // on the two sides avoid a symmetrical look.
            Vec2 a1[] = {at + Vec2{0, -h * 0.45f}, at + Vec2{-w * 1.5f, -h * 0.45f}, at + Vec2{-w * 1.5f, -h * 0.75f}};
            Vec2 a2[] = {at + Vec2{0, -h * 0.6f}, at + Vec2{w * 1.4f, -h * 0.6f}, at + Vec2{w * 1.4f, -h * 0.85f}};
            p.stroke(a1, w * 0.75f, w * 0.7f, cc);
            p.stroke(a2, w * 0.75f, w * 0.7f, darken(cc, 0.1f));
            break;
        }
        case Decor::Bones: {
            Color bc = Color::rgb(0xe8e0c8);
            p.line(at + Vec2{-12 * s, -2 * s}, at + Vec2{8 * s, -4 * s}, 2.5f * s, bc);
            for (float e : {-12.f, 8.f}) {
                // Matches the height of the shaft at each end, -2 on the left and -4 on the right,
                // so the pairs of knobs sit on its tips.
                float y = e < 0 ? -2 : -4;
                p.circle(at + Vec2{e * s, (y - 1.5f) * s}, 2 * s, bc);
                p.circle(at + Vec2{e * s, (y + 1.5f) * s}, 2 * s, bc);
            }
            Vec2 sk = at + Vec2{16 * s, -6 * s};
            p.circle(sk, 6 * s, bc);
            p.roundRect({sk.x - 3.5f * s, sk.y + 3 * s, 7 * s, 4 * s}, 1.5f * s, bc);
            p.circle(sk + Vec2{-2.2f * s, 0}, 1.8f * s, Color::rgb(0x302820));
            p.circle(sk + Vec2{2.2f * s, 0}, 1.8f * s, Color::rgb(0x302820));
            break;
        }
        case Decor::Mushrooms: {
            const Color caps[] = {Color::rgb(0xe04a3a), Color::rgb(0xc08040), Color::rgb(0x9a6ad0)};
            Color cap = caps[rng.pick(3)];
            for (int k = 0; k < 2; ++k) {
                // The first mushroom is the large one, and the second is smaller and stands to its
                // right. The cap colour is picked once before the loop so that both belong to the
                // same kind.
                float h = (k ? 9 : 14) * s, r = (k ? 6 : 9) * s;
                Vec2 b = at + Vec2{k * 12 * s, 0};
                p.line(b, b + Vec2{0, -h}, 3.5f * s, Color::rgb(0xf0e6d0));
                auto dome = std::vector<Vec2>{};
                for (int j = 0; j <= 10; ++j) {
                    // Traces the upper half of an ellipse. Closing the polygon draws the flat
                    // underside of the cap at the top of the stem.
                    float a = kPi + j / 10.f * kPi;
                    dome.push_back(b + Vec2{std::cos(a) * r, -h + std::sin(a) * r * 0.8f});
                }
                p.polygon(dome, Paint::vertical(lighten(cap, 0.2f), darken(cap, 0.2f), b.y - h - r, b.y - h));
                p.circle(b + Vec2{-r * 0.35f, -h - r * 0.4f}, r * 0.18f, kWhite);
                p.circle(b + Vec2{r * 0.3f, -h - r * 0.25f}, r * 0.13f, kWhite);
            }
            break;
        }
        case Decor::Crystals:
            p.glow(at + Vec2{0, -8 * s}, 20 * s, scaleAlpha(col, 0.4f));
            for (int k = 0; k < 3; ++k)
                crystal(p, at + Vec2{(k - 1) * 4 * s, 0}, (14 + k * 6) * s * (k == 1 ? 1.3f : 1), (k - 1) * 0.5f, col);
            break;
        case Decor::Lanterns: {
            float h = 44 * s;
            p.line(at, at + Vec2{0, -h}, 2.5f * s, Color::rgb(0x4a3020));
            p.line(at + Vec2{0, -h}, at + Vec2{10 * s, -h}, 2 * s, Color::rgb(0x4a3020));
            // The lantern hangs 11 units below the arm. The rims, the tassel and the glow are all
            // placed from this centre, so moving it moves them together.
            Vec2 l = at + Vec2{10 * s, -h + 11 * s};
            p.glow(l, 22 * s, scaleAlpha(Color::rgb(0xffa040), 0.5f));
            p.ellipse(l, 6 * s, 8 * s,
                      Paint::vertical(Color::rgb(0xff5a3a), Color::rgb(0xb02020), l.y - 8 * s, l.y + 8 * s));
            p.rect({l.x - 3 * s, l.y - 9.5f * s, 6 * s, 2 * s}, Color::rgb(0xf0c040));
            p.rect({l.x - 3 * s, l.y + 7.5f * s, 6 * s, 2 * s}, Color::rgb(0xf0c040));
            p.line(l + Vec2{0, 9.5f * s}, l + Vec2{0, 14 * s}, 1.2f * s, Color::rgb(0xf0c040));
            break;
        }
        case Decor::Snow:
            p.ellipse(at, 20 * s, 6 * s, Paint::vertical(kWhite, Color::rgb(0xc8d8ea), at.y - 6 * s, at.y + 6 * s));
            p.ellipse(at + Vec2{12 * s, 1}, 12 * s, 4 * s, Color::rgb(0xe0ecf6));
            break;
        case Decor::Stumps: {
            Color wood = Color::rgb(0x7a5232);
            p.rect({at.x - 8 * s, at.y - 12 * s, 16 * s, 12 * s},
                   Paint::linear(lighten(wood, 0.15f), darken(wood, 0.3f), at - Vec2{8 * s, 0}, at + Vec2{8 * s, 0}));
            p.ellipse(at + Vec2{0, -12 * s}, 8 * s, 3 * s, Color::rgb(0xc8a070));
            p.ellipseRing(at + Vec2{0, -12 * s}, 4 * s, 1.5f * s, 0.8f, Color::rgb(0x8a6040));
            break;
        }
        case Decor::Reeds:
            for (int k = 0; k < 4; ++k) {
                Vec2 top = at + Vec2{(k - 1.5f) * 4 * s + rng.range(-2, 2), -rng.range(26, 40) * s};
                p.taper(at + Vec2{(k - 1.5f) * 2 * s, 0}, top, 2 * s, 0.8f, col);
                // Only every second reed carries a head, so the clump looks uneven.
                if (k % 2 == 0)
                    p.roundRect({top.x - 1.8f * s, top.y - 2 * s, 3.6f * s, 9 * s}, 1.8f * s, Color::rgb(0x6a4028));
            }
            break;
    }
}

}  // namespace

eng::ImagePtr makeBackground(const BackgroundRecipe& in) {
    // Works on a copy, so the limits below do not change the caller's recipe.
    BackgroundRecipe r = in;
    // The lower limit keeps the divisions by width and height valid and the cloud images
    // non-empty. The upper limit bounds memory and drawing time.
    r.width = std::clamp(r.width, 16, 2048);
    r.height = std::clamp(r.height, 16, 2048);
    // Written as a negated comparison so that NaN, for which every comparison is false, is also
    // replaced by 0.1.
    if (!(r.ground >= 0.1f)) r.ground = 0.1f;
    if (r.ground > 1) r.ground = 1;
    auto img = std::make_shared<eng::Image>(r.width, r.height, Color{0, 0, 0, 255});
    Painter p(*img);
    Ctx c{p, r, float(r.width), float(r.height), r.ground * r.height};
    // The sky gradient ends at the ground line, so its bottom colour is the one seen at the
    // horizon.
    p.fill(Paint::vertical(r.skyTop, r.skyBottom, 0, c.G));

    uint32_t seed = r.seed * 2654435761u;
    // Particles go over the ground, everything else behind it.
    for (size_t i = 0; i < r.layers.size(); ++i) {
        Scenery k = r.layers[i].kind;
        // Skips values past Petals. A scenery kind added after it in the enum would be ignored
        // until this test is changed.
        if (int(k) > int(Scenery::Petals)) continue;
        if (k == Scenery::Snowfall || k == Scenery::Embers || k == Scenery::Fireflies || k == Scenery::Petals) continue;
        // The seed depends on the position in the list, so two layers of the same kind look
        // different. The particle pass further down uses the same formula with the same index.
        // Moving a layer changes its look.
        drawLayer(c, r.layers[i], hash32(seed + uint32_t(i) * 7919u));
    }

    // Ground band with a soft lip and some grain.
    Rng rng{hash32(seed ^ 0xabcdu)};
    std::vector<float> ys;
    float ph = rng.range(0, 6.28f);
    for (float x = 0; x <= c.W + 8; x += 8)
        ys.push_back(c.G + std::sin(x * 0.013f + ph) * 4 + std::sin(x * 0.041f + ph * 2) * 2);
    silhouette(p, ys, 8, c.H, Paint::vertical(r.groundTop, r.groundBottom, c.G, c.H));
    {
        std::vector<Vec2> lip;
        for (size_t i = 0; i < ys.size(); ++i) lip.push_back({i * 8.f, ys[i] + 1});
        p.stroke(lip, 3, 3, scaleAlpha(lighten(r.groundTop, 0.25f), 0.8f));
    }
    for (int i = 0; i < 260; ++i) {
        float t = rng.next();
        // Squaring t crowds the speckles near the horizon, and the next line makes nearer ones
        // larger, which suggests depth. With the ground from 700 to 1000 and t = 0.5, y is 779.5
        // and s is about 2.3.
        float y = c.G + 6 + t * t * (c.H - c.G - 6), x = rng.range(0, c.W);
        float s = 1 + 5 * (y - c.G) / std::max(1.f, c.H - c.G);
        Color sp = rng.next() < 0.5f ? darken(r.groundTop, 0.25f) : lighten(r.groundTop, 0.15f);
        p.ellipse({x, y}, s * rng.range(1, 2.5f), s * 0.5f, scaleAlpha(sp, 0.35f));
    }
    // Decorations: a far row along the ground line, a near row at the bottom.
    for (size_t d = 0; d < r.decor.size(); ++d) {
        // Works like the check on scenery kinds: values after Reeds are skipped.
        if (int(r.decor[d]) > int(Decor::Reeds)) continue;
        for (int k = 0; k < 5; ++k) {
            // Three of the five copies go in the far row and are drawn smaller. The two near ones
            // follow, so within one kind the closer copies cover the distant ones.
            bool nearRow = k >= 3;
            float x = rng.range(0.02f, 0.98f) * c.W;
            // With the ground from 700 to 1000, the far row falls between 704 and 775 and the near
            // row between 910 and 996. The strip between them stays free of decorations.
            float y =
                nearRow ? rng.range(c.G + (c.H - c.G) * 0.7f, c.H - 4) : rng.range(c.G + 4, c.G + (c.H - c.G) * 0.25f);
            float s = nearRow ? rng.range(1.1f, 1.5f) : rng.range(0.6f, 0.9f);
            decor(c, r.decor[d], {x, y}, s, rng);
        }
    }
    // Second pass over the same list for the particles alone, so they fall in front of the ground
    // and the decorations wherever they stand in the recipe.
    for (size_t i = 0; i < r.layers.size(); ++i) {
        Scenery k = r.layers[i].kind;
        if (k == Scenery::Snowfall || k == Scenery::Embers || k == Scenery::Fireflies || k == Scenery::Petals)
            drawLayer(c, r.layers[i], hash32(seed + uint32_t(i) * 7919u));
    }
    img->touch();
    return img;
}

// ---------------------------------------------------------------------------------------------
BackgroundRecipe backgroundPreset(int index) {
    // Wraps any index into range, including negative ones: -1 becomes the last preset. The count
    // has to agree with the cases below, because an index without a case would return a recipe
    // with nothing set but the seed.
    index = ((index % kBackgroundPresetCount) + kBackgroundPresetCount) % kBackgroundPresetCount;
    using S = Scenery;
    using D = Decor;
    auto C = [](uint32_t hex, uint8_t a = 255) { return Color::rgb(hex, a); };
    // Size and ground level are not set by the presets, so they stay as the structure initialises
    // them until the caller changes them.
    BackgroundRecipe b;
    // Gives each preset its own fixed seed, 207 for index 2, so a preset looks the same each time.
    // A caller can change it to vary the arrangement.
    b.seed = uint32_t(index) * 97u + 13u;
    switch (index) {
        case 0:  // home: green meadows under a clear morning sky, a pagoda on the far hills
            b.skyTop = C(0x5a9ae8);
            b.skyBottom = C(0xd8f0f8);
            // Entries are listed from back to front, because scenery is painted in this order.
            // Each holds kind, colour, base, height and an optional count.
            b.layers = {{S::Sun, C(0xfff0a0), 0.18f, 0.05f},       {S::Clouds, C(0xffffff, 230), 0.22f, 0.08f},
                        {S::Mountains, C(0x9ab4d0), 0.62f, 0.28f}, {S::Hills, C(0x7ab06a), 0.7f, 0.14f},
                        {S::Pagodas, C(0x4a6a5a), 0.68f, 0.2f, 1}, {S::Forest, C(0x4a8a3a), 0.75f, 0.12f},
                        {S::Petals, C(0xffb0c8), 0, 0, 18}};
            b.groundTop = C(0x7ec05a);
            b.groundBottom = C(0x3e7a30);
            b.decor = {D::Grass, D::Flowers, D::Rocks};
            b.decorColor = C(0x4a9a3a);
            break;
        case 1:  // endless desert: dunes under a blazing orange sky
            b.skyTop = C(0xe8904a);
            b.skyBottom = C(0xf8e0a0);
            // The second dune layer peaks between 0.64 and 0.74 of the height, so it partly buries
            // the ruins, whose feet are at 0.68.
            b.layers = {{S::Sun, C(0xfff4c0), 0.3f, 0.07f},
                        {S::Dunes, C(0xe0a860), 0.62f, 0.12f},
                        {S::Ruins, C(0xc08850), 0.68f, 0.16f, 4},
                        {S::Dunes, C(0xd89040), 0.74f, 0.1f}};
            b.groundTop = C(0xe8b868);
            b.groundBottom = C(0xb07a3a);
            b.decor = {D::Cacti, D::Bones, D::Rocks};
            b.decorColor = C(0xa08050);
            break;
        case 2:  // bright forest: layered green canopies and sunbeams
            b.skyTop = C(0x7ac0e0);
            b.skyBottom = C(0xe0f4d8);
            // Three forests with lower base lines and darker greens. Each one fills the area
            // beneath its trees and so hides the feet of the forest behind.
            b.layers = {{S::Clouds, C(0xffffff, 200), 0.18f, 0.06f, 4},
                        {S::Forest, C(0x6aa870), 0.6f, 0.3f},
                        {S::Forest, C(0x3e8a44), 0.7f, 0.3f},
                        {S::Forest, C(0x2a6a30), 0.76f, 0.2f, 10},
                        {S::Fireflies, C(0xf0ff90), 0.75f, 0, 14}};
            b.groundTop = C(0x5a9a40);
            b.groundBottom = C(0x2e5a22);
            b.decor = {D::Mushrooms, D::Grass, D::Stumps};
            b.decorColor = C(0x3a8a30);
            break;
        case 3:  // haunted swamp at dusk: twisted dead trees, mist, fireflies
            b.skyTop = C(0x2a2050);
            b.skyBottom = C(0x6a8a80);
            b.layers = {{S::Moon, C(0xe8f0d0), 0.2f, 0.05f},
                        {S::DeadTrees, C(0x2a3a38), 0.68f, 0.6f, 6},
                        {S::Mist, C(0xa0c8b8, 120), 0.68f, 0.2f},
                        {S::Lake, C(0x3a5a50), 0.72f, 0.05f},
                        {S::Fireflies, C(0xc0ff60), 0.6f, 0, 26}};
            b.groundTop = C(0x3a5a3a);
            b.groundBottom = C(0x1a2a22);
            b.decor = {D::Reeds, D::Mushrooms, D::Bones};
            b.decorColor = C(0x4a6a3a);
            break;
        case 4:  // cave: dark rock ceiling with stalactites, glowing crystals
            b.skyTop = C(0x101018);
            b.skyBottom = C(0x3a3048);
            // The ceiling edge stays between 0.05 and 0.14 of the height, and the longest spikes
            // hang down to about 0.44, which leaves the crystals at 0.7 clear.
            b.layers = {{S::Crystals, C(0x70c0ff), 0.7f, 0.18f, 5},
                        {S::Stalactites, C(0x3a3440), 0.05f, 0.3f, 22},
                        {S::Mist, C(0x6080a0, 60), 0.65f, 0.2f, 3}};
            b.groundTop = C(0x4a4250);
            b.groundBottom = C(0x1e1a24);
            b.decor = {D::Rocks, D::Crystals};
            b.decorColor = C(0x80d0ff);
            break;
        case 5:  // snowfield: pale sky, white peaks, snowy pines, falling snow
            b.skyTop = C(0x8ab0d8);
            b.skyBottom = C(0xe8f0f8);
            b.layers = {{S::SnowPeaks, C(0x8aa0c0), 0.64f, 0.4f},
                        {S::PineForest, C(0x3a5a5a), 0.72f, 0.16f},
                        {S::Snowfall, C(0xffffff), 0, 0}};
            b.groundTop = C(0xf0f6fc);
            b.groundBottom = C(0xb0c4da);
            b.decor = {D::Snow, D::Rocks};
            b.decorColor = C(0xa0b0c0);
            break;
        case 6:  // frozen night: ice spires under an aurora and stars
            b.skyTop = C(0x0a1030);
            b.skyBottom = C(0x2a5a7a);
            // The tallest spires reach 0.29 of the height, up into the aurora at 0.32, so they
            // have to come after it to stand in front.
            b.layers = {{S::Stars, C(0xffffff), 0.6f, 0},
                        {S::Aurora, C(0x50f0a0), 0.32f, 0.35f},
                        {S::IceSpires, C(0x80c8e8), 0.74f, 0.45f, 10},
                        {S::Mist, C(0xc0e8ff, 70), 0.72f, 0.1f}};
            b.groundTop = C(0xa8d0e8);
            b.groundBottom = C(0x4a7090);
            b.decor = {D::Crystals, D::Snow};
            b.decorColor = C(0xa0e8ff);
            break;
        case 7:  // volcano: smoking peak, lava streams, rising embers
            b.skyTop = C(0x200a10);
            b.skyBottom = C(0xa03a20);
            // The crater lies at 0.2 of the height and the smoke climbs 0.45 further, so it drifts
            // out of the top of the picture. The low mountains come second to hide the foot of the
            // cone.
            b.layers = {{S::Volcano, C(0x3a2428), 0.7f, 0.5f},
                        {S::Mountains, C(0x2a1a1e), 0.74f, 0.16f},
                        {S::Embers, C(0xff8030), 0, 0, 60}};
            b.groundTop = C(0x4a2a24);
            b.groundBottom = C(0x1a0c0c);
            b.decor = {D::Rocks, D::Bones, D::Crystals};
            b.decorColor = C(0xff6a20);
            break;
        case 8:  // sky realm: floating islands over a sea of clouds
            b.skyTop = C(0x6ab0f8);
            b.skyBottom = C(0xf8e8f0);
            b.layers = {{S::Sun, C(0xfffae0), 0.14f, 0.05f},
                        {S::FloatingIslands, C(0x9a8070), 0.4f, 0.12f, 3},
                        {S::Clouds, C(0xffffff, 240), 0.7f, 0.05f, 8},
                        {S::Clouds, C(0xf4f0ff, 250), 0.76f, 0.03f, 7}};
            b.groundTop = C(0xf8f8ff);
            b.groundBottom = C(0xc8d0f0);
            b.decor = {D::Flowers, D::Crystals};
            b.decorColor = C(0xf0d060);
            break;
        case 9:  // abyss: a void sky split by glowing cracks, broken ruins
            b.skyTop = C(0x05020a);
            b.skyBottom = C(0x3a1050);
            b.layers = {{S::Stars, C(0xc080ff), 0.7f, 0, 80},
                        {S::VoidCracks, C(0xd050ff), 0.6f, 0.6f, 4},
                        {S::Ruins, C(0x24142e), 0.74f, 0.3f, 5},
                        {S::Mist, C(0x8030a0, 80), 0.74f, 0.1f}};
            b.groundTop = C(0x2e1a3a);
            b.groundBottom = C(0x0a0510);
            b.decor = {D::Bones, D::Crystals, D::Rocks};
            b.decorColor = C(0xc060ff);
            break;
        case 10:  // bamboo grove in green mist
            b.skyTop = C(0xa8d0b0);
            b.skyBottom = C(0xe8f4e0);
            // Pale stalks, mist, then darker stalks: the haze lies over the far grove only, which
            // separates the two in depth.
            b.layers = {{S::Bamboo, C(0x9ac890), 0.6f, 0.7f, 12},
                        {S::Mist, C(0xf0fff0, 150), 0.6f, 0.2f},
                        {S::Bamboo, C(0x4a8a40), 0.7f, 0.9f, 9}};
            b.groundTop = C(0x6a9a50);
            b.groundBottom = C(0x34562a);
            b.decor = {D::Grass, D::Rocks, D::Lanterns};
            b.decorColor = C(0x4a8a3a);
            break;
        case 11:  // sunset ruins: columns and an arch against a purple-gold sky
            b.skyTop = C(0x5a3a7a);
            b.skyBottom = C(0xf8a860);
            // The sun's centre is at 0.62 and the hills rise to between about 0.55 and 0.65, so
            // drawing them afterwards makes it look partly set.
            b.layers = {{S::Sun, C(0xffd080), 0.62f, 0.08f},
                        {S::Hills, C(0x8a5a6a), 0.66f, 0.1f},
                        {S::Ruins, C(0x6a4a58), 0.74f, 0.34f, 6}};
            b.groundTop = C(0xa08060);
            b.groundBottom = C(0x5a4030);
            b.decor = {D::Rocks, D::Grass, D::Bones};
            b.decorColor = C(0x8a8a4a);
            break;
        case 12:  // misty ink-wash peaks
            b.skyTop = C(0xd8dcd8);
            b.skyBottom = C(0xf4f2ea);
            // Each mist layer sits near the base of the ridge before it and is painted over by the
            // next, darker ridge. Changing this order would lose the fading into the distance.
            b.layers = {{S::Sun, C(0xe86040), 0.22f, 0.035f},          {S::Mountains, C(0xb8c0c4), 0.5f, 0.32f},
                        {S::Mist, C(0xffffff, 200), 0.5f, 0.15f},      {S::Mountains, C(0x8a969c), 0.62f, 0.3f},
                        {S::Mist, C(0xffffff, 170), 0.63f, 0.12f},     {S::Mountains, C(0x4a565c), 0.74f, 0.22f},
                        {S::PineForest, C(0x2a3438), 0.75f, 0.08f, 14}};
            b.groundTop = C(0x7a847a);
            b.groundBottom = C(0x3a423e);
            b.decor = {D::Rocks, D::Reeds};
            b.decorColor = C(0x4a5a4a);
            break;
        case 13:  // moonlit lake with lanterns
            b.skyTop = C(0x0a1438);
            b.skyBottom = C(0x3a4a8a);
            // Mountains are filled down to the bottom of the image, so the lake must follow them.
            // It begins at 0.6, exactly at the feet of the pagodas.
            b.layers = {{S::Stars, C(0xffffff), 0.55f, 0, 90},    {S::Moon, C(0xfff4d0), 0.2f, 0.07f},
                        {S::Mountains, C(0x1e2a50), 0.6f, 0.16f}, {S::Pagodas, C(0x141a34), 0.6f, 0.18f, 2},
                        {S::Lake, C(0x24346a), 0.6f, 0.15f},      {S::Fireflies, C(0xffd070), 0.6f, 0, 16}};
            b.groundTop = C(0x3a4a5a);
            b.groundBottom = C(0x141a24);
            b.decor = {D::Lanterns, D::Reeds, D::Rocks};
            b.decorColor = C(0x3a5a4a);
            break;
        case 14:  // crystal cavern with an underground waterfall
            b.skyTop = C(0x0a2428);
            b.skyBottom = C(0x1a5a5a);
            // Base and height are equal, which puts the top of the waterfall at the upper image
            // edge. The ceiling is drawn next and covers its start.
            b.layers = {{S::Waterfall, C(0x60d0e0), 0.72f, 0.72f},
                        {S::Stalactites, C(0x1a3a3e), 0.04f, 0.22f, 16},
                        {S::Crystals, C(0x40f0c0), 0.74f, 0.24f, 5},
                        {S::Mist, C(0x80fff0, 60), 0.72f, 0.1f}};
            b.groundTop = C(0x2a5050);
            b.groundBottom = C(0x0e2224);
            b.decor = {D::Crystals, D::Mushrooms, D::Rocks};
            b.decorColor = C(0x40f0c0);
            break;
        case 15:  // autumn canyon: red cliffs and maple trees
            b.skyTop = C(0x5a90c8);
            b.skyBottom = C(0xf8d8b0);
            b.layers = {{S::Clouds, C(0xfff4e8, 220), 0.2f, 0.06f, 4},
                        {S::Cliffs, C(0xb0603a), 0.74f, 0.7f},
                        {S::Forest, C(0xe0602a), 0.72f, 0.2f, 10},
                        {S::Forest, C(0xc8402a), 0.76f, 0.14f, 8},
                        {S::Petals, C(0xf08030), 0, 0, 40}};
            b.groundTop = C(0xb08050);
            b.groundBottom = C(0x6a4028);
            b.decor = {D::Rocks, D::Stumps, D::Grass};
            b.decorColor = C(0xc08a3a);
            break;
        case 16:  // celestial palace: golden clouds and heavenly towers in a violet sky
            b.skyTop = C(0x2a1a5a);
            b.skyBottom = C(0xf0c070);
            // The cloud layers come after the towers and lie just below their feet at 0.66, so the
            // palace seems to rise out of them.
            b.layers = {{S::Stars, C(0xfff0c0), 0.45f, 0, 70},
                        {S::Sun, C(0xffe8a0), 0.55f, 0.1f},
                        {S::Pagodas, C(0x6a4a7a), 0.66f, 0.34f, 3},
                        {S::Clouds, C(0xffe0a0, 240), 0.68f, 0.04f, 7},
                        {S::Clouds, C(0xfff0d0, 250), 0.74f, 0.03f, 8}};
            b.groundTop = C(0xf0d8a0);
            b.groundBottom = C(0xb08a50);
            b.decor = {D::Lanterns, D::Crystals};
            b.decorColor = C(0xffd060);
            break;
    }
    return b;
}

}  // namespace game::art
