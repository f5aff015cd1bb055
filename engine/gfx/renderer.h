#pragma once
// What the engine asks of a drawing backend. Coordinates are canvas pixels (720×1280 portrait).
#include <string_view>

#include "engine/gfx/geometry.h"
#include "engine/gfx/image.h"

namespace eng {

enum class Align { Left, Center, Right };

class Renderer {
public:
    virtual ~Renderer() = default;
    virtual void fillRect(const Rect& r, Color c) = 0;
    virtual void strokeRect(const Rect& r, Color c, float width = 1) = 0;
    // Draws the whole image scaled into dst, tinted (multiplied) by tint.
    virtual void drawImage(const Image& img, const Rect& dst, Color tint = {}, bool flipH = false) = 0;
    // Text at its top-left; wrapWidth > 0 breaks lines to that width.
    virtual void drawText(std::string_view text, Vec2 topLeft, int size, Color c, float wrapWidth = 0) = 0;
    virtual Vec2 measureText(std::string_view text, int size, float wrapWidth = 0) = 0;
    // Clips are intersected with the enclosing clip.
    virtual void pushClip(const Rect& r) = 0;
    virtual void popClip() = 0;
};

// Width estimate for when no font is loaded (headless runs that never draw).
Vec2 estimateText(std::string_view text, int size, float wrapWidth = 0);

}  // namespace eng
