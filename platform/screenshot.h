#pragma once
// Drawing the tree without a window: a 720×1280 surface with SDL's software renderer on it. One
// Offscreen kept for a run makes repeated shots cheap (textures and text stay cached).
#include <memory>
#include <string>

#include "engine/core/scene_tree.h"
#include "engine/gfx/geometry.h"

struct SDL_Surface;
struct SDL_Renderer;

namespace plat {

class Text;
class SdlRenderer;

class Offscreen {
public:
    // Null with `error` set when SDL cannot make the surface or the renderer.
    static std::unique_ptr<Offscreen> create(Text& text, std::string& error, eng::Vec2 size = {720, 1280});
    ~Offscreen();
    Offscreen(const Offscreen&) = delete;
    Offscreen& operator=(const Offscreen&) = delete;

    // Clears to `background`, draws the tree, and returns the surface (ARGB8888, owned here).
    SDL_Surface* draw(eng::SceneTree& tree, eng::Color background = {0, 0, 0, 255});
    bool savePng(const std::string& file, std::string& error);
    bool renderToPng(eng::SceneTree& tree, const std::string& file, std::string& error);

    SDL_Surface* surface() const { return surface_; }
    SdlRenderer& renderer() { return *renderer_; }

private:
    Offscreen() = default;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* sdl_ = nullptr;
    std::unique_ptr<SdlRenderer> renderer_;
};

// One shot, no state kept (the Platform keeps an Offscreen for repeated shots).
bool renderToPng(Text& text, eng::SceneTree& tree, const std::string& file, std::string& error);

}  // namespace plat
