/*
 * Small value types for positions, areas and colours, with inline arithmetic and comparison. A
 * rectangle is a corner plus a size, and its tests assume neither size is negative.
 */
#pragma once
#include <algorithm>
#include <cstdint>

namespace eng {

struct Vec2 {
    float x = 0, y = 0;
    Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    Vec2 operator*(float s) const { return {x * s, y * s}; }
    Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
    bool operator==(const Vec2&) const = default;
};

struct Rect {
    float x = 0, y = 0, w = 0, h = 0;
    // Left and top edges count as inside, right and bottom ones do not, so of two rectangles
    // sharing an edge only one contains a point on it.
    bool contains(Vec2 p) const { return p.x >= x && p.y >= y && p.x < x + w && p.y < y + h; }
    bool intersects(const Rect& o) const {
        return x < o.x + o.w && o.x < x + w && y < o.y + o.h && o.y < y + h;
    }
    Rect intersection(const Rect& o) const {
        float l = std::max(x, o.x), t = std::max(y, o.y);
        float r = std::min(x + w, o.x + o.w), b = std::min(y + h, o.y + o.h);
        return {l, t, std::max(0.f, r - l), std::max(0.f, b - t)};
    }
    bool operator==(const Rect&) const = default;
};

struct Color {
    uint8_t r = 255, g = 255, b = 255, a = 255;
    static constexpr Color rgb(uint32_t hex, uint8_t alpha = 255) {
        return {uint8_t(hex >> 16), uint8_t(hex >> 8), uint8_t(hex), alpha};
    }
    static Color fromFloat(double r, double g, double b, double a = 1.0) {
        // Adding 0.5 rounds instead of truncating: 0.5 becomes 127.5 + 0.5, stored as 128.
        auto c = [](double v) { return uint8_t(std::clamp(v, 0.0, 1.0) * 255.0 + 0.5); };
        return {c(r), c(g), c(b), c(a)};
    }
    Color withAlpha(uint8_t alpha) const { return {r, g, b, alpha}; }
    bool operator==(const Color&) const = default;
};

}  // namespace eng
