#pragma once
// The SDL2 backend as the app sees it: create one Platform, then run the tree in a window, take
// screenshots headless, and open the sound device. No SDL header is needed to use it.
//
//   std::string err;
//   auto platform = plat::Platform::create({.fontFile = fontFromSettingsOrEnv}, err);
//   if (!platform) { std::fprintf(stderr, "canglan: %s\n", err.c_str()); return 1; }
//   tree.setAudio(platform->openAudio());
//   if (platform->displayAvailable()) return platform->runWindow(tree);
#include <memory>
#include <string>

#include "engine/audio/audio.h"
#include "engine/core/scene_tree.h"
#include "platform/window.h"

namespace plat {

class SdlSession;
class Text;
class BandedShots;

struct PlatformOptions {
    std::string fontFile;  // empty: the CJK font fontconfig finds
};

class Platform {
public:
    // SDL, and a font file given by name. Null with `error` set when they fail (say, that file is
    // no usable font): the app prints it and exits non-zero. The font fontconfig finds is looked
    // for at its first use (the window, a shot), and only then are the font libraries loaded: a
    // headless run that takes no shot never loads them.
    static std::unique_ptr<Platform> create(const PlatformOptions& options, std::string& error);
    ~Platform();
    Platform(const Platform&) = delete;
    Platform& operator=(const Platform&) = delete;

    // The font, opened on first use; null with `error` set when there is no usable one.
    Text* openText(std::string& error);
    // For callers that know the font opens (tests, tools): prints why and aborts when it does not.
    Text& text();

    bool displayAvailable() const;
    // Opens the font first: without one it says why on stderr and returns 1.
    int runWindow(eng::SceneTree& tree, const WindowOptions& options = {});
    // Draws the tree into a 720×1280 PNG, headless, a band of rows at a time. The band, its drawer
    // and caches are kept for the next shot.
    bool renderToPng(eng::SceneTree& tree, const std::string& file, std::string& error);
    // SDL_mixer output, or a silent one when there is no device. It may outlive the Platform.
    std::unique_ptr<eng::AudioOutput> openAudio();

private:
    Platform() = default;
    std::shared_ptr<SdlSession> session_;
    PlatformOptions options_;
    std::unique_ptr<Text> text_;
    std::string textError_;  // why the font did not open, once tried
    std::unique_ptr<BandedShots> shots_;
};

}  // namespace plat
