/*
 * Shifts the shape by the node's global position on each call, uncached.
 */
#include "engine/scene/area.h"

namespace eng {

Area::Area(std::string name, Rect s) : Node(std::move(name)), shape(s) {}

Rect Area::globalShape() const {
    Vec2 g = globalPosition();
    return {g.x + shape.x, g.y + shape.y, shape.w, shape.h};
}

}  // namespace eng
