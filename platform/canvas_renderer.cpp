/*
 * Integer rectangle arithmetic behind the clip stack.
 */
#include "platform/canvas_renderer.h"

#include <algorithm>
#include <cmath>

namespace plat {

IRect IRect::intersect(const IRect& o) const {
    int x0 = std::max(x, o.x), y0 = std::max(y, o.y);
    int x1 = std::min(x + w, o.x + o.w), y1 = std::min(y + h, o.y + o.h);
    // Rectangles that do not meet give a size of 0, never a negative one.
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

IRect snapRect(const eng::Rect& r) {
    auto px = [](float v) {
        // The bounds keep the conversion to int within range.
        if (!(v > -1e7f)) v = -1e7f;  // also NaN
        if (!(v < 1e7f)) v = 1e7f;
        return int(std::floor(v + 0.5f));
    };
    int x0 = px(r.x), y0 = px(r.y), x1 = px(r.x + r.w), y1 = px(r.y + r.h);
    return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace plat
