#pragma once
// What both drawing backends add to eng::Renderer: frame start, clear, flush, counters; and the
// integer clip stack they share. SdlRenderer draws through an SDL_Renderer (the GPU window);
// SurfaceRenderer draws straight into a 720×1280 surface (screenshots, the software window).
#include <cstdint>
#include <vector>

#include "engine/gfx/renderer.h"

namespace plat {

struct RenderStats {
    uint64_t imageUploads = 0;  // image textures created or refreshed (SdlRenderer)
    uint64_t textUploads = 0;   // text textures created (SdlRenderer)
    uint64_t evictions = 0;     // textures dropped for age or the bound
    uint64_t draws = 0;         // draw calls that reached pixels
    uint64_t culled = 0;        // draw calls outside the clip, skipped
    size_t imageTextures = 0;
    size_t textTextures = 0;
};

class CanvasRenderer : public eng::Renderer {
public:
    // Once per frame before drawing: resets the clip stack, ages caches.
    virtual void beginFrame() = 0;
    virtual void clear(eng::Color c) = 0;  // the whole canvas, ignoring the clip
    virtual void flush() {}                // pixels are in the target after this
    virtual void dropCaches() {}
    virtual const RenderStats& stats() const = 0;
    virtual void resetStats() = 0;
};

// Whole canvas pixels.
struct IRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool empty() const { return w <= 0 || h <= 0; }
    IRect intersect(const IRect& o) const;
};

// Canvas rectangles to whole pixels: each edge rounds to the nearest pixel line.
IRect snapRect(const eng::Rect& r);

class ClipStack {
public:
    explicit ClipStack(IRect canvas) : canvas_(canvas) {}
    void reset() { stack_.clear(); }
    void push(const eng::Rect& r) { stack_.push_back(current().intersect(snapRect(r))); }
    void pop() {
        if (!stack_.empty()) stack_.pop_back();
    }
    bool active() const { return !stack_.empty(); }
    IRect current() const { return stack_.empty() ? canvas_ : stack_.back(); }
    IRect canvas() const { return canvas_; }

private:
    IRect canvas_;
    std::vector<IRect> stack_;
};

}  // namespace plat
