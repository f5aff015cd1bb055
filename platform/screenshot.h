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

// One shot, no state kept (the Platform keeps an Offscreen for repeated shots).
bool renderToPng(Text& text, eng::SceneTree& tree, const std::string& file, std::string& error);

}  // namespace plat
