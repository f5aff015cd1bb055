/*
 * Lays out, measures and rasterises text through external C functions, and caches the results.
 * Layout and measuring work at scale 1; render takes the same line breaks, then measures and draws
 * the lines at the scaled font size. Metrics, measurements and bitmaps each have their own cache,
 * and the least recently used bitmaps go first when space runs out. A later render may therefore
 * evict the bitmap an earlier one returned.
 */
#include "platform/web/web_text.h"

#include <algorithm>
#include <cmath>

#include "platform/line_break.h"

extern "C" {
double canglan_text_width(const char* text, int len, double px);
int canglan_text_fit(const char* text, int len, double px, double width);
void canglan_text_metrics(double px, int* out);
void canglan_text_raster(const char* text, int len, double px, int w, int h, double ascent, double lineHeight,
                         uint8_t* out);
}

namespace plat::web {

namespace {

// Widths are cut to whole pixels, for the key and the line breaks alike, so 200.2 and 200.9 share
// one entry; anything below 1 becomes 0.
int wrapKey(float wrapWidth) { return wrapWidth >= 1 ? int(std::floor(wrapWidth)) : 0; }
int clampSize(int size) { return std::clamp(size, 4, 400); }

}  // namespace

std::string WebText::keyOf(std::string_view text, int size, int wrap, float scale) {
    std::string k = std::to_string(size) + "/" + std::to_string(wrap) + "/";
    // At scale 1.5, size 16 and wrap 200 the key starts 16/200/1500/.
    if (scale != 1) k += std::to_string(int(std::lround(scale * 1000))) + "/";
    k.append(text);
    return k;
}

WebText::Metrics WebText::metrics(int size) {
    size = clampSize(size);
    auto it = metrics_.find(size);
    if (it != metrics_.end()) return it->second;
    int out[2] = {0, 0};
    canglan_text_metrics(size, out);
    Metrics m{out[0], std::max(out[1], 1)};
    metrics_[size] = m;
    return m;
}

float WebText::width(std::string_view line, double px) {
    return line.empty() ? 0.f : float(canglan_text_width(line.data(), int(line.size()), px));
}

std::vector<std::string> WebText::layout(std::string_view text, int size, float wrapWidth) {
    size = clampSize(size);
    return breakLines(text, wrapKey(wrapWidth), [&](std::string_view rest) {
        return canglan_text_fit(rest.data(), int(rest.size()), size, double(wrapKey(wrapWidth)));
    });
}

eng::Vec2 WebText::measure(std::string_view text, int size, float wrapWidth) {
    size = clampSize(size);
    const std::string key = keyOf(text, size, wrapKey(wrapWidth));
    if (auto it = measured_.find(key); it != measured_.end()) return it->second;
    const Metrics m = metrics(size);
    float widest = 0;
    const auto lines = layout(text, size, wrapWidth);
    for (const auto& l : lines) widest = std::max(widest, std::ceil(width(l, size)));
    const int n = int(std::max<size_t>(1, lines.size()));
    const eng::Vec2 out{widest, float(n * m.lineHeight)};
    // No order of use is kept here, so a full cache is emptied whole and refills as text is
    // measured again.
    if (measured_.size() >= limits_.maxMeasures) measured_.clear();
    measured_.emplace(key, out);
    return out;
}

const Coverage* WebText::render(std::string_view text, int size, float wrapWidth, float scale) {
    if (text.empty()) return nullptr;
    size = clampSize(size);
    if (!(scale > 0) || scale > 8) scale = 1;
    const std::string key = keyOf(text, size, wrapKey(wrapWidth), scale);
    if (auto it = index_.find(key); it != index_.end()) {
        // Splicing moves the node without copying it, so the iterator in index_ stays good.
        if (it->second != lru_.begin()) lru_.splice(lru_.begin(), lru_, it->second);
        return &it->second->bitmap;
    }
    const Metrics m = metrics(size);
    const double px = double(size) * scale;
    // The baseline where the font at this size puts it; lines as far apart as at scale 1, so a
    // bitmap covers the box the layout measured.
    int scaledMetrics[2] = {m.ascent, m.lineHeight};
    if (scale != 1) canglan_text_metrics(px, scaledMetrics);
    const double lineHeight = m.lineHeight * double(scale);
    const auto lines = layout(text, size, wrapWidth);
    std::string joined;
    float widest = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i) joined += '\n';
        joined += lines[i];
        widest = std::max(widest, width(lines[i], px));
    }
    Entry e{key, {}};
    // A little room on the right for glyphs that overhang their advance (italics, 'f').
    e.bitmap.w = widest > 0 ? int(std::ceil(widest)) + int(std::ceil(2 * scale)) : 0;
    // The small subtraction absorbs float error: one line of height 20 at scale 1.1 comes to about
    // 22.0000005, which would otherwise round up to 23.
    e.bitmap.h = int(std::ceil(double(std::max<size_t>(1, lines.size())) * lineHeight - 1e-6));
    if (e.bitmap.w > 0 && e.bitmap.w <= 8192 && e.bitmap.h <= 8192) {
        e.bitmap.alpha.resize(size_t(e.bitmap.w) * size_t(e.bitmap.h));
        canglan_text_raster(joined.data(), int(joined.size()), px, e.bitmap.w, e.bitmap.h, scaledMetrics[0],
                            lineHeight, e.bitmap.alpha.data());
    } else {
        e.bitmap.w = e.bitmap.h = 0;  // remembered blank, so it is not retried every frame
    }
    lru_.push_front(std::move(e));
    // The key is read from the list node, since e has been moved from.
    index_.emplace(lru_.front().key, lru_.begin());
    // evictOver subtracts this same sum, so the two must change together or bytes_ drifts.
    bytes_ += lru_.front().bitmap.alpha.size() + lru_.front().key.size() + sizeof(Entry);
    evictOver();
    return &lru_.front().bitmap;
}

// Drops entries from the back until both limits hold; a single entry stays even when it alone
// exceeds maxBytes.
void WebText::evictOver() {
    // Never the newest: it is what the caller is about to draw.
    while (lru_.size() > 1 && (lru_.size() > limits_.maxEntries || bytes_ > limits_.maxBytes)) {
        Entry& e = lru_.back();
        // The key lives in the node, so the index entry goes before pop_back frees it.
        index_.erase(e.key);
        bytes_ -= e.bitmap.alpha.size() + e.key.size() + sizeof(Entry);
        lru_.pop_back();
    }
}

}  // namespace plat::web
