#include "engine/core/frame_clock.h"

#include <algorithm>
#include <cmath>

namespace eng {

FrameClock::Tick FrameClock::advance(double elapsed) {
    if (!(elapsed > 0)) elapsed = 0;      // also NaN
    elapsed = std::min(elapsed, 3600.0);  // any longer is the same stall (and keeps steps an int)
    acc_ += elapsed;
    int steps = int(std::floor(acc_ / step_ + 1e-9));
    if (steps > max_) {
        steps = max_;
        acc_ = 0;  // drop what the cap could not run
    } else {
        acc_ = std::max(0.0, acc_ - steps * step_);
    }
    return {std::min(elapsed, max_ * step_), steps};
}

void FrameClock::catchUp(SceneTree& tree, double elapsed) {
    if (!(elapsed > 0)) return;
    acc_ += std::min(elapsed, 3600.0);
    while (acc_ >= step_ - 1e-9) {
        tree.frame(step_, 1);
        acc_ = std::max(0.0, acc_ - step_);
    }
}

}  // namespace eng
