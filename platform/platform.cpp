#include "platform/platform.h"

#include "platform/screenshot.h"
#include "platform/sdl_audio.h"
#include "platform/sdl_session.h"
#include "platform/text.h"

namespace plat {

std::unique_ptr<Platform> Platform::create(const PlatformOptions& options, std::string& error) {
    std::unique_ptr<Platform> p(new Platform());
    p->session_ = SdlSession::acquire(error);
    if (!p->session_) return nullptr;
    p->text_ = Text::open(options.fontFile, error);
    if (!p->text_) return nullptr;
    return p;
}

Platform::~Platform() {
    shots_.reset();  // textures before the text they came from
    text_.reset();
}

bool Platform::displayAvailable() const { return plat::displayAvailable(); }

int Platform::runWindow(eng::SceneTree& tree, const WindowOptions& options) {
    return plat::runWindow(tree, *text_, options);
}

bool Platform::renderToPng(eng::SceneTree& tree, const std::string& file, std::string& error) {
    if (!shots_) shots_ = Offscreen::create(*text_, error);
    return shots_ && shots_->renderToPng(tree, file, error);
}

std::unique_ptr<eng::AudioOutput> Platform::openAudio() { return plat::openAudio(); }

}  // namespace plat
