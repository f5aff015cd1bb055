/*
 * Turns shapes given in local coordinates into anti-aliased pixels of an image, and adds
 * whole-image passes such as outlining, shading and dissolving. A shape call ends up either in
 * fillSdfHull, which measures a signed distance at pixel centres, or in polygon, which accumulates
 * scanline coverage; glow and fill visit pixels directly. All of these map pixels back to local
 * space through inv_, so gradients follow the transform, and write through blendPixel, which
 * applies the painter's alpha and calls over(). The transform, its inverse and the pixel scale
 * must change together, while the dirty box gathers bounds for touched(). The free passes at the
 * end work on raw pixels and know nothing of the painter's transform or alpha.
 */
#include "game/art/painter.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace game::art {

namespace {

inline float clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
inline float len(float x, float y) { return std::sqrt(x * x + y * y); }
inline float dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }

// Red sits in the lowest byte and alpha in the highest, so `p >> 24` reads the alpha throughout
// these routines. The OR trick in opaqueBounds and the shifts in over() depend on this order.
inline Color unpack(uint32_t p) { return {uint8_t(p), uint8_t(p >> 8), uint8_t(p >> 16), uint8_t(p >> 24)}; }
inline uint32_t pack(Color c) {
    return uint32_t(c.r) | (uint32_t(c.g) << 8) | (uint32_t(c.b) << 16) | (uint32_t(c.a) << 24);
}

// Straight-alpha source-over.
inline uint32_t over(uint32_t dst, Color c, float sa) {
    // The source alpha comes from sa alone and c.a is ignored, so callers must fold the colour's
    // own alpha into sa first.
    if (sa >= 0.999f) return pack({c.r, c.g, c.b, 255});
    uint32_t da8 = dst >> 24;
    // An empty pixel has no meaningful colour, so the source colour is stored unmixed. Averaging
    // it with the zeros underneath would darken soft edges drawn on a transparent layer.
    if (da8 == 0) return pack({c.r, c.g, c.b, uint8_t(sa * 255 + 0.5f)});
    if (da8 == 255) {
        // Over an opaque pixel: a plain weighted average, in integers.
        uint32_t k = uint32_t(sa * 256 + 0.5f), ik = 256 - k;
        // The weights k and ik add up to 256, so the shift by 8 divides exactly by their sum. With
        // sa = 0.5, k is 128, and red 200 over red 100 gives (25600 + 12800) >> 8 = 150.
        uint32_t r = (c.r * k + (dst & 0xff) * ik) >> 8;
        uint32_t g = (c.g * k + ((dst >> 8) & 0xff) * ik) >> 8;
        uint32_t b = (c.b * k + ((dst >> 16) & 0xff) * ik) >> 8;
        return r | (g << 8) | (b << 16) | 0xff000000u;
    }
    Color d = unpack(dst);
    float da = da8 * (1.f / 255.f);
    // Both layers are partly clear here, so the colours are weighted by their share of the
    // resulting alpha. With sa = 0.5 and da = 0.5, oa is 0.75 and the source gets 0.5 / 0.75, two
    // thirds of the colour.
    float oa = sa + da * (1 - sa);
    float ks = sa / oa, kd = 1 - ks;
    auto m = [&](uint8_t s, uint8_t t) { return uint8_t(s * ks + t * kd + 0.5f); };
    return pack({m(c.r, d.r), m(c.g, d.g), m(c.b, d.b), uint8_t(oa * 255 + 0.5f)});
}

// Signed distance (negative inside) of a cone with rounded ends between a (radius r1) and b (r2).
inline float roundCone(Vec2 p, Vec2 a, Vec2 b, float r1, float r2) {
    Vec2 ba = b - a;
    float l2 = dot(ba, ba);
    // With the ends practically on the same spot there is no axis to project on, so the shape is a
    // circle of the larger radius. This also keeps 1 / l2 below finite.
    if (l2 < 1e-6f) return len(p.x - a.x, p.y - a.y) - std::max(r1, r2);
    float rr = r1 - r2, a2 = l2 - rr * rr;
    if (a2 <= 0) {  // one end swallows the other
        return r1 > r2 ? len(p.x - a.x, p.y - a.y) - r1 : len(p.x - b.x, p.y - b.y) - r2;
    }
    Vec2 pa = p - a;
    float y = dot(pa, ba), z = y - l2;
    // q is the part of pa perpendicular to the axis, scaled by l2. Keeping everything multiplied
    // by l2 puts off the division until il2 is applied in the returns.
    Vec2 q = pa * l2 - ba * y;
    float x2 = dot(q, q), y2 = y * y * l2, z2 = z * z * l2;
    float k = (rr > 0 ? 1.f : (rr < 0 ? -1.f : 0.f)) * rr * rr * x2;
    float il2 = 1.f / l2;
    // The nearest surface is one of three: the round cap at b, the cap at a, or the slanted side
    // between them. Comparing signed squares against k picks the region without extra square
    // roots, so each path takes just one.
    if ((z > 0 ? 1.f : -1.f) * a2 * z2 > k) return std::sqrt(x2 + z2) * il2 - r2;
    if ((y > 0 ? 1.f : -1.f) * a2 * y2 < k) return std::sqrt(x2 + y2) * il2 - r1;
    return (std::sqrt(x2 * a2 * il2) + y * rr) * il2 - r1;
}

inline float ellipseDist(Vec2 p, float rx, float ry) {
    rx = std::max(rx, 1e-3f);
    ry = std::max(ry, 1e-3f);
    float k0 = len(p.x / rx, p.y / ry);
    float k1 = len(p.x / (rx * rx), p.y / (ry * ry));
    // At the centre the gradient term k1 vanishes and the quotient would be 0 / 0, so the shorter
    // radius is returned as the depth.
    if (k1 < 1e-6f) return -std::min(rx, ry);
    // A first-order estimate rather than a true distance, though exact on the axes outside. For rx
    // = 10, ry = 5 and p = (20, 0), k0 is 2 and k1 is 0.2, giving 2 * 1 / 0.2 = 10.
    return k0 * (k0 - 1) / k1;
}

float roundRectDist(Vec2 p, const Rect& r, float rad) {
    float hw = r.w / 2, hh = r.h / 2;
    // A radius above half the shorter side is cut down, so a 20 by 10 rectangle with radius 50
    // becomes a capsule with radius 5. The clamp needs a non-negative size, which the callers
    // check beforehand.
    rad = std::clamp(rad, 0.f, std::min(hw, hh));
    float qx = std::abs(p.x - (r.x + hw)) - hw + rad;
    float qy = std::abs(p.y - (r.y + hh)) - hh + rad;
    // The first term measures points beyond the corner centres and the second, which is negative,
    // measures depth inside. At most one of them is non-zero.
    return len(std::max(qx, 0.f), std::max(qy, 0.f)) + std::min(std::max(qx, qy), 0.f) - rad;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
Affine Affine::rotation(float r) {
    float c = std::cos(r), s = std::sin(r);
    return {c, s, -s, c, 0, 0};
}

Affine Affine::operator*(const Affine& o) const {
    // The right-hand matrix acts on a point first, so `tf_ * X` puts X closest to the shape.
    // Swapping the operands would make transforms compose in pixel space instead.
    return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
            b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
}

Affine Affine::inverse() const {
    float det = a * d - b * c;
    // A collapsed transform, for example a scale of 0 on one axis, has no inverse. The zero matrix
    // sends each pixel to the local origin instead of producing infinities.
    if (std::abs(det) < 1e-12f) return {0, 0, 0, 0, 0, 0};
    float id = 1.f / det;
    Affine r{d * id, -b * id, -c * id, a * id, 0, 0};
    // The inverse must undo the translation after the linear part, so the offset is the old one
    // passed through the inverted 2x2 block and negated. It relies on r.a to r.d being set
    // already.
    r.tx = -(r.a * tx + r.c * ty);
    r.ty = -(r.b * tx + r.d * ty);
    return r;
}

// The absolute value makes mirroring harmless, and rotation leaves the result alone. Unequal
// scales are summed up in one number: scaling(2, 8) gives 4.
float Affine::scaleFactor() const { return std::sqrt(std::abs(a * d - b * c)); }

Paint Paint::linear(Color from, Color to, Vec2 p0, Vec2 p1) {
    Paint p;
    p.kind = Kind::Linear;
    p.c0 = from;
    p.c1 = to;
    Vec2 d = p1 - p0;
    float l2 = dot(d, d);
    // Solves for t = 0 at p0 and t = 1 at p1. From (0, 10) to (0, 30), gy is 20 / 400 = 0.05 and
    // g0 is -0.5, so y = 20 gives t = 0.5. If both points coincide the coefficients stay 0 and the
    // paint is `from` everywhere.
    if (l2 > 0) {
        p.gx = d.x / l2;
        p.gy = d.y / l2;
        p.g0 = -(p0.x * p.gx + p0.y * p.gy);
    }
    return p;
}

Paint Paint::radial(Color inner, Color outer, Vec2 centre, float radius) {
    Paint p;
    p.kind = Kind::Radial;
    p.c0 = inner;
    p.c1 = outer;
    p.centre = centre;
    // gx holds the reciprocal of the radius, so at() multiplies instead of dividing. The floor
    // keeps a zero radius from dividing by zero.
    p.gx = 1.f / std::max(radius, 1e-3f);
    return p;
}

// ---------------------------------------------------------------------------------------------
Painter::Painter(eng::Image& target) : img_(target) { updateInverse(); }

// Has to run after any change to tf_, or shapes would be placed by the new transform but measured
// and coloured by the old one. The floor on pxPerUnit_ keeps the one-pixel margin 1 / pxPerUnit_
// finite.
void Painter::updateInverse() {
    inv_ = tf_.inverse();
    pxPerUnit_ = std::max(tf_.scaleFactor(), 1e-4f);
}

// The box is inclusive on all sides and clipped to the image. It starts inverted (huge minimum, -1
// maximum), so the first call sets it without a special case.
void Painter::grow(int x0, int y0, int x1, int y1) {
    dirty_[0] = std::min(dirty_[0], std::max(0, x0));
    dirty_[1] = std::min(dirty_[1], std::max(0, y0));
    dirty_[2] = std::max(dirty_[2], std::min(img_.width() - 1, x1));
    dirty_[3] = std::max(dirty_[3], std::min(img_.height() - 1, y1));
}

Rect Painter::touched() const {
    // A maximum below the minimum means no column was recorded. Otherwise the + 1 turns inclusive
    // bounds into a size: columns 3 to 7 give a width of 5.
    if (dirty_[2] < dirty_[0]) return {};
    return {float(dirty_[0]), float(dirty_[1]), float(dirty_[2] - dirty_[0] + 1), float(dirty_[3] - dirty_[1] + 1)};
}

// Only the transform is stacked; the alpha from setAlpha() survives a restore().
void Painter::save() { stack_.push_back(tf_); }
void Painter::restore() {
    // A surplus restore() leaves the current transform alone.
    if (stack_.empty()) return;
    tf_ = stack_.back();
    stack_.pop_back();
    updateInverse();
}
// New operations act in the current local space. After translate(10, 0) and scale(2, 2), local x =
// 3 lands on pixel coordinate 3 * 2 + 10 = 16.
void Painter::translate(float x, float y) { setTransform(tf_ * Affine::translation(x, y)); }
void Painter::rotate(float r) { setTransform(tf_ * Affine::rotation(r)); }
void Painter::scale(float sx, float sy) { setTransform(tf_ * Affine::scaling(sx, sy)); }

void Painter::blendPixel(uint32_t& dst, Color c, float cover) {
    float sa = c.a * (1.f / 255.f) * cover * alpha_;
    // 0.002 is about half of one 8-bit alpha step, so anything fainter would round away to almost
    // nothing.
    if (sa <= 0.002f) return;
    dst = over(dst, c, sa);
}

template <class Sdf>
void Painter::fillSdf(float x0, float y0, float x1, float y1, const Sdf& sdf, const Paint& p) {
    Vec2 box[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    fillSdfHull(box, 4, sdf, p);
}

template <class Sdf>
void Painter::fillSdfHull(const Vec2* hull, int n, const Sdf& sdf, const Paint& p) {
    // The hull is in local coordinates and must be convex, since a row is treated as one span from
    // its leftmost to its rightmost crossing. Points past the eighth are dropped, so callers pass
    // 4 or 8.
    if (img_.empty() || alpha_ <= 0 || n < 3) return;
    // The convex hull in pixels; each row is visited only where it crosses the hull.
    Vec2 h[8];
    n = std::min(n, 8);
    float miny = 1e30f, maxy = -1e30f;
    for (int i = 0; i < n; ++i) {
        h[i] = tf_.apply(hull[i]);
        miny = std::min(miny, h[i].y);
        maxy = std::max(maxy, h[i].y);
    }
    int iy0 = std::max(0, int(std::floor(miny)) - 1);
    int iy1 = std::min(img_.height() - 1, int(std::ceil(maxy)) + 1);
    if (iy0 > iy1) return;
    uint32_t* px = img_.pixels();
    const int w = img_.width();
    const bool solid = p.kind == Paint::Kind::Solid, linear = p.kind == Paint::Kind::Linear;
    auto colour = [&](Vec2 q) {
        if (solid) return p.c0;
        if (linear) return mix(p.c0, p.c1, p.gx * q.x + p.gy * q.y + p.g0);
        return p.at(q);
    };
    for (int y = iy0; y <= iy1; ++y) {
        float fy = y + 0.5f;
        // Span of the hull on this row, over the row's full height.
        float lo = 1e30f, hi = -1e30f;
        for (int i = 0; i < n; ++i) {
            Vec2 a = h[i], b = h[(i + 1) % n];
            float ya = std::min(a.y, b.y), yb = std::max(a.y, b.y);
            // An edge counts if it touches any part of the pixel row, not just its centre line.
            // Testing the centre alone would lose thin tips and shallow edges that cover a
            // fraction of the row.
            if (yb < fy - 0.5f || ya > fy + 0.5f) continue;
            // A nearly level edge would divide by a tiny height below, so both of its ends are
            // taken instead.
            if (yb - ya < 1e-4f) {
                lo = std::min({lo, a.x, b.x});
                hi = std::max({hi, a.x, b.x});
                continue;
            }
            for (float yy : {std::max(ya, fy - 0.5f), std::min(yb, fy + 0.5f)}) {
                float xx = a.x + (b.x - a.x) * (yy - a.y) / (b.y - a.y);
                lo = std::min(lo, xx);
                hi = std::max(hi, xx);
            }
        }
        if (lo > hi) continue;
        int ix0 = std::max(0, int(std::floor(lo)) - 1), ix1 = std::min(w - 1, int(std::ceil(hi)) + 1);
        uint32_t* row = px + size_t(y) * w;
        for (int x = ix0; x <= ix1; ++x) {
            float fx = x + 0.5f;
            Vec2 q{inv_.a * fx + inv_.c * fy + inv_.tx, inv_.b * fx + inv_.d * fy + inv_.ty};
            // sdf answers in local units and the coverage tests need pixels. Under unequal axis
            // scales the conversion uses their geometric mean.
            float d = sdf(q) * pxPerUnit_;
            if (d >= 0.5f) {
                // Far outside: the distance says how many pixels cannot be touched.
                if (d > 2) x += int(d * 0.8f) - 1;
                continue;
            }
            if (d < -2) {
                // Deep inside: the next pixels are covered too, no need to measure them.
                int run = std::min(int(-d * 0.8f) - 1, ix1 - x);
                Color c0 = colour(q);
                // Most gradients barely change along a run: one colour does when both ends agree.
                bool flat = solid || c0 == colour({q.x + inv_.a * run, q.y + inv_.b * run});
                // Moving one pixel right changes the local point by (inv_.a, inv_.b), so the
                // colour at each step needs no full matrix product.
                for (int k = 0; k <= run; ++k)
                    blendPixel(row[x + k], flat ? c0 : colour({q.x + inv_.a * k, q.y + inv_.b * k}), 1.f);
                x += run;
                continue;
            }
            // Coverage falls linearly over one pixel around the edge: d = -0.5 gives 1, d = 0
            // gives 0.5 and d = 0.25 gives 0.25.
            blendPixel(row[x], colour(q), clamp01(0.5f - d));
        }
    }
    grow(int(std::floor(h[0].x)), iy0, int(std::ceil(h[0].x)), iy1);
    // Columns come from the hull's corners and not from the pixels painted, so the box given by
    // touched() can be wider than the visible shape.
    for (int i = 1; i < n; ++i) grow(int(std::floor(h[i].x)) - 1, iy0, int(std::ceil(h[i].x)) + 1, iy1);
}

namespace {
// A regular octagon just outside a circle of radius r.
void octagon(Vec2 c, float r, Vec2* out) {
    // Corners at r / cos(22.5°) make the flat sides touch the circle at distance r. With corners
    // at r itself, the sides would cut into the circle.
    float k = r * 1.0824f;  // 1 / cos(pi / 8)
    for (int i = 0; i < 8; ++i) {
        float a = (i + 0.5f) * 0.785398f;
        out[i] = {c.x + std::cos(a) * k, c.y + std::sin(a) * k};
    }
}
}  // namespace

void Painter::circle(Vec2 c, float r, const Paint& p) {
    if (r <= 0) return;
    // The hull is one pixel larger than the circle, with 1 / pxPerUnit_ being a pixel in local
    // units, so the soft rim is not clipped.
    Vec2 hull[8];
    octagon(c, r + 1.f / pxPerUnit_, hull);
    fillSdfHull(
        hull, 8, [&](Vec2 q) { return len(q.x - c.x, q.y - c.y) - r; }, p);
}

void Painter::ring(Vec2 c, float r, float width, const Paint& p) {
    if (r <= 0 || width <= 0) return;
    // The band straddles r: radius 10 with width 4 covers 8 to 12. Taking abs() of the circle's
    // distance folds inside and outside together, and subtracting h gives it thickness.
    float h = width / 2, e = r + h;
    fillSdf(
        c.x - e, c.y - e, c.x + e, c.y + e, [&](Vec2 q) { return std::abs(len(q.x - c.x, q.y - c.y) - r) - h; }, p);
}

void Painter::ellipse(Vec2 c, float rx, float ry, const Paint& p, float angle) {
    if (rx <= 0 || ry <= 0) return;
    // A square box with the longer radius as half side holds the ellipse at any angle, so it needs
    // no turning. The point is turned by -angle in the distance function instead.
    float cs = std::cos(angle), sn = std::sin(angle), e = std::max(rx, ry);
    fillSdf(
        c.x - e, c.y - e, c.x + e, c.y + e,
        [&](Vec2 q) {
            float dx = q.x - c.x, dy = q.y - c.y;
            return ellipseDist({dx * cs + dy * sn, -dx * sn + dy * cs}, rx, ry);
        },
        p);
}

void Painter::ellipseRing(Vec2 c, float rx, float ry, float width, const Paint& p) {
    if (rx <= 0 || ry <= 0 || width <= 0) return;
    float h = width / 2, e = std::max(rx, ry) + h;
    fillSdf(
        c.x - e, c.y - e, c.x + e, c.y + e,
        [&](Vec2 q) {
            return std::abs(ellipseDist({q.x - c.x, q.y - c.y}, rx, ry)) - h;
        },
        p);
}

void Painter::roundRect(const Rect& r, float radius, const Paint& p) {
    if (r.w <= 0 || r.h <= 0) return;
    fillSdf(
        r.x, r.y, r.x + r.w, r.y + r.h, [&](Vec2 q) { return roundRectDist(q, r, radius); }, p);
}

void Painter::roundRectRing(const Rect& r, float radius, float width, const Paint& p) {
    if (r.w <= 0 || r.h <= 0 || width <= 0) return;
    float h = width / 2;
    fillSdf(
        r.x - h, r.y - h, r.x + r.w + h, r.y + r.h + h,
        [&](Vec2 q) { return std::abs(roundRectDist(q, r, radius)) - h; }, p);
}

void Painter::rect(const Rect& r, const Paint& p) {
    // Going through polygon() keeps edges exact under skewed or unequal scaling. A negative width
    // or height still fills, because it merely reverses the winding, whereas roundRect() draws
    // nothing for it.
    Vec2 pts[4] = {{r.x, r.y}, {r.x + r.w, r.y}, {r.x + r.w, r.y + r.h}, {r.x, r.y + r.h}};
    polygon(pts, p);
}

void Painter::line(Vec2 a, Vec2 b, float width, const Paint& p) { taper(a, b, width, width, p); }

void Painter::taper(Vec2 a, Vec2 b, float wa, float wb, const Paint& p) {
    // Widths are diameters in local units and negative ones count as 0. One end may be 0, which
    // gives a pointed tip.
    float r1 = std::max(wa, 0.f) / 2, r2 = std::max(wb, 0.f) / 2;
    if (r1 <= 0 && r2 <= 0) return;
    // An oriented box around the segment, a pixel wider than the stroke.
    float e = std::max(r1, r2) + 1.f / pxPerUnit_;
    Vec2 ba = b - a;
    float l = len(ba.x, ba.y);
    // u runs along the segment and n across it. For a zero-length segment any direction will do,
    // so a fixed one avoids dividing by zero and the result is a dot.
    Vec2 u = l > 1e-6f ? ba * (1 / l) : Vec2{1, 0}, n{-u.y, u.x};
    Vec2 hull[4] = {a - u * e - n * e, b + u * e - n * e, b + u * e + n * e, a - u * e + n * e};
    // Equal ends need only the distance to a segment, which is cheaper than roundCone(). h is the
    // projection of the point on the segment, held to 0..1 so that the ends become round.
    if (std::abs(r1 - r2) < 1e-3f) {
        float l2 = std::max(dot(ba, ba), 1e-8f);
        fillSdfHull(
            hull, 4,
            [&](Vec2 q) {
                Vec2 pa = q - a;
                float h = clamp01(dot(pa, ba) / l2);
                return len(pa.x - ba.x * h, pa.y - ba.y * h) - r1;
            },
            p);
        return;
    }
    fillSdfHull(
        hull, 4, [&](Vec2 q) { return roundCone(q, a, b, r1, r2); }, p);
}

void Painter::stroke(std::span<const Vec2> pts, float w0, float w1, const Paint& p) {
    if (pts.size() < 2) return;
    // Segment lengths give the width along the path.
    std::vector<float> at(pts.size(), 0.f);
    for (size_t i = 1; i < pts.size(); ++i) at[i] = at[i - 1] + len(pts[i].x - pts[i - 1].x, pts[i].y - pts[i - 1].y);
    // The floor avoids 0 / 0 when all points coincide. With points at 0, 30 and 40 along the path,
    // w0 = 8 and w1 = 4, the widths are 8, 5 and 4.
    float total = std::max(at.back(), 1e-4f);
    for (size_t i = 1; i < pts.size(); ++i) {
        float wa = w0 + (w1 - w0) * at[i - 1] / total, wb = w0 + (w1 - w0) * at[i] / total;
        taper(pts[i - 1], pts[i], wa, wb, p);
    }
}

void Painter::triangle(Vec2 a, Vec2 b, Vec2 c, const Paint& p) {
    Vec2 pts[3] = {a, b, c};
    polygon(pts, p);
}

void Painter::polygon(std::span<const Vec2> local, const Paint& p) {
    if (local.size() < 3 || img_.empty() || alpha_ <= 0) return;
    std::vector<Vec2> v(local.size());
    float miny = 1e30f, maxy = -1e30f, minx = 1e30f, maxx = -1e30f;
    for (size_t i = 0; i < local.size(); ++i) {
        v[i] = tf_.apply(local[i]);
        minx = std::min(minx, v[i].x);
        maxx = std::max(maxx, v[i].x);
        miny = std::min(miny, v[i].y);
        maxy = std::max(maxy, v[i].y);
    }
    int iy0 = std::max(0, int(std::floor(miny))), iy1 = std::min(img_.height() - 1, int(std::ceil(maxy)));
    int ix0 = std::max(0, int(std::floor(minx))), ix1 = std::min(img_.width() - 1, int(std::ceil(maxx)));
    if (iy0 > iy1 || ix0 > ix1) return;
    grow(ix0, iy0, ix1, iy1);
    const int span = ix1 - ix0 + 1;
    // Two spare cells follow the row because a span ending exactly at the right bound writes a
    // zero share to index `span`.
    acc_.assign(size_t(span) + 2, 0.f);
    struct Cross {
        float x;
        int dir;
    };
    std::vector<Cross> xs;
    struct Edge {
        float x0, y0, y1, slope;
        int dir;
    };
    std::vector<Edge> edges;
    edges.reserve(v.size());
    for (size_t i = 0, n = v.size(); i < n; ++i) {
        Vec2 a = v[i], b = v[(i + 1) % n];
        // A level edge is never crossed by a horizontal sample line, and its slope would divide by
        // zero.
        if (a.y == b.y) continue;
        int dir = 1;
        // Edges are stored top to bottom, with dir remembering the original direction. The winding
        // count needs that sign after the swap.
        if (a.y > b.y) {
            std::swap(a, b);
            dir = -1;
        }
        edges.push_back({a.x, a.y, b.y, (b.x - a.x) / (b.y - a.y), dir});
    }
    std::vector<const Edge*> active;
    uint32_t* px = img_.pixels();
    const int w = img_.width();
    const bool solid = p.kind == Paint::Kind::Solid;
    constexpr int kSub = 4;
    for (int y = iy0; y <= iy1; ++y) {
        std::fill(acc_.begin(), acc_.end(), 0.f);
        bool any = false;
        active.clear();
        for (const Edge& e : edges)
            if (e.y0 < y + 1 && e.y1 > y) active.push_back(&e);
        if (active.empty()) continue;
        for (int s = 0; s < kSub; ++s) {
            // The four sample lines sit at 0.125, 0.375, 0.625 and 0.875 of the row, each worth a
            // quarter of the coverage.
            float sy = y + (s + 0.5f) / kSub;
            xs.clear();
            for (const Edge* e : active) {
                // The range includes the top end and leaves out the bottom one, so a sample line
                // through a vertex joining two descending edges counts one crossing, not two.
                // Otherwise the winding would be wrong for the rest of the line.
                if (sy < e->y0 || sy >= e->y1) continue;
                xs.push_back({e->x0 + (sy - e->y0) * e->slope, e->dir});
            }
            if (xs.size() < 2) continue;
            std::sort(xs.begin(), xs.end(), [](const Cross& l, const Cross& r) { return l.x < r.x; });
            int wind = 0;
            for (size_t i = 0; i + 1 < xs.size(); ++i) {
                wind += xs[i].dir;
                // Zero winding means the stretch up to the next crossing is outside. Any other
                // value fills it, so both drawing directions work and overlapping parts stay
                // filled.
                if (wind == 0) continue;
                float xa = std::clamp(xs[i].x - ix0, 0.f, float(span));
                float xb = std::clamp(xs[i + 1].x - ix0, 0.f, float(span));
                if (xb <= xa) continue;
                any = true;
                // Exact horizontal coverage of [xa, xb) per cell.
                int ca = int(xa), cb = int(xb);
                const float wgt = 1.f / kSub;
                // A span from 2.25 to 4.5 gives cell 2 a share of 0.75, cell 3 a full 1 and cell 4
                // a share of 0.5, each times wgt. A span within one cell must be handled apart, or
                // its two partial ends would be added separately.
                if (ca == cb) {
                    acc_[ca] += (xb - xa) * wgt;
                } else {
                    acc_[ca] += (ca + 1 - xa) * wgt;
                    for (int c = ca + 1; c < cb; ++c) acc_[c] += wgt;
                    if (cb < span + 2) acc_[cb] += (xb - cb) * wgt;
                }
            }
        }
        if (!any) continue;
        for (int i = 0; i < span; ++i) {
            float cover = std::min(acc_[i], 1.f);
            if (cover <= 0.002f) continue;
            int x = ix0 + i;
            Color col = p.c0;
            if (!solid) {
                float fx = x + 0.5f, fy = y + 0.5f;
                col = p.at({inv_.a * fx + inv_.c * fy + inv_.tx, inv_.b * fx + inv_.d * fy + inv_.ty});
            }
            blendPixel(px[size_t(y) * w + x], col, cover);
        }
    }
}

void Painter::glow(Vec2 c, float r, Color col) {
    if (r <= 0 || img_.empty() || alpha_ <= 0) return;
    // All four corners are mapped, since after a rotation any of them can be the extreme one.
    Vec2 cs[4] = {tf_.apply({c.x - r, c.y - r}), tf_.apply({c.x + r, c.y - r}), tf_.apply({c.x - r, c.y + r}),
                  tf_.apply({c.x + r, c.y + r})};
    float minx = cs[0].x, maxx = cs[0].x, miny = cs[0].y, maxy = cs[0].y;
    for (auto& v : cs) {
        minx = std::min(minx, v.x);
        maxx = std::max(maxx, v.x);
        miny = std::min(miny, v.y);
        maxy = std::max(maxy, v.y);
    }
    int ix0 = std::max(0, int(minx)), iy0 = std::max(0, int(miny));
    int ix1 = std::min(img_.width() - 1, int(maxx) + 1), iy1 = std::min(img_.height() - 1, int(maxy) + 1);
    grow(ix0, iy0, ix1, iy1);
    uint32_t* px = img_.pixels();
    const int w = img_.width();
    float ir = 1.f / r;
    for (int y = iy0; y <= iy1; ++y)
        for (int x = ix0; x <= ix1; ++x) {
            float fx = x + 0.5f, fy = y + 0.5f;
            Vec2 q{inv_.a * fx + inv_.c * fy + inv_.tx, inv_.b * fx + inv_.d * fy + inv_.ty};
            float t = 1 - len(q.x - c.x, q.y - c.y) * ir;
            if (t <= 0) continue;
            // Squared falloff reads as light rather than as a flat disc.
            blendPixel(px[size_t(y) * w + x], col, t * t);
        }
}

void Painter::fill(const Paint& p) {
    // The transform does not limit which pixels are visited, but it still places a gradient,
    // because p.at() receives local coordinates. The painter's alpha applies as well.
    grow(0, 0, img_.width() - 1, img_.height() - 1);
    uint32_t* px = img_.pixels();
    const int w = img_.width();
    for (int y = 0; y < img_.height(); ++y)
        for (int x = 0; x < w; ++x) {
            float fx = x + 0.5f, fy = y + 0.5f;
            Vec2 q{inv_.a * fx + inv_.c * fy + inv_.tx, inv_.b * fx + inv_.d * fy + inv_.ty};
            blendPixel(px[size_t(y) * w + x], p.at(q), 1.f);
        }
}

// ---------------------------------------------------------------------------------------------
Color lighten(Color c, float t) { return mix(c, Color{255, 255, 255, c.a}, t); }
Color darken(Color c, float t) { return mix(c, Color{0, 0, 0, c.a}, t); }
Color scaleAlpha(Color c, float t) { return c.withAlpha(uint8_t(c.a * clamp01(t) + 0.5f)); }

// Each step can be undone (xor-shifts and odd multipliers), so different inputs never collide, and
// 0 stays 0. Changing a constant changes every seeded pattern built on it, such as dissolve().
uint32_t hash32(uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352du;
    x ^= x >> 15;
    x *= 0x846ca68bu;
    x ^= x >> 16;
    return x;
}

namespace {
// Bounding box of pixels with alpha > 0, grown by pad and clipped.
// Bounding box of pixels with alpha > 0 inside a region, grown by pad and clipped.
bool opaqueBounds(const eng::Image& img, const Rect& region, int pad, int& x0, int& y0, int& x1, int& y1) {
    // The region limits only the search; the padding may reach past it, up to the image edge. The
    // four outputs are usable only when the result is true.
    const uint32_t* px = img.pixels();
    const int w = img.width(), h = img.height();
    const int rx0 = std::max(0, int(region.x)), ry0 = std::max(0, int(region.y));
    const int rx1 = std::min(w - 1, int(std::ceil(region.x + region.w)) - 1);
    const int ry1 = std::min(h - 1, int(std::ceil(region.y + region.h)) - 1);
    x0 = w, y0 = h, x1 = -1, y1 = -1;
    for (int y = ry0; y <= ry1; ++y) {
        const uint32_t* row = px + size_t(y) * w;
        uint32_t any = 0;
        for (int x = rx0; x <= rx1; ++x) any |= row[x];
        // OR-ing the row shows in one test whether any pixel has alpha. It also guarantees that
        // the two inward scans below stop within the row.
        if (!(any >> 24)) continue;
        y0 = std::min(y0, y);
        y1 = y;
        int l = rx0, r = rx1;
        while (!(row[l] >> 24)) ++l;
        while (!(row[r] >> 24)) --r;
        x0 = std::min(x0, l);
        x1 = std::max(x1, r);
    }
    if (x1 < 0) return false;
    x0 = std::max(0, x0 - pad);
    y0 = std::max(0, y0 - pad);
    x1 = std::min(w - 1, x1 + pad);
    y1 = std::min(h - 1, y1 + pad);
    return true;
}

bool opaqueBounds(const eng::Image& img, int pad, int& x0, int& y0, int& x1, int& y1) {
    return opaqueBounds(img, {0, 0, float(img.width()), float(img.height())}, pad, x0, y0, x1, y1);
}

// Row helpers for the mask growth, sixteen pixels at a time (GCC/Clang vector extensions;
// they lower to plain SSE2 or NEON). Rows carry slack so the wide loads stay in the buffer.
typedef uint8_t Bytes16 __attribute__((vector_size(16)));
// memcpy permits loads from any address, which matters because the neighbour loads start one byte
// to either side.
inline Bytes16 load16(const uint8_t* p) {
    Bytes16 v;
    std::memcpy(&v, p, 16);
    return v;
}
inline void store16(uint8_t* p, Bytes16 v) { std::memcpy(p, &v, 16); }
inline Bytes16 vmax(Bytes16 a, Bytes16 b) { return a > b ? a : b; }

void max3h(const uint8_t* r, uint8_t* o, int n) {
    // Works in whole blocks of 16, so it can read and write past n. The caller's buffer must have
    // room after the last row and one byte before r.
    for (int x = 0; x < n; x += 16) store16(o + x, vmax(vmax(load16(r + x - 1), load16(r + x)), load16(r + x + 1)));
}
// Vertical max of three rows; with `plus` the middle row's neighbours join in.
void max3v(const uint8_t* up, const uint8_t* r, const uint8_t* dn, uint8_t* o, int n, bool plus) {
    for (int x = 0; x < n; x += 16) {
        Bytes16 m = vmax(vmax(load16(up + x), load16(r + x)), load16(dn + x));
        if (plus) m = vmax(m, vmax(load16(r + x - 1), load16(r + x + 1)));
        store16(o + x, m);
    }
}
}  // namespace

void outline(eng::Image& img, Color c, int width) {
    outline(img, c, width, {0, 0, float(img.width()), float(img.height())});
}

void outline(eng::Image& img, Color c, int width, const Rect& region) {
    if (img.empty() || width <= 0) return;
    int x0, y0, x1, y1;
    // Padding by the width makes room for the outline to grow into, and the box is clipped where
    // the image ends.
    if (!opaqueBounds(img, region, width, x0, y0, x1, y1)) return;
    const int w = img.width();
    // The mask gets a one-pixel zero border so the passes need no bounds checks.
    const int bw = ((x1 - x0 + 3) + 15) / 16 * 16 + 16, bh = y1 - y0 + 3;
    std::vector<uint8_t> a(size_t(bw) * bh + 32, 0), t(a.size(), 0);
    uint32_t* px = img.pixels();
    for (int y = 0; y <= y1 - y0; ++y)
        for (int x = 0; x <= x1 - x0; ++x)
            a[size_t(y + 1) * bw + x + 1] = uint8_t(px[size_t(y + y0) * w + x + x0] >> 24);
    // Grow the alpha mask one pixel per step, alternating a plus and a square so the result
    // stays roughly round.
    for (int step = 0; step < width; ++step) {
        // Both branches leave the result in `a`: the plus pass by swapping, the square pass by
        // going through `t` and back. After width 2, a single pixel has become a 5 by 5 block
        // without its four corners.
        if (step % 2 == 0) {
            for (int y = 1; y < bh - 1; ++y)
                max3v(&a[size_t(y - 1) * bw + 1], &a[size_t(y) * bw + 1], &a[size_t(y + 1) * bw + 1],
                      &t[size_t(y) * bw + 1], bw - 2, true);
            a.swap(t);
        } else {
            for (int y = 0; y < bh; ++y) max3h(&a[size_t(y) * bw + 1], &t[size_t(y) * bw + 1], bw - 2);
            for (int y = 1; y < bh - 1; ++y)
                max3v(&t[size_t(y - 1) * bw + 1], &t[size_t(y) * bw + 1], &t[size_t(y + 1) * bw + 1],
                      &a[size_t(y) * bw + 1], bw - 2, false);
        }
    }
    // Outline goes under the existing pixels.
    for (int y = 0; y <= y1 - y0; ++y)
        for (int x = 0; x <= x1 - x0; ++x) {
            uint8_t m = a[size_t(y + 1) * bw + x + 1];
            if (!m) continue;
            uint32_t& d = px[size_t(y + y0) * w + x + x0];
            uint32_t sa = d >> 24;
            if (sa == 255) continue;
            // The mask carries the strongest alpha nearby, so a faint edge gets an equally faint
            // outline. With m = 128 and an opaque c, the alpha is 128.
            uint32_t base = pack(c.withAlpha(uint8_t(m * c.a / 255)));
            // A partly clear pixel is laid back over the outline colour, so anti-aliased edges
            // blend into the outline instead of leaving a pale seam. Fully opaque pixels were
            // skipped above.
            d = sa ? over(base, unpack(d), sa / 255.f) : base;
        }
}

void shade(eng::Image& img, float lightTop, float darkBottom) {
    int x0, y0, x1, y1;
    if (!opaqueBounds(img, 0, x0, y0, x1, y1)) return;
    uint32_t* px = img.pixels();
    const int w = img.width();
    // At least 1, so a region one row high does not divide by zero; its row gets t = 0 and the
    // full lightTop.
    float span = std::max(1, y1 - y0);
    for (int y = y0; y <= y1; ++y) {
        float t = (y - y0) / span;  // 0 top .. 1 bottom
        for (int x = x0; x <= x1; ++x) {
            uint32_t& d = px[size_t(y) * w + x];
            if (!(d >> 24)) continue;
            Color c = unpack(d);
            // Both effects fade to nothing at the middle. With lightTop = 0.15, the top row is
            // lightened by 0.15, a quarter of the way down by 0.075, and from the half on
            // darkening takes over.
            c = t < 0.5f ? lighten(c, lightTop * (1 - 2 * t)) : darken(c, darkBottom * (2 * t - 1));
            d = pack(c);
        }
    }
}

// Offsets may be negative, as pixels falling outside dst are skipped one by one. Passing the same
// image for both with an offset would read pixels already written.
void composite(eng::Image& dst, const eng::Image& src, int dx, int dy, float opacity) {
    if (opacity <= 0) return;
    uint32_t* d = dst.pixels();
    const uint32_t* s = src.pixels();
    for (int y = 0; y < src.height(); ++y) {
        int ty = y + dy;
        if (ty < 0 || ty >= dst.height()) continue;
        for (int x = 0; x < src.width(); ++x) {
            int tx = x + dx;
            if (tx < 0 || tx >= dst.width()) continue;
            uint32_t sp = s[size_t(y) * src.width() + x];
            if (!(sp >> 24)) continue;
            Color c = unpack(sp);
            uint32_t& o = d[size_t(ty) * dst.width() + tx];
            o = over(o, c, c.a / 255.f * std::min(opacity, 1.f));
        }
    }
}

void dissolve(eng::Image& img, float amount, uint32_t seed) {
    if (amount <= 0) return;
    uint32_t* px = img.pixels();
    const int w = img.width();
    // Blocks of 2×2 crumble together, which reads as ash rather than static.
    uint32_t limit = uint32_t(std::min(amount, 1.f) * 4294967295.0);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < w; ++x) {
            uint32_t& d = px[size_t(y) * w + x];
            if (!(d >> 24)) continue;
            // Full removal is tested separately, since a hash equal to the largest value is not
            // below the limit. Halving the coordinates gives the four pixels of a block the same
            // hash.
            if (amount >= 1 || hash2(x / 2, y / 2, seed) < limit) d = 0;
        }
}

void tint(eng::Image& img, Color c, float t) {
    if (t <= 0) return;
    uint32_t* px = img.pixels();
    size_t n = size_t(img.width()) * img.height();
    for (size_t i = 0; i < n; ++i) {
        if (!(px[i] >> 24)) continue;
        Color o = unpack(px[i]);
        // Giving c the pixel's own alpha makes mix() leave alpha as it was. A t above 1 is clamped
        // there and yields plain c.
        Color m = mix(o, c.withAlpha(o.a), t);
        px[i] = pack(m);
    }
}

}  // namespace game::art
