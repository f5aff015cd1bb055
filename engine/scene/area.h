#pragma once
// A collision area: reports when another area starts to overlap it, once per overlap.
#include "engine/core/node.h"

namespace eng {

class Area : public Node {
public:
    explicit Area(std::string name = "Area", Rect shape = {-16, -16, 32, 32});
    Rect shape;  // relative to the node's global position
    bool monitoring = true;
    Signal<Area*> areaEntered;
    Signal<Area*> areaExited;

    Rect globalShape() const;
    bool overlaps(const Area& o) const { return globalShape().intersects(o.globalShape()); }
    const char* typeName() const override { return "Area"; }
    Area* asArea() override { return this; }
};

}  // namespace eng
