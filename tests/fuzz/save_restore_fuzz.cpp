// A whole data folder as a phone may leave it: a save with backups (a gift code spent with its
// reward, a day's welfare claim), then several files damaged at once, temporaries and commit
// records left by writes that never finished. Each pair of input bytes is one damage: which file
// (of the save files and the backups' copies) and what is done to it. The real game starts on it
// and plays a frame. Whatever was done: every save file loads afterwards, and the start-up's
// recovery keeps meaning, not only syntax: the spent code is spent exactly when its reward is
// owned, whichever moment the save came back to.

#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>

#include "engine/core/clock.h"
#include "engine/core/scene_tree.h"
#include "engine/driver/script_driver.h"
#include "engine/settings/settings_file.h"
#include "game/save/save_check.h"
#include "game/shell/game.h"
#include "game/shell/store_commands.h"
#include "game/stages/scene_names.h"

namespace {

namespace fs = std::filesystem;

[[noreturn]] void fail(const std::string& what) {
    std::fprintf(stderr, "save_restore_fuzz: %s\n", what.c_str());
    std::abort();
}

// Never destroyed: the exit handler that removes it runs after function statics are gone.
const fs::path& root() {
    static const fs::path* dir = [] {
        std::error_code ec;
        const bool shm = !std::getenv("TMPDIR") && fs::is_directory("/dev/shm", ec);
        auto* d = new fs::path((shm ? fs::path("/dev/shm") : fs::temp_directory_path()) /
                               ("save_restore_fuzz_" + std::to_string(::getpid())));
        fs::create_directories(*d);
        return d;
    }();
    static const int removed = std::atexit([] {
        std::error_code e;
        fs::remove_all(*dir, e);
    });
    (void)removed;
    return *dir;
}

std::string readAll(const fs::path& p) {
    std::error_code ec;
    if (!fs::is_regular_file(p, ec)) return {};
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// One launch of the game on dir: the script's lines, then it ends as the game does.
void play(const fs::path& dir, std::initializer_list<const char*> lines) {
    eng::SceneTree tree;
    tree.setClock(std::make_unique<eng::ManualClock>(1'767'225'600));
    tree.random().reseed(1);
    game::Game g(tree, {dir});
    std::ostringstream out, err;
    eng::ScriptDriver driver(tree, out, err);
    game::addStoreCommands(g, driver);
    tree.changeSceneNow(game::kMainScene);
    for (const char* line : lines) {
        std::istringstream in(line);
        driver.run(in);
    }
}

// The save every input starts from, made once: three launches, so three backups.
const fs::path& prepared() {
    static const fs::path dir = [] {
        fs::path d = root() / "prepared";
        fs::create_directories(d);
        play(d, {"frames 2", "press 底部按钮/兑换码", "frames 1", "press 兑换码/close", "frames 40"});
        play(d, {"frames 2", "press 底部按钮/兑换码", "frames 1", "type 兑换码/输入框 atagd", "press 兑换码/兑换",
                 "frames 1", "press 兑换码/close", "frames 40"});
        play(d, {"frames 2", "set HeroData.开通会员 true", "press 底部按钮/菜单", "press 菜单面板/每日福利", "frames 1",
                 "press 每日福利/领取", "frames 40"});
        return d;
    }();
    return dir;
}

bool spent(const fs::path& dir);
bool ownsReward(const fs::path& dir, const char* file, const char* section, const char* key);

bool spent(const fs::path& dir) {
    eng::SettingsFile f;
    if (!f.load(dir / "duihuanmcd.cfg")) return false;
    auto list = f.get<eng::Array>("duihuanm", "key");
    if (!list) return false;
    for (const eng::Value& v : *list)
        if (const auto* s = v.get_if<std::string>(); s && *s == "atagd") return false;
    return true;
}

bool ownsReward(const fs::path& dir, const char* file, const char* section, const char* key) {
    eng::SettingsFile f;
    if (!f.load(dir / file)) return false;
    auto list = f.get<eng::Array>(section, key);
    if (!list) return false;
    for (const eng::Value& v : *list)
        if (const auto* i = v.get_if<eng::IconRef>(); i && i->id == "hero:0") return true;  // 赛博夜影
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 64) return 0;  // more damage than this says nothing new
    const fs::path dir = root() / "play";
    std::error_code ec;
    fs::remove_all(dir, ec);
    fs::copy(prepared(), dir, fs::copy_options::recursive, ec);
    if (ec) fail("cannot copy the prepared save: " + ec.message());

    static const bool ready = spent(prepared()) && ownsReward(prepared(), "herolattice.cfg", "herolattice", "icon");
    if (!ready) fail("the prepared save has no spent code with its reward: the check would say nothing");
    const auto& checks = game::saveFileChecks();
    for (size_t i = 0; i + 1 < size; i += 2) {
        const game::SaveFileCheck& c = checks[data[i] % checks.size()];
        const fs::path p = dir / std::string(c.name);
        const uint8_t what = data[i + 1];
        const std::string was = readAll(p);
        switch (what % 8) {
            case 0: fs::remove(p, ec); break;
            case 1: std::ofstream(p, std::ios::binary) << was.substr(0, what / 8 % (was.size() + 1)); break;
            case 2: std::ofstream(p, std::ios::binary) << "{\"x\":{\"y\":\"" << int(what) << "\"}}"; break;
            case 3: {  // every value a text
                std::string text = was;
                for (char& ch : text)
                    if (ch >= '0' && ch <= '9') ch = 'a';
                std::ofstream(p, std::ios::binary) << text;
                break;
            }
            case 4:
                fs::remove(p, ec);
                fs::create_directories(p / "x", ec);
                break;
            case 5:  // a temporary left by a write that never finished
                std::ofstream(dir / (std::string(c.name) + ".tmp.7." + std::to_string(what)), std::ios::binary) << "{\"";
                break;
            case 6:  // a commit record cut short
                std::ofstream(dir / std::string(game::SaveFolder::kCommitRecord), std::ios::binary)
                    << "canglan-commit 1\n" << c.name << ".tmp.7." << int(what) << "\n";
                break;
            case 7: {  // a backup's copy damaged
                const fs::path b = dir / "backups" / std::to_string(1 + what / 8 % 3) / std::string(c.name);
                if (fs::exists(b)) std::ofstream(b, std::ios::binary) << "{";
                break;
            }
        }
    }

    play(dir, {"frames 2"});

    for (const game::SaveFileCheck& c : checks) {
        const fs::path p = dir / std::string(c.name);
        if (!fs::exists(p)) continue;
        eng::SettingsFile back;
        if (!back.load(p)) fail(std::string(c.name) + ": a save file does not load after the start");
    }
    // Every damage leaves some backup whole (three backups, the damage reaching one copy each
    // time), but damage to both the code's file and every backup holding it is not undone by
    // anything: the code comes back only together with its reward gone.
    const bool code = spent(dir);
    const bool first = ownsReward(dir, "HeroData.cfg", "Hero", "icon");
    const bool second = ownsReward(dir, "herolattice.cfg", "herolattice", "icon");
    if (code && !(first && second)) fail("a spent code without its reward");
    if (!code && (first || second) && fs::exists(dir / "duihuanmcd.cfg")) {
        // The list says the code is there while the hero it gives is owned: granted twice
        // unless nothing held the list any more (then it starts again, as on a first launch).
        bool anyHeld = false;
        for (const auto& b : fs::directory_iterator(dir / "backups", ec))
            anyHeld = anyHeld || spent(b.path());
        if (anyHeld) fail("an unspent code with its reward owned");
    }
    return 0;
}
