#include "platform/sdl_session.h"

#include <SDL.h>
#include <SDL_ttf.h>

namespace plat {

std::shared_ptr<SdlSession> SdlSession::acquire(std::string& error) {
    // Shared while alive; a fresh one (SDL initialised again) after the last share has gone.
    static std::weak_ptr<SdlSession> current;
    if (auto s = current.lock()) return s;
    if (SDL_Init(0) != 0) {
        error = std::string("SDL_Init failed: ") + SDL_GetError();
        return nullptr;
    }
    if (TTF_Init() != 0) {
        error = std::string("TTF_Init failed: ") + TTF_GetError();
        SDL_Quit();
        return nullptr;
    }
    std::shared_ptr<SdlSession> s(new SdlSession());
    current = s;
    return s;
}

SdlSession::~SdlSession() {
    TTF_Quit();
    SDL_Quit();
}

}  // namespace plat
