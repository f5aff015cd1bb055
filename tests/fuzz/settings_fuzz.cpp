// Feeds arbitrary bytes to the settings loader.  Whatever loads must save,
// load back equal, and save again to the same text.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "engine/settings/settings_file.h"

namespace {

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "settings_fuzz: %s\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);

    eng::SettingsFile first;
    if (!first.loadFromString(input)) {
        if (!first.empty()) fail("failed load left content behind");
        return 0;
    }

    const auto text = first.saveToString();
    if (!text) fail("loaded content cannot be saved");

    eng::SettingsFile second;
    if (!second.loadFromString(*text)) fail("saved text does not load");
    if (!(second == first)) fail("reloaded content differs");

    const auto again = second.saveToString();
    if (!again || *again != *text) fail("saving twice gives different text");
    return 0;
}
