#pragma once
// eng::Renderer into 32-bit pixels with straight alpha in the top byte, with our own pixel loops
// (platform/pixel_ops.h): the drawing that SurfaceRenderer (an SDL_Surface: screenshots, the
// software window) and the web backend (the bytes an HTML canvas takes) share, so both make the
// very same pixels. Edges snap to the nearest pixel line, images are sampled nearest at pixel
// centres, translucent pixels blend source-over. Images are read where they are, only the box a
// compact one keeps (eng::Image::box), and turned to the target's byte order row by row as drawn:
// no copy of any picture is held, only where each row of its box is opaque, translucent or clear
// (by id, looked at again when the version changes, forgotten when not drawn for a while), so clear
// stretches are skipped and opaque ones copied.
//
// At a render scale s the target is the canvas s times larger (a high-density screen): every
// rectangle and clip is scaled before it snaps, so a layout is the same at any scale. Text is the
// subclass's own (its fonts), blended here from a colour bitmap or a coverage mask.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/canvas_renderer.h"
#include "platform/pixel_ops.h"

namespace plat {

class PixelRenderer : public CanvasRenderer {
public:
    // Where red and blue sit: ARGB8888 (the value 0xAARRGGBB, SDL's) or R,G,B,A bytes (an HTML
    // canvas's, and eng::Image's: the value 0xAABBGGRR).
    enum class Order { Argb, Rgba };
    struct Limits {
        uint64_t imageMaxAgeFrames = 600;
    };

    void beginFrame() override;
    void dropCaches() override;
    void clear(eng::Color c) override;
    const RenderStats& stats() const override;
    void resetStats() override { stats_ = {}; }

    void fillRect(const eng::Rect& r, eng::Color c) override;
    void strokeRect(const eng::Rect& r, eng::Color c, float width = 1) override;
    void drawImage(const eng::Image& img, const eng::Rect& dst, eng::Color tint = {}, bool flipH = false) override;
    void pushClip(const eng::Rect& r) override { clip_.push(scaled(r)); }
    void popClip() override { clip_.pop(); }

    float scale() const { return scale_; }
    int targetWidth() const { return w_; }
    int targetHeight() const { return h_; }
    // Row y of the pixels drawn into (a target row, counted from the band's top when it is one).
    uint32_t* targetRow(int y) const { return row(y); }
    uint32_t pack(eng::Color c) const;

protected:
    PixelRenderer(Order order, Limits limits) : order_(order), limits_(limits) {}
    // The pixels drawn into (rows `pitchBytes` apart) and how many target pixels a canvas pixel is.
    // With `top`, they are the h target rows from that one on: a band of a taller picture, drawn
    // as that part of the whole would be.
    void setTarget(uint32_t* pixels, int w, int h, size_t pitchBytes, float scale, int top = 0);

    eng::Rect scaled(const eng::Rect& r) const { return {r.x * scale_, r.y * scale_, r.w * scale_, r.h * scale_}; }
    // Text at a canvas point whose measured size (canvas pixels) is `measured`: counted as a draw
    // or as culled, with room for glyphs that overhang. False when none of it can show.
    bool textVisible(eng::Vec2 topLeft, eng::Vec2 measured);
    // Where a w×h bitmap (target pixels) at a canvas point lands, clipped (empty when it does not),
    // and unclipped in `whole`.
    IRect textBox(eng::Vec2 topLeft, int w, int h, IRect* whole = nullptr) const;
    // A bitmap in the target's order, rows `pitch` pixels apart, placed at `whole`, blended where
    // `at` (inside it) says.
    void blendBitmap(const IRect& at, const IRect& whole, const uint32_t* src, size_t pitch);
    // The colour through a coverage mask (0..255 a pixel): the colour's alpha times each.
    void blendCoverage(const IRect& at, const IRect& whole, const uint8_t* alpha, size_t pitch, eng::Color c);
    IRect clip() const { return clip_.current(); }

private:
    struct Look {
        uint64_t version = 0;  // versions start at 1: a new entry is always looked at
        bool opaque = false;   // every pixel of the box: no runs are kept
        uint64_t lastFrame = 0;
        std::vector<uint32_t> rowAt;  // box row r's runs are runs[rowAt[r] .. rowAt[r + 1])
        std::vector<px::Run> runs;
    };
    struct Segment {  // a run of a scaled row, in the columns it lands on
        int i0, i1;
        bool copy;
    };
    uint32_t* row(int y) const { return reinterpret_cast<uint32_t*>(base_ + size_t(y - top_) * pitch_); }
    void fill(const IRect& r, uint32_t p, bool opaque);  // r already clipped
    IRect visibleOrCull(const IRect& r);
    const Look& look(const eng::Image& img);
    void evict();

    Order order_;
    Limits limits_;
    uint8_t* base_ = nullptr;
    size_t pitch_ = 0;
    int w_ = 0, h_ = 0, top_ = 0;
    float scale_ = 1;
    ClipStack clip_{IRect{}};
    uint64_t frame_ = 1;
    std::unordered_map<uint64_t, Look> images_;
    std::vector<int> xmap_;       // scratch: box column for each target column
    std::vector<uint32_t> line_;  // scratch: one row of a scaled, flipped or tinted image
    std::vector<Segment> segments_;  // scratch: one scaled row's runs
    std::vector<int> below_;         // scratch: sampled columns left of each box column
    mutable RenderStats stats_;
};

}  // namespace plat
