#pragma once
// The shared pixel drawer (platform/pixel_renderer.h) straight into an ARGB8888 SDL_Surface: what
// headless screenshots and the window's software fallback draw with. SDL's software renderer
// blends a translucent pixel in about 5 ns; these loops take a fraction of that, which is what
// keeps a busy screen with translucent panels under a few milliseconds. Text bitmaps come from the
// shared Text cache.
#include "platform/pixel_renderer.h"

struct SDL_Surface;

namespace plat {

class Text;

class SurfaceRenderer : public PixelRenderer {
public:
    using Limits = PixelRenderer::Limits;
    // `target` must be SDL_PIXELFORMAT_ARGB8888 and stay alive as long as this renderer. At a
    // render scale other than 1 the target is the canvas that many times larger (a window of
    // another size), and text is rasterised at that scale, lines broken as at scale 1.
    SurfaceRenderer(SDL_Surface* target, Text& text);
    SurfaceRenderer(SDL_Surface* target, Text& text, Limits limits, float scale = 1);

    void drawText(std::string_view text, eng::Vec2 topLeft, int size, eng::Color c, float wrapWidth = 0) override;
    eng::Vec2 measureText(std::string_view text, int size, float wrapWidth = 0) override;

    // The surface holds the canvas rows from `top` on (a band of a taller shot), not from 0.
    void setTopRow(int top);

    SDL_Surface* target() const { return target_; }
    Text& text() { return text_; }

private:
    void drawScaledText(std::string_view text, eng::Vec2 topLeft, int size, eng::Color c, float wrapWidth);

    SDL_Surface* target_;
    Text& text_;
};

}  // namespace plat
