#pragma once
// eng::Renderer on an SDL_Renderer (GPU or SDL's software renderer). Coordinates are canvas
// pixels; the caller points the SDL_Renderer at a 720×1280 target (the window's canvas texture, or
// a surface). Textures are kept for images (by id, uploaded again when the version changes) and for
// text bitmaps (by the bitmap's serial); those not drawn for a while are dropped.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/canvas_renderer.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace plat {

class Text;

class SdlRenderer : public CanvasRenderer {
public:
    struct Limits {
        uint64_t imageMaxAgeFrames = 600;  // ten seconds at 60 a second
        uint64_t textMaxAgeFrames = 180;
        size_t maxImageTextures = 2048;
        size_t maxTextTextures = 1024;
    };

    // `canvas` is the size of the drawing area in canvas pixels (720×1280).
    SdlRenderer(SDL_Renderer* r, Text& text, eng::Vec2 canvas = {720, 1280});
    SdlRenderer(SDL_Renderer* r, Text& text, eng::Vec2 canvas, Limits limits);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    void beginFrame() override;
    void clear(eng::Color c) override;
    void flush() override;
    void dropCaches() override { dropTextures(); }
    const RenderStats& stats() const override;
    void resetStats() override { stats_ = {}; }

    void fillRect(const eng::Rect& r, eng::Color c) override;
    void strokeRect(const eng::Rect& r, eng::Color c, float width = 1) override;
    void drawImage(const eng::Image& img, const eng::Rect& dst, eng::Color tint = {}, bool flipH = false) override;
    void drawText(std::string_view text, eng::Vec2 topLeft, int size, eng::Color c, float wrapWidth = 0) override;
    eng::Vec2 measureText(std::string_view text, int size, float wrapWidth = 0) override;
    void pushClip(const eng::Rect& r) override;
    void popClip() override;

    // Drops every texture (say, when the SDL_Renderer lost its device).
    void dropTextures();

    SDL_Renderer* sdl() const { return r_; }
    Text& text() { return text_; }

private:
    struct ImageTex {
        SDL_Texture* tex = nullptr;
        uint64_t version = 0;
        int w = 0, h = 0;
        bool opaque = false;
        uint64_t lastFrame = 0;
    };
    struct TextTex {
        SDL_Texture* tex = nullptr;
        uint64_t lastFrame = 0;
    };

    bool visible(const IRect& r);
    void applyClip();
    void setDrawColor(eng::Color c);
    ImageTex* imageTexture(const eng::Image& img);
    void evict();

    SDL_Renderer* r_;
    Text& text_;
    Limits limits_;
    ClipStack clip_;
    uint64_t frame_ = 1;
    std::unordered_map<uint64_t, ImageTex> images_;
    std::unordered_map<uint64_t, TextTex> texts_;
    std::vector<uint32_t> convert_;  // scratch for uploads
    mutable RenderStats stats_;
};

}  // namespace plat
