#pragma once
// SDL events to the tree's input calls. Mouse and touch are one primary pointer; the mouse events
// SDL makes up from touches are ignored, and a second finger is ignored while the first is down.
#include <SDL.h>

#include "engine/core/scene_tree.h"

namespace plat {

class InputRouter {
public:
    // `windowSize` in the same units as SDL's mouse coordinates (SDL_GetWindowSize).
    void handle(eng::SceneTree& tree, const SDL_Event& e, eng::Vec2 windowSize);
    bool pointerActive() const { return mouseDown_ || fingerDown_; }

private:
    void down(eng::SceneTree& tree, eng::Vec2 p);
    void move(eng::SceneTree& tree, eng::Vec2 p);
    void up(eng::SceneTree& tree, eng::Vec2 p);

    bool mouseDown_ = false;
    bool fingerDown_ = false;
    SDL_TouchID touch_ = 0;
    SDL_FingerID finger_ = 0;
    eng::Vec2 last_;
};

}  // namespace plat
