#include "platform/surface_renderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/pixel_ops.h"
#include "platform/text.h"

namespace plat {

namespace {
inline uint32_t argb(eng::Color c) { return uint32_t(c.a) << 24 | uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | c.b; }
}  // namespace

SurfaceRenderer::SurfaceRenderer(SDL_Surface* target, Text& text) : SurfaceRenderer(target, text, Limits{}) {}

SurfaceRenderer::SurfaceRenderer(SDL_Surface* target, Text& text, Limits limits)
    : target_(target), text_(text), limits_(limits), clip_({0, 0, target->w, target->h}) {
    SDL_assert(target->format->format == SDL_PIXELFORMAT_ARGB8888);
}

const RenderStats& SurfaceRenderer::stats() const {
    stats_.imageTextures = images_.size();
    return stats_;
}

void SurfaceRenderer::beginFrame() {
    clip_.reset();
    if (++frame_ % 60 == 0) evict();
}

void SurfaceRenderer::dropCaches() {
    images_.clear();
    imageBytes_ = 0;
}

uint32_t* SurfaceRenderer::row(int y) const {
    return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(target_->pixels) + size_t(y) * size_t(target_->pitch));
}

IRect SurfaceRenderer::visibleOrCull(const IRect& r) {
    IRect v = r.empty() ? IRect{} : clip_.current().intersect(r);
    if (v.empty())
        ++stats_.culled;
    else
        ++stats_.draws;
    return v;
}

void SurfaceRenderer::clear(eng::Color c) {
    uint32_t p = argb(c);
    for (int y = 0; y < target_->h; ++y) px::fillRow(row(y), target_->w, p);
}

// --- Shapes ---

void SurfaceRenderer::fill(const IRect& r, eng::Color c) {
    uint32_t p = argb(c);
    for (int y = r.y; y < r.y + r.h; ++y) {
        if (c.a == 255)
            px::fillRow(row(y) + r.x, r.w, p);
        else
            px::fillBlendRow(row(y) + r.x, r.w, p);
    }
}

void SurfaceRenderer::fillRect(const eng::Rect& r, eng::Color c) {
    if (c.a == 0) return;
    IRect v = visibleOrCull(snapRect(r));
    if (!v.empty()) fill(v, c);
}

void SurfaceRenderer::strokeRect(const eng::Rect& r, eng::Color c, float width) {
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

// --- Images ---

const SurfaceRenderer::Pixels* SurfaceRenderer::pixels(const eng::Image& img) {
    Pixels& p = images_[img.id()];
    p.lastFrame = frame_;
    if (p.version == img.version() && !p.argb.empty()) return &p;
    size_t n = size_t(img.width()) * size_t(img.height());
    imageBytes_ -= p.argb.size() * 4;
    p.argb.resize(n);
    imageBytes_ += n * 4;
    p.opaque = px::rgbaToArgb(p.argb.data(), img.pixels(), int(n));
    p.version = img.version();
    ++stats_.imageUploads;
    if (imageBytes_ > limits_.maxImageBytes) {
        evict();
        auto it = images_.find(img.id());
        return it == images_.end() ? nullptr : &it->second;
    }
    return &p;
}

void SurfaceRenderer::evict() {
    auto drop = [&](auto it) {
        imageBytes_ -= it->second.argb.size() * 4;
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

void SurfaceRenderer::drawImage(const eng::Image& img, const eng::Rect& dst, eng::Color tint, bool flipH) {
    if (img.empty() || tint.a == 0) return;
    IRect d = snapRect(dst);
    IRect v = visibleOrCull(d);
    if (v.empty()) return;
    const Pixels* p = pixels(img);
    if (!p) return;
    const int sw = img.width(), sh = img.height();
    const bool tinted = !(tint == eng::Color{255, 255, 255, 255});
    const bool direct = d.w == sw && d.h == sh && !flipH;  // rows straight from the cache
    if (!direct) {
        // Nearest sampling at pixel centres; flipped, the columns run backwards.
        xmap_.resize(size_t(v.w));
        for (int i = 0; i < v.w; ++i) {
            int u = std::clamp(int((int64_t(v.x + i - d.x) * 2 + 1) * sw / (int64_t(d.w) * 2)), 0, sw - 1);
            xmap_[size_t(i)] = flipH ? sw - 1 - u : u;
        }
    }
    if (!direct || tinted) line_.resize(size_t(v.w));
    const uint32_t t = argb(tint);
    for (int y = v.y; y < v.y + v.h; ++y) {
        int sy = direct ? y - d.y : std::clamp(int((int64_t(y - d.y) * 2 + 1) * sh / (int64_t(d.h) * 2)), 0, sh - 1);
        const uint32_t* src = p->argb.data() + size_t(sy) * size_t(sw);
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

// --- Text ---

eng::Vec2 SurfaceRenderer::measureText(std::string_view text, int size, float wrapWidth) {
    return text_.measure(text, size, wrapWidth);
}

void SurfaceRenderer::drawText(std::string_view text, eng::Vec2 topLeft, int size, eng::Color c, float wrapWidth) {
    if (text.empty() || c.a == 0) return;
    // Cull on the measured box (with room for glyphs that overhang) before rasterising anything.
    eng::Vec2 m = text_.measure(text, size, wrapWidth);
    if (visibleOrCull(snapRect({topLeft.x - 4, topLeft.y - 4, m.x + 8, m.y + 8})).empty()) return;
    const TextBitmap* bmp = text_.render(text, size, c, wrapWidth);
    if (!bmp || !bmp->surface) return;
    SDL_Surface* s = bmp->surface;
    IRect d{int(std::floor(topLeft.x + 0.5f)), int(std::floor(topLeft.y + 0.5f)), bmp->w, bmp->h};
    IRect v = clip_.current().intersect(d);
    if (v.empty()) return;
    SDL_LockSurface(s);
    for (int y = v.y; y < v.y + v.h; ++y) {
        const uint32_t* src = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) +
                                                                size_t(y - d.y) * size_t(s->pitch)) +
                              (v.x - d.x);
        px::blendRow(row(y) + v.x, src, v.w);
    }
    SDL_UnlockSurface(s);
}

}  // namespace plat
