/*
 * Draws two small marks over other controls, a text tag on a filled plate and a red dot. Both call
 * a function they were given on every draw, so they keep no state that must be told of a change;
 * the dot's picture is built once, on its first lit draw, and kept.
 */
#include "game/ui/state_tag.h"

#include <algorithm>
#include <cmath>

#include "engine/gfx/renderer.h"
#include "game/ui/frame_art.h"

namespace game {

StateTag::StateTag(std::string name, std::function<std::string()> src) : eng::Label(std::move(name)), source(std::move(src)) {
    mouse = Mouse::Ignore;
    align = eng::Align::Center;
    fontSize = 20;
    fit = true;
    minFontSize = 16;
    color = eng::Color::rgb(0xfff4d6);
}

void StateTag::refresh() {
    if (source) text = source();
}

void StateTag::draw(eng::Renderer& r) {
    refresh();
    if (text.empty()) return;
    eng::Rect g = globalRect();
    if (align == eng::Align::Right) {
        // A figure at the corner: the plate only as wide as the figure, so the picture shows.
        const float w = std::min(g.w, r.measureText(text, fittedFontSize(r)).x + 8);
        // The right edge stays put: in a 90 px box a figure 24 px wide gets a 32 px plate starting
        // 58 px in.
        g = {g.x + g.w - w, g.y, w, g.h};
    }
    r.fillRect(g, plate);
    eng::Label::draw(r);
}

BadgeDot::BadgeDot(std::string name, std::function<bool()> l) : eng::Control(std::move(name), {kSize, kSize}), lit(std::move(l)) {
    mouse = Mouse::Ignore;
}

void BadgeDot::onEnter() {
    if (auto* p = parent() ? parent()->asControl() : nullptr) position = {p->size.x - kSize - 2, 2};
}

void BadgeDot::draw(eng::Renderer& r) {
    if (!lit || !lit()) return;
    if (!picture_) picture_ = cachedArt(tree(), "ui/badge-dot", [] {
        // A red disc with a light rim, its edge softened by coverage.
        const int n = int(kSize);
        auto img = std::make_shared<eng::Image>(n, n);
        const float c = kSize / 2;
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                const float d = std::hypot(float(x) + 0.5f - c, float(y) + 0.5f - c);
                // Coverage falls from 1 to 0 over the last pixel of radius: 10.5 px from the
                // centre, with a radius of 11, gives 0.5 and alpha 127.
                const float cover = std::clamp(c - d, 0.f, 1.f);
                if (cover <= 0) continue;
                eng::Color col = d < c - 3 ? eng::Color::rgb(0xe8302a) : eng::Color::rgb(0xfff4d6);
                img->set(x, y, col.withAlpha(uint8_t(cover * 255)));
            }
        img->touch();
        return eng::ImagePtr(img);
    });
    r.drawImage(*picture_, globalRect());
}

}  // namespace game
