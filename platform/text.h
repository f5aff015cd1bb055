#pragma once
// Text for the SDL backend: a CJK font found through fontconfig (or a given file), one TTF_Font
// per point size opened on first use, line breaking that suits Chinese and Latin text alike, and
// two bounded caches: measured sizes, and rendered bitmaps keyed by (text, size, colour, wrap
// width) so a label that does not change is rasterised once, not every frame.
#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/gfx/geometry.h"

struct SDL_Surface;
typedef struct _TTF_Font TTF_Font;

namespace plat {

class SdlSession;
namespace libs {
struct Fonts;
}

// Where the font comes from.
struct FontChoice {
    std::string file;
    int faceIndex = 0;
};

// Asks fontconfig for "WenQuanYi Micro Hei" / lang zh-cn and returns the first match that really
// covers CJK (has 中 and 盟). Empty file when there is none.
FontChoice findCjkFont();

// A rasterised piece of text. `serial` is unique for the life of the process, so a renderer can key
// its textures by it.
struct TextBitmap {
    uint64_t serial = 0;
    SDL_Surface* surface = nullptr;  // ARGB8888, owned by the cache
    int w = 0, h = 0;
};

struct TextStats {
    uint64_t renders = 0;      // bitmaps rasterised (cache misses)
    uint64_t hits = 0;         // bitmaps served from the cache
    uint64_t evictions = 0;    // bitmaps dropped by the LRU bound
    uint64_t measures = 0;     // sizes computed with the font
    uint64_t measureHits = 0;  // sizes served from the cache
    size_t entries = 0;        // bitmaps held now
    size_t bytes = 0;          // their pixel bytes
};

class Text {
public:
    struct Limits {
        size_t maxEntries = 512;
        size_t maxBytes = 24u << 20;  // 24 MiB of ARGB pixels
        size_t maxMeasures = 4096;
    };

    // Opens the font: `fontFile` when not empty (the app may take it from a setting or an
    // environment variable), otherwise the one fontconfig finds. On failure returns null and says
    // why in `error` (the caller prints it and exits non-zero).
    static std::unique_ptr<Text> open(const std::string& fontFile, std::string& error);
    static std::unique_ptr<Text> open(const std::string& fontFile, std::string& error, Limits limits);
    ~Text();
    Text(const Text&) = delete;
    Text& operator=(const Text&) = delete;

    const std::string& fontFile() const { return font_.file; }

    // Size of the text as drawn; wrapWidth > 0 breaks lines to that width.
    eng::Vec2 measure(std::string_view text, int size, float wrapWidth = 0);
    // The bitmap for the text, rendered on first use; null for empty text. The pointer stays valid
    // until the next call to render().
    const TextBitmap* render(std::string_view text, int size, eng::Color c, float wrapWidth = 0);

    // The lines the text breaks into (explicit '\n' and, with wrapWidth > 0, to that width).
    std::vector<std::string> layout(std::string_view text, int size, float wrapWidth = 0);
    int lineHeight(int size);

    const TextStats& stats() const { return stats_; }
    void resetStats();
    void clear();  // drops every cached bitmap and size

    TTF_Font* font(int size);  // null only when the file stopped opening

private:
    Text(std::shared_ptr<SdlSession> session, const libs::Fonts& lib, FontChoice f, Limits limits);

    struct Key {
        std::string_view text;
        int size;
        uint32_t color;
        int wrap;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const;
    };
    struct Entry {
        std::string text;  // owns the characters Key::text points at
        int size;
        uint32_t color;
        int wrap;
        TextBitmap bmp;
        size_t bytes;
    };
    void evictOver();
    void freeEntry(Entry& e);

    std::shared_ptr<SdlSession> session_;
    const libs::Fonts* lib_;
    FontChoice font_;
    Limits limits_;
    std::unordered_map<int, TTF_Font*> fonts_;

    std::list<Entry> lru_;  // most recent first
    std::unordered_map<Key, std::list<Entry>::iterator, KeyHash> index_;
    size_t bytes_ = 0;

    struct MeasureEntry {
        std::string text;
        eng::Vec2 size;
    };
    std::unordered_map<Key, std::unique_ptr<MeasureEntry>, KeyHash> measured_;

    TextStats stats_;
};

}  // namespace plat
