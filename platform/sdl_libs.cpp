/*
 * Opens shared libraries with dlopen and turns the functions named in the header's lists into
 * tables of typed pointers. loadMixer and loadFonts expand a list twice: once as name strings for
 * load to look up, and once as assignments that copy the slots, in the same order, into the table.
 * mixer and fonts run their loader once, keep the result in a function-local static, and hand out
 * a pointer to its table, or null with the stored error.
 */
#include "platform/sdl_libs.h"

#include <dlfcn.h>

#include <iterator>

namespace plat::libs {

bool load(const char* const* names, int nameCount, const char* const* functions, void** slots, int count,
          std::string& error) {
    void* lib = nullptr;
    std::string why;
    for (int i = 0; i < nameCount && !lib; ++i) {
        // Kept open for good: what it hands out (fonts, chunks) may live until the process ends.
        lib = dlopen(names[i], RTLD_NOW | RTLD_LOCAL);
        if (!lib) {
            const char* e = dlerror();
            // The first failure is the one kept, because the message below names names[0].
            if (why.empty() && e) why = e;
        }
    }
    if (!lib) {
        error = std::string("cannot load ") + (nameCount > 0 ? names[0] : "a library") + (why.empty() ? "" : ": ") + why;
        return false;
    }
    for (int i = 0; i < count; ++i) {
        // When a function is missing, the slots before it are already filled, so the caller must
        // check the result before it uses them.
        slots[i] = dlsym(lib, functions[i]);
        if (!slots[i]) {
            error = std::string(names[0]) + " has no " + functions[i];
            return false;
        }
    }
    return true;
}

namespace {

#define CANGLAN_LIB_NAME(f) #f,
// Expands inside a function that has table, slots and i in scope. Each use takes the next slot, so
// the list must be the one the names came from.
#define CANGLAN_LIB_SET(f) table.f = reinterpret_cast<decltype(table.f)>(slots[i++]);

template <class Table>
struct Loaded {
    Table table;
    bool ok = false;
    std::string error;
};

Loaded<Mixer> loadMixer() {
    Loaded<Mixer> out;
    static const char* const names[] = {"libSDL2_mixer-2.0.so.0", "libSDL2_mixer.so"};
    static const char* const functions[] = {CANGLAN_MIXER_FUNCTIONS(CANGLAN_LIB_NAME)};
    void* slots[std::size(functions)] = {};
    if (!load(names, int(std::size(names)), functions, slots, int(std::size(functions)), out.error)) return out;
    int i = 0;
    Mixer& table = out.table;
    CANGLAN_MIXER_FUNCTIONS(CANGLAN_LIB_SET)
    out.ok = true;
    return out;
}

Loaded<Fonts> loadFonts() {
    Loaded<Fonts> out;
    static const char* const ttfNames[] = {"libSDL2_ttf-2.0.so.0", "libSDL2_ttf.so"};
    static const char* const ttfFunctions[] = {CANGLAN_TTF_FUNCTIONS(CANGLAN_LIB_NAME)};
    static const char* const fcNames[] = {"libfontconfig.so.1", "libfontconfig.so"};
    static const char* const fcFunctions[] = {CANGLAN_FONTCONFIG_FUNCTIONS(CANGLAN_LIB_NAME)};
    void* ttf[std::size(ttfFunctions)] = {};
    void* fc[std::size(fcFunctions)] = {};
    if (!load(ttfNames, int(std::size(ttfNames)), ttfFunctions, ttf, int(std::size(ttfFunctions)), out.error) ||
        !load(fcNames, int(std::size(fcNames)), fcFunctions, fc, int(std::size(fcFunctions)), out.error))
        return out;
    Fonts& table = out.table;
    int i = 0;
    void** slots = ttf;
    CANGLAN_TTF_FUNCTIONS(CANGLAN_LIB_SET)
    i = 0;
    // The macro reads through slots, so it is pointed at the fontconfig results, and i starts
    // again from 0 to match.
    slots = fc;
    CANGLAN_FONTCONFIG_FUNCTIONS(CANGLAN_LIB_SET)
    out.ok = true;
    return out;
}

#undef CANGLAN_LIB_NAME
#undef CANGLAN_LIB_SET

}  // namespace

const Mixer* mixer(std::string& error) {
    static const Loaded<Mixer> loaded = loadMixer();
    if (!loaded.ok) error = loaded.error;
    return loaded.ok ? &loaded.table : nullptr;
}

const Fonts* fonts(std::string& error) {
    static const Loaded<Fonts> loaded = loadFonts();
    if (!loaded.ok) error = loaded.error;
    return loaded.ok ? &loaded.table : nullptr;
}

}  // namespace plat::libs
