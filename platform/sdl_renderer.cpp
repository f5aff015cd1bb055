/*
 * Draws the canvas through an SDL_Renderer and keeps textures for what it has drawn. A draw call
 * snaps its rectangle to pixels and stops if the clip hides it; images and text then find or
 * upload a texture and copy it. Both texture maps stamp an entry with the frame counter when it is
 * used, and evict goes by these stamps, so beginFrame has to run once a frame for anything to age.
 * The clip lives in clip_, and applyClip copies it to SDL after a change.
 */
#include "platform/sdl_renderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/text.h"

namespace plat {

SdlRenderer::SdlRenderer(SDL_Renderer* r, Text& text, eng::Vec2 canvas) : SdlRenderer(r, text, canvas, Limits{}) {}

SdlRenderer::SdlRenderer(SDL_Renderer* r, Text& text, eng::Vec2 canvas, Limits limits)
    : r_(r), text_(text), limits_(limits), clip_({0, 0, int(canvas.x), int(canvas.y)}) {
    SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_BLEND);
}

// SDL_DestroyRenderer also frees the textures made with it, so this object has to go while the
// SDL_Renderer still exists.
SdlRenderer::~SdlRenderer() { dropTextures(); }

void SdlRenderer::dropTextures() {
    for (auto& [id, t] : images_)
        if (t.tex) SDL_DestroyTexture(t.tex);
    for (auto& [id, t] : texts_)
        if (t.tex) SDL_DestroyTexture(t.tex);
    images_.clear();
    texts_.clear();
}

const RenderStats& SdlRenderer::stats() const {
    stats_.imageTextures = images_.size();
    stats_.textTextures = texts_.size();
    return stats_;
}

void SdlRenderer::beginFrame() {
    ++frame_;
    clip_.reset();
    applyClip();
    // This pass comes before anything is stamped with the new frame, so no entry is spared for
    // being in use. Between passes a stale texture may linger up to 59 frames more.
    if (frame_ % 60 == 0) evict();
}

void SdlRenderer::clear(eng::Color c) {
    // The clip is lifted so that the fill reaches the whole canvas, and blending is off so that c
    // replaces what was there, alpha included.
    SDL_RenderSetClipRect(r_, nullptr);
    SDL_SetRenderDrawColor(r_, c.r, c.g, c.b, c.a);
    SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_NONE);
    IRect whole = clip_.canvas();
    SDL_Rect all{whole.x, whole.y, whole.w, whole.h};
    SDL_RenderFillRect(r_, &all);
    applyClip();
}

void SdlRenderer::flush() { SDL_RenderFlush(r_); }

// --- Clip ---

bool SdlRenderer::visible(const IRect& r) {
    if (r.empty() || clip_.current().intersect(r).empty()) {
        ++stats_.culled;
        return false;
    }
    ++stats_.draws;
    return true;
}

void SdlRenderer::pushClip(const eng::Rect& r) {
    clip_.push(r);
    applyClip();
}

void SdlRenderer::popClip() {
    clip_.pop();
    applyClip();
}

void SdlRenderer::applyClip() {
    if (!clip_.active()) {
        SDL_RenderSetClipRect(r_, nullptr);
        return;
    }
    IRect c = clip_.current();
    SDL_Rect sr{c.x, c.y, c.w, c.h};
    SDL_RenderSetClipRect(r_, &sr);
}

void SdlRenderer::setDrawColor(eng::Color c) {
    SDL_SetRenderDrawColor(r_, c.r, c.g, c.b, c.a);
    // Opaque fills need no blending, and the software renderer fills much faster without it.
    SDL_SetRenderDrawBlendMode(r_, c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
}

// --- Shapes ---

void SdlRenderer::fillRect(const eng::Rect& r, eng::Color c) {
    if (c.a == 0) return;
    IRect ir = snapRect(r);
    if (!visible(ir)) return;
    setDrawColor(c);
    SDL_Rect sr{ir.x, ir.y, ir.w, ir.h};
    SDL_RenderFillRect(r_, &sr);
}

void SdlRenderer::strokeRect(const eng::Rect& r, eng::Color c, float width) {
    if (c.a == 0) return;
    IRect ir = snapRect(r);
    if (!visible(ir)) return;
    int w = std::max(1, int(std::lround(width)));
    w = std::min({w, (ir.w + 1) / 2, (ir.h + 1) / 2});
    setDrawColor(c);
    // Inside the rectangle; the sides do not overlap, so translucent frames have even corners.
    SDL_Rect sides[4] = {{ir.x, ir.y, ir.w, w},
                         {ir.x, ir.y + ir.h - w, ir.w, w},
                         {ir.x, ir.y + w, w, ir.h - 2 * w},
                         {ir.x + ir.w - w, ir.y + w, w, ir.h - 2 * w}};
    // The side strips have rows only between the top and bottom ones: a box 10 high with width 2
    // leaves 6, while one 4 high leaves 0 and gets just the first two strips.
    int n = ir.h - 2 * w > 0 ? 4 : 2;
    SDL_RenderFillRects(r_, sides, n);
}

// --- Images ---

SdlRenderer::ImageTex* SdlRenderer::imageTexture(const eng::Image& img) {
    // A hit needs the same version too. A changed picture falls through to a new upload, into the
    // old texture if the size is unchanged.
    auto it = images_.find(img.id());
    if (it != images_.end() && it->second.version == img.version() && it->second.tex) {
        it->second.lastFrame = frame_;
        return &it->second;
    }
    int w = img.width(), h = img.height();
    ImageTex& t = images_[img.id()];
    if (t.tex && (t.w != w || t.h != h)) {
        SDL_DestroyTexture(t.tex);
        t.tex = nullptr;
    }
    if (!t.tex) {
        t.tex = SDL_CreateTexture(r_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
        if (!t.tex) {
            images_.erase(img.id());
            return nullptr;
        }
        SDL_SetTextureScaleMode(t.tex, SDL_ScaleModeLinear);  // sprites drawn scaled stay smooth
        t.w = w;
        t.h = h;
    }
    // Only the box a compact picture keeps is converted, where it lies in the cleared whole: no
    // whole copy of the picture is made on the way.
    const eng::Image::Box b = img.box();
    // Pixels outside the box stay 0, fully transparent. In a picture 100 wide, a box at x 5, y 2
    // starts at element 205.
    convert_.assign(size_t(w) * size_t(h), 0);
    if (b.w > 0 && b.h > 0)
        SDL_ConvertPixels(b.w, b.h, SDL_PIXELFORMAT_RGBA32, img.boxPixels(), b.w * 4, SDL_PIXELFORMAT_ARGB8888,
                          convert_.data() + size_t(b.y) * size_t(w) + size_t(b.x), w * 4);
    SDL_UpdateTexture(t.tex, nullptr, convert_.data(), w * 4);
    // In ARGB8888 alpha is the top byte, so a single pixel below 0xFF, or one outside the box,
    // means the picture is drawn with blending.
    t.opaque = std::all_of(convert_.begin(), convert_.end(), [](uint32_t p) { return (p >> 24) == 0xFF; });
    t.version = img.version();
    t.lastFrame = frame_;
    ++stats_.imageUploads;
    // The new entry already has this frame's stamp, so evict cannot take it.
    if (images_.size() > limits_.maxImageTextures) {
        evict();  // may rehash: look the entry up again
        auto again = images_.find(img.id());
        return again == images_.end() ? nullptr : &again->second;
    }
    return &t;
}

void SdlRenderer::drawImage(const eng::Image& img, const eng::Rect& dst, eng::Color tint, bool flipH) {
    if (img.empty() || tint.a == 0) return;
    IRect ir = snapRect(dst);
    if (!visible(ir)) return;
    ImageTex* t = imageTexture(img);
    if (!t) return;
    // Tint, alpha and blend mode stay with the texture between draws, so each draw sets all of
    // them anew.
    SDL_SetTextureColorMod(t->tex, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(t->tex, tint.a);
    SDL_SetTextureBlendMode(t->tex, t->opaque && tint.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_Rect d{ir.x, ir.y, ir.w, ir.h};
    if (flipH)
        SDL_RenderCopyEx(r_, t->tex, nullptr, &d, 0, nullptr, SDL_FLIP_HORIZONTAL);
    else
        SDL_RenderCopy(r_, t->tex, nullptr, &d);
}

// --- Text ---

eng::Vec2 SdlRenderer::measureText(std::string_view text, int size, float wrapWidth) {
    return text_.measure(text, size, wrapWidth);
}

void SdlRenderer::drawText(std::string_view text, eng::Vec2 topLeft, int size, eng::Color c, float wrapWidth) {
    if (text.empty() || c.a == 0) return;
    // Cull on the measured box (with room for glyphs that overhang) before rasterising anything.
    eng::Vec2 m = text_.measure(text, size, wrapWidth);
    IRect box = snapRect({topLeft.x - 4, topLeft.y - 4, m.x + 8, m.y + 8});
    if (!visible(box)) return;
    const TextBitmap* bmp = text_.render(text, size, c, wrapWidth);
    if (!bmp || !bmp->surface) return;
    // The colour is already in the bitmap, so no tint is set here. If Text drops a bitmap and
    // renders it again, the new serial means a new upload, and the old texture goes by age.
    auto it = texts_.find(bmp->serial);
    if (it == texts_.end()) {
        SDL_Texture* tex = SDL_CreateTextureFromSurface(r_, bmp->surface);
        if (!tex) return;
        SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
        ++stats_.textUploads;
        it = texts_.emplace(bmp->serial, TextTex{tex, frame_}).first;
        if (texts_.size() > limits_.maxTextTextures) {
            evict();
            it = texts_.find(bmp->serial);
            if (it == texts_.end()) return;
        }
    }
    it->second.lastFrame = frame_;
    // Adding a half before floor rounds halves upwards on both sides of zero: 10.5 gives 11 and
    // -0.5 gives 0. The bitmap's own size is used, so it is not scaled.
    SDL_Rect d{int(std::floor(topLeft.x + 0.5f)), int(std::floor(topLeft.y + 0.5f)), bmp->w, bmp->h};
    SDL_RenderCopy(r_, it->second.tex, nullptr, &d);
}

// --- Eviction ---

void SdlRenderer::evict() {
    auto sweep = [&](auto& map, uint64_t maxAge, size_t cap) {
        // Old entries go; over the bound, the least recently drawn go until a quarter is free.
        for (auto it = map.begin(); it != map.end();) {
            // With maxAge 600, an entry last drawn in frame 100 goes in the first sweep from frame
            // 701 on.
            if (it->second.lastFrame + maxAge < frame_ && it->second.lastFrame != frame_) {
                SDL_DestroyTexture(it->second.tex);
                it = map.erase(it);
                ++stats_.evictions;
            } else {
                ++it;
            }
        }
        if (map.size() <= cap) return;
        std::vector<uint64_t> ages;
        ages.reserve(map.size());
        for (auto& [k, v] : map) ages.push_back(v.lastFrame);
        // With a cap of 1024 and 1025 entries, drop is 1025 - 768 = 257 and cutoff is the 257th
        // oldest stamp.
        size_t drop = map.size() - cap * 3 / 4;
        std::nth_element(ages.begin(), ages.begin() + (drop - 1), ages.end());
        uint64_t cutoff = ages[drop - 1];
        // Stamps can tie, so the count in drop ends the loop, not the cutoff alone. Entries used
        // in this frame stay whatever the cap, since a draw may be about to copy them; a frame
        // that uses more than the cap leaves the map over it.
        for (auto it = map.begin(); it != map.end() && drop > 0;) {
            if (it->second.lastFrame <= cutoff && it->second.lastFrame != frame_) {
                SDL_DestroyTexture(it->second.tex);
                it = map.erase(it);
                ++stats_.evictions;
                --drop;
            } else {
                ++it;
            }
        }
    };
    sweep(images_, limits_.imageMaxAgeFrames, limits_.maxImageTextures);
    sweep(texts_, limits_.textMaxAgeFrames, limits_.maxTextTextures);
}

}  // namespace plat
