#pragma once
// Redraws only the part of the target whose draws changed since the last frame. A battle frame
// moves a few sprites, bars and numbers; the rest of the 720×1280 canvas is the very same pixels,
// and writing them again is most of what a full draw costs.
//
// A frame's calls are recorded, not drawn. At flush each 32-pixel tile of the target gets a hash
// of the calls that touch it, in order (what each draws, where, under which clip); the tiles whose
// hash moved are the ones to redraw, and the calls that meet them are played into the cache behind
// with the clip narrowed to them. Every other pixel is left as the last frame made it, which the
// same calls in the same order would make again. So the target must keep its pixels between frames
// and be drawn by nothing else, and a frame starts with clear(), which every tile's calls then
// start from.
//
// A layer (drawCached) that the cache behind does not keep as it is drawn now is painted when it
// is met, whole, and all of it is redrawn; a kept one is only put back where it is redrawn.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/canvas_renderer.h"
#include "platform/layer_cache.h"

namespace plat {

class PartialRedraw : public CanvasRenderer {
public:
    static constexpr int kTile = 32;  // target pixels
    struct Counters {
        uint64_t frames = 0;
        uint64_t wholeFrames = 0;   // redrawn whole: the first, after dropCaches, or not starting with clear()
        uint64_t tilesRedrawn = 0;  // over all frames
        uint64_t calls = 0, callsPlayed = 0;  // recorded; played (once per redrawn rectangle they meet)
    };

    // `cache` must outlive this, its drawer's target too.
    explicit PartialRedraw(LayerCache& cache);
    ~PartialRedraw() override;

    void beginFrame() override;
    void clear(eng::Color c) override;
    void flush() override;  // the frame is drawn here
    void dropCaches() override;  // also the next frame is redrawn whole
    const RenderStats& stats() const override { return cache_.stats(); }
    void resetStats() override;
    const Counters& counters() const { return counters_; }
    // What the last flush redrew, target pixels (empty when nothing changed): all a presenter
    // need copy on.
    IRect changed() const { return changed_; }
    int tilesAcross() const { return cols_; }
    int tilesDown() const { return rows_; }

    void fillRect(const eng::Rect& r, eng::Color c) override;
    void strokeRect(const eng::Rect& r, eng::Color c, float width = 1) override;
    void drawImage(const eng::Image& img, const eng::Rect& dst, eng::Color tint = {}, bool flipH = false) override;
    void drawText(std::string_view text, eng::Vec2 topLeft, int size, eng::Color c, float wrapWidth = 0) override;
    eng::Vec2 measureText(std::string_view text, int size, float wrapWidth = 0) override;
    void pushClip(const eng::Rect& r) override;
    void popClip() override;
    void drawCached(const eng::LayerId& id, uint64_t version, const eng::Rect& area, eng::Color ground,
                    const eng::PaintLayer& paint) override;

private:
    enum class Op : uint8_t { Clear, Fill, Stroke, Image, Text, Layer };
    struct Call {
        explicit Call(Op o) : op(o) {}
        Op op;
        bool flip = false;
        int size = 0;
        IRect clip;    // the clip it was drawn under, target pixels
        IRect bounds;  // what it may touch: inside the clip
        eng::Rect rect;
        eng::Color color;
        float number = 0;  // stroke width, wrap width
        std::shared_ptr<const eng::Image> image;
        size_t textAt = 0, textLength = 0;
        const eng::LayerId* layer = nullptr;
        uint64_t version = 0;
    };
    Call inside(Op op, const eng::Rect& r, eng::Color c) const;  // drawn in r, under the clip
    void record(Call&& call, uint64_t key);
    void pushTarget(const IRect& r);  // a target rectangle as the cache's clip
    void play(const Call& call, const IRect& within);
    void findRects();

    LayerCache& cache_;
    int w_ = 0, h_ = 0;  // of the target
    float scale_ = 1;
    int cols_ = 0, rows_ = 0;
    ClipStack clip_;
    std::vector<Call> calls_;
    std::string text_;  // the frame's strings, end to end
    std::vector<uint64_t> hash_, last_;  // per tile: this frame's, the last drawn frame's
    std::vector<uint8_t> forced_;        // per tile: redraw whatever the hash says
    std::vector<IRect> rects_;           // this frame's to redraw, disjoint
    std::vector<IRect> open_, now_;      // scratch for findRects
    bool whole_ = true;  // the next frame is redrawn whole
    bool cleared_ = false;
    IRect changed_;
    Counters counters_;
};

}  // namespace plat
