#include "platform/web/web_text.h"

#include <algorithm>
#include <cmath>

#include "platform/line_break.h"

extern "C" {
double canglan_text_width(const char* text, int len, int size);
int canglan_text_fit(const char* text, int len, int size, double width);
void canglan_text_metrics(int size, int* out);
void canglan_text_raster(const char* text, int len, int size, int w, int h, int ascent, int lineHeight,
                         uint8_t* out);
}

namespace plat::web {

namespace {

int wrapKey(float wrapWidth) { return wrapWidth >= 1 ? int(std::floor(wrapWidth)) : 0; }
int clampSize(int size) { return std::clamp(size, 4, 400); }

}  // namespace

std::string WebText::keyOf(std::string_view text, int size, int wrap) {
    std::string k = std::to_string(size) + "/" + std::to_string(wrap) + "/";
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

float WebText::width(std::string_view line, int size) {
    return line.empty() ? 0.f : float(canglan_text_width(line.data(), int(line.size()), size));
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
    if (measured_.size() >= limits_.maxMeasures) measured_.clear();
    measured_.emplace(key, out);
    return out;
}

const Coverage* WebText::render(std::string_view text, int size, float wrapWidth) {
    if (text.empty()) return nullptr;
    size = clampSize(size);
    const std::string key = keyOf(text, size, wrapKey(wrapWidth));
    if (auto it = index_.find(key); it != index_.end()) {
        if (it->second != lru_.begin()) lru_.splice(lru_.begin(), lru_, it->second);
        return &it->second->bitmap;
    }
    const Metrics m = metrics(size);
    const auto lines = layout(text, size, wrapWidth);
    std::string joined;
    float widest = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i) joined += '\n';
        joined += lines[i];
        widest = std::max(widest, width(lines[i], size));
    }
    Entry e{key, {}};
    // A little room on the right for glyphs that overhang their advance (italics, 'f').
    e.bitmap.w = widest > 0 ? int(std::ceil(widest)) + 2 : 0;
    e.bitmap.h = int(std::max<size_t>(1, lines.size())) * m.lineHeight;
    if (e.bitmap.w > 0 && e.bitmap.w <= 4096 && e.bitmap.h <= 4096) {
        e.bitmap.alpha.resize(size_t(e.bitmap.w) * size_t(e.bitmap.h));
        canglan_text_raster(joined.data(), int(joined.size()), size, e.bitmap.w, e.bitmap.h, m.ascent, m.lineHeight,
                            e.bitmap.alpha.data());
    } else {
        e.bitmap.w = e.bitmap.h = 0;  // remembered blank, so it is not retried every frame
    }
    lru_.push_front(std::move(e));
    index_.emplace(lru_.front().key, lru_.begin());
    bytes_ += lru_.front().bitmap.alpha.size() + lru_.front().key.size() + sizeof(Entry);
    evictOver();
    return &lru_.front().bitmap;
}

void WebText::evictOver() {
    // Never the newest: it is what the caller is about to draw.
    while (lru_.size() > 1 && (lru_.size() > limits_.maxEntries || bytes_ > limits_.maxBytes)) {
        Entry& e = lru_.back();
        index_.erase(e.key);
        bytes_ -= e.bitmap.alpha.size() + e.key.size() + sizeof(Entry);
        lru_.pop_back();
    }
}

}  // namespace plat::web
