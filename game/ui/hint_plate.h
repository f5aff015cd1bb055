#pragma once
// A short line of advice on a dark plate: what an empty grid or an empty field says to a new
// player. It is not a control, so a grid does not lay it out as a cell and taps go through it to
// what lies under it.
#include <optional>
#include <string>

#include "engine/core/node.h"
#include "engine/gfx/geometry.h"

namespace game {

class HintPlate : public eng::Node {
public:
    HintPlate(std::string name, std::string text, eng::Rect box);
    std::string text;
    eng::Rect box;  // in the parent's coordinates
    int fontSize = 24;
    int minFontSize = 14;

    eng::Rect globalBox() const;
    int fittedFontSize(eng::Renderer& r) const;  // the type shrinks until the text fits the box
    const char* typeName() const override { return "HintPlate"; }
    std::optional<std::string> shownText() const override { return text; }
    void draw(eng::Renderer& r) override;
};

}  // namespace game
