#pragma once
// Text for the web backend, in the browser's own fonts: a phone has CJK fonts of its own, so the
// build ships none (a CJK font file would be most of the download) and text looks as it does in
// the phone's other apps. Lines break as in the native build (platform/line_break.h); the browser
// measures and rasterises them through a 2D canvas. Bitmaps are coverage only, kept per (text,
// size, wrap width, scale) in a bounded LRU, so one rasterisation serves every colour a label takes.
// Sizes and layout are in canvas pixels at every scale; only the bitmap is `scale` times larger.
#include <cstdint>
#include <list>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/gfx/geometry.h"

namespace plat::web {

struct Coverage {
    int w = 0, h = 0;
    std::vector<uint8_t> alpha;  // w×h, 0..255
};

class WebText {
public:
    struct Limits {
        size_t maxEntries = 512;
        size_t maxBytes = 8u << 20;
        size_t maxMeasures = 4096;
    };
    WebText() = default;
    explicit WebText(Limits limits) : limits_(limits) {}

    eng::Vec2 measure(std::string_view text, int size, float wrapWidth = 0);
    // Null for empty text. Valid until the next call. Lines break as at scale 1, then each is
    // rasterised with the font `scale` times larger, one line every lineHeight·scale pixels.
    const Coverage* render(std::string_view text, int size, float wrapWidth = 0, float scale = 1);
    std::vector<std::string> layout(std::string_view text, int size, float wrapWidth = 0);

    struct Metrics {
        int ascent = 0, lineHeight = 0;
    };
    Metrics metrics(int size);

private:
    struct Entry {
        std::string key;
        Coverage bitmap;
    };
    static std::string keyOf(std::string_view text, int size, int wrap, float scale = 1);
    float width(std::string_view line, double px);
    void evictOver();

    Limits limits_;
    std::unordered_map<int, Metrics> metrics_;
    std::list<Entry> lru_;  // most recent first
    std::unordered_map<std::string, std::list<Entry>::iterator> index_;
    size_t bytes_ = 0;
    std::unordered_map<std::string, eng::Vec2> measured_;
};

}  // namespace plat::web
