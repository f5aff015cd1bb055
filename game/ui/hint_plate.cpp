#include "game/ui/hint_plate.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "engine/gfx/renderer.h"
#include "engine/ui/controls.h"
#include "game/ui/frame_art.h"  // the frame's gold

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
    eng::Rect g = globalBox();
    if (text.empty() || g.w < 16 || g.h < 16) return;
    // A dark plate in a gold frame with a lit inner line and corner marks, as the frame's panels
    // are: a plain translucent box reads as unfinished. Drawn, not painted, for a box of any size.
    r.fillRect(g, eng::Color::rgb(0x0e1320, 236));
    r.strokeRect(g, kGoldTrim.withAlpha(200), 2);
    r.strokeRect({g.x + 4, g.y + 4, g.w - 8, g.h - 8}, eng::Color::rgb(0x8a93a6, 70), 1);
    const float arm = std::min(14.f, g.h / 3);
    for (auto [cx, cy, sx, sy] : {std::tuple{g.x, g.y, 1.f, 1.f}, std::tuple{g.x + g.w, g.y, -1.f, 1.f},
                                  std::tuple{g.x, g.y + g.h, 1.f, -1.f}, std::tuple{g.x + g.w, g.y + g.h, -1.f, -1.f}}) {
        r.fillRect({sx > 0 ? cx : cx - arm, sy > 0 ? cy : cy - 4, arm, 4}, kGoldTrim);
        r.fillRect({sx > 0 ? cx : cx - 4, sy > 0 ? cy : cy - arm, 4, arm}, kGoldTrim);
    }
    const int at = fittedFontSize(r);
    eng::Vec2 m = r.measureText(text, at);
    eng::Vec2 topLeft{std::round(g.x + (g.w - m.x) / 2), std::round(g.y + (g.h - m.y) / 2)};
    r.drawText(text, topLeft + eng::Vec2{1, 1}, at, eng::Color::rgb(0x000000, 200));
    r.drawText(text, topLeft, at, eng::Color::rgb(0xf0e6c8));
}

}  // namespace game
