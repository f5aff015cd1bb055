/*
 * Draws a timed hint plate whose text is fitted to a given box. show() stores the text, box and
 * arrow target along with the game time, and draw() derives the fade and the arrow's bob from the
 * time elapsed since then. The font size is chosen by breaking the text afresh at each candidate
 * size, and the same line breaker then supplies the lines drawn.
 */
#include "game/ui/guide_plate.h"

#include <algorithm>
#include <cmath>

#include "engine/core/scene_tree.h"
#include "engine/gfx/renderer.h"
#include "engine/ui/controls.h"

namespace game {

namespace {
constexpr float kPad = 18;
constexpr double kFadeIn = 0.25;
constexpr eng::Color kPlate = eng::Color::rgb(0x0e1522, 246);
constexpr eng::Color kInk = eng::Color::rgb(0xfff3d6);
}  // namespace

GuidePlate::GuidePlate(std::string name) : eng::Node(std::move(name)) { visible = false; }

void GuidePlate::show(std::string text, eng::Rect box, Point point, float pointX) {
    // A repeated call with the text already on show leaves the fade running and also ignores the
    // new box and arrow. To move the plate with the same text, hide it first.
    if (visible && text == text_) return;
    text_ = std::move(text);
    box_ = box;
    point_ = point;
    pointX_ = pointX;
    shownAt_ = tree() ? tree()->gameTime() : 0;
    visible = true;
}

void GuidePlate::hide() {
    visible = false;
    text_.clear();
}

std::vector<std::string_view> GuidePlate::lines(eng::Renderer& r, int size) const {
    // The returned views point into text_, so they must not be kept past the next show() or
    // hide().
    const std::string_view all = text_;
    const float room = box_.w - 2 * kPad;
    if (r.measureText(all, size).x <= room) return {all};
    // Two lines, broken after the punctuation that leaves the longer of them shortest.
    std::vector<std::string_view> best{all};
    float bestWidth = 1e9f;
    for (std::string_view mark : {"！", "，", "？", "："}) {
        for (size_t at = all.find(mark); at != std::string_view::npos; at = all.find(mark, at + 1)) {
            // The marks take several bytes in UTF-8, so the cut goes past the whole mark and keeps
            // it on the first line.
            const size_t cut = at + mark.size();
            // A mark at the very end would leave an empty second line.
            if (cut >= all.size()) continue;
            const std::string_view a = all.substr(0, cut), b = all.substr(cut);
            const float w = std::max(r.measureText(a, size).x, r.measureText(b, size).x);
            // With candidate pairs 280/120 and 210/190, the second wins because its longer line is
            // 210. On a tie the earlier find stays.
            if (w < bestWidth) {
                bestWidth = w;
                best = {a, b};
            }
        }
    }
    // Text without a usable mark comes back as one line, even when it is too wide.
    return best;
}

int GuidePlate::fittedFontSize(eng::Renderer& r) const {
    const float room = box_.w - 2 * kPad;
    auto fits = [&](int size) {
        const std::vector<std::string_view> ls = lines(r, size);
        return std::all_of(ls.begin(), ls.end(), [&](std::string_view l) { return r.measureText(l, size).x <= room; });
    };
    // The smallest size is accepted without a fit, so very long text can still run past the
    // padding.
    int at = kFontSize;
    while (at > kMinFontSize && !fits(at)) --at;
    return at;
}

void GuidePlate::draw(eng::Renderer& r) {
    if (text_.empty()) return;
    // Without a tree there is no clock, so the plate counts as fully faded in.
    const double since = tree() ? tree()->gameTime() - shownAt_ : kFadeIn;
    const float k = static_cast<float>(std::clamp(since / kFadeIn, 0.0, 1.0));
    auto faded = [k](eng::Color c) { return c.withAlpha(static_cast<uint8_t>(c.a * k)); };
    const eng::Rect g = box_;
    const eng::Color gold = eng::theme().frame;

    r.fillRect(g, faded(kPlate));
    r.strokeRect(g, faded(gold), 2);
    r.fillRect({g.x + 2, g.y + 2, 6, g.h - 4}, faded(eng::theme().accent));  // the lamp at its edge

    // The arrow: a solid triangle on the edge, bobbing toward what it points at.
    if (point_ != Point::None) {
        const float bob = static_cast<float>(std::round(3 * std::sin(since * 5.0)));
        // Keeps the arrow's base 4 px inside the plate's ends. The box must be at least 36 px
        // wide, or the lower bound would exceed the upper, which std::clamp does not allow.
        const float x = std::clamp(pointX_, g.x + kArrow + 4, g.x + g.w - kArrow - 4);
        // One-pixel rows, narrowing outward from 28 px at the edge to 2 px at the tip.
        for (int i = 0; i < static_cast<int>(kArrow); ++i) {
            const float half = kArrow - static_cast<float>(i);
            const float y = point_ == Point::Up ? g.y - 1 - static_cast<float>(i) - bob
                                                : g.y + g.h + static_cast<float>(i) + bob;
            r.fillRect({x - half, y, 2 * half, 1}, faded(gold));
        }
    }

    // Each line centred on its own, with a dark outline: the plate may lie over a bright stage.
    const int at = fittedFontSize(r);
    const std::vector<std::string_view> all = lines(r, at);
    const float lineH = std::round(at * 1.35f);
    // Centres the block of lines, then the type within its line. At size 26 a line is 35 px, so
    // two lines in a 90 px box start at 10 + 4.5, rounded to 15.
    float y = std::round(g.y + (g.h - lineH * static_cast<float>(all.size())) / 2 + (lineH - at) / 2);
    for (std::string_view line : all) {
        const float w = r.measureText(line, at).x;
        const eng::Vec2 at0{std::round(g.x + (g.w - w) / 2), y};
        for (const eng::Vec2 d : {eng::Vec2{-1, 0}, eng::Vec2{1, 0}, eng::Vec2{0, -1}, eng::Vec2{0, 1}})
            r.drawText(line, at0 + d, at, faded(eng::Color::rgb(0x000000, 220)));
        r.drawText(line, at0, at, faded(kInk));
        y += lineH;
    }
}

}  // namespace game
