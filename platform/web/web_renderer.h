#pragma once
// The shared pixel drawer (platform/pixel_renderer.h) into an RGBA buffer (the bytes an HTML
// canvas takes as they are), so everything but text comes out byte for byte as the native
// build's screenshots. Text is the browser's.
//
// The buffer is the 720×1280 canvas at a render scale: on a high-density screen the page asks for
// as many pixels as the screen has there (within a bound), and text is rasterised at that scale,
// so it is sharp; coordinates and layout stay in canvas pixels.
#include <cstdint>
#include <vector>

#include "platform/pixel_renderer.h"
#include "platform/web/render_scale.h"
#include "platform/web/web_text.h"

namespace plat::web {

class WebRenderer : public PixelRenderer {
public:
    WebRenderer(int width, int height, WebText& text, float scale = 1);

    // A new scale takes effect at once (a new buffer; the next frame draws it whole).
    void setScale(float scale);

    void drawText(std::string_view text, eng::Vec2 topLeft, int size, eng::Color c, float wrapWidth = 0) override;
    eng::Vec2 measureText(std::string_view text, int size, float wrapWidth = 0) override;
    void beginFrame() override;

    int width() const { return targetWidth(); }
    int height() const { return targetHeight(); }
    const uint32_t* pixels() const { return px_.data(); }  // R,G,B,A bytes per pixel
    // Where this frame drew text (x, y, w, h in buffer pixels), for comparisons that leave it out.
    const std::vector<IRect>& textBoxes() const { return textBoxes_; }

private:
    int canvasW_, canvasH_;
    std::vector<uint32_t> px_;
    WebText& text_;
    std::vector<IRect> textBoxes_;
};

}  // namespace plat::web
