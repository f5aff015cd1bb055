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

void PixelRenderer::setTarget(uint32_t* pixels, int w, int h, size_t pitchBytes, float scale, int top) {
    base_ = reinterpret_cast<uint8_t*>(pixels);
    w_ = w;
    h_ = h;
    top_ = top;
    pitch_ = pitchBytes;
    scale_ = scale > 0 ? scale : 1;
    clip_ = ClipStack({0, top, w, h});
}

const RenderStats& PixelRenderer::stats() const {
    stats_.imageTextures = images_.size();
    return stats_;
}

void PixelRenderer::beginFrame() {
    clip_.reset();
    if (++frame_ % 60 == 0) evict();
}

void PixelRenderer::dropCaches() { images_.clear(); }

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
        px::fillRow(row(top_), w_ * h_, p);
    else
        for (int y = top_; y < top_ + h_; ++y) px::fillRow(row(y), w_, p);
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

const PixelRenderer::Look& PixelRenderer::look(const eng::Image& img) {
    Look& look = images_[img.id()];
    look.lastFrame = frame_;
    if (look.version == img.version()) return look;
    const eng::Image::Box b = img.box();
    const uint32_t* px = img.boxPixels();
    uint32_t all = 0xFF000000u;
    for (size_t i = 0, n = size_t(b.w) * size_t(b.h); i < n && all == 0xFF000000u; ++i) all &= px[i];
    look.opaque = all == 0xFF000000u;
    look.rowAt.clear();
    look.runs.clear();
    if (!look.opaque && b.w <= 0xFFFF) {
        look.rowAt.reserve(size_t(b.h) + 1);
        for (int y = 0; y < b.h; ++y) {
            look.rowAt.push_back(uint32_t(look.runs.size()));
            px::findRuns(px + size_t(y) * size_t(b.w), b.w, look.runs);
        }
        look.rowAt.push_back(uint32_t(look.runs.size()));
    }
    look.rowAt.shrink_to_fit();
    look.runs.shrink_to_fit();
    look.version = img.version();
    ++stats_.imageUploads;
    return look;
}

void PixelRenderer::evict() {
    for (auto it = images_.begin(); it != images_.end();) {
        if (it->second.lastFrame + limits_.imageMaxAgeFrames < frame_) {
            it = images_.erase(it);
            ++stats_.evictions;
        } else {
            ++it;
        }
    }
}

void PixelRenderer::drawImage(const eng::Image& img, const eng::Rect& dst, eng::Color tint, bool flipH) {
    if (img.empty() || tint.a == 0) return;
    const IRect d = snapRect(scaled(dst));
    const IRect v = visibleOrCull(d);
    if (v.empty()) return;
    const Look& lk = look(img);
    // Outside its box a picture is clear, and a clear pixel blended changes nothing: only target
    // pixels whose source pixel is in the box are touched, and of those only the listed runs.
    const eng::Image::Box b = img.box();
    if (b.w <= 0 || b.h <= 0) return;
    const uint32_t* box = img.boxPixels();
    const int sw = img.width(), sh = img.height();
    const bool tinted = !(tint == eng::Color{255, 255, 255, 255});
    const bool direct = d.w == sw && d.h == sh && !flipH;  // rows straight from the picture
    const bool canCopy = tint.a == 255;                    // a tint at full alpha keeps opaque pixels opaque
    const bool swapped = order_ == Order::Argb;             // the picture is R,G,B,A
    int x0 = std::max(v.x, d.x + b.x), x1 = std::min(v.x + v.w, d.x + b.x + b.w);
    if (!direct) {
        // Nearest sampling at pixel centres; flipped, the columns run backwards. Either way the
        // columns that land in the box are one run.
        xmap_.resize(size_t(v.w));
        int lo = v.w, hi = 0;
        for (int i = 0; i < v.w; ++i) {
            int u = std::clamp(int((int64_t(v.x + i - d.x) * 2 + 1) * sw / (int64_t(d.w) * 2)), 0, sw - 1);
            u = (flipH ? sw - 1 - u : u) - b.x;
            xmap_[size_t(i)] = u;
            if (u >= 0 && u < b.w) {
                lo = std::min(lo, i);
                hi = i + 1;
            }
        }
        x0 = v.x + lo;
        x1 = v.x + hi;
        if (lo > 0 && lo < hi) std::copy(xmap_.begin() + lo, xmap_.begin() + hi, xmap_.begin());
    }
    const int n = x1 - x0;
    if (n <= 0) return;
    if (!direct || tinted) line_.resize(size_t(n));
    // The line is sampled and tinted in the picture's own order (per channel, so the same bytes);
    // only the last step, a copy or a blend, turns it to the target's.
    const uint32_t t = uint32_t(tint.a) << 24 | uint32_t(tint.b) << 16 | uint32_t(tint.g) << 8 | tint.r;
    const auto put = [&](uint32_t* out, const uint32_t* src, int count, bool copy) {
        if (copy)
            swapped ? px::swapRedBlue(out, src, count) : void(std::memcpy(out, src, size_t(count) * 4));
        else
            swapped ? px::blendRowSwapped(out, src, count) : px::blendRow(out, src, count);
    };
    const px::Run whole{0, 0, true};
    const bool plain = !lk.opaque && lk.rowAt.empty();  // too wide to list: every row blended whole
    const auto runsOf = [&](int sy, const px::Run*& first, const px::Run*& last) {
        if (lk.opaque || plain) {
            first = &whole;
            last = first + 1;
        } else {
            first = lk.runs.data() + lk.rowAt[size_t(sy)];
            last = lk.runs.data() + lk.rowAt[size_t(sy) + 1];
        }
    };
    const auto runSpan = [&](const px::Run& r, int& rx, int& rn, bool& copy) {
        if (&r == &whole) {
            rx = 0;
            rn = b.w;
            copy = !plain;
        } else {
            rx = r.x;
            rn = r.n;
            copy = r.copy;
        }
        copy = copy && canCopy;
    };
    if (!direct) {
        // below_[u]: how many of the sampled columns read box columns left of u.
        below_.assign(size_t(b.w) + 1, 0);
        for (int i = 0; i < n; ++i) ++below_[size_t(xmap_[size_t(i)]) + 1];
        for (int u = 0; u < b.w; ++u) below_[size_t(u) + 1] += below_[size_t(u)];
    }
    const int c0 = x0 - d.x - b.x, c1 = x1 - d.x - b.x;  // direct: the box columns that show
    int lastSy = -1;  // drawn larger, an image repeats source rows: one line serves each run of them
    for (int y = v.y; y < v.y + v.h; ++y) {
        const int sy =
            (direct ? y - d.y : std::clamp(int((int64_t(y - d.y) * 2 + 1) * sh / (int64_t(d.h) * 2)), 0, sh - 1)) -
            b.y;
        if (sy < 0 || sy >= b.h) continue;
        const uint32_t* src = box + size_t(sy) * size_t(b.w);
        uint32_t* out = row(y) + x0;
        const px::Run *first, *last;
        runsOf(sy, first, last);
        if (direct) {
            for (const px::Run* r = first; r != last; ++r) {
                int rx, rn;
                bool copy;
                runSpan(*r, rx, rn, copy);
                const int a = std::max(rx, c0), e = std::min(rx + rn, c1);
                if (a >= e) continue;
                if (!tinted) {
                    put(out + (a - c0), src + a, e - a, copy);
                } else {
                    std::memcpy(line_.data(), src + a, size_t(e - a) * 4);
                    px::tintRow(line_.data(), e - a, t);
                    put(out + (a - c0), line_.data(), e - a, copy);
                }
            }
            continue;
        }
        if (sy != lastSy) {
            lastSy = sy;
            // Each run's columns in the target: the sampled columns are monotonic, so a run is the
            // stretch of them between two counts.
            segments_.clear();
            const int* map = xmap_.data();
            for (const px::Run* r = first; r != last; ++r) {
                int rx, rn;
                bool copy;
                runSpan(*r, rx, rn, copy);
                const int lo = below_[size_t(rx)], hi = below_[size_t(rx + rn)];
                const int i0 = flipH ? n - hi : lo, i1 = flipH ? n - lo : hi;
                if (i0 >= i1) continue;
                segments_.push_back({i0, i1, copy});
                px::sampleRow(line_.data() + i0, src, b.w, map + i0, i1 - i0);
                if (tinted) px::tintRow(line_.data() + i0, i1 - i0, t);
            }
            // Flipped, the runs come right to left; the order they are put in does not matter.
        }
        for (const Segment& g : segments_) put(out + g.i0, line_.data() + g.i0, g.i1 - g.i0, g.copy);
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
