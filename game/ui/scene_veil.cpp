/*
 * Covers the canvas in black that clears over time after a scene cut, with a banner on top when
 * the cut is a defeat. cover() records the kind of cut and the game time, and draw() works out
 * both opacities from the time since. Nothing resets the cut when the effect ends; the two opacity
 * functions simply return 0 from then on.
 */
#include "game/ui/scene_veil.h"

#include <algorithm>
#include <cmath>

#include "engine/gfx/renderer.h"

namespace game {

SceneVeil::SceneVeil() : eng::OverlayLayer("转场", kLayer) {}

SceneVeil* SceneVeil::of(eng::SceneTree* tree) {
    // Finds the layer by the name its constructor gives it, so the two strings must stay the same.
    // The result is null without a tree or when no such layer is found.
    return tree ? dynamic_cast<SceneVeil*>(tree->root().child("转场")) : nullptr;
}

void SceneVeil::cover(Cut cut) {
    cut_ = cut;
    at_ = tree() ? tree()->gameTime() : 0;
}

float SceneVeil::darkness(double now) const {
    if (cut_ == Cut::None) return 0;
    // A straight fall from 1 to 0, stretched by half for a defeat. At half of kFade an ordinary
    // cut is at 0.5 and a defeat at about 0.67.
    const double k = 1 - (now - at_) / (cut_ == Cut::Defeat ? 1.5 * kFade : kFade);
    return static_cast<float>(std::clamp(k, 0.0, 1.0));
}

float SceneVeil::bannerAlpha(double now) const {
    if (cut_ != Cut::Defeat) return 0;
    const double t = now - at_;
    if (t < 0 || t >= kBannerTime) return 0;
    // The lowest of three limits wins: a rise over 0.2 s, full strength, and a fall over the last
    // 0.5 s. The rise gives 0.5 at 0.1 s, and the fall gives 0.5 with 0.25 s left.
    return static_cast<float>(std::min({1.0, t / 0.2, (kBannerTime - t) / 0.5}));
}

void SceneVeil::draw(eng::Renderer& r) {
    if (cut_ == Cut::None || !tree()) return;
    const double now = tree()->gameTime();
    const eng::Vec2 canvas = tree()->canvasSize();
    if (const float d = darkness(now); d > 0)
        r.fillRect({0, 0, canvas.x, canvas.y}, eng::Color::rgb(0x000000, static_cast<uint8_t>(std::lround(255 * d))));
    // Drawn after the black, so the banner stays readable while the canvas behind it is still
    // dark.
    const float a = bannerAlpha(now);
    if (a <= 0) return;
    auto faded = [a](eng::Color c) { return c.withAlpha(static_cast<uint8_t>(std::lround(c.a * a))); };
    // A dark red ribbon across the field with the word and what became of the lineup.
    const eng::Rect band{0, 372, canvas.x, 150};
    r.fillRect(band, faded(eng::Color::rgb(0x2a0608, 225)));
    r.fillRect({0, band.y, canvas.x, 3}, faded(eng::Color::rgb(0xd04a3a)));
    r.fillRect({0, band.y + band.h - 3, canvas.x, 3}, faded(eng::Color::rgb(0xd04a3a)));
    auto centred = [&](const char* text, int size, float y, eng::Color ink) {
        const eng::Vec2 m = r.measureText(text, size);
        const eng::Vec2 at{std::round((canvas.x - m.x) / 2), y};
        for (const eng::Vec2 d : {eng::Vec2{-2, 0}, eng::Vec2{2, 0}, eng::Vec2{0, -2}, eng::Vec2{0, 2}})
            r.drawText(text, at + d, size, faded(eng::Color::rgb(0x000000, 230)));
        r.drawText(text, at, size, faded(ink));
    };
    centred(kDefeatTitle, 56, band.y + 18, eng::Color::rgb(0xffd2a0));
    centred(kDefeatLine, 28, band.y + 96, eng::Color::rgb(0xf3e6d0));
}

}  // namespace game
