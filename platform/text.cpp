/*
 * Finds a font with Chinese characters, measures and rasterises text with it, and caches both
 * results. open checks the font before a Text exists. measure and render both take their line
 * breaks from layout, so a measured box and its bitmap have the same lines. Bitmaps sit in lru_,
 * latest use first, while index_ holds iterators into it, so the two have to change together.
 * Sizes are clamped and widths floored before they enter a key, which lets requests with the same
 * outcome share an entry.
 */
#include "platform/text.h"

#include "platform/line_break.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/sdl_libs.h"
#include "platform/sdl_session.h"

namespace plat {

namespace {

constexpr uint32_t kProbeChars[] = {0x4E2D /*中*/, 0x76DF /*盟*/, 0x8A93 /*誓*/};

uint32_t packColor(eng::Color c) { return uint32_t(c.r) << 24 | uint32_t(c.g) << 16 | uint32_t(c.b) << 8 | c.a; }

// Widths are cut to whole pixels, so 200.2 and 200.9 share a cache entry; a width below 1 gives 0.
int wrapKey(float wrapWidth) { return wrapWidth >= 1 ? int(std::floor(wrapWidth)) : 0; }

int clampSize(int size) { return std::clamp(size, 4, 400); }

uint64_t nextSerial() {
    static uint64_t serial = 0;  // only ever increases: a serial is never reused in a process
    return ++serial;
}

bool fontCoversCjk(const libs::Fonts& lib, TTF_Font* f) {
    for (uint32_t c : kProbeChars)
        if (!lib.TTF_GlyphIsProvided32(f, c)) return false;
    return true;
}

}  // namespace

FontChoice findCjkFont() {
    FontChoice out;
    std::string error;
    const libs::Fonts* lib = libs::fonts(error);
    if (!lib) return out;
    if (!lib->FcInit()) return out;
    FcConfig* cfg = lib->FcInitLoadConfigAndFonts();
    if (!cfg) return out;
    FcPattern* pat = lib->FcNameParse(reinterpret_cast<const FcChar8*>("WenQuanYi Micro Hei:lang=zh-cn"));
    if (pat) {
        // Both substitutions have to come before the sort, which expects a completed pattern.
        // FcFontSort then lists fonts by how well they match, best first, so the loop can stop at
        // the first one that passes.
        lib->FcConfigSubstitute(cfg, pat, FcMatchPattern);
        lib->FcDefaultSubstitute(pat);
        FcResult result = FcResultNoMatch;
        FcFontSet* set = lib->FcFontSort(cfg, pat, FcTrue, nullptr, &result);
        for (int i = 0; set && i < set->nfont && out.file.empty(); ++i) {
            FcPattern* f = set->fonts[i];
            FcChar8* file = nullptr;
            FcCharSet* cs = nullptr;
            if (lib->FcPatternGetString(f, FC_FILE, 0, &file) != FcResultMatch || !file) continue;
            if (lib->FcPatternGetCharSet(f, FC_CHARSET, 0, &cs) != FcResultMatch || !cs) continue;
            bool covers = true;
            for (uint32_t c : kProbeChars) covers = covers && lib->FcCharSetHasChar(cs, c);
            if (!covers) continue;
            // file points into the set's pattern, so it is copied before FcFontSetDestroy frees
            // it.
            std::string path = reinterpret_cast<const char*>(file);
            std::string lower = path;
            std::transform(lower.begin(), lower.end(), lower.begin(), ::tolower);
            bool outline = lower.ends_with(".ttf") || lower.ends_with(".ttc") || lower.ends_with(".otf") ||
                           lower.ends_with(".otc");
            if (!outline) continue;  // bitmap fonts do not scale
            // A collection such as a .ttc holds several faces; the index stays 0 if the pattern
            // gives none.
            int index = 0;
            lib->FcPatternGetInteger(f, FC_INDEX, 0, &index);
            out.file = path;
            out.faceIndex = index;
        }
        if (set) lib->FcFontSetDestroy(set);
        lib->FcPatternDestroy(pat);
    }
    lib->FcConfigDestroy(cfg);
    return out;
}

// --- Text ---

size_t Text::KeyHash::operator()(const Key& k) const {
    size_t h = std::hash<std::string_view>()(k.text);
    // Size fills the upper 32 bits and colour the lower; wrap is multiplied first so that small
    // widths spread over the 64 bits.
    uint64_t m = (uint64_t(uint32_t(k.size)) << 32 | k.color) ^ (uint64_t(uint32_t(k.wrap)) * 0x9E3779B97F4A7C15ull);
    return h ^ (m + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2));
}

std::unique_ptr<Text> Text::open(const std::string& fontFile, std::string& error) {
    return open(fontFile, error, Limits{});
}

std::unique_ptr<Text> Text::open(const std::string& fontFile, std::string& error, Limits limits) {
    auto session = SdlSession::acquire(error);
    if (!session) return nullptr;
    const libs::Fonts* lib = session->fonts(error);
    if (!lib) return nullptr;
    FontChoice choice;
    if (!fontFile.empty()) {
        choice.file = fontFile;
    } else {
        choice = findCjkFont();
        if (choice.file.empty()) {
            error =
                "no font with Chinese characters was found through fontconfig (wanted \"WenQuanYi Micro Hei\", "
                "lang zh-cn); install fonts-wqy-microhei or give a font file";
            return nullptr;
        }
    }
    // Opened at 24 just to check its characters; font() opens each real size when it is first
    // asked for.
    TTF_Font* probe = lib->TTF_OpenFontIndex(choice.file.c_str(), 24, choice.faceIndex);
    if (!probe) {
        error = "cannot open font " + choice.file + ": " + TTF_GetError();
        return nullptr;
    }
    bool cjk = fontCoversCjk(*lib, probe);
    lib->TTF_CloseFont(probe);
    if (!cjk) {
        error = "font " + choice.file + " has no Chinese characters (中, 盟, 誓)";
        return nullptr;
    }
    return std::unique_ptr<Text>(new Text(std::move(session), *lib, std::move(choice), limits));
}

Text::Text(std::shared_ptr<SdlSession> session, const libs::Fonts& lib, FontChoice f, Limits limits)
    : session_(std::move(session)), lib_(&lib), font_(std::move(f)), limits_(limits) {}

// session_ is released only after this body, so SDL_ttf is still running while the fonts close.
Text::~Text() {
    clear();
    for (auto& [size, f] : fonts_)
        if (f) lib_->TTF_CloseFont(f);
}

// Frees the cached surfaces, so no bitmap pointer from render may be used afterwards. Open fonts
// stay.
void Text::clear() {
    for (auto& e : lru_) freeEntry(e);
    index_.clear();
    lru_.clear();
    bytes_ = 0;
    measured_.clear();
    stats_.entries = 0;
    stats_.bytes = 0;
}

// Entries and bytes describe what the cache holds now, so they outlive a reset of the counters.
void Text::resetStats() {
    size_t entries = stats_.entries, bytes = stats_.bytes;
    stats_ = {};
    stats_.entries = entries;
    stats_.bytes = bytes;
}

TTF_Font* Text::font(int size) {
    size = clampSize(size);
    auto it = fonts_.find(size);
    if (it != fonts_.end()) return it->second;
    TTF_Font* f = lib_->TTF_OpenFontIndex(font_.file.c_str(), size, font_.faceIndex);
    if (!f) std::fprintf(stderr, "canglan: cannot open font %s at %d: %s\n", font_.file.c_str(), size, TTF_GetError());
    // A null is stored too, so a size that fails is reported once and not opened again.
    fonts_[size] = f;
    return f;
}

int Text::lineHeight(int size) {
    TTF_Font* f = font(size);
    return f ? std::max(lib_->TTF_FontLineSkip(f), lib_->TTF_FontHeight(f)) : int(size * 1.25f);
}

std::vector<std::string> Text::layout(std::string_view text, int size, float wrapWidth) {
    TTF_Font* f = font(size);
    const int wrap = f ? wrapKey(wrapWidth) : 0;
    return breakLines(text, wrap, [this, f, wrap](std::string_view rest) {
        // The view need not end in a zero byte, which TTF_MeasureUTF8 relies on. It sets count to
        // how many characters fit in wrap pixels.
        const std::string line(rest);
        int extent = 0, count = 0;
        lib_->TTF_MeasureUTF8(f, line.c_str(), wrap, &extent, &count);
        return count;
    });
}

eng::Vec2 Text::measure(std::string_view text, int size, float wrapWidth) {
    size = clampSize(size);
    Key probe{text, size, 0, wrapKey(wrapWidth)};
    if (auto it = measured_.find(probe); it != measured_.end()) {
        ++stats_.measureHits;
        return it->second->size;
    }
    ++stats_.measures;
    eng::Vec2 out;
    TTF_Font* f = font(size);
    if (!f) return {0, float(size)};
    auto lines = layout(text, size, wrapWidth);
    int widest = 0;
    for (auto& l : lines) {
        int w = 0, h = 0;
        if (!l.empty() && lib_->TTF_SizeUTF8(f, l.c_str(), &w, &h) == 0) widest = std::max(widest, w);
    }
    int n = int(std::max<size_t>(1, lines.size()));
    // One line counts its full height, the others one line skip each: 3 lines with height 28 and
    // skip 30 give 28 + 2 * 30 = 88. Empty text still counts as one line.
    out = {float(widest), float(lib_->TTF_FontHeight(f) + (n - 1) * lib_->TTF_FontLineSkip(f))};
    if (measured_.size() >= limits_.maxMeasures) measured_.clear();
    auto entry = std::make_unique<MeasureEntry>(MeasureEntry{std::string(text), out});
    // The key is built from the entry's own text, which lives as long as the map holds it; the
    // caller's may be gone after this call.
    Key key{entry->text, size, 0, probe.wrap};
    measured_.emplace(key, std::move(entry));
    return out;
}

// The result belongs to the cache and a later render may evict it, so use it before the next call.
// It is null for empty text, a fully transparent colour or a font that cannot be opened; a blank
// or failed render gives a bitmap with a null surface.
const TextBitmap* Text::render(std::string_view text, int size, eng::Color c, float wrapWidth) {
    if (text.empty() || c.a == 0) return nullptr;
    size = clampSize(size);
    Key probe{text, size, packColor(c), wrapKey(wrapWidth)};
    if (auto it = index_.find(probe); it != index_.end()) {
        ++stats_.hits;
        // splice relinks the node without moving it, so the iterators in index_ stay valid.
        if (it->second != lru_.begin()) lru_.splice(lru_.begin(), lru_, it->second);
        return &it->second->bmp;
    }
    TTF_Font* f = font(size);
    if (!f) return nullptr;
    ++stats_.renders;
    auto lines = layout(text, size, wrapWidth);
    SDL_Color col{c.r, c.g, c.b, c.a};
    SDL_Surface* s = nullptr;
    bool anyText = std::any_of(lines.begin(), lines.end(), [](auto& l) { return !l.empty(); });
    if (anyText) {
        if (lines.size() == 1) {
            s = lib_->TTF_RenderUTF8_Blended(f, lines[0].c_str(), col);
        } else {
            std::string joined;
            for (size_t i = 0; i < lines.size(); ++i) {
                if (i) joined += '\n';
                joined += lines[i];
            }
            // Wrap length 0 breaks at the newlines alone, so SDL_ttf keeps the lines that layout
            // chose.
            s = lib_->TTF_RenderUTF8_Blended_Wrapped(f, joined.c_str(), col, 0);
        }
    }
    if (s && s->format->format != SDL_PIXELFORMAT_ARGB8888) {
        SDL_Surface* conv = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(s);
        s = conv;
    }
    // Even a failed or blank render is remembered, so it is not retried every frame.
    Entry e{std::string(text), size, probe.color, probe.wrap, {}, 0};
    e.bmp.serial = nextSerial();
    e.bmp.surface = s;
    if (s) {
        SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_BLEND);
        e.bmp.w = s->w;
        e.bmp.h = s->h;
        e.bytes = size_t(s->pitch) * size_t(s->h);
    }
    lru_.push_front(std::move(e));
    Entry& front = lru_.front();
    // Built from the text in the list node: the string in e has been moved from, and a short
    // string changes its address when moved.
    index_.emplace(Key{front.text, front.size, front.color, front.wrap}, lru_.begin());
    // evictOver subtracts this same sum, so the two must stay alike. A surface with pitch 400 and
    // 30 rows adds 12000; text and entry size count as well, so blank renders also use up the
    // limit.
    bytes_ += front.bytes + front.text.size() + sizeof(Entry);
    evictOver();
    stats_.entries = lru_.size();
    stats_.bytes = bytes_;
    return &lru_.front().bmp;
}

void Text::freeEntry(Entry& e) {
    if (e.bmp.surface) SDL_FreeSurface(e.bmp.surface);
    e.bmp.surface = nullptr;
}

void Text::evictOver() {
    // Never the newest: it is what the caller is about to draw.
    while (lru_.size() > 1 && (lru_.size() > limits_.maxEntries || bytes_ > limits_.maxBytes)) {
        Entry& e = lru_.back();
        // The key reads e's text, so the index entry has to go before pop_back destroys it.
        index_.erase(Key{e.text, e.size, e.color, e.wrap});
        bytes_ -= e.bytes + e.text.size() + sizeof(Entry);
        freeEntry(e);
        lru_.pop_back();
        ++stats_.evictions;
    }
}

}  // namespace plat
