#include "platform/platform.h"

#include <cstdio>
#include <cstdlib>

#include "platform/screenshot.h"
#include "platform/sdl_audio.h"
#include "platform/sdl_session.h"
#include "platform/text.h"

namespace plat {

std::unique_ptr<Platform> Platform::create(const PlatformOptions& options, std::string& error) {
    std::unique_ptr<Platform> p(new Platform());
    p->session_ = SdlSession::acquire(error);
    if (!p->session_) return nullptr;
    p->options_ = options;
    // A font file given by name is checked at once, so a wrong one is said before anything runs;
    // asking fontconfig is what costs, and waits for the first use.
    if (!options.fontFile.empty() && !p->openText(error)) return nullptr;
    return p;
}

Text* Platform::openText(std::string& error) {
    if (!text_ && textError_.empty()) {
        text_ = Text::open(options_.fontFile, textError_);
        if (!text_ && textError_.empty()) textError_ = "no usable font";
    }
    if (!text_) error = textError_;
    return text_.get();
}

Text& Platform::text() {
    std::string error;
    if (Text* t = openText(error)) return *t;
    std::fprintf(stderr, "canglan: %s\n", error.c_str());
    std::abort();
}

Platform::~Platform() {
    shots_.reset();  // textures before the text they came from
    text_.reset();
}

bool Platform::displayAvailable() const { return plat::displayAvailable(); }

int Platform::runWindow(eng::SceneTree& tree, const WindowOptions& options) {
    std::string error;
    Text* text = openText(error);
    if (!text) {
        std::fprintf(stderr, "canglan: %s\n", error.c_str());
        return 1;
    }
    return plat::runWindow(tree, *text, options);
}

bool Platform::renderToPng(eng::SceneTree& tree, const std::string& file, std::string& error) {
    Text* text = openText(error);
    if (!text) {
        error += " (screenshots are unavailable)";
        return false;
    }
    if (!shots_) shots_ = BandedShots::create(*text, error);
    return shots_ && shots_->renderToPng(tree, file, error);
}

std::unique_ptr<eng::AudioOutput> Platform::openAudio() { return plat::openAudio(); }

}  // namespace plat
