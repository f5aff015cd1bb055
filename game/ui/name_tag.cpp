/*
 * Draws a label over a dark plate that is measured again from the current text on each draw.
 */
#include "game/ui/name_tag.h"

#include <cmath>

namespace game {

NameTag::NameTag(std::string name) : eng::Label(std::move(name)) {
    mouse = Mouse::Ignore;
    align = eng::Align::Center;
    fontSize = kFontSize;
    color = eng::Color::rgb(0xFFE9C4);
    outline = eng::Color::rgb(0x000000, 220);
}

eng::Rect NameTag::plateRect(eng::Renderer& r) const {
    eng::Rect g = globalRect();
    eng::Vec2 m = r.measureText(text, fontSize);
    // Left is the default, and the other alignments move it. Centred 80 px text in a 200 px label
    // starts at 60, so the plate starts at 54 and is 92 px wide.
    float x = g.x;
    if (align == eng::Align::Center) x = g.x + (g.w - m.x) / 2;
    if (align == eng::Align::Right) x = g.x + g.w - m.x;
    float y = g.y + (g.h - m.y) / 2;
    return {std::round(x) - kPadX, std::round(y) - kPadY, m.x + 2 * kPadX, m.y + 2 * kPadY};
}

void NameTag::draw(eng::Renderer& r) {
    if (text.empty()) return;
    r.fillRect(plateRect(r), eng::Color::rgb(0x080a12, 170));
    eng::Label::draw(r);
}

}  // namespace game
