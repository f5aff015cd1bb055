#pragma once
// SDL2_mixer and the font stack (SDL2_ttf, fontconfig) are opened at their first use, not when the
// program starts: a headless run never plays sound, and takes a shot only now and then, yet the
// libraries behind these two (FluidSynth, GLib, HarfBuzz, FreeType…) cost milliseconds to load and
// megabytes of memory. Each is a table of the functions the backend calls, looked up once by name;
// the code calls them through it as it would the library.
//
//   std::string error;
//   const plat::libs::Mixer* mix = plat::libs::mixer(error);
//   if (!mix) return fail(error);
//   mix->Mix_HaltChannel(-1);
#include <SDL_mixer.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <string>

namespace plat::libs {

#define CANGLAN_MIXER_FUNCTIONS(X)                                                                                \
    X(Mix_OpenAudioDevice) X(Mix_CloseAudio) X(Mix_QuerySpec) X(Mix_AllocateChannels) X(Mix_HaltChannel)          \
    X(Mix_FreeChunk) X(Mix_QuickLoad_RAW) X(Mix_Playing) X(Mix_GetChunk) X(Mix_GroupAvailable) X(Mix_Volume)     \
    X(Mix_PlayChannel) X(Mix_MasterVolume) X(Mix_Pause) X(Mix_Resume)

#define CANGLAN_TTF_FUNCTIONS(X)                                                                                  \
    X(TTF_Init) X(TTF_Quit) X(TTF_OpenFontIndex) X(TTF_CloseFont) X(TTF_GlyphIsProvided32) X(TTF_FontLineSkip)   \
    X(TTF_FontHeight) X(TTF_MeasureUTF8) X(TTF_SizeUTF8) X(TTF_RenderUTF8_Blended) X(TTF_RenderUTF8_Blended_Wrapped)

#define CANGLAN_FONTCONFIG_FUNCTIONS(X)                                                                           \
    X(FcInit) X(FcInitLoadConfigAndFonts) X(FcNameParse) X(FcConfigSubstitute) X(FcDefaultSubstitute)             \
    X(FcFontSort) X(FcPatternGetString) X(FcPatternGetCharSet) X(FcCharSetHasChar) X(FcPatternGetInteger)        \
    X(FcFontSetDestroy) X(FcPatternDestroy) X(FcConfigDestroy)

#define CANGLAN_LIB_MEMBER(name) decltype(&::name) name = nullptr;

struct Mixer {
    CANGLAN_MIXER_FUNCTIONS(CANGLAN_LIB_MEMBER)
};

struct Fonts {
    CANGLAN_TTF_FUNCTIONS(CANGLAN_LIB_MEMBER)
    CANGLAN_FONTCONFIG_FUNCTIONS(CANGLAN_LIB_MEMBER)
};

#undef CANGLAN_LIB_MEMBER

// Loaded on the first call and kept for the life of the process; null with `error` set when a
// library or one of its functions is missing (every later call says the same).
const Mixer* mixer(std::string& error);
const Fonts* fonts(std::string& error);

// The loader under both: the library by file name (the first of `names` that opens), then each
// function into `slots`, in order. False with `error` naming what is missing.
bool load(const char* const* names, int nameCount, const char* const* functions, void** slots, int count,
          std::string& error);

}  // namespace plat::libs
