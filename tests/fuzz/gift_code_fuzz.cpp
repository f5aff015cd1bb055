// Feeds arbitrary bytes to the gift-code panel. Input starting with '#' is, after that byte, the
// saved code list (duihuanmcd.cfg) and the rest of the built-in codes are then tried; any other
// input is typed into the entry and redeemed. Whatever comes in: no crash, a code not in the list
// grants nothing and leaves the list as it was, and a redeemed code leaves the list.

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/scene_tree.h"
#include "game/panels/gift_codes.h"

namespace {

namespace fs = std::filesystem;

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "gift_code_fuzz: %s\n", what);
    std::abort();
}

const fs::path& dataDir();

void removeDataDir() {
    std::error_code ec;
    fs::remove_all(dataDir(), ec);
}

// In memory where the system has a place for it: every redeem syncs its file.
const fs::path& dataDir() {
    static const fs::path dir = [] {
        std::error_code ec;
        const bool shm = !std::getenv("TMPDIR") && fs::is_directory("/dev/shm", ec);
        fs::path d =
            (shm ? fs::path("/dev/shm") : fs::temp_directory_path()) / ("gift_code_fuzz_" + std::to_string(::getpid()));
        fs::create_directories(d);
        return d;
    }();
    static const int removed = std::atexit(removeDataDir);  // after dir exists: runs before it is gone
    (void)removed;
    return dir;
}

struct Holdings {
    int64_t gold;
    std::vector<int64_t> counts;
    std::vector<game::Icon> heroes, souls, bag;
    bool member;
    bool operator==(const Holdings&) const = default;
};
Holdings holdings(const game::GameState& st) {
    return {st.HeroData.金石,         st.Wup.物品数量, st.HeroLattice.GetHeroIcon,
            st.Shouhundata.ImageIcon, st.Wup.物品背包, st.HeroData.开通会员};
}

// One entry submitted; checks what it may change.
void submit(eng::SceneTree& tree, game::GameState& st, game::GiftCodePanel& panel, const std::string& code) {
    const Holdings before = holdings(st);
    const std::vector<std::string> list = panel.兑换码;
    panel.输入框->setTextByUser(code);
    panel.兑换->press();
    tree.frame();
    const std::string& typed = panel.输入的兑换码;
    const bool listed = std::find(list.begin(), list.end(), typed) != list.end();
    if (!listed && !(holdings(st) == before)) fail("a code not in the list granted something");
    if (!listed && panel.兑换码 != list) fail("a code not in the list changed the list");
    if (panel.兑换码.size() + 1 < list.size() || panel.兑换码.size() > list.size())
        fail("more than one code left the list");
    if (!typed.empty() && panel.is_pressed) fail("a submitted press is still pending");
    if (panel.兑换码.size() < list.size()) {
        std::vector<std::string> rest = list;
        rest.erase(std::find(rest.begin(), rest.end(), typed));
        if (panel.兑换码 != rest) fail("redeeming took out something other than the code");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    const bool savedList = !input.empty() && input[0] == '#';

    fs::remove_all(dataDir());
    fs::create_directories(dataDir());
    if (savedList) std::ofstream(dataDir() / game::kGiftCodesFile, std::ios::binary) << input.substr(1);

    game::SaveFolder folder(dataDir());
    game::GameState st;
    eng::SceneTree tree;
    tree.registerScene("场景", [] { return std::make_unique<eng::Node>("场景"); });
    tree.changeSceneNow("场景");
    auto* panel = tree.currentScene()->add(game::build兑换码(st, &folder));
    tree.frame();

    if (savedList) {
        for (const std::string& code : game::builtInGiftCodes()) submit(tree, st, *panel, code);
    } else {
        submit(tree, st, *panel, input);
        submit(tree, st, *panel, input);  // the same again: never twice
    }
    return 0;
}
