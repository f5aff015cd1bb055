#pragma once
// Marks that tell a control's or a cell's state without a word of message: a short tag on a dark
// strip (已上阵 on a deployed hero's cell, a soul's stars) and a red dot at a button's corner
// (something new or waiting behind it). Each asks its source when it is drawn, so it is never
// out of date and costs nothing while unseen.
#include <functional>
#include <string>

#include "engine/ui/controls.h"

namespace game {

// Without a source it shows the text it is given; aligned right, its plate is as wide as the text.
class StateTag : public eng::Label {
public:
    StateTag(std::string name, std::function<std::string()> source = nullptr);
    std::function<std::string()> source;
    eng::Color plate = eng::Color::rgb(0x0a0e16, 215);
    void refresh();  // takes the source's text now
    void onEnter() override { refresh(); }
    void draw(eng::Renderer& r) override;  // nothing while the source says nothing
};

class BadgeDot : public eng::Control {
public:
    static constexpr float kSize = 22;
    // At the top right corner of its parent control, over the frame's corner.
    BadgeDot(std::string name, std::function<bool()> lit);
    std::function<bool()> lit;
    void onEnter() override;
    void draw(eng::Renderer& r) override;
    const char* typeName() const override { return "BadgeDot"; }

private:
    eng::ImagePtr picture_;
};

}  // namespace game
