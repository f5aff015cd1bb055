#pragma once
// Drawing the tree without a window into a 720×1280 ARGB surface. One Offscreen kept for a run
// makes repeated shots cheap (text stays cached). Needs no video subsystem and no display.
#include <memory>
#include <string>

#include "engine/core/scene_tree.h"
#include "engine/gfx/geometry.h"
#include "platform/canvas_renderer.h"

struct SDL_Surface;
struct SDL_Renderer;

namespace plat {

class Text;
class SurfaceRenderer;

enum class OffscreenBackend {
    Surface,      // SurfaceRenderer: the platform's own pixel loops (the default: fast)
    SdlSoftware,  // SdlRenderer on SDL_CreateSoftwareRenderer (the GPU path's code, for checks)
};

class Offscreen {
public:
    // Null with `error` set when SDL cannot make the surface or the renderer.
    static std::unique_ptr<Offscreen> create(Text& text, std::string& error, eng::Vec2 size = {720, 1280},
                                             OffscreenBackend backend = OffscreenBackend::Surface);
    ~Offscreen();
    Offscreen(const Offscreen&) = delete;
    Offscreen& operator=(const Offscreen&) = delete;

    // Clears to `background`, draws the tree, and returns the surface (ARGB8888, owned here).
    SDL_Surface* draw(eng::SceneTree& tree, eng::Color background = {0, 0, 0, 255});
    bool savePng(const std::string& file, std::string& error);
    bool renderToPng(eng::SceneTree& tree, const std::string& file, std::string& error);

    SDL_Surface* surface() const { return surface_; }
    CanvasRenderer& renderer() { return *renderer_; }
    OffscreenBackend backend() const { return backend_; }

private:
    Offscreen() = default;
    OffscreenBackend backend_ = OffscreenBackend::Surface;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* sdl_ = nullptr;
    std::unique_ptr<CanvasRenderer> renderer_;
};

// Shots straight to a file: the tree is drawn a band of rows at a time into a small surface, and
// each band goes into the PNG before the next is drawn, so no whole picture is held (3.7 MB at
// 720×1280, while a battle's art is all in memory). The file is byte for byte the one
// Offscreen::renderToPng writes; one kept for a run keeps its text and image caches warm.
class BandedShots {
public:
    // Two bands: each band draws the whole tree again (clipped), so fewer, taller bands are faster;
    // half the picture (1.8 MB) is what is held.
    static constexpr int kBandRows = 640;
    // Null with `error` set when SDL cannot make the band's surface.
    static std::unique_ptr<BandedShots> create(Text& text, std::string& error, eng::Vec2 size = {720, 1280},
                                               int bandRows = kBandRows);
    ~BandedShots();
    BandedShots(const BandedShots&) = delete;
    BandedShots& operator=(const BandedShots&) = delete;

    bool renderToPng(eng::SceneTree& tree, const std::string& file, std::string& error,
                     eng::Color background = {0, 0, 0, 255});

private:
    BandedShots() = default;
    int w_ = 0, h_ = 0;
    SDL_Surface* band_ = nullptr;
    std::unique_ptr<SurfaceRenderer> renderer_;
};

// One shot, no state kept (the Platform keeps a BandedShots for repeated shots).
bool renderToPng(Text& text, eng::SceneTree& tree, const std::string& file, std::string& error);

}  // namespace plat
