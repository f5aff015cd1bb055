#include "platform/web/web_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/pixel_ops.h"

namespace plat::web {

namespace {
// The kernels blend any byte order whose alpha is the top byte: here R,G,B,A in memory.
inline uint32_t pack(eng::Color c) { return uint32_t(c.a) << 24 | uint32_t(c.b) << 16 | uint32_t(c.g) << 8 | c.r; }
}  // namespace

WebRenderer::WebRenderer(int width, int height, WebText& text)
    : w_(width), h_(height), px_(size_t(width) * size_t(height), 0xFF000000u), text_(text),
      clip_({0, 0, width, height}) {}

const RenderStats& WebRenderer::stats() const {
    stats_.imageTextures = images_.size();
    return stats_;
}

void WebRenderer::beginFrame() {
    clip_.reset();
    textBoxes_.clear();
    if (++frame_ % 60 == 0) evict();
}

void WebRenderer::dropCaches() {
    images_.clear();
    imageBytes_ = 0;
}

IRect WebRenderer::visibleOrCull(const IRect& r) {
    IRect v = r.empty() ? IRect{} : clip_.current().intersect(r);
    if (v.empty())
        ++stats_.culled;
    else
        ++stats_.draws;
    return v;
}

void WebRenderer::clear(eng::Color c) {
    px::fillRow(px_.data(), int(px_.size()), pack(c));
}

void WebRenderer::fill(const IRect& r, eng::Color c) {
    const uint32_t p = pack(c);
    for (int y = r.y; y < r.y + r.h; ++y) {
        if (c.a == 255)
            px::fillRow(row(y) + r.x, r.w, p);
        else
            px::fillBlendRow(row(y) + r.x, r.w, p);
    }
}

void WebRenderer::fillRect(const eng::Rect& r, eng::Color c) {
    if (c.a == 0) return;
    IRect v = visibleOrCull(snapRect(r));
    if (!v.empty()) fill(v, c);
}

void WebRenderer::strokeRect(const eng::Rect& r, eng::Color c, float width) {
    if (c.a == 0) return;
    IRect ir = snapRect(r);
    if (visibleOrCull(ir).empty()) return;
    int w = std::max(1, int(std::lround(width)));
    w = std::min({w, (ir.w + 1) / 2, (ir.h + 1) / 2});
    IRect clip = clip_.current();
    // Inside the rectangle; the sides do not overlap, so translucent frames have even corners.
    IRect sides[4] = {{ir.x, ir.y, ir.w, w},
                      {ir.x, ir.y + ir.h - w, ir.w, w},
                      {ir.x, ir.y + w, w, ir.h - 2 * w},
                      {ir.x + ir.w - w, ir.y + w, w, ir.h - 2 * w}};
    for (auto& s : sides) {
        IRect v = clip.intersect(s);
        if (!v.empty()) fill(v, c);
    }
}

const WebRenderer::Pixels* WebRenderer::pixelsOf(const eng::Image& img) {
    Pixels& p = images_[img.id()];
    p.lastFrame = frame_;
    if (p.version == img.version() && !p.rgba.empty()) return &p;
    const size_t n = size_t(img.width()) * size_t(img.height());
    imageBytes_ -= p.rgba.size() * 4;
    p.rgba.assign(img.pixels(), img.pixels() + n);  // already R,G,B,A
    imageBytes_ += n * 4;
    uint32_t all = 0xFF000000u;
    for (uint32_t v : p.rgba) all &= v;
    p.opaque = all == 0xFF000000u;
    p.version = img.version();
    ++stats_.imageUploads;
    if (imageBytes_ > kMaxImageBytes) {
        evict();
        auto it = images_.find(img.id());
        return it == images_.end() ? nullptr : &it->second;
    }
    return &p;
}

void WebRenderer::evict() {
    auto drop = [&](auto it) {
        imageBytes_ -= it->second.rgba.size() * 4;
        ++stats_.evictions;
        return images_.erase(it);
    };
    for (auto it = images_.begin(); it != images_.end();)
        it = it->second.lastFrame + kImageMaxAgeFrames < frame_ ? drop(it) : std::next(it);
    while (imageBytes_ > kMaxImageBytes) {
        auto oldest = images_.end();
        for (auto it = images_.begin(); it != images_.end(); ++it)
            if (it->second.lastFrame != frame_ &&
                (oldest == images_.end() || it->second.lastFrame < oldest->second.lastFrame))
                oldest = it;
        if (oldest == images_.end()) break;
        drop(oldest);
    }
}

void WebRenderer::drawImage(const eng::Image& img, const eng::Rect& dst, eng::Color tint, bool flipH) {
    if (img.empty() || tint.a == 0) return;
    IRect d = snapRect(dst);
    IRect v = visibleOrCull(d);
    if (v.empty()) return;
    const Pixels* p = pixelsOf(img);
    if (!p) return;
    const int sw = img.width(), sh = img.height();
    const bool tinted = !(tint == eng::Color{255, 255, 255, 255});
    const bool direct = d.w == sw && d.h == sh && !flipH;
    if (!direct) {
        // Nearest sampling at pixel centres; flipped, the columns run backwards.
        xmap_.resize(size_t(v.w));
        for (int i = 0; i < v.w; ++i) {
            int u = std::clamp(int((int64_t(v.x + i - d.x) * 2 + 1) * sw / (int64_t(d.w) * 2)), 0, sw - 1);
            xmap_[size_t(i)] = flipH ? sw - 1 - u : u;
        }
    }
    if (!direct || tinted) line_.resize(size_t(v.w));
    const uint32_t t = pack(tint);
    for (int y = v.y; y < v.y + v.h; ++y) {
        int sy = direct ? y - d.y : std::clamp(int((int64_t(y - d.y) * 2 + 1) * sh / (int64_t(d.h) * 2)), 0, sh - 1);
        const uint32_t* src = p->rgba.data() + size_t(sy) * size_t(sw);
        uint32_t* out = row(y) + v.x;
        if (direct && !tinted) {
            src += v.x - d.x;
            if (p->opaque)
                std::memcpy(out, src, size_t(v.w) * 4);
            else
                px::blendRow(out, src, v.w);
            continue;
        }
        if (direct)
            std::memcpy(line_.data(), src + (v.x - d.x), size_t(v.w) * 4);
        else
            for (int i = 0; i < v.w; ++i) line_[size_t(i)] = src[xmap_[size_t(i)]];
        if (tinted) px::tintRow(line_.data(), v.w, t);
        if (p->opaque && tint.a == 255)
            std::memcpy(out, line_.data(), size_t(v.w) * 4);
        else
            px::blendRow(out, line_.data(), v.w);
    }
}

eng::Vec2 WebRenderer::measureText(std::string_view text, int size, float wrapWidth) {
    return text_.measure(text, size, wrapWidth);
}

void WebRenderer::drawText(std::string_view text, eng::Vec2 topLeft, int size, eng::Color c, float wrapWidth) {
    if (text.empty() || c.a == 0) return;
    eng::Vec2 m = text_.measure(text, size, wrapWidth);
    if (visibleOrCull(snapRect({topLeft.x - 4, topLeft.y - 4, m.x + 8, m.y + 8})).empty()) return;
    const Coverage* cov = text_.render(text, size, wrapWidth);
    if (!cov || cov->w == 0) return;
    IRect d{int(std::floor(topLeft.x + 0.5f)), int(std::floor(topLeft.y + 0.5f)), cov->w, cov->h};
    IRect v = clip_.current().intersect(d);
    if (v.empty()) return;
    textBoxes_.push_back(v);
    // The colour at the coverage's alpha, blended as the native text bitmaps are.
    const uint32_t rgb = pack(c) & 0x00FFFFFFu;
    line_.resize(size_t(v.w));
    for (int y = v.y; y < v.y + v.h; ++y) {
        const uint8_t* a = cov->alpha.data() + size_t(y - d.y) * size_t(cov->w) + (v.x - d.x);
        for (int i = 0; i < v.w; ++i) line_[size_t(i)] = rgb | uint32_t((a[i] * c.a + 127) / 255) << 24;
        px::blendRow(row(y) + v.x, line_.data(), v.w);
    }
}

}  // namespace plat::web
