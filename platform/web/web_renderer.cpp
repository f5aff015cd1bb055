/*
 * Owns the RGBA buffer the shared pixel drawer paints into and draws text on it by blending cached
 * coverage bitmaps, noting each blended box for the current frame.
 */
#include "platform/web/web_renderer.h"

#include <algorithm>
#include <cmath>

namespace plat::web {

WebRenderer::WebRenderer(int width, int height, WebText& text, float scale)
    : PixelRenderer(Order::Rgba, Limits{}), canvasW_(width), canvasH_(height), text_(text) {
    setScale(scale);
}

void WebRenderer::setScale(float scale) {
    if (!(scale > 0)) scale = 1;
    if (!px_.empty() && scale == this->scale()) return;
    const int w = int(std::lround(canvasW_ * scale)), h = int(std::lround(canvasH_ * scale));
    px_.assign(size_t(w) * size_t(h), 0xFF000000u);
    // The target is a bare pointer into px_, so it is set again after each assign, which may move
    // the storage.
    setTarget(px_.data(), w, h, size_t(w) * 4, scale);
}

void WebRenderer::beginFrame() {
    PixelRenderer::beginFrame();
    textBoxes_.clear();
}

eng::Vec2 WebRenderer::measureText(std::string_view text, int size, float wrapWidth) {
    return text_.measure(text, size, wrapWidth);
}

void WebRenderer::drawText(std::string_view text, eng::Vec2 topLeft, int size, eng::Color c, float wrapWidth) {
    if (text.empty() || c.a == 0) return;
    // Measured in canvas pixels first, so text out of view costs a measurement, not a bitmap.
    if (!textVisible(topLeft, text_.measure(text, size, wrapWidth))) return;
    const Coverage* cov = text_.render(text, size, wrapWidth, scale());
    if (!cov || cov->w == 0) return;
    IRect whole;
    const IRect v = textBox(topLeft, cov->w, cov->h, &whole);
    if (v.empty()) return;
    textBoxes_.push_back(v);
    // The colour at the coverage's alpha, blended as the native text bitmaps are.
    blendCoverage(v, whole, cov->alpha.data(), size_t(cov->w), c);
}

}  // namespace plat::web
