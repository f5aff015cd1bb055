#pragma once
// A fighter's name over its bars, on a dark plate of its own: the field's art is bright in one
// stage and dark in the next, and a shadow alone does not carry cream type over sand or snow.
#include <string>

#include "engine/ui/controls.h"

namespace game {

class NameTag : public eng::Label {
public:
    static constexpr int kFontSize = 20;  // the least size a name on the field is drawn at
    static constexpr float kPadX = 6, kPadY = 1;
    explicit NameTag(std::string name);

    // Where the plate lies for the text as it is now, in canvas pixels.
    eng::Rect plateRect(eng::Renderer& r) const;
    void draw(eng::Renderer& r) override;
};

}  // namespace game
