#pragma once
// A hint that points: a framed plate of one or two lines with a small arrow on its top or bottom
// edge toward what it talks about. It fades in when it is shown and its arrow bobs, both from the
// tree's game time, so it needs no per-frame work of its own. Not a control: taps go through it.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/node.h"
#include "engine/gfx/geometry.h"

namespace game {

class GuidePlate : public eng::Node {
public:
    enum class Point { None, Up, Down };

    explicit GuidePlate(std::string name);

    // Shows `text` in `box` (canvas px) with its arrow at canvas x `pointX` on the given edge.
    void show(std::string text, eng::Rect box, Point point, float pointX);
    void hide();
    const std::string& text() const { return text_; }
    const eng::Rect& box() const { return box_; }

    static constexpr int kFontSize = 26;
    static constexpr int kMinFontSize = 20;
    static constexpr float kArrow = 14;  // how far the arrow stands out of the plate

    // The text's lines at `size`: one when it fits, else two, broken after a punctuation mark
    // (never inside a name).
    std::vector<std::string_view> lines(eng::Renderer& r, int size) const;
    // The size the text is drawn at: the largest from kFontSize down at which every line fits.
    int fittedFontSize(eng::Renderer& r) const;

    const char* typeName() const override { return "GuidePlate"; }
    std::optional<std::string> shownText() const override { return text_; }
    void draw(eng::Renderer& r) override;

private:
    std::string text_;
    eng::Rect box_;
    Point point_ = Point::None;
    float pointX_ = 0;
    double shownAt_ = 0;
};

}  // namespace game
