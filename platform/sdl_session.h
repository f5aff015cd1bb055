#pragma once
// SDL's libraries stay initialised while anything of the backend uses them: the Platform, a Text, an
// SdlAudio each hold a share, and the last one to go shuts SDL down. So the order in which the app
// destroys its tree (which owns the audio output) and its Platform does not matter. SDL_ttf is
// loaded and initialised only when the first font is opened (platform/sdl_libs.h).
#include <memory>
#include <string>

namespace plat {

namespace libs {
struct Fonts;
}

class SdlSession {
public:
    // SDL_Init(0); null with `error` set when that fails.
    static std::shared_ptr<SdlSession> acquire(std::string& error);
    ~SdlSession();
    // The font libraries, loaded and SDL_ttf initialised on the first call; null with `error` set
    // when they cannot be. TTF_Quit comes with SDL_Quit, when the last share goes.
    const libs::Fonts* fonts(std::string& error);
    SdlSession(const SdlSession&) = delete;
    SdlSession& operator=(const SdlSession&) = delete;

private:
    SdlSession() = default;
    const libs::Fonts* fonts_ = nullptr;
};

}  // namespace plat
