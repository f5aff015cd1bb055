#pragma once
// How many buffer pixels a canvas pixel gets on the page.
#include <algorithm>
#include <cmath>

namespace plat::web {

// The render scale for a canvas `canvasWidth` wide shown `devicePixels` wide: as many buffer pixels
// as the screen has there, so the browser shows them one to one, but never below 1 (a small window
// gets the canvas scaled down smoothly) nor above `maxScale` (fill cost grows with its square).
inline float renderScale(double devicePixels, int canvasWidth, float maxScale = 2) {
    if (!(devicePixels > 0) || canvasWidth <= 0) return 1;
    const double s = std::round(std::min(devicePixels, 1e6)) / canvasWidth;
    return float(std::clamp(s, 1.0, double(std::max(1.f, maxScale))));
}

}  // namespace plat::web
