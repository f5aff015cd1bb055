#pragma once
// SDL's libraries stay initialised while anything of the backend uses them: the Platform, a Text, an
// SdlAudio each hold a share, and the last one to go shuts SDL down. So the order in which the app
// destroys its tree (which owns the audio output) and its Platform does not matter.
#include <memory>
#include <string>

namespace plat {

class SdlSession {
public:
    // SDL_Init(0) plus SDL_ttf; null with `error` set when that fails.
    static std::shared_ptr<SdlSession> acquire(std::string& error);
    ~SdlSession();
    SdlSession(const SdlSession&) = delete;
    SdlSession& operator=(const SdlSession&) = delete;

private:
    SdlSession() = default;
};

}  // namespace plat
