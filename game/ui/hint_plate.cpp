#include "game/ui/hint_plate.h"

#include <algorithm>
#include <cmath>

#include "engine/gfx/renderer.h"
#include "engine/ui/controls.h"

namespace game {

namespace {
constexpr float kPad = 16;
}  // namespace

HintPlate::HintPlate(std::string name, std::string t, eng::Rect b) : eng::Node(std::move(name)), text(std::move(t)), box(b) {}

eng::Rect HintPlate::globalBox() const {
    eng::Vec2 at = parent() ? parent()->globalPosition() : eng::Vec2{};
    return {at.x + position.x + box.x, at.y + position.y + box.y, box.w, box.h};
}

int HintPlate::fittedFontSize(eng::Renderer& r) const {
    const float room = box.w - 2 * kPad;
    int at = fontSize;
    while (at > minFontSize && r.measureText(text, at).x > room) --at;
    return at;
}

void HintPlate::draw(eng::Renderer& r) {
    if (text.empty()) return;
    eng::Rect g = globalBox();
    r.fillRect(g, eng::Color::rgb(0x0a0e16, 210));
    r.strokeRect(g, eng::theme().frame.withAlpha(150), 1);
    const int at = fittedFontSize(r);
    eng::Vec2 m = r.measureText(text, at);
    eng::Vec2 topLeft{std::round(g.x + (g.w - m.x) / 2), std::round(g.y + (g.h - m.y) / 2)};
    r.drawText(text, topLeft + eng::Vec2{1, 1}, at, eng::Color::rgb(0x000000, 200));
    r.drawText(text, topLeft, at, eng::Color::rgb(0xf0e6c8));
}

}  // namespace game
