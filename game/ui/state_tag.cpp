#include "game/ui/state_tag.h"

#include <algorithm>
#include <cmath>

#include "engine/gfx/renderer.h"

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
    const eng::Rect g = globalRect();
    const float c = kSize / 2;
    // A red disc with a light rim, one row at a time.
    for (int y = 0; y < int(kSize); ++y) {
        const float dy = float(y) + 0.5f - c;
        const float half = std::sqrt(std::max(0.f, c * c - dy * dy));
        const float inner = std::sqrt(std::max(0.f, (c - 3) * (c - 3) - dy * dy));
        r.fillRect({std::round(g.x + c - half), g.y + float(y), std::round(2 * half), 1}, eng::Color::rgb(0xfff4d6));
        if (inner > 0) r.fillRect({std::round(g.x + c - inner), g.y + float(y), std::round(2 * inner), 1}, eng::Color::rgb(0xe8302a));
    }
}

}  // namespace game
