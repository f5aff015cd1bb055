/*
 * Turns a frame's draws into a list of calls and, at flush, plays into cache_ those that meet
 * changed tiles. A draw works out its bounds under clip_ and goes through record, which folds its
 * key into the hash of the tiles it touches; draws with empty bounds are left out. flush compares
 * the hashes with the last frame's, joins changed tiles into rectangles and plays the calls in
 * recorded order within each. drawCached may also paint through cache_ while recording, so
 * beginFrame must come before the draws.
 */
#include "platform/partial_redraw.h"

#include <algorithm>
#include <cstring>
#include <functional>

namespace plat {

namespace {

// Order counts: two overlapping draws that swap places give another hash. Integers are cast to
// uint64_t by the callers, because a plain int would be ambiguous with the float overload.
uint64_t mix(uint64_t h, uint64_t v) {
    h = (h ^ v) * 0xff51afd7ed558ccdULL;
    return h ^ (h >> 33);
}
uint64_t mix(uint64_t h, float v) {
    uint32_t bits;  // no std::bit_cast in the browser build's C++ library
    std::memcpy(&bits, &v, sizeof bits);
    return mix(h, uint64_t(bits));
}
uint64_t mix(uint64_t h, eng::Color c) {
    return mix(h, uint64_t(c.r) | uint64_t(c.g) << 8 | uint64_t(c.b) << 16 | uint64_t(c.a) << 24);
}
uint64_t mix(uint64_t h, const eng::Rect& r) { return mix(mix(mix(mix(h, r.x), r.y), r.w), r.h); }
uint64_t mix(uint64_t h, const IRect& r) {
    return mix(mix(h, uint64_t(uint32_t(r.x)) << 32 | uint32_t(r.y)), uint64_t(uint32_t(r.w)) << 32 | uint32_t(r.h));
}

bool same(const IRect& a, const IRect& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }

// What a tile's hash stays at when no call touches it; equal in both frames, such a tile counts as
// unchanged.
constexpr uint64_t kTileStart = 0x243f6a8885a308d3ULL;

}  // namespace

// Sizes round up to whole tiles: 720 pixels take 23 columns, the last 16 pixels wide.
PartialRedraw::PartialRedraw(LayerCache& cache)
    : cache_(cache),
      w_(cache.targetWidth()),
      h_(cache.targetHeight()),
      scale_(cache.scale()),
      cols_((w_ + kTile - 1) / kTile),
      rows_((h_ + kTile - 1) / kTile),
      clip_({0, 0, w_, h_}),
      hash_(size_t(cols_) * size_t(rows_), kTileStart),
      last_(hash_.size(), kTileStart),
      forced_(hash_.size(), 0) {}

PartialRedraw::~PartialRedraw() = default;

void PartialRedraw::beginFrame() {
    calls_.clear();
    text_.clear();
    clip_.reset();
    cleared_ = false;
    // The swap in flush leaves older hashes here. forced_ is not reset with them: marks from a
    // frame that was not flushed must still count.
    std::fill(hash_.begin(), hash_.end(), kTileStart);
    cache_.beginFrame();
}

void PartialRedraw::dropCaches() {
    whole_ = true;
    cache_.dropCaches();
}

void PartialRedraw::resetStats() {
    counters_ = {};
    cache_.resetStats();
}

// call.bounds must be non-empty and inside the canvas, as it gives the indexes into hash_
// unchecked. Pixels 30 to 69 fall in columns 0 to 2.
void PartialRedraw::record(Call&& call, uint64_t key) {
    key = mix(mix(key, uint64_t(call.op)), call.bounds);
    const IRect& b = call.bounds;
    const int c0 = b.x / kTile, c1 = (b.x + b.w - 1) / kTile;
    const int r0 = b.y / kTile, r1 = (b.y + b.h - 1) / kTile;
    for (int r = r0; r <= r1; ++r) {
        // A moved sprite changes the tiles it left as well as those it enters: the first lose its
        // key, the others gain it.
        uint64_t* row = hash_.data() + size_t(r) * size_t(cols_);
        for (int c = c0; c <= c1; ++c) row[c] = mix(row[c], key);
    }
    calls_.push_back(std::move(call));
    ++counters_.calls;
}

// --- Recording ---

void PartialRedraw::clear(eng::Color c) {
    if (calls_.empty()) cleared_ = true;
    if (c.a != 255) whole_ = true;  // a translucent clear sets pixels a fill would blend
    Call call(Op::Clear);
    call.color = c;
    call.clip = call.bounds = clip_.canvas();
    record(std::move(call), mix(0, c));
}

PartialRedraw::Call PartialRedraw::inside(Op op, const eng::Rect& r, eng::Color c) const {
    Call call(op);
    call.clip = clip_.current();
    call.bounds = call.clip.intersect(snapRect({r.x * scale_, r.y * scale_, r.w * scale_, r.h * scale_}));
    call.rect = r;
    call.color = c;
    return call;
}

void PartialRedraw::fillRect(const eng::Rect& r, eng::Color c) {
    if (c.a == 0) return;
    Call call = inside(Op::Fill, r, c);
    if (!call.bounds.empty()) record(std::move(call), mix(mix(0, r), c));
}

void PartialRedraw::strokeRect(const eng::Rect& r, eng::Color c, float width) {
    if (c.a == 0) return;
    Call call = inside(Op::Stroke, r, c);
    call.number = width;
    if (!call.bounds.empty()) record(std::move(call), mix(mix(mix(0, r), c), width));
}

void PartialRedraw::drawImage(const eng::Image& img, const eng::Rect& dst, eng::Color tint, bool flipH) {
    if (img.empty() || tint.a == 0) return;
    Call call = inside(Op::Image, dst, tint);
    if (call.bounds.empty()) return;
    // Played after the caller has let go of it, perhaps; a picture nobody shares is copied.
    call.image = img.weak_from_this().lock();
    if (!call.image) call.image = std::make_shared<const eng::Image>(img);
    call.flip = flipH;
    // id and version stand for the pixels, so a changed picture in the same place is redrawn.
    record(std::move(call), mix(mix(mix(mix(mix(0, img.id()), img.version()), dst), tint), uint64_t(flipH)));
}

void PartialRedraw::drawText(std::string_view text, eng::Vec2 topLeft, int size, eng::Color c, float wrapWidth) {
    if (text.empty() || c.a == 0) return;
    // Glyphs may reach outside the measured box; a margin of the type size is more than any does.
    const eng::Vec2 m = cache_.measureText(text, size, wrapWidth);
    const float k = float(size);
    Call call(Op::Text);
    call.clip = clip_.current();
    call.bounds = call.clip.intersect(snapRect(
        {(topLeft.x - k) * scale_, (topLeft.y - k) * scale_, (m.x + 2 * k) * scale_, (m.y + 2 * k) * scale_}));
    if (call.bounds.empty()) return;
    call.rect = {topLeft.x, topLeft.y, 0, 0};
    call.size = size;
    call.color = c;
    call.number = wrapWidth;
    // An offset, not a view: text_ may move as later strings are added.
    call.textAt = text_.size();
    call.textLength = text.size();
    text_.append(text);
    const uint64_t key = mix(mix(mix(mix(mix(0, uint64_t(std::hash<std::string_view>{}(text))), call.rect), uint64_t(size)), c),
                             wrapWidth);
    record(std::move(call), key);
}

eng::Vec2 PartialRedraw::measureText(std::string_view text, int size, float wrapWidth) {
    return cache_.measureText(text, size, wrapWidth);
}

// The cache's own clip stays put while recording; drawCached and play set it for each call.
void PartialRedraw::pushClip(const eng::Rect& r) { clip_.push({r.x * scale_, r.y * scale_, r.w * scale_, r.h * scale_}); }

void PartialRedraw::popClip() { clip_.pop(); }

void PartialRedraw::drawCached(const eng::LayerId& id, uint64_t version, const eng::Rect& area, eng::Color ground,
                               const eng::PaintLayer& paint) {
    Call call(Op::Layer);
    call.clip = clip_.current();
    call.bounds = call.clip.intersect(cache_.targetRect(area));
    if (call.bounds.empty()) return;
    // The cache must see the same clip as this call, so that the part it keeps matches call.bounds
    // in putBack later.
    pushTarget(call.clip);
    if (!cache_.keeps(id, version, area)) {
        // Painted now, whole, where it lies (the cache paints in place and keeps what it left); all
        // of it is then redrawn, from the clear up, so what it painted over does not matter.
        cache_.drawCached(id, version, area, ground, paint);
        const IRect& b = call.bounds;
        // The hash alone would miss a layer dropped by the cache since the last frame, as its id
        // and version are unchanged.
        for (int r = b.y / kTile; r <= (b.y + b.h - 1) / kTile; ++r)
            for (int c = b.x / kTile; c <= (b.x + b.w - 1) / kTile; ++c) forced_[size_t(r) * size_t(cols_) + size_t(c)] = 1;
    }
    cache_.popClip();
    // Kept as a pointer, so the LayerId must live until flush.
    call.layer = &id;
    call.version = version;
    call.rect = area;
    call.color = ground;
    record(std::move(call), mix(mix(mix(mix(0, id.value()), version), area), ground));
}

// --- Drawing what changed ---

void PartialRedraw::pushTarget(const IRect& r) {
    // Divided by the scale because LayerCache::pushClip multiplies by it.
    cache_.pushClip({float(r.x) / scale_, float(r.y) / scale_, float(r.w) / scale_, float(r.h) / scale_});
}

// Runs of changed tiles in each row; a run under one just like it in the row above extends it.
void PartialRedraw::findRects() {
    // The rectangles must not overlap, or a translucent call would be blended twice where they
    // meet.
    rects_.clear();
    open_.clear();  // the last row's runs: x and w in tiles, y as the index in rects_
    for (int r = 0; r < rows_; ++r) {
        now_.clear();
        const size_t base = size_t(r) * size_t(cols_);
        for (int c = 0; c < cols_;) {
            const size_t i = base + size_t(c);
            if (!(whole_ || forced_[i] || hash_[i] != last_[i])) {
                ++c;
                continue;
            }
            int e = c + 1;
            while (e < cols_ && (whole_ || forced_[base + size_t(e)] || hash_[base + size_t(e)] != last_[base + size_t(e)]))
                ++e;
            counters_.tilesRedrawn += uint64_t(e - c);
            int index = -1;
            for (const IRect& o : open_)
                if (o.x == c && o.w == e - c) index = o.y;
            if (index >= 0) {
                // Tiles 3 to 5 changed in rows 2 and 3 give {96, 64, 96, 32}, which grows to a
                // height of 64 here; a run with another start or width begins a new rectangle.
                rects_[size_t(index)].h += kTile;
            } else {
                index = int(rects_.size());
                rects_.push_back({c * kTile, r * kTile, (e - c) * kTile, kTile});
            }
            now_.push_back({c, index, e - c, 0});
            c = e;
        }
        open_.swap(now_);
    }
    const IRect all{0, 0, w_, h_};
    for (IRect& rect : rects_) rect = rect.intersect(all);
}

void PartialRedraw::play(const Call& call, const IRect& within) {
    const IRect clip = call.clip.intersect(within);
    pushTarget(clip);
    switch (call.op) {
        case Op::Clear:
            // LayerCache::clear ignores the clip, so a clear narrowed to part of the canvas is
            // made as a fill. A whole redraw gives one rectangle the size of the canvas and so
            // takes the first branch, as a translucent clear needs.
            if (same(clip, clip_.canvas()))
                cache_.clear(call.color);
            else
                cache_.fillRect({0, 0, float(w_) / scale_, float(h_) / scale_}, call.color);
            break;
        case Op::Fill: cache_.fillRect(call.rect, call.color); break;
        case Op::Stroke: cache_.strokeRect(call.rect, call.color, call.number); break;
        case Op::Image: cache_.drawImage(*call.image, call.rect, call.color, call.flip); break;
        case Op::Text:
            cache_.drawText(std::string_view(text_).substr(call.textAt, call.textLength), {call.rect.x, call.rect.y},
                            call.size, call.color, call.number);
            break;
        case Op::Layer:
            // Kept when it was met (or painted then), and layers drawn this frame do not age out.
            if (!cache_.putBack(*call.layer, call.version, call.rect, call.bounds)) whole_ = true;
            break;
    }
    cache_.popClip();
    ++counters_.callsPlayed;
}

void PartialRedraw::flush() {
    ++counters_.frames;
    // Without a clear first, the result depends on what the target held, so equal hashes would not
    // mean equal pixels.
    if (!cleared_) whole_ = true;
    const bool whole = whole_;
    if (whole) ++counters_.wholeFrames;
    // Must run before whole_ is reset, since it reads it.
    findRects();
    whole_ = false;  // a layer that cannot be put back below asks for the next frame whole
    for (const IRect& r : rects_)
        for (const Call& call : calls_)
            if (!call.bounds.intersect(r).empty()) play(call, r);
    cache_.flush();
    last_.swap(hash_);
    std::fill(forced_.begin(), forced_.end(), 0);
    changed_ = {};
    if (!rects_.empty()) {
        // One box round them all: {0, 0, 32, 32} and {96, 64, 64, 32} give {0, 0, 160, 96},
        // unchanged tiles between them included.
        int x0 = w_, y0 = h_, x1 = 0, y1 = 0;
        for (const IRect& r : rects_) {
            x0 = std::min(x0, r.x), y0 = std::min(y0, r.y);
            x1 = std::max(x1, r.x + r.w), y1 = std::max(y1, r.y + r.h);
        }
        changed_ = {x0, y0, x1 - x0, y1 - y0};
    }
    calls_.clear();  // lets go of the pictures
}

}  // namespace plat
