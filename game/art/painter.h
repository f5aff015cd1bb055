#pragma once
// A small anti-aliased raster painter over eng::Image. Shapes are given in local coordinates and
// mapped to pixels by the current affine transform, so a creature is drawn once in its own units
// and then posed (leaned, scaled, mirrored) by changing the transform. Edges get exact coverage
// from signed distances (circles, ellipses, rounded rectangles, capsules) or 4 sub-scanlines with
// exact horizontal coverage (polygons).
#include <cstdint>
#include <span>
#include <vector>

#include "engine/gfx/geometry.h"
#include "engine/gfx/image.h"

namespace game::art {

using eng::Color;
using eng::Rect;
using eng::Vec2;

// x' = a*x + c*y + tx, y' = b*x + d*y + ty
struct Affine {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static Affine translation(float x, float y) { return {1, 0, 0, 1, x, y}; }
    static Affine scaling(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }
    static Affine rotation(float radians);
    // Applies o first, then this.
    Affine operator*(const Affine& o) const;
    Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Affine inverse() const;
    float scaleFactor() const;  // geometric mean of the axis scales
};

// What fills a shape: a solid colour or a gradient evaluated in the shape's local coordinates.
struct Paint {
    enum class Kind : uint8_t { Solid, Linear, Radial };
    Kind kind = Kind::Solid;
    Color c0, c1;
    // Linear: t = gx*x + gy*y + g0. Radial: t = |p - centre| * gx.
    float gx = 0, gy = 0, g0 = 0;
    Vec2 centre;

    Paint() = default;
    Paint(Color c) : c0(c), c1(c) {}  // NOLINT: a colour is a paint
    static Paint linear(Color from, Color to, Vec2 p0, Vec2 p1);
    static Paint vertical(Color top, Color bottom, float y0, float y1) { return linear(top, bottom, {0, y0}, {0, y1}); }
    static Paint radial(Color inner, Color outer, Vec2 centre, float radius);
    inline Color at(Vec2 local) const;
};

class Painter {
public:
    explicit Painter(eng::Image& target);

    eng::Image& image() { return img_; }
    int width() const { return img_.width(); }
    int height() const { return img_.height(); }

    // Transform stack: each call composes in local space (like a canvas context).
    void save();
    void restore();
    void translate(float x, float y);
    void rotate(float radians);
    void scale(float sx, float sy);
    void setTransform(const Affine& t) {
        tf_ = t;
        updateInverse();
    }
    const Affine& transform() const { return tf_; }
    // Multiplies every shape's opacity (fades).
    void setAlpha(float a) { alpha_ = a < 0 ? 0 : (a > 1 ? 1 : a); }
    float alpha() const { return alpha_; }

    void circle(Vec2 c, float r, const Paint& p);
    void ring(Vec2 c, float r, float width, const Paint& p);
    void ellipse(Vec2 c, float rx, float ry, const Paint& p, float angle = 0);
    void ellipseRing(Vec2 c, float rx, float ry, float width, const Paint& p);
    void roundRect(const Rect& r, float radius, const Paint& p);
    void roundRectRing(const Rect& r, float radius, float width, const Paint& p);
    void rect(const Rect& r, const Paint& p);
    // Thick line with round caps; taper() changes width from one end to the other.
    void line(Vec2 a, Vec2 b, float width, const Paint& p);
    void taper(Vec2 a, Vec2 b, float widthA, float widthB, const Paint& p);
    // A chain of tapered segments through the points, width interpolated from w0 to w1.
    void stroke(std::span<const Vec2> pts, float w0, float w1, const Paint& p);
    // Any simple or self-touching polygon, convex or concave (non-zero winding).
    void polygon(std::span<const Vec2> pts, const Paint& p);
    void triangle(Vec2 a, Vec2 b, Vec2 c, const Paint& p);
    // Soft radial light: full colour at the centre fading to nothing at r.
    void glow(Vec2 c, float r, Color col);
    // Every pixel of the image (ignores the transform).
    void fill(const Paint& p);
    // Pixel bounds of everything drawn so far (empty when nothing was).
    Rect touched() const;

private:
    template <class Sdf>
    void fillSdf(float x0, float y0, float x1, float y1, const Sdf& sdf, const Paint& p);
    template <class Sdf>
    void fillSdfHull(const Vec2* hull, int n, const Sdf& sdf, const Paint& p);
    void grow(int x0, int y0, int x1, int y1);
    void updateInverse();
    void blendPixel(uint32_t& dst, Color c, float cover);

    eng::Image& img_;
    Affine tf_, inv_;
    float pxPerUnit_ = 1;
    float alpha_ = 1;
    std::vector<Affine> stack_;
    std::vector<float> acc_;  // polygon coverage row
    int dirty_[4] = {1 << 30, 1 << 30, -1, -1};
};

// Colour arithmetic.
inline Color mix(Color a, Color b, float t) {
    uint32_t k = uint32_t((t < 0 ? 0 : (t > 1 ? 1 : t)) * 256 + 0.5f), ik = 256 - k;
    // Two channels per multiply.
    uint32_t arb = a.r | (uint32_t(a.b) << 16), aga = a.g | (uint32_t(a.a) << 16);
    uint32_t brb = b.r | (uint32_t(b.b) << 16), bga = b.g | (uint32_t(b.a) << 16);
    uint32_t rb = ((arb * ik + brb * k + 0x00800080u) >> 8) & 0x00ff00ffu;
    uint32_t ga = ((aga * ik + bga * k + 0x00800080u) >> 8) & 0x00ff00ffu;
    return {uint8_t(rb), uint8_t(ga), uint8_t(rb >> 16), uint8_t(ga >> 16)};
}
inline Color Paint::at(Vec2 q) const {
    switch (kind) {
        case Kind::Solid:
            return c0;
        case Kind::Linear:
            return mix(c0, c1, gx * q.x + gy * q.y + g0);
        case Kind::Radial: {
            float dx = q.x - centre.x, dy = q.y - centre.y;
            return mix(c0, c1, __builtin_sqrtf(dx * dx + dy * dy) * gx);
        }
    }
    return c0;
}
Color lighten(Color c, float t);  // toward white
Color darken(Color c, float t);   // toward black
Color scaleAlpha(Color c, float t);

// Layer passes. outline() draws `width` pixels of colour c around (and under) everything opaque;
// shade() lightens the top and darkens the bottom of the opaque region.
void outline(eng::Image& img, Color c, int width = 2);
// The same, looking only at a region known to hold everything opaque (a painter's touched()).
void outline(eng::Image& img, Color c, int width, const Rect& region);
void shade(eng::Image& img, float lightTop = 0.15f, float darkBottom = 0.2f);
// Source-over of src onto dst at an offset, with an opacity.
void composite(eng::Image& dst, const eng::Image& src, int dx = 0, int dy = 0, float opacity = 1);
// Pixels whose seeded hash falls under `amount` vanish (0 keeps all, 1 removes all).
void dissolve(eng::Image& img, float amount, uint32_t seed);
// Blends every opaque pixel toward c by t, keeping alpha (hit flashes, tints).
void tint(eng::Image& img, Color c, float t);

// Deterministic integer hash for seeded noise.
uint32_t hash32(uint32_t x);
inline uint32_t hash2(int x, int y, uint32_t seed) {
    return hash32(uint32_t(x) * 0x9E3779B1u ^ hash32(uint32_t(y) ^ seed * 0x85EBCA77u));
}

}  // namespace game::art
