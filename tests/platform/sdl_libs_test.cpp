// The mixer and font libraries opened at their first use: what a missing one says, and that every
// function the backend calls is found in the libraries this machine has.
#include "platform/sdl_libs.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <string>
#include <vector>

namespace plat::libs {
namespace {

// Each row goes through load with its list of library names and function names. Names are tried in
// order, so a first name that does not open is no failure when a later one does. On failure the
// error has to carry the name that was missing, be it a library or a function.
TEST(SdlLibs, TheLoaderSaysWhatIsMissing) {
    struct Case {
        const char* what;
        std::vector<const char*> names;
        std::vector<const char*> functions;
        bool ok;
        const char* errorHas;
    };
    const Case cases[] = {
        {"no such library", {"libcanglan-nothing.so.7"}, {"deflate"}, false, "libcanglan-nothing.so.7"},
        {"the second name opens", {"libcanglan-nothing.so.7", "libz.so.1"}, {"deflate", "inflate"}, true, ""},
        {"a function it lacks", {"libz.so.1"}, {"deflate", "canglan_no_such_function"}, false,
         "canglan_no_such_function"},
    };
    for (const Case& c : cases) {
        // One slot per function, in the same order, so slots[0] belongs to the first name in the
        // row.
        std::vector<void*> slots(c.functions.size(), nullptr);
        std::string error;
        const bool ok = load(c.names.data(), int(c.names.size()), c.functions.data(), slots.data(),
                             int(slots.size()), error);
        EXPECT_EQ(ok, c.ok) << c.what;
        if (c.ok) {
            // The test itself links zlib, so the address found by name can be compared with the
            // linked deflate.
            EXPECT_EQ(slots[0], reinterpret_cast<void*>(&deflate)) << c.what << ": the very function";
            EXPECT_NE(slots[1], nullptr) << c.what;
        } else {
            EXPECT_NE(error.find(c.errorHas), std::string::npos) << c.what << ": " << error;
        }
    }
}

TEST(SdlLibs, EveryFunctionTheBackendCallsIsFound) {
    std::string error;
    const Mixer* mix = mixer(error);
    // ASSERT, not EXPECT: the next line reads through the pointer, which is null on failure.
    ASSERT_TRUE(mix) << error;
    EXPECT_NE(mix->Mix_PlayChannel, nullptr);
    const Fonts* f = fonts(error);
    ASSERT_TRUE(f) << error;
    EXPECT_NE(f->TTF_RenderUTF8_Blended_Wrapped, nullptr);
    EXPECT_NE(f->FcFontSort, nullptr);
    EXPECT_EQ(fonts(error), f) << "loaded once";
}

}  // namespace
}  // namespace plat::libs
