#pragma once
// What a drawer that paints into an ARGB8888 surface leaves out when a frame is much like the last:
//  - a layer drawn with drawCached is kept as the pixels it left, and while its id, version, area
//    and clip stay the same it is put back one row copy at a time instead of painted;
//  - an opaque fill (or the clear) waits: rows of it are made only when a later draw meets them,
//    and what a later opaque draw covers is never made (the screen clear under the full-screen
//    ground, a field's fill under its picture, the ground under a kept frame).
// It sits in front of the drawer that does the painting (SurfaceRenderer) and passes every other
// call on unchanged, so the pixels are the very ones that drawer alone would make.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/canvas_renderer.h"
#include "platform/pixel_renderer.h"

namespace plat {

class LayerCache : public CanvasRenderer {
public:
    struct Limits {
        uint64_t maxAgeFrames = 600;     // a layer not drawn for ten seconds is dropped
        size_t maxBytes = size_t(24) << 20;  // past this the least recently drawn go
    };
    struct Counters {
        uint64_t kept = 0;     // layers put back from their pixels
        uint64_t painted = 0;  // layers painted (new, changed, or moved)
        uint64_t skippedPixels = 0;  // of opaque fills and clears, covered by a later opaque draw
        size_t layers = 0, bytes = 0;
    };

    // `inner` paints the pixels this keeps and puts back: its whole target, which it must keep
    // while this lives (a drawer whose target changes gets a new cache). It must outlive this.
    explicit LayerCache(PixelRenderer& inner);
    LayerCache(PixelRenderer& inner, Limits limits);

    void beginFrame() override;
    void clear(eng::Color c) override;
    void flush() override;  // a waiting fill is made; call before the pixels are read
    void dropCaches() override;
    const RenderStats& stats() const override { return inner_.stats(); }
    void resetStats() override;
    const Counters& counters() const;

    void fillRect(const eng::Rect& r, eng::Color c) override;
    void strokeRect(const eng::Rect& r, eng::Color c, float width = 1) override;
    void drawImage(const eng::Image& img, const eng::Rect& dst, eng::Color tint = {}, bool flipH = false) override;
    void drawText(std::string_view text, eng::Vec2 topLeft, int size, eng::Color c, float wrapWidth = 0) override;
    eng::Vec2 measureText(std::string_view text, int size, float wrapWidth = 0) override;
    void pushClip(const eng::Rect& r) override;
    void popClip() override;
    void drawCached(const eng::LayerId& id, uint64_t version, const eng::Rect& area, eng::Color ground,
                    const eng::PaintLayer& paint) override;

    // For a drawer in front that redraws only part of the target (PartialRedraw):
    // whether the layer is kept as it would be drawn now (same version and area, and the same
    // part of it shown under the current clip), which also keeps it from ageing out;
    bool keeps(const eng::LayerId& id, uint64_t version, const eng::Rect& area);
    // and puts back the part of a kept layer inside the current clip, where `shown` is the part
    // that the clip it was kept under showed. False, with nothing drawn, when it is not kept.
    bool putBack(const eng::LayerId& id, uint64_t version, const eng::Rect& area, const IRect& shown);
    IRect targetRect(const eng::Rect& r) const { return toTarget(r); }
    int targetWidth() const { return inner_.targetWidth(); }
    int targetHeight() const { return inner_.targetHeight(); }
    float scale() const { return scale_; }

private:
    struct Layer {
        uint64_t version = 0;
        IRect area, shown;  // the whole area and the part the clip let show, target pixels
        std::vector<uint32_t> px;
        uint64_t lastFrame = 0;
    };
    // An opaque fill not made yet: the part of it that no later draw has covered.
    struct Waiting {
        IRect rect;  // target pixels, clipped
        uint32_t argb = 0;
    };
    IRect toTarget(const eng::Rect& r) const;
    // A draw that may touch `box` is about to be made: the rows of waiting fills it meets are made
    // first. With `opaque`, it sets every pixel of `box`: what it covers is not made at all.
    void before(const IRect& box, bool opaque);
    void wait(const IRect& r, uint32_t argb);
    void fillNow(const IRect& r, uint32_t argb);
    void makeWaiting();
    struct ImageLook {
        uint64_t version = 0;
        bool opaque = false;
        uint64_t lastFrame = 0;
    };
    bool opaque(const eng::Image& img);
    void evict();

    PixelRenderer& inner_;
    float scale_ = 1;
    Limits limits_;
    ClipStack clip_;
    std::vector<Waiting> waiting_, scratch_;  // disjoint
    uint64_t frame_ = 1;
    std::unordered_map<uint64_t, Layer> layers_;
    std::unordered_map<uint64_t, ImageLook> images_;
    size_t bytes_ = 0;
    mutable Counters counters_;
};

}  // namespace plat
