#pragma once
// The game in a window: letterboxed 720×1280 canvas, fixed 60-a-second steps, mouse and touch as
// one pointer, text entry, the back action. No SDL types here, so the app needs no SDL headers.
#include <string>
#include <string_view>

#include "engine/core/frame_clock.h"
#include "engine/core/scene_tree.h"
#include "engine/gfx/geometry.h"

namespace plat {

class Text;

struct WindowOptions {
    int width = 540, height = 960;
    std::string title = "苍岚盟誓";
    bool accelerated = true;                 // try a GPU renderer with vsync first; false: SDL's software renderer
    int maxStepsPerFrame = 5;                // catch-up bound after a stall; the excess time is dropped
    eng::Color bars = {0, 0, 0, 255};        // the letterbox
    eng::Color background = {0, 0, 0, 255};  // the canvas under the tree
    int maxFrames = 0;                       // > 0: stop after that many frames (smoke tests)
    bool verbose = false;                    // say on stderr which renderer drives the window
    // Under a GL that rasterises on the processor (llvmpipe), draw with our own drawer and present
    // one streamed texture; false draws through that GL like through a GPU (for comparisons).
    bool ownDrawerOnSoftwareGl = true;
};

// Where the canvas sits in a window (or drawable) of the given size: offset and uniform scale.
struct Letterbox {
    float x = 0, y = 0, scale = 1;
    eng::Rect rect(eng::Vec2 canvas = {720, 1280}) const { return {x, y, canvas.x * scale, canvas.y * scale}; }
};
Letterbox letterbox(eng::Vec2 windowSize, eng::Vec2 canvas = {720, 1280});

// A point in window coordinates to canvas pixels (outside the canvas on the bars, not clamped).
eng::Vec2 mapToCanvas(eng::Vec2 windowPoint, eng::Vec2 windowSize, eng::Vec2 canvas = {720, 1280});
eng::Vec2 mapToWindow(eng::Vec2 canvasPoint, eng::Vec2 windowSize, eng::Vec2 canvas = {720, 1280});

using eng::FrameClock;  // the fixed-step clock the browser loop shares

// Whether an OpenGL renderer's name (GL_RENDERER) is a rasteriser on the processor: Mesa's
// llvmpipe or softpipe, or any that says it is software.
bool softwareRasterizer(std::string_view glRenderer);

// A real display to open a window on (not SDL's dummy or offscreen driver; on X11 or Wayland the
// DISPLAY or WAYLAND_DISPLAY variable set).
bool displayAvailable();

// Runs the tree in a window until it quits or the window is closed. Returns 0, or 1 when no window
// could be opened (the reason on stderr).
int runWindow(eng::SceneTree& tree, Text& text, const WindowOptions& options = {});

}  // namespace plat
