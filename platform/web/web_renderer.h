#pragma once
// eng::Renderer into a 720×1280 RGBA buffer (the bytes an HTML canvas takes as they are), with the
// native surface drawer's pixel kernels (platform/pixel_ops.h) and its rules: edges snapped to
// the nearest pixel line, nearest sampling at pixel centres, the same blend. So everything but
// text comes out byte for byte as the native build's screenshots. Text is the browser's.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/canvas_renderer.h"
#include "platform/web/web_text.h"

namespace plat::web {

class WebRenderer : public CanvasRenderer {
public:
    WebRenderer(int width, int height, WebText& text);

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

    int width() const { return w_; }
    int height() const { return h_; }
    const uint32_t* pixels() const { return px_.data(); }  // R,G,B,A bytes per pixel
    // Where this frame drew text (x, y, w, h in canvas pixels), for comparisons that leave it out.
    const std::vector<IRect>& textBoxes() const { return textBoxes_; }

private:
    struct Pixels {
        std::vector<uint32_t> rgba;
        uint64_t version = 0;
        bool opaque = false;
        uint64_t lastFrame = 0;
    };
    uint32_t* row(int y) { return px_.data() + size_t(y) * size_t(w_); }
    void fill(const IRect& r, eng::Color c);
    IRect visibleOrCull(const IRect& r);
    const Pixels* pixelsOf(const eng::Image& img);
    void evict();

    int w_, h_;
    std::vector<uint32_t> px_;
    WebText& text_;
    ClipStack clip_;
    uint64_t frame_ = 1;
    std::unordered_map<uint64_t, Pixels> images_;
    size_t imageBytes_ = 0;
    static constexpr uint64_t kImageMaxAgeFrames = 600;
    static constexpr size_t kMaxImageBytes = 32u << 20;
    std::vector<int> xmap_;
    std::vector<uint32_t> line_;
    std::vector<IRect> textBoxes_;
    mutable RenderStats stats_;
};

}  // namespace plat::web
