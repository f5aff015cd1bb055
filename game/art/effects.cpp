/*
 * Paints short-lived light effects into a Painter as layered translucent shapes, often a wide
 * faint copy in the effect colour with narrower, paler ones on top. Nothing is kept between calls:
 * the caller passes size, progress and opacity afresh for each frame. Functions with an alpha
 * parameter multiply it into the painter's current alpha and put the old value back at the end, so
 * any early return has to come before that change. Irregular shapes draw their numbers from a
 * caller's seed, so the same seed gives the same shape again.
 */
#include "game/art/effects.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "game/art/creature.h"

namespace game::art::fx {

namespace {
constexpr float kPi = 3.14159265f;
const Color kWhite{255, 255, 255, 255};

// Advances the state in place and returns a value from 0 up to but not including 1, as 24 bits are
// scaled by 2^-24. Results depend on call order, so adding, removing or reordering calls in an
// effect changes its look for existing seeds.
float rnd(uint32_t& s) {
    s = hash32(s + 0x9E3779B9u);
    return (s >> 8) * (1.f / 16777216.f);
}
// A zero or tiny vector gives {1, 0}, straight ahead, which avoids a division by zero.
Vec2 norm(Vec2 v) {
    float l = std::sqrt(v.x * v.x + v.y * v.y);
    return l > 1e-6f ? v * (1 / l) : Vec2{1, 0};
}
}  // namespace

void slash(Painter& p, Vec2 centre, float radius, float a0, float a1, float width, Color c, float alpha) {
    if (alpha <= 0) return;
    const int n = 18;
    // Builds one closed blade: along the outer edge from a0 to a1, then back along the inner edge.
    // At t = 0 the half width is 0, so both edges meet in a point at the trailing end.
    auto band = [&](float w, Color col, float al) {
        std::vector<Vec2> pts;
        pts.reserve(2 * n + 2);
        for (int i = 0; i <= n; ++i) {
            float t = i / float(n);
            float a = a0 + (a1 - a0) * t;
            // Past t = 0.92 the blade narrows again, down to 40% at the very end. With 18 steps
            // only the last two points feel it: t = 17/18 gives a factor of about 0.82 and t = 1
            // gives 0.4. The inner loop repeats this formula and must stay in step with it.
            float half = w * 0.5f * std::pow(t, 0.9f) * (t > 0.92f ? (1 - t) / 0.08f * 0.6f + 0.4f : 1.f);
            pts.push_back(centre + dirOf(a) * (radius + half));
        }
        for (int i = n; i >= 0; --i) {
            float t = i / float(n);
            float a = a0 + (a1 - a0) * t;
            float half = w * 0.5f * std::pow(t, 0.9f) * (t > 0.92f ? (1 - t) / 0.08f * 0.6f + 0.4f : 1.f);
            // The inner edge moves only 60% as far as the outer one, so the blade bulges away from
            // the centre.
            pts.push_back(centre + dirOf(a) * (radius - half * 0.6f));
        }
        float old = p.alpha();
        p.setAlpha(old * al);
        p.polygon(pts, col);
        p.setAlpha(old);
    };
    band(width * 1.6f, c, 0.45f * alpha);
    band(width, lighten(c, 0.4f), 0.8f * alpha);
    band(width * 0.4f, kWhite, 0.95f * alpha);
}

void star(Painter& p, Vec2 c, float r, Color col, float alpha, float angle) {
    if (alpha <= 0 || r <= 0) return;
    float old = p.alpha();
    p.setAlpha(old * alpha);
    p.glow(c, r * 1.4f, scaleAlpha(col, 0.7f));
    std::vector<Vec2> pts;
    for (int i = 0; i < 8; ++i) {
        float a = angle + i * kPi / 4;
        // Eight points 45 degrees apart alternate between r and 0.28 r, giving four long spikes
        // with deep notches.
        float rr = i % 2 ? r * 0.28f : r;
        pts.push_back(c + Vec2{std::cos(a), std::sin(a)} * rr);
    }
    p.polygon(pts, lighten(col, 0.35f));
    // Shrinks the same points around c, so the white core stays aligned with the coloured star
    // under it.
    for (auto& q : pts) q = c + (q - c) * 0.55f;
    p.polygon(pts, kWhite);
    p.setAlpha(old);
}

void sparks(Painter& p, Vec2 c, float r, int n, uint32_t seed, Color col, float alpha) {
    if (alpha <= 0) return;
    float old = p.alpha();
    p.setAlpha(old * alpha);
    uint32_t s = seed;
    for (int i = 0; i < n; ++i) {
        float a = rnd(s) * 2 * kPi;
        // With r = 10 a streak starts 3 to 7 units out and ends 6.5 to 14.5 units out, leaving the
        // middle empty.
        float d0 = r * (0.3f + 0.4f * rnd(s)), d1 = d0 + r * (0.35f + 0.4f * rnd(s));
        Vec2 u{std::cos(a), std::sin(a)};
        p.taper(c + u * d0, c + u * d1, 1.8f, 0.3f, i % 2 ? kWhite : lighten(col, 0.3f));
    }
    p.setAlpha(old);
}

void orb(Painter& p, Vec2 c, float r, Vec2 dir, float trail, Color col, float alpha) {
    if (alpha <= 0) return;
    float old = p.alpha();
    p.setAlpha(old * alpha);
    Vec2 u = norm(dir);
    if (trail > 0) {
        // The trail widens toward the ball and is painted first, so the ball covers its blunt end.
        p.taper(c - u * trail, c, 0.5f, r * 1.6f, scaleAlpha(col, 0.45f));
        p.taper(c - u * trail * 0.6f, c, 0.3f, r * 0.9f, scaleAlpha(lighten(col, 0.5f), 0.6f));
    }
    p.glow(c, r * 2.4f, scaleAlpha(col, 0.6f));
    p.circle(c, r, Paint::radial(kWhite, lighten(col, 0.2f), c - Vec2{r * 0.3f, r * 0.3f}, r * 1.1f));
    p.setAlpha(old);
}

void arrow(Painter& p, Vec2 tip, Vec2 dir, float len, Color shaft, Color glow, float alpha) {
    if (alpha <= 0) return;
    float old = p.alpha();
    p.setAlpha(old * alpha);
    // dir may have any length. n is perpendicular to u: flying right, u = {1, 0} gives n = {0,
    // -1}, which is up on screen.
    Vec2 u = norm(dir), n{u.y, -u.x};
    p.taper(tip - u * (len * 2.2f), tip - u * 2, 0.3f, 3.2f, scaleAlpha(glow, 0.35f));
    p.line(tip - u * len, tip - u * 2, 1.1f, shaft);
    p.triangle(tip, tip - u * 4 + n * 1.9f, tip - u * 4 - n * 1.9f, Color::rgb(0xe8eef4));
    // Two mirrored feathers at the tail. With len = 20 they reach from 17 to 20.5 units behind the
    // tip.
    p.triangle(tip - u * (len - 3), tip - u * (len + 0.5f) + n * 2.2f, tip - u * (len - 0.5f), glow);
    p.triangle(tip - u * (len - 3), tip - u * (len + 0.5f) - n * 2.2f, tip - u * (len - 0.5f), glow);
    p.setAlpha(old);
}

void wave(Painter& p, Vec2 c, float r, Color col, float alpha) {
    // A crescent bulging forward: the sword's edge sent flying.
    if (alpha <= 0 || r <= 0) return;
    float old = p.alpha();
    p.setAlpha(old * alpha);
    auto crescent = [&](float grow, float thick, Color cc) {
        std::vector<Vec2> pts;
        const int n = 14;
        for (int i = 0; i <= n; ++i) {
            // pi/2 is straight ahead for dirOf, so the outer arc spans 1.15 radians to either side
            // of forward.
            float a = kPi / 2 + (i / float(n) - 0.5f) * 2.3f;
            pts.push_back(c + dirOf(a) * (r + grow));
        }
        for (int i = n; i >= 0; --i) {
            float t = i / float(n) - 0.5f, a = kPi / 2 + t * 2.1f;
            // The inner edge is cut deepest in the middle (t = 0) and not at all at the horns (t =
            // ±0.5). With r = 20, thick = 0.5 and grow = 0 the middle radius is 10; the shift back
            // by 5 then leaves the crescent 15 units thick there.
            float inner = r * (1 - thick * (1 - 4 * t * t)) - grow * 0.5f;
            pts.push_back(c - Vec2{r * thick * 0.5f, 0} + dirOf(a) * inner);
        }
        p.polygon(pts, cc);
    };
    crescent(r * 0.25f, 0.6f, scaleAlpha(col, 0.45f));
    crescent(0, 0.5f, lighten(col, 0.35f));
    crescent(-r * 0.12f, 0.22f, kWhite);
    p.setAlpha(old);
}

void claws(Painter& p, Vec2 c, float size, Color col, float alpha) {
    if (alpha <= 0) return;
    float old = p.alpha();
    p.setAlpha(old * alpha);
    for (int k = -1; k <= 1; ++k) {
        Vec2 off{k * size * 0.32f, k * size * 0.12f};
        Vec2 a = c + off + Vec2{-size * 0.35f, -size * 0.55f};
        Vec2 m = c + off + Vec2{size * 0.05f, 0};
        Vec2 b = c + off + Vec2{size * 0.25f, size * 0.55f};
        // Each tear is two tapers that share the same width at m, so they join without a step and
        // run thin at both ends.
        p.taper(a, m, 0.4f, size * 0.2f, scaleAlpha(col, 0.7f));
        p.taper(m, b, size * 0.2f, 0.4f, scaleAlpha(col, 0.7f));
        p.taper(a, m, 0.2f, size * 0.09f, kWhite);
        p.taper(m, b, size * 0.09f, 0.2f, kWhite);
    }
    p.setAlpha(old);
}

void shock(Painter& p, Vec2 c, float rx, float ry, float width, Color col, float alpha) {
    if (alpha <= 0) return;
    float old = p.alpha();
    p.setAlpha(old * alpha);
    // Draws one ring at the given radii; it expands only if the caller passes larger ones from
    // frame to frame.
    p.ellipseRing(c, rx, ry, width * 1.8f, scaleAlpha(col, 0.4f));
    p.ellipseRing(c, rx, ry, width, lighten(col, 0.4f));
    p.setAlpha(old);
}

void breath(Painter& p, Vec2 from, float len, float spread, uint32_t seed, Color col, float alpha) {
    if (alpha <= 0 || len <= 0) return;
    float old = p.alpha();
    p.setAlpha(old * alpha);
    uint32_t s = seed;
    // Puffs grow and darken toward the far end; the hot core stays near the mouth.
    const Color hot = lighten(col, 0.75f), smoke = darken(col, 0.45f);
    // Runs from the far end to the near one so that the hot puffs lie over the dark ones. The cone
    // points along +x in the painter's space, so another heading needs a transform set by the
    // caller.
    for (int i = 15; i >= 0; --i) {
        float t = (i + rnd(s) * 0.8f) / 16.f;
        Vec2 q = from + Vec2{len * t, (rnd(s) - 0.5f) * spread * t};
        float r = 1.8f + spread * 0.36f * t;
        // Hot at the mouth, the plain colour at t = 0.5, then at most about 68% of the way to
        // smoke, because t stays below 0.99.
        Color cc = t < 0.5f ? mix(hot, col, t * 2) : mix(col, smoke, (t - 0.5f) * 1.4f);
        p.circle(q, r, scaleAlpha(cc, 0.85f - t * 0.3f));
    }
    p.taper(from, from + Vec2{len * 0.45f, 0}, 1.5f, spread * 0.25f, scaleAlpha(kWhite, 0.7f));
    p.setAlpha(old);
}

void speedLines(Painter& p, Vec2 c, float h, float len, uint32_t seed, Color col, float alpha) {
    if (alpha <= 0) return;
    float old = p.alpha();
    p.setAlpha(old * alpha);
    uint32_t s = seed;
    for (int i = 0; i < 5; ++i) {
        float y = c.y + (i / 4.f - 0.5f) * h + (rnd(s) - 0.5f) * 3;
        // With len = 20 the front end lies up to 6 units behind c.x and the streak runs 12 to 20
        // units further back.
        float x = c.x - rnd(s) * len * 0.3f;
        p.taper({x - len * (0.6f + 0.4f * rnd(s)), y}, {x, y}, 0.2f, 1.6f, scaleAlpha(col, 0.7f));
    }
    p.setAlpha(old);
}

void bite(Painter& p, Vec2 c, float size, float open, Color col, float alpha) {
    if (alpha <= 0) return;
    float old = p.alpha();
    p.setAlpha(old * alpha);
    // The distance of each row from c.y: for size 20 it is 3 when shut and 13 when open is 1.
    float gap = size * (0.15f + open * 0.5f);
    for (int row = 0; row < 2; ++row) {
        float s = row == 0 ? -1.f : 1.f;
        float y = c.y + s * gap;
        std::vector<Vec2> arc;
        for (int i = 0; i <= 8; ++i) {
            float t = i / 8.f - 0.5f;
            arc.push_back({c.x + t * size * 1.6f, y + s * std::abs(t) * t * 0 + s * t * t * size * 0.8f});
        }
        p.stroke(arc, size * 0.12f, size * 0.12f, scaleAlpha(col, 0.6f));
        for (int i = 0; i < 4; ++i) {
            float t = (i + 0.5f) / 4.f - 0.5f;
            Vec2 b{c.x + t * size * 1.4f, y + s * t * t * size * 0.8f};
            // Row 0 is the upper jaw, with s = -1, and subtracting s turns each fang toward the
            // centre line. Fangs are longer than the shut gap (7 against 3 for size 20), so the
            // closed rows overlap.
            p.triangle(b - Vec2{size * 0.12f, 0}, b + Vec2{size * 0.12f, 0}, b - Vec2{0, s * size * 0.35f}, kWhite);
        }
    }
    p.setAlpha(old);
}

void rocks(Painter& p, Vec2 c, float spread, float t, uint32_t seed, Color col) {
    uint32_t s = seed;
    for (int i = 0; i < 6; ++i) {
        float vx = (rnd(s) - 0.5f) * 2 * spread, vy = -(0.6f + rnd(s)) * spread * 1.3f;
        // A thrown path: upward speed against a fall growing with t squared. The chunks start
        // together at c and are back at that height between t = 0.35 and 0.95. Keep the seed fixed
        // while t advances, or they jump to new paths.
        Vec2 q = c + Vec2{vx * t, vy * t + spread * 2.2f * t * t};
        float r = 1.4f + rnd(s) * 2.2f;
        Vec2 pts[5];
        for (int k = 0; k < 5; ++k) {
            // The jitter stays below 0.6 radians, less than the 1.26 between corners, so the
            // corners keep their order around the chunk.
            float a = k * 2 * kPi / 5 + rnd(s) * 0.6f;
            pts[k] = q + Vec2{std::cos(a), std::sin(a)} * r * (0.7f + 0.5f * rnd(s));
        }
        p.polygon(pts, i % 2 ? col : darken(col, 0.25f));
    }
}

void gather(Painter& p, Vec2 c, float r, float t, uint32_t seed, Color col) {
    uint32_t s = seed;
    for (int i = 0; i < 10; ++i) {
        float a = rnd(s) * 2 * kPi;
        // At t = 1 a mote has covered 70% of its way: one that began 20 units out stops at 6. The
        // angle does not depend on t, so with a fixed seed each mote moves along a straight line.
        float d = r * (0.4f + 0.6f * rnd(s)) * (1 - t * 0.7f);
        Vec2 q = c + Vec2{std::cos(a), std::sin(a)} * d;
        p.taper(q, q + (c - q) * 0.25f, 1.6f, 0.4f, scaleAlpha(lighten(col, 0.4f), 0.9f));
    }
    p.glow(c, r * (0.3f + 0.5f * t), scaleAlpha(col, 0.5f + 0.3f * t));
}

void sonic(Painter& p, Vec2 c, float r, float spread, float width, Color col, float alpha) {
    if (alpha <= 0 || r <= 0) return;
    float old = p.alpha();
    p.setAlpha(old * alpha);
    for (int half = 0; half < 2; ++half) {
        std::vector<Vec2> pts;
        for (int i = 0; i <= 8; ++i) {
            // Both halves start at the front and thin out toward their ends, so together they read
            // as one arc that is thickest in the middle. spread is the half angle.
            float a = kPi / 2 + (half ? 1.f : -1.f) * spread * i / 8.f;
            pts.push_back(c + dirOf(a) * r);
        }
        p.stroke(pts, width, 0.4f, scaleAlpha(lighten(col, 0.3f), 0.85f));
    }
    p.setAlpha(old);
}

void beam(Painter& p, Vec2 from, Vec2 to, float width, Color col, float alpha) {
    if (alpha <= 0) return;
    float old = p.alpha();
    p.setAlpha(old * alpha);
    p.line(from, to, width * 2.2f, scaleAlpha(col, 0.35f));
    p.line(from, to, width, lighten(col, 0.3f));
    p.line(from, to, width * 0.4f, kWhite);
    // Only the source gets a flare; the far end stays plain.
    p.glow(from, width * 2.5f, scaleAlpha(col, 0.7f));
    p.setAlpha(old);
}

void lightning(Painter& p, Vec2 from, Vec2 to, float width, uint32_t seed, Color col, float alpha) {
    if (alpha <= 0) return;
    Vec2 d = to - from;
    float l = std::sqrt(d.x * d.x + d.y * d.y);
    // Written as a negated test so that a NaN length also returns here, before the division.
    if (!(l > 1e-3f)) return;
    Vec2 u = d * (1 / l), n{u.y, -u.x};
    // Kinks alternate sides so the bolt zigzags instead of wandering.
    const int kinks = std::clamp(int(l / 6), 2, 12);
    std::vector<Vec2> pts{from};
    uint32_t s = seed;
    for (int i = 1; i < kinks; ++i) {
        // The jitter is at most a quarter of a step either way, so the kinks stay in order along
        // the bolt.
        float t = (i + (rnd(s) - 0.5f) * 0.5f) / kinks;
        // A 30-unit bolt has four kinks, each 1.44 to 3.6 units off the axis. From about 42 units
        // on, the limit of 5 takes over.
        float off = (i % 2 ? 1.f : -1.f) * (0.4f + 0.6f * rnd(s)) * std::min(5.f, l * 0.12f);
        pts.push_back(from + d * t + n * off);
    }
    pts.push_back(to);
    float old = p.alpha();
    p.setAlpha(old * alpha);
    p.stroke(pts, width * 2.6f, width * 1.6f, scaleAlpha(col, 0.35f));
    p.stroke(pts, width, width * 0.7f, lighten(col, 0.35f));
    p.stroke(pts, width * 0.4f, width * 0.3f, kWhite);
    // A short fork off the middle.
    size_t m = pts.size() / 2;
    // At least two segments mean at least three points, so m is never an end. Odd kinks lie on the
    // +n side and the fork from them heads to -n, back across the axis. The direction has length
    // 1, so the fork is a quarter of the bolt long, at most 8.
    Vec2 fork = pts[m] + (u * 0.6f + n * (m % 2 ? -0.8f : 0.8f)) * std::min(8.f, l * 0.25f);
    Vec2 br[] = {pts[m], (pts[m] + fork) * 0.5f + n * 1.2f, fork};
    p.stroke(br, width * 0.7f, width * 0.2f, lighten(col, 0.5f));
    p.setAlpha(old);
}

}  // namespace game::art::fx
