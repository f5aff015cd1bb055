/*
 * Holds back drawing work in front of inner_, and writes some pixels straight into its target
 * rows. Opaque fills go into waiting_; a later draw first calls before with its box, which makes
 * or drops the rows it meets, and is then passed on. drawCached paints through this same object,
 * then copies the finished rows out of the target into layers_, from where later calls copy them
 * back. clip_ follows the same pushes and pops as inner_, so boxes can be cut here. The target is
 * complete after flush.
 */
#include "platform/layer_cache.h"

#include <algorithm>
#include <cstring>

#include "platform/pixel_ops.h"

namespace plat {

namespace {

bool same(const IRect& a, const IRect& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }

}  // namespace

LayerCache::LayerCache(PixelRenderer& inner) : LayerCache(inner, Limits{}) {}

LayerCache::LayerCache(PixelRenderer& inner, Limits limits)
    : inner_(inner), scale_(inner.scale()), limits_(limits), clip_({0, 0, inner.targetWidth(), inner.targetHeight()}) {}

IRect LayerCache::toTarget(const eng::Rect& r) const {
    return snapRect({r.x * scale_, r.y * scale_, r.w * scale_, r.h * scale_});
}

// --- Frames ---

void LayerCache::beginFrame() {
    waiting_.clear();
    clip_.reset();
    inner_.beginFrame();
    // frame_ starts at 1, so this looks for old entries in frames 60, 120 and so on; drawCached
    // also evicts when the byte limit is passed.
    if (++frame_ % 60 == 0) evict();
}

// Fills still waiting here have rows that no later draw met; they must be made now, since
// beginFrame clears the list.
void LayerCache::flush() {
    makeWaiting();
    inner_.flush();
}

void LayerCache::dropCaches() {
    layers_.clear();
    images_.clear();
    bytes_ = 0;
    inner_.dropCaches();
}

void LayerCache::resetStats() {
    counters_ = {};
    inner_.resetStats();
}

const LayerCache::Counters& LayerCache::counters() const {
    // Taken at the time of asking, so both survive resetStats, which drops no layers.
    counters_.layers = layers_.size();
    counters_.bytes = bytes_;
    return counters_;
}

void LayerCache::evict() {
    for (auto it = layers_.begin(); it != layers_.end();) {
        // With 600 frames allowed, a layer last drawn in frame 100 is within its age at frame 700
        // and goes at the pass in frame 720.
        if (it->second.lastFrame + limits_.maxAgeFrames < frame_) {
            bytes_ -= it->second.px.size() * 4;
            it = layers_.erase(it);
        } else {
            ++it;
        }
    }
    while (bytes_ > limits_.maxBytes) {
        auto oldest = layers_.end();
        // Scans for the least recently used layer. Those of the current frame are spared, since
        // drawCached may be in the middle of one or putBack may still need it; when no others are
        // left, the total stays over the limit.
        for (auto it = layers_.begin(); it != layers_.end(); ++it)
            if (it->second.lastFrame != frame_ &&
                (oldest == layers_.end() || it->second.lastFrame < oldest->second.lastFrame))
                oldest = it;
        if (oldest == layers_.end()) break;
        bytes_ -= oldest->second.px.size() * 4;
        layers_.erase(oldest);
    }
    for (auto it = images_.begin(); it != images_.end();)
        it = it->second.lastFrame + limits_.maxAgeFrames < frame_ ? images_.erase(it) : std::next(it);
}

// --- Waiting fills ---

void LayerCache::fillNow(const IRect& r, uint32_t argb) {
    // Writes the target rows directly, with no clip test: r must already lie inside the target.
    for (int y = r.y; y < r.y + r.h; ++y) px::fillRow(inner_.targetRow(y) + r.x, r.w, argb);
}

void LayerCache::wait(const IRect& r, uint32_t argb) {
    before(r, true);  // it covers what waits under it
    waiting_.push_back({r, argb});
}

// Waiting fills are disjoint, so the order they are made in does not matter; each is cut by rows:
// the band a draw meets is made (or, under an opaque draw as wide, dropped), the rest waits on.
void LayerCache::before(const IRect& box, bool opaque) {
    if (waiting_.empty() || box.empty()) return;
    scratch_.clear();
    for (const Waiting& w : waiting_) {
        const IRect meet = w.rect.intersect(box);
        if (meet.empty()) {
            scratch_.push_back(w);
            continue;
        }
        const int y0 = meet.y, y1 = meet.y + meet.h;
        const IRect band{w.rect.x, y0, w.rect.w, y1 - y0};
        if (opaque && box.x <= w.rect.x && box.x + box.w >= w.rect.x + w.rect.w)
            counters_.skippedPixels += uint64_t(band.w) * uint64_t(band.h);
        else
            fillNow(band, w.argb);
        // A 720 by 1280 clear met by a draw on rows 100 to 149 leaves rows 0 to 99 and 150 to 1279
        // waiting.
        if (y0 > w.rect.y) scratch_.push_back({{w.rect.x, w.rect.y, w.rect.w, y0 - w.rect.y}, w.argb});
        if (y1 < w.rect.y + w.rect.h) scratch_.push_back({{w.rect.x, y1, w.rect.w, w.rect.y + w.rect.h - y1}, w.argb});
    }
    waiting_.swap(scratch_);
}

void LayerCache::makeWaiting() {
    for (const Waiting& w : waiting_) fillNow(w.rect, w.argb);
    waiting_.clear();
}

// Covers the whole canvas whatever the clip, and sets pixels without blending, so it can wait
// whatever its alpha.
void LayerCache::clear(eng::Color c) { wait(clip_.canvas(), inner_.pack(c)); }

void LayerCache::fillRect(const eng::Rect& r, eng::Color c) {
    if (c.a == 0) return;
    const IRect v = clip_.current().intersect(toTarget(r));
    if (v.empty()) return inner_.fillRect(r, c);  // counted as culled there
    // A translucent fill blends with what is beneath, so the waiting rows under it must be in the
    // target first.
    if (c.a < 255) {
        before(v, false);
        return inner_.fillRect(r, c);
    }
    wait(v, inner_.pack(c));
}

// --- Everything else goes straight on, after the waiting fill ---

void LayerCache::strokeRect(const eng::Rect& r, eng::Color c, float width) {
    if (c.a > 0) before(clip_.current().intersect(toTarget(r)), false);
    inner_.strokeRect(r, c, width);
}

bool LayerCache::opaque(const eng::Image& img) {
    ImageLook& look = images_[img.id()];
    look.lastFrame = frame_;
    if (look.version != img.version()) {
        // A compact picture is clear outside its box; only a box that is the whole can be opaque.
        const eng::Image::Box b = img.box();
        const bool whole = b.x == 0 && b.y == 0 && b.w == img.width() && b.h == img.height();
        const uint32_t* px = img.boxPixels();
        const size_t n = whole ? size_t(b.w) * size_t(b.h) : 0;
        // The mask keeps the alpha bits alone: pixels 0xFF102030 and 0x80FFFFFF leave 0x80000000,
        // so the picture is not opaque. The answer is stored with the version, so an unchanged
        // picture is not scanned again.
        uint32_t all = 0xFF000000u;
        for (size_t i = 0; i < n && all; ++i) all &= px[i];
        look.opaque = n > 0 && all == 0xFF000000u;
        look.version = img.version();
    }
    return look.opaque;
}

void LayerCache::drawImage(const eng::Image& img, const eng::Rect& dst, eng::Color tint, bool flipH) {
    // With nothing waiting there is nothing to make or drop, and the pixel scan in opaque is
    // skipped.
    if (!waiting_.empty() && !img.empty() && tint.a > 0) {
        const IRect v = clip_.current().intersect(toTarget(dst));
        before(v, tint.a == 255 && opaque(img));
    }
    inner_.drawImage(img, dst, tint, flipH);
}

void LayerCache::drawText(std::string_view text, eng::Vec2 topLeft, int size, eng::Color c, float wrapWidth) {
    if (!waiting_.empty() && !text.empty() && c.a > 0) {
        // Glyphs may reach outside the measured box (accents, italics, the outline): a margin of
        // the type size all round is more than any of them.
        const eng::Vec2 m = inner_.measureText(text, size, wrapWidth);
        const float k = float(size);
        before(clip_.current().intersect(toTarget({topLeft.x - k, topLeft.y - k, m.x + 2 * k, m.y + 2 * k})), false);
    }
    inner_.drawText(text, topLeft, size, c, wrapWidth);
}

eng::Vec2 LayerCache::measureText(std::string_view text, int size, float wrapWidth) {
    return inner_.measureText(text, size, wrapWidth);
}

// Waiting fills were clipped when they were asked for, so the clip may move while they wait.
void LayerCache::pushClip(const eng::Rect& r) {
    clip_.push({r.x * scale_, r.y * scale_, r.w * scale_, r.h * scale_});
    inner_.pushClip(r);
}

void LayerCache::popClip() {
    clip_.pop();
    inner_.popClip();
}

// --- Layers ---

void LayerCache::drawCached(const eng::LayerId& id, uint64_t version, const eng::Rect& area, eng::Color ground,
                            const eng::PaintLayer& paint) {
    const IRect whole = toTarget(area);
    const IRect shown = clip_.current().intersect(whole);
    if (shown.empty()) return;  // nothing of it would show
    Layer& layer = layers_[id.value()];
    layer.lastFrame = frame_;
    const size_t w = size_t(shown.w);
    // The kept rows are shown.w pixels wide and hold the visible part alone, so a changed clip is
    // a miss even at the same version.
    if (layer.version == version && same(layer.area, whole) && same(layer.shown, shown) && !layer.px.empty()) {
        before(shown, true);  // every pixel of it is set again
        for (int y = 0; y < shown.h; ++y)
            std::memcpy(inner_.targetRow(shown.y + y) + shown.x, layer.px.data() + size_t(y) * w, w * 4);
        ++counters_.kept;
        return;
    }
    // The kept pixels are read back from the target, so they include what lay beneath; an opaque
    // ground goes down first and hides it.
    if (ground.a == 255) fillRect(area, ground);
    paint(*this);
    before(shown, false);  // what it left waiting is part of its pixels
    inner_.flush();
    // The entry may have moved while paint drew layers of its own.
    Layer& now = layers_[id.value()];
    bytes_ -= now.px.size() * 4;
    now.px.resize(w * size_t(shown.h));
    bytes_ += now.px.size() * 4;
    for (int y = 0; y < shown.h; ++y)
        std::memcpy(now.px.data() + size_t(y) * w, inner_.targetRow(shown.y + y) + shown.x, w * 4);
    now.version = version;
    now.area = whole;
    now.shown = shown;
    now.lastFrame = frame_;
    ++counters_.painted;
    // The default limit of 25165824 bytes holds six layers of 720 by 1280, at 3686400 each. The
    // one just painted carries this frame's number, so evict spares it.
    if (bytes_ > limits_.maxBytes) evict();
}

bool LayerCache::keeps(const eng::LayerId& id, uint64_t version, const eng::Rect& area) {
    const IRect whole = toTarget(area);
    const IRect shown = clip_.current().intersect(whole);
    auto it = layers_.find(id.value());
    if (it == layers_.end()) return false;
    Layer& layer = it->second;
    if (layer.version != version || !same(layer.area, whole) || !same(layer.shown, shown) || layer.px.empty())
        return false;
    // Marks it as used in this frame, so evict cannot drop it before a putBack in the same frame.
    layer.lastFrame = frame_;
    return true;
}

bool LayerCache::putBack(const eng::LayerId& id, uint64_t version, const eng::Rect& area, const IRect& shown) {
    auto it = layers_.find(id.value());
    if (it == layers_.end()) return false;
    Layer& layer = it->second;
    if (layer.version != version || !same(layer.area, toTarget(area)) || !same(layer.shown, shown) || layer.px.empty())
        return false;
    layer.lastFrame = frame_;
    const IRect part = clip_.current().intersect(shown);
    if (part.empty()) return true;
    before(part, true);
    // Rows are shown.w apart in px: with shown at (100, 200) and 300 wide, a part starting at
    // (120, 210) is read from pixel 10 * 300 + 20 = 3020.
    const size_t w = size_t(shown.w);
    for (int y = part.y; y < part.y + part.h; ++y)
        std::memcpy(inner_.targetRow(y) + part.x,
                    layer.px.data() + size_t(y - shown.y) * w + size_t(part.x - shown.x), size_t(part.w) * 4);
    ++counters_.kept;
    return true;
}

}  // namespace plat
