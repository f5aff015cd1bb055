// One save file as the game finds it at start-up: the first byte picks which of the 26 files, the
// rest is its content. The real game is built headless on a fresh data directory holding only that
// file, enters the main scene, opens the daily-welfare and gift-code panels, deploys a hero and
// explores a little. Whatever the file holds: nothing crashes, every file of both save sets can
// still be written from the state, every file the game wrote loads back, and a file that did not
// load and was replaced is kept aside as NAME.bad, byte for byte.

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
#include "game/audio/music_element.h"
#include "game/audio/synth.h"
#include "game/save/auto_save.h"
#include "game/save/save_set.h"
#include "game/save/second_save.h"
#include "game/shell/game.h"
#include "game/shell/startup.h"
#include "game/shell/store_commands.h"

namespace {

namespace fs = std::filesystem;

constexpr std::array<const char*, 26> kFiles = {
    "HeroData.cfg",  "wupdata.cfg",    "cwdata.cgf",     "level.cfg",    "Rambs.cfg",     "upbuttons.cfg",
    "ywcd.cfg",      "hljz.cfg",       "ywcdss.cfg",     "shatasup.cfg", "huiydatas.cfg", "herolattice.cfg",
    "allwup.cfg",    "allwupicon.cfg", "allshouhun.cfg", "herobaos.cfg", "save_gq.cfg",   "shouhundatas.cfg",
    "shouhunj.cfg",  "shouhunssj.cfg", "tapdlu.cfg",     "data_num.cfg", "timerfile.cfg", "duihuanmcd.cfg",
    "gametimer.cfg", "ywcdww.cfg"};

// A few seconds of play that reach the panels and actors reading these files. A line that does
// not apply to the loaded state (no hero to deploy, no advert pending) is a script error and
// the next line runs anyway.
constexpr const char* kPlay[] = {
    "frames 2",
    "press 底部按钮/菜单",
    "press 菜单面板/每日福利",
    "frames 1",
    "press 每日福利/领取",
    "advert 203",
    "frames 1",
    "press 每日福利/close",
    "press 底部按钮/兑换码",
    "frames 1",
    "type 兑换码/输入框 atagd",
    "press 兑换码/兑换",
    "frames 1",
    "press 兑换码/close",
    "press 英雄背包格子/0",
    "frames 1",
    "press 英雄面板/up",
    "frames 1",
    "press 英雄面板/close",
    "select 探索 1",
    "seconds 1",
};

[[noreturn]] void fail(const char* what, const std::string& name) {
    std::fprintf(stderr, "save_files_fuzz: %s: %s\n", name.c_str(), what);
    std::abort();
}

const fs::path& dataDir();

void removeDataDir() {
    std::error_code ec;
    fs::remove_all(dataDir(), ec);
}

// In memory where the system has a place for it: every save syncs, and a disk's syncs would
// make most of the run.
const fs::path& dataDir() {
    static const fs::path dir = [] {
        std::error_code ec;
        const bool shm = !std::getenv("TMPDIR") && fs::is_directory("/dev/shm", ec);
        fs::path d = (shm ? fs::path("/dev/shm") : fs::temp_directory_path()) /
                     ("save_files_fuzz_" + std::to_string(::getpid()));
        fs::create_directories(d);
        return d;
    }();
    static const int removed = std::atexit(removeDataDir);  // after dir exists: runs before it is gone
    (void)removed;
    return dir;
}

std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

template <class Files>
void checkWritable(const Files& files, const game::GameState& state) {
    for (const game::SaveFile& f : files) {
        if (!game::contentOf(state, f).saveToString())
            fail("the state can no longer be written to this file", std::string(f.name));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::string name = kFiles[data[0] % kFiles.size()];
    const std::string content(reinterpret_cast<const char*>(data) + 1, size - 1);
    eng::SettingsFile parsed;
    const bool loads = parsed.loadFromString(content);

    std::error_code ec;
    fs::remove_all(dataDir(), ec);
    fs::create_directories(dataDir());
    std::ofstream(dataDir() / name, std::ios::binary) << content;

    {
        // Drawn art depends only on its key: carried from one input to the next, it is drawn once.
        static eng::ImageStore art;
        eng::SceneTree tree;
        tree.images() = art;
        // Music, the same: each track is made once per process, not once per input.
        tree.addAutoload(std::make_unique<game::MusicLibrary>([](int index) {
            static std::array<eng::StreamPtr, game::MusicLibrary::kTrackCount> made;
            if (!made.at(size_t(index))) made.at(size_t(index)) = game::audio::makeMusicTrack(index);
            return made.at(size_t(index));
        }));
        tree.setClock(std::make_unique<eng::ManualClock>(1'767'225'600));
        tree.random().reseed(1);
        game::Game g(tree, {dataDir()});
        std::ostringstream out, err;
        {
            eng::ScriptDriver driver(tree, out, err);
            game::addStoreCommands(g, driver);
            tree.changeSceneNow(game::kMainScene);
            for (const char* line : kPlay) {
                std::istringstream in(line);
                driver.run(in);
                out.str("");
            }
        }
        checkWritable(game::autoSaveFiles(), g.state());
        checkWritable(game::secondSaveFiles(), g.state());
        art = tree.images();
    }

    for (const char* file : kFiles) {
        const fs::path p = dataDir() / file;
        if (!fs::exists(p)) continue;
        const std::string now = readAll(p);
        if (file == name && now == content) continue;  // left as it was
        eng::SettingsFile back;
        if (!back.loadFromString(now)) fail("a file the game wrote does not load", file);
    }
    // save_gq.cfg is the exception: every entry into the main scene writes it from the stage list
    // before reading it, so what it held is never used.
    if (!loads && name != "save_gq.cfg" && fs::exists(dataDir() / name) && readAll(dataDir() / name) != content) {
        const fs::path aside = dataDir() / (name + ".bad");
        if (!fs::exists(aside) || readAll(aside) != content)
            fail("a file that did not load was replaced and lost", name);
    }
    return 0;
}
