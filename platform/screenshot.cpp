#include "platform/screenshot.h"

#include <SDL.h>
#include <SDL_image.h>

#include "platform/sdl_renderer.h"
#include "platform/surface_renderer.h"
#include "platform/text.h"

namespace plat {

std::unique_ptr<Offscreen> Offscreen::create(Text& text, std::string& error, eng::Vec2 size, OffscreenBackend backend) {
    std::unique_ptr<Offscreen> o(new Offscreen());
    o->backend_ = backend;
    o->surface_ = SDL_CreateRGBSurfaceWithFormat(0, int(size.x), int(size.y), 32, SDL_PIXELFORMAT_ARGB8888);
    if (!o->surface_) {
        error = std::string("cannot create a surface: ") + SDL_GetError();
        return nullptr;
    }
    if (backend == OffscreenBackend::Surface) {
        o->renderer_ = std::make_unique<SurfaceRenderer>(o->surface_, text);
        return o;
    }
    o->sdl_ = SDL_CreateSoftwareRenderer(o->surface_);
    if (!o->sdl_) {
        error = std::string("cannot create the software renderer: ") + SDL_GetError();
        return nullptr;
    }
    o->renderer_ = std::make_unique<SdlRenderer>(o->sdl_, text, size);
    return o;
}

Offscreen::~Offscreen() {
    renderer_.reset();  // its textures belong to sdl_
    if (sdl_) SDL_DestroyRenderer(sdl_);
    if (surface_) SDL_FreeSurface(surface_);
}

SDL_Surface* Offscreen::draw(eng::SceneTree& tree, eng::Color background) {
    renderer_->beginFrame();
    renderer_->clear(background);
    tree.draw(*renderer_);
    renderer_->flush();
    return surface_;
}

bool Offscreen::savePng(const std::string& file, std::string& error) {
    if (IMG_SavePNG(surface_, file.c_str()) != 0) {
        error = "cannot write " + file + ": " + IMG_GetError();
        return false;
    }
    return true;
}

bool Offscreen::renderToPng(eng::SceneTree& tree, const std::string& file, std::string& error) {
    draw(tree);
    return savePng(file, error);
}

bool renderToPng(Text& text, eng::SceneTree& tree, const std::string& file, std::string& error) {
    auto o = Offscreen::create(text, error);
    return o && o->renderToPng(tree, file, error);
}

}  // namespace plat
