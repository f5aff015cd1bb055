#pragma once
// eng::Renderer straight into an ARGB8888 SDL_Surface, with its own pixel loops: what headless
// screenshots and the window's software fallback draw with. SDL's software renderer blends a
// translucent pixel in about 5 ns; these loops take a fraction of that, which is what keeps a busy
// screen with translucent panels under a few milliseconds. Images are kept converted to the
// target's pixel order (by id, converted again when the version changes, dropped when not drawn for
// a while); text bitmaps come from the shared Text cache.
#include <unordered_map>
#include <vector>

#include "platform/canvas_renderer.h"

struct SDL_Surface;

namespace plat {

class Text;

class SurfaceRenderer : public CanvasRenderer {
public:
    struct Limits {
        uint64_t imageMaxAgeFrames = 600;
        size_t maxImageBytes = 32u << 20;
    };
    // `target` must be SDL_PIXELFORMAT_ARGB8888 and stay alive as long as this renderer.
    SurfaceRenderer(SDL_Surface* target, Text& text);
    SurfaceRenderer(SDL_Surface* target, Text& text, Limits limits);

    void beginFrame() override;
    void dropCaches() override;
    void clear(eng::Color c) override;
    const RenderStats& stats() const override;
    void resetStats() override { stats_ = {}; }

    void fillRect(const eng::Rect& r, eng::Color c) override;
    void strokeRect(const eng::Rect& r, eng::Color c, float width = 1) override;
    void drawImage(const eng::Image& img, const eng::Rect& dst, eng::Color tint = {}, bool flipH = false) override;
    void drawText(std::string_view text, eng::Vec2 topLeft, int size, eng::Color c, float wrapWidth = 0) override;
    eng::Vec2 measureText(std::string_view text, int size, float wrapWidth = 0) override;
    void pushClip(const eng::Rect& r) override { clip_.push(r); }
    void popClip() override { clip_.pop(); }

    SDL_Surface* target() const { return target_; }
    Text& text() { return text_; }

private:
    struct Pixels {
        std::vector<uint32_t> argb;
        uint64_t version = 0;
        bool opaque = false;
        uint64_t lastFrame = 0;
    };
    void fill(const IRect& r, eng::Color c);  // r already clipped
    IRect visibleOrCull(const IRect& r);
    uint32_t* row(int y) const;
    const Pixels* pixels(const eng::Image& img);
    void evict();

    SDL_Surface* target_;
    Text& text_;
    Limits limits_;
    ClipStack clip_;
    uint64_t frame_ = 1;
    std::unordered_map<uint64_t, Pixels> images_;
    size_t imageBytes_ = 0;
    std::vector<int> xmap_;       // scratch: source column for each target column
    std::vector<uint32_t> line_;  // scratch: one row of a scaled, flipped or tinted image
    mutable RenderStats stats_;
};

}  // namespace plat
