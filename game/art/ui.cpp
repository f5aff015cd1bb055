/*
 * Paints interface chrome into newly allocated images: a framed panel, a button face and a glow
 * ring. Each maker clamps its size, opens a Painter on the new image, lays shapes from back to
 * front and calls touch() after the last one, so the order of the drawing calls decides what stays
 * visible. Insets, radii and line widths are derived from the clamped size. Nothing is kept
 * between calls, so repeating the same arguments repeats the painting work.
 */
#include "game/art/ui.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "game/art/painter.h"

namespace game::art {

namespace {

const Color kWhite{255, 255, 255, 255};
const Color kInk = Color::rgb(0x120e18);

int clampSize(int v) { return std::clamp(v, 8, 2048); }

// A small cloud-scroll curl, the corner motif of the frames.
void curl(Painter& p, Vec2 c, float s, float sx, float sy, Color col) {
    // Fifteen points wind through 4.4 radians, about 252 degrees, while the radius shrinks from s
    // to 0.3 s. The signs sx and sy mirror the curl, so one shape serves all four corners.
    std::vector<Vec2> pts;
    for (int i = 0; i <= 14; ++i) {
        float t = i / 14.f, a = t * 4.4f, r = s * (1 - t * 0.7f);
        pts.push_back(c + Vec2{std::cos(a) * r * sx, std::sin(a) * r * sy});
    }
    p.stroke(pts, std::max(1.2f, s * 0.32f), std::max(0.8f, s * 0.14f), col);
}

}  // namespace

eng::ImagePtr makePanel(int w, int h, Color base, Color trim) {
    w = clampSize(w);
    h = clampSize(h);
    auto img = std::make_shared<eng::Image>(w, h);
    Painter p(*img);
    // The radius is held to a quarter of the shorter side, so an 8-pixel panel gets 2 rather than
    // 14.
    float W = w, H = h, r = std::min({14.f, W / 4, H / 4});
    float t = std::clamp(std::min(W, H) / 40.f, 1.5f, 4.f);  // trim thickness
    p.roundRect({0, 0, W, H}, r + 1, darken(base, 0.6f));
    p.roundRect({t, t, W - 2 * t, H - 2 * t}, r, Paint::vertical(lighten(base, 0.12f), darken(base, 0.25f), 0, H));
    // Faint lattice.
    for (float x = -H; x < W; x += 18) p.line({x, H - t}, {x + H, t}, 1, scaleAlpha(kWhite, 0.035f));
    p.roundRectRing({t * 1.5f, t * 1.5f, W - 3 * t, H - 3 * t}, r - t * 0.5f, t,
                    Paint::vertical(lighten(trim, 0.35f), darken(trim, 0.3f), 0, H));
    // The inset follows the trim: a 400 × 300 panel has t = 4 and in = 16. The hairline ring is
    // left out unless both sides exceed four insets, here 64 pixels.
    float in = t * 4;
    if (W > in * 4 && H > in * 4)
        p.roundRectRing({in, in, W - 2 * in, H - 2 * in}, std::max(2.f, r - in), 1, scaleAlpha(trim, 0.45f));
    float s = std::clamp(std::min(W, H) / 14.f, 3.f, 9.f);
    if (W > s * 8 && H > s * 8) {
        curl(p, {in + s, in + s}, s, 1, 1, trim);
        curl(p, {W - in - s, in + s}, s, -1, 1, trim);
        curl(p, {in + s, H - in - s}, s, 1, -1, trim);
        curl(p, {W - in - s, H - in - s}, s, -1, -1, trim);
    }
    img->touch();
    return img;
}

eng::ImagePtr makeButton(int w, int h, ButtonState state, Color face, Color trim) {
    w = clampSize(w);
    h = clampSize(h);
    if (int(state) > int(ButtonState::Disabled)) state = ButtonState::Normal;
    auto img = std::make_shared<eng::Image>(w, h);
    Painter p(*img);
    float W = w, H = h, r = std::min(H * 0.3f, 16.f);
    // The drop is the height of the visible slab. For H = 56 it is 4 and the body is 52 high: a
    // normal button covers rows 0 to 52 and a pressed one 4 to 56, hiding the slab.
    float drop = std::clamp(H / 14.f, 2.f, 5.f);
    bool pressed = state == ButtonState::Pressed, off = state == ButtonState::Disabled;
    if (off) {
        // Weighted grey from integer weights that add up to 100, so the result stays within
        // 0..255. The default face (184, 52, 44) gives 9072 / 100 = 90.
        int g = (face.r * 30 + face.g * 59 + face.b * 11) / 100;
        face = mix(Color{uint8_t(g), uint8_t(g), uint8_t(g), 255}, Color::rgb(0x707478), 0.5f);
        int tg = (trim.r * 30 + trim.g * 59 + trim.b * 11) / 100;
        trim = Color{uint8_t(tg), uint8_t(tg), uint8_t(tg), 255};
    }
    if (pressed) face = darken(face, 0.15f);
    float top = pressed ? drop : 0;
    float bodyH = H - drop;
    // Shadow slab under the face (pressed buttons sit on it).
    p.roundRect({0, drop, W, bodyH}, r, darken(face, 0.6f));
    p.roundRect({0, top, W, bodyH}, r, darken(trim, 0.45f));
    float t = std::clamp(H / 18.f, 1.5f, 3.5f);
    p.roundRect({t, top + t, W - 2 * t, bodyH - 2 * t}, r - t * 0.5f,
                Paint::vertical(lighten(trim, 0.4f), darken(trim, 0.25f), top, top + bodyH));
    float f = t * 2.2f;
    p.roundRect({f, top + f, W - 2 * f, bodyH - 2 * f}, std::max(1.f, r - f * 0.6f),
                Paint::vertical(lighten(face, pressed ? 0.05f : 0.22f), darken(face, 0.25f), top + f, top + bodyH - f));
    if (!pressed && !off)
        p.roundRect({f + 3, top + f + 1.5f, W - 2 * f - 6, (bodyH - 2 * f) * 0.42f}, std::max(1.f, r - f),
                    Paint::vertical(scaleAlpha(kWhite, 0.35f), kWhite.withAlpha(0), top + f,
                                    top + f + (bodyH - 2 * f) * 0.45f));
    if (pressed)
        p.roundRect({f, top + f, W - 2 * f, std::max(2.f, (bodyH - 2 * f) * 0.2f)}, std::max(1.f, r - f),
                    scaleAlpha(kInk, 0.25f));
    img->touch();
    return img;
}

eng::ImagePtr makeGlowRing(int size, Color color) {
    size = clampSize(size);
    auto img = std::make_shared<eng::Image>(size, size);
    Painter p(*img);
    float c = size / 2.f, r = size * 0.38f, band = size * 0.1f;
    // Widest band first: widths fall from 2 × band to band / 3 while the opacity rises from 0.08
    // to 0.13, so the overlapping layers build up towards the ring's line.
    for (int i = 6; i >= 1; --i) {
        float w = band * i / 3.f;
        p.ring({c, c}, r, w, scaleAlpha(color, 0.08f + 0.05f * (6 - i) / 5.f));
    }
    p.ring({c, c}, r, std::max(1.5f, size / 40.f), lighten(color, 0.5f));
    p.ring({c, c}, r, std::max(0.8f, size / 90.f), kWhite);
    img->touch();
    return img;
}

}  // namespace game::art
