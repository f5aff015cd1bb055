/*
 * Hands out one shared SDL session for as long as someone holds it, adds SDL_ttf on request, and
 * shuts both down with the last share.
 */
#include "platform/sdl_session.h"

#include <SDL.h>

#include "platform/sdl_libs.h"

namespace plat {

std::shared_ptr<SdlSession> SdlSession::acquire(std::string& error) {
    // Shared while alive; a fresh one (SDL initialised again) after the last share has gone.
    static std::weak_ptr<SdlSession> current;
    if (auto s = current.lock()) return s;
    if (SDL_Init(0) != 0) {
        error = std::string("SDL_Init failed: ") + SDL_GetError();
        return nullptr;
    }
    std::shared_ptr<SdlSession> s(new SdlSession());
    current = s;
    return s;
}

const libs::Fonts* SdlSession::fonts(std::string& error) {
    if (fonts_) return fonts_;
    const libs::Fonts* f = libs::fonts(error);
    if (!f) return nullptr;
    if (f->TTF_Init() != 0) {
        error = std::string("TTF_Init failed: ") + TTF_GetError();
        return nullptr;
    }
    // Set only after TTF_Init has worked, so the destructor calls TTF_Quit just when it is due,
    // and a failed start is tried again.
    fonts_ = f;
    return fonts_;
}

SdlSession::~SdlSession() {
    if (fonts_) fonts_->TTF_Quit();
    SDL_Quit();
}

}  // namespace plat
