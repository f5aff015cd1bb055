#pragma once
// What the engine asks of a drawing backend. Coordinates are canvas pixels (720×1280 portrait).
#include <cstdint>
#include <functional>
#include <string_view>

#include "engine/gfx/geometry.h"
#include "engine/gfx/image.h"

namespace eng {

enum class Align { Left, Center, Right };

class Renderer;

// Names one picture that stays the same from frame to frame (a frame's backdrop, a bar). Unlike an
// address, an id is never handed out twice, so a cache cannot mistake a new owner for an old one.
class LayerId {
public:
    LayerId();
    LayerId(const LayerId&) : LayerId() {}  // a copy is another owner
    LayerId& operator=(const LayerId&) { return *this; }
    uint64_t value() const { return id_; }

private:
    uint64_t id_;
};

// What drawCached paints: draws in canvas pixels, like a node's draw().
using PaintLayer = std::function<void(Renderer&)>;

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

    // A layer that looks the same until `version` changes, drawn by `paint` inside `area` only, on
    // `ground`: the opaque colour already under all of the area (or, with alpha 0, nothing: paint
    // then sets every pixel of the area opaquely itself). A backend may keep the pixels it left
    // and put them back instead of painting, as long as id, version, area and the clip are the
    // same; it first fills the area with the ground, so they depend on the layer alone. This one
    // simply paints.
    virtual void drawCached(const LayerId& id, uint64_t version, const Rect& area, Color ground,
                            const PaintLayer& paint) {
        paint(*this);
    }
};

// Width estimate for when no font is loaded (headless runs that never draw).
Vec2 estimateText(std::string_view text, int size, float wrapWidth = 0);

}  // namespace eng
