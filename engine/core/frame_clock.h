#pragma once
// Fixed steps from real time, for every loop that runs the tree on a display (the window, the
// browser's animation frames): an accumulator, at most maxSteps per frame; after a stall the time
// beyond that is dropped (no spiral of death). dt for the per-frame work is bounded the same way.
#include "engine/core/scene_tree.h"

namespace eng {

class FrameClock {
public:
    explicit FrameClock(double step = SceneTree::kFixedStep, int maxSteps = 5) : step_(step), max_(maxSteps) {}
    struct Tick {
        double dt = 0;
        int steps = 0;
    };
    Tick advance(double elapsedSeconds);
    double pending() const { return acc_; }
    // Time the loop rested while the tree was idle, run as the frames it would have been, one
    // fixed step each and none drawn, so every timer comes out as it would have; what is left under
    // a step waits for the next advance.
    void catchUp(SceneTree& tree, double elapsedSeconds);

private:
    double step_;
    int max_;
    double acc_ = 0;
};

}  // namespace eng
