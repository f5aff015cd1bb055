// Feeds arbitrary bytes to the save archive's reader, two ways: as the file a player picks, and as
// the save files inside a well-formed archive (its checksum right), so the checks past the
// checksum and the summary's readers meet hostile values too. Whatever is accepted must describe
// itself, make the very same archive again, and go into a folder as one commit.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/settings/settings_file.h"
#include "game/save/save_archive.h"
#include "game/save/save_folder.h"

namespace {

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "save_archive_fuzz: %s\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    std::string text;
    if (data[0] & 1) {
        // Pieces split at NUL bytes become the game's save files in their order.
        game::SaveArchive made;
        const auto& names = game::saveFileNames();
        size_t at = 0;
        for (size_t i = 0; i < names.size() && at <= rest.size(); ++i) {
            const size_t end = std::min(rest.find('\0', at), rest.size());
            made.files[names[i]] = std::string(rest.substr(at, end - at));
            at = end + 1;
        }
        text = game::archiveText(made);
    } else {
        text = std::string(rest);
    }

    game::SaveArchive a;
    const game::ArchiveRefusal r = game::readArchive(text, a);
    if (r != game::ArchiveRefusal::None) {
        if (!a.files.empty()) fail("a refused file left content behind");
        if (game::refusalText(r).empty()) fail("a refusal without words");
        return 0;
    }
    (void)game::describe(game::summarise(a));

    game::SaveArchive again;
    if (game::readArchive(game::archiveText(a), again) != game::ArchiveRefusal::None || again.files != a.files)
        fail("an accepted save does not make the same file again");
    game::SaveFolder folder{std::filesystem::path()};  // no directory: nothing written
    if (!game::importArchive(folder, a)) fail("an accepted save could not be committed");
    return 0;
}
