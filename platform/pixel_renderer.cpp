#include "platform/pixel_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/pixel_ops.h"

namespace plat {

uint32_t PixelRenderer::pack(eng::Color c) const {
    const uint32_t hi = order_ == Order::Argb ? c.r : c.b, lo = order_ == Order::Argb ? c.b : c.r;
    return uint32_t(c.a) << 24 | hi << 16 | uint32_t(c.g) << 8 | lo;
}

void PixelRenderer::setTarget(uint32_t* pixels, int w, int h, size_t pitchBytes, float scale) {
    base_ = reinterpret_cast<uint8_t*>(pixels);
    w_ = w;
    h_ = h;
    pitch_ = pitchBytes;
    scale_ = scale > 0 ? scale : 1;
    clip_ = ClipStack({0, 0, w, h});
}

const RenderStats& PixelRenderer::stats() const {
    stats_.imageTextures = images_.size();
    return stats_;
}

void PixelRenderer::beginFrame() {
    clip_.reset();
    if (++frame_ % 60 == 0) evict();
}

void PixelRenderer::dropCaches() {
    images_.clear();
    imageBytes_ = 0;
}

IRect PixelRenderer::visibleOrCull(const IRect& r) {
    IRect v = r.empty() ? IRect{} : clip_.current().intersect(r);
    if (v.empty())
        ++stats_.culled;
    else
        ++stats_.draws;
    return v;
}

void PixelRenderer::clear(eng::Color c) {
    const uint32_t p = pack(c);
    if (pitch_ == size_t(w_) * 4)
        px::fillRow(row(0), w_ * h_, p);
    else
        for (int y = 0; y < h_; ++y) px::fillRow(row(y), w_, p);
}

// --- Shapes ---

void PixelRenderer::fill(const IRect& r, uint32_t p, bool opaque) {
    for (int y = r.y; y < r.y + r.h; ++y) {
        if (opaque)
            px::fillRow(row(y) + r.x, r.w, p);
        else
            px::fillBlendRow(row(y) + r.x, r.w, p);
    }
}

void PixelRenderer::fillRect(const eng::Rect& r, eng::Color c) {
    if (c.a == 0) return;
    IRect v = visibleOrCull(snapRect(scaled(r)));
    if (!v.empty()) fill(v, pack(c), c.a == 255);
}

void PixelRenderer::strokeRect(const eng::Rect& r, eng::Color c, float width) {
    if (c.a == 0) return;
    IRect ir = snapRect(scaled(r));
    if (visibleOrCull(ir).empty()) return;
    int w = std::max(1, int(std::lround(width * scale_)));
    w = std::min({w, (ir.w + 1) / 2, (ir.h + 1) / 2});
    const IRect clip = clip_.current();
    const uint32_t p = pack(c);
    // Inside the rectangle; the sides do not overlap, so translucent frames have even corners.
    IRect sides[4] = {{ir.x, ir.y, ir.w, w},
                      {ir.x, ir.y + ir.h - w, ir.w, w},
                      {ir.x, ir.y + w, w, ir.h - 2 * w},
                      {ir.x + ir.w - w, ir.y + w, w, ir.h - 2 * w}};
    for (auto& s : sides) {
        IRect v = clip.intersect(s);
        if (!v.empty()) fill(v, p, c.a == 255);
    }
}

// --- Images ---

const PixelRenderer::Pixels* PixelRenderer::pixels(const eng::Image& img) {
    Pixels& p = images_[img.id()];
    p.lastFrame = frame_;
    if (p.version == img.version() && !p.px.empty()) return &p;
    const size_t n = size_t(img.width()) * size_t(img.height());
    imageBytes_ -= p.px.size() * 4;
    p.px.resize(n);
    imageBytes_ += n * 4;
    if (order_ == Order::Argb) {
        p.opaque = px::rgbaToArgb(p.px.data(), img.pixels(), int(n));
    } else {
        std::memcpy(p.px.data(), img.pixels(), n * 4);  // already R,G,B,A
        uint32_t all = 0xFF000000u;
        for (uint32_t v : p.px) all &= v;
        p.opaque = all == 0xFF000000u;
    }
    p.version = img.version();
    ++stats_.imageUploads;
    if (imageBytes_ > limits_.maxImageBytes) {
        evict();
        auto it = images_.find(img.id());
        return it == images_.end() ? nullptr : &it->second;
    }
    return &p;
}

void PixelRenderer::evict() {
    auto drop = [&](auto it) {
        imageBytes_ -= it->second.px.size() * 4;
        ++stats_.evictions;
        return images_.erase(it);
    };
    for (auto it = images_.begin(); it != images_.end();)
        it = it->second.lastFrame + limits_.imageMaxAgeFrames < frame_ ? drop(it) : std::next(it);
    // Over the byte bound: the least recently drawn go (never what this frame drew).
    while (imageBytes_ > limits_.maxImageBytes) {
        auto oldest = images_.end();
        for (auto it = images_.begin(); it != images_.end(); ++it)
            if (it->second.lastFrame != frame_ &&
                (oldest == images_.end() || it->second.lastFrame < oldest->second.lastFrame))
                oldest = it;
        if (oldest == images_.end()) break;
        drop(oldest);
    }
}

void PixelRenderer::drawImage(const eng::Image& img, const eng::Rect& dst, eng::Color tint, bool flipH) {
    if (img.empty() || tint.a == 0) return;
    const IRect d = snapRect(scaled(dst));
    const IRect v = visibleOrCull(d);
    if (v.empty()) return;
    const Pixels* p = pixels(img);
    if (!p) return;
    const int sw = img.width(), sh = img.height();
    const bool tinted = !(tint == eng::Color{255, 255, 255, 255});
    const bool direct = d.w == sw && d.h == sh && !flipH;  // rows straight from the cache
    const bool copy = p->opaque && tint.a == 255;           // nothing to blend: rows go in as they are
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
    int lastSy = -1;  // drawn larger, an image repeats source rows: one line serves each run of them
    for (int y = v.y; y < v.y + v.h; ++y) {
        const int sy =
            direct ? y - d.y : std::clamp(int((int64_t(y - d.y) * 2 + 1) * sh / (int64_t(d.h) * 2)), 0, sh - 1);
        const uint32_t* src = p->px.data() + size_t(sy) * size_t(sw);
        uint32_t* out = row(y) + v.x;
        if (direct && !tinted) {
            src += v.x - d.x;
            if (p->opaque)
                std::memcpy(out, src, size_t(v.w) * 4);
            else
                px::blendRow(out, src, v.w);
            continue;
        }
        if (sy != lastSy) {
            lastSy = sy;
            if (direct)
                std::memcpy(line_.data(), src + (v.x - d.x), size_t(v.w) * 4);
            else
                for (int i = 0; i < v.w; ++i) line_[size_t(i)] = src[xmap_[size_t(i)]];
            if (tinted) px::tintRow(line_.data(), v.w, t);
        }
        if (copy)
            std::memcpy(out, line_.data(), size_t(v.w) * 4);
        else
            px::blendRow(out, line_.data(), v.w);
    }
}

// --- Text ---

bool PixelRenderer::textVisible(eng::Vec2 topLeft, eng::Vec2 m) {
    return !visibleOrCull(snapRect(scaled({topLeft.x - 4, topLeft.y - 4, m.x + 8, m.y + 8}))).empty();
}

IRect PixelRenderer::textBox(eng::Vec2 topLeft, int w, int h, IRect* whole) const {
    const IRect d{int(std::floor(topLeft.x * scale_ + 0.5f)), int(std::floor(topLeft.y * scale_ + 0.5f)), w, h};
    if (whole) *whole = d;
    return clip_.current().intersect(d);
}

void PixelRenderer::blendBitmap(const IRect& v, const IRect& d, const uint32_t* src, size_t pitch) {
    for (int y = v.y; y < v.y + v.h; ++y)
        px::blendRow(row(y) + v.x, src + size_t(y - d.y) * pitch + size_t(v.x - d.x), v.w);
}

void PixelRenderer::blendCoverage(const IRect& v, const IRect& d, const uint8_t* alpha, size_t pitch, eng::Color c) {
    const uint32_t rgb = pack(c) & 0x00FFFFFFu;
    line_.resize(size_t(v.w));
    for (int y = v.y; y < v.y + v.h; ++y) {
        const uint8_t* a = alpha + size_t(y - d.y) * pitch + size_t(v.x - d.x);
        for (int i = 0; i < v.w; ++i) line_[size_t(i)] = rgb | uint32_t((a[i] * c.a + 127) / 255) << 24;
        px::blendRow(row(y) + v.x, line_.data(), v.w);
    }
}

}  // namespace plat
