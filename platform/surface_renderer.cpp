#include "platform/surface_renderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/text.h"

namespace plat {

SurfaceRenderer::SurfaceRenderer(SDL_Surface* target, Text& text) : SurfaceRenderer(target, text, Limits{}) {}

SurfaceRenderer::SurfaceRenderer(SDL_Surface* target, Text& text, Limits limits, float scale)
    : PixelRenderer(Order::Argb, limits), target_(target), text_(text) {
    SDL_assert(target->format->format == SDL_PIXELFORMAT_ARGB8888);
    // A surface that needs no locking (ours are plain memory) keeps its pixels where they are.
    setTarget(static_cast<uint32_t*>(target->pixels), target->w, target->h, size_t(target->pitch), scale);
}

void SurfaceRenderer::setTopRow(int top) {
    setTarget(static_cast<uint32_t*>(target_->pixels), target_->w, target_->h, size_t(target_->pitch), scale(), top);
}

eng::Vec2 SurfaceRenderer::measureText(std::string_view text, int size, float wrapWidth) {
    return text_.measure(text, size, wrapWidth);
}

void SurfaceRenderer::drawText(std::string_view text, eng::Vec2 topLeft, int size, eng::Color c, float wrapWidth) {
    if (text.empty() || c.a == 0) return;
    // Cull on the measured box before rasterising anything.
    if (!textVisible(topLeft, text_.measure(text, size, wrapWidth))) return;
    if (scale() != 1) return drawScaledText(text, topLeft, size, c, wrapWidth);
    const TextBitmap* bmp = text_.render(text, size, c, wrapWidth);
    if (!bmp || !bmp->surface) return;
    SDL_Surface* s = bmp->surface;
    IRect whole;
    const IRect v = textBox(topLeft, bmp->w, bmp->h, &whole);
    if (v.empty()) return;
    SDL_LockSurface(s);
    blendBitmap(v, whole, static_cast<const uint32_t*>(s->pixels), size_t(s->pitch) / 4);
    SDL_UnlockSurface(s);
}

// The lines where they break at scale 1, each rasterised with the font `scale` times larger, one
// every line height times the scale: the same layout, sharp at the window's size.
void SurfaceRenderer::drawScaledText(std::string_view text, eng::Vec2 topLeft, int size, eng::Color c,
                                     float wrapWidth) {
    const int scaledSize = std::max(1, int(std::lround(float(size) * scale())));
    const float step = float(text_.lineHeight(size));
    const std::vector<std::string> lines = text_.layout(text, size, wrapWidth);
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].empty()) continue;
        const TextBitmap* bmp = text_.render(lines[i], scaledSize, c);
        if (!bmp || !bmp->surface) continue;
        SDL_Surface* s = bmp->surface;
        IRect whole;
        const IRect v = textBox({topLeft.x, topLeft.y + step * float(i)}, bmp->w, bmp->h, &whole);
        if (v.empty()) continue;
        SDL_LockSurface(s);
        blendBitmap(v, whole, static_cast<const uint32_t*>(s->pixels), size_t(s->pitch) / 4);
        SDL_UnlockSurface(s);
    }
}

}  // namespace plat
