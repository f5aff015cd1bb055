#include "platform/surface_renderer.h"

#include <SDL.h>

#include "platform/text.h"

namespace plat {

SurfaceRenderer::SurfaceRenderer(SDL_Surface* target, Text& text) : SurfaceRenderer(target, text, Limits{}) {}

SurfaceRenderer::SurfaceRenderer(SDL_Surface* target, Text& text, Limits limits)
    : PixelRenderer(Order::Argb, limits), target_(target), text_(text) {
    SDL_assert(target->format->format == SDL_PIXELFORMAT_ARGB8888);
    // A surface that needs no locking (ours are plain memory) keeps its pixels where they are.
    setTarget(static_cast<uint32_t*>(target->pixels), target->w, target->h, size_t(target->pitch), 1);
}

void SurfaceRenderer::setTopRow(int top) {
    setTarget(static_cast<uint32_t*>(target_->pixels), target_->w, target_->h, size_t(target_->pitch), 1, top);
}

eng::Vec2 SurfaceRenderer::measureText(std::string_view text, int size, float wrapWidth) {
    return text_.measure(text, size, wrapWidth);
}

void SurfaceRenderer::drawText(std::string_view text, eng::Vec2 topLeft, int size, eng::Color c, float wrapWidth) {
    if (text.empty() || c.a == 0) return;
    // Cull on the measured box before rasterising anything.
    if (!textVisible(topLeft, text_.measure(text, size, wrapWidth))) return;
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

}  // namespace plat
