// canglan: the game in a window, or headless under a script (the driver of tests and tools).
#include <CLI/CLI.hpp>
#include <sys/stat.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "app/simulate.h"
#include "engine/core/frame_stats.h"
#include "engine/core/scene_tree.h"
#include "engine/driver/script_driver.h"
#include "game/save/save_folder.h"
#include "game/shell/gallery.h"
#include "game/shell/game.h"
#include "game/shell/store_commands.h"
#include "platform/platform.h"

namespace fs = std::filesystem;

namespace {

fs::path defaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return fs::path(xdg) / "canglan";
    if (const char* home = std::getenv("HOME"); home && *home) return fs::path(home) / ".local/share/canglan";
    return fs::current_path() / "canglan-data";
}

// SIGTERM and SIGINT end the run the way quitting does: the next frame quits and saves. No
// SA_RESTART, so a script read from a terminal or pipe is interrupted too.
void installStopSignals() {
    struct sigaction sa {};
    sa.sa_handler = [](int) { eng::SceneTree::requestQuitFromSignal(); };
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = 0;
    sigaction(SIGTERM, &sa, nullptr);
    sigaction(SIGINT, &sa, nullptr);
}

// A script file must be a readable regular file; checked before anything else is touched.
bool readableScript(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    std::ifstream probe(path);
    return bool(probe);
}

std::string localTime(std::filesystem::file_time_type t) {
    // The file clock's epoch is not the system clock's; both are read now to carry one across.
    const auto sys = std::chrono::time_point_cast<std::chrono::system_clock::duration>(
        t - std::filesystem::file_time_type::clock::now() + std::chrono::system_clock::now());
    const std::time_t tt = std::chrono::system_clock::to_time_t(sys);
    char buf[32];
    std::tm tm {};
    localtime_r(&tt, &tm);
    std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &tm);
    return buf;
}

int listBackups(const fs::path& dir) {
    game::SaveFolder folder(dir);
    const auto all = folder.backups();
    if (all.empty()) {
        std::cout << "no backups in " << (dir / std::string(game::SaveFolder::kBackupDir)).string() << "\n";
        return 0;
    }
    for (const auto& b : all)
        std::cout << b.number << "  " << localTime(b.time) << "  " << b.files << " files\n";
    return 0;
}

int restoreBackup(const fs::path& dir, int number) {
    game::SaveFolder folder(dir);
    std::string error;
    if (!folder.restoreBackup(number, error)) {
        std::cerr << "canglan: " << error << "\n";
        return 1;
    }
    std::cout << "restored backup " << number << " into " << dir.string()
              << "; the files it replaced are the newest backup now\n";
    return 0;
}

// A directory that cannot be made or written is reported by the saves, once; the game plays on.
void prepareDataDir(const fs::path& dir) {
    std::error_code ec;
    fs::create_directories(dir, ec);
}

// Runs the script, or without one plays until the game quits. The driver is made before the first
// scene so that scene's entry is seen and printed too.
int runHeadless(eng::SceneTree& tree, game::Game& game, plat::Platform* platform, const std::string& scriptPath,
                const std::string& inlineScript) {
    eng::ScriptDriver driver(tree, std::cout, std::cerr);
    driver.forgetUncheckedEvents = true;  // one script, run once: a long one keeps its memory flat
    game::addStoreCommands(game, driver);
    driver.shot = [&](const std::string& file, std::string& error) {
        if (!platform) {
            error = "no font and renderer for screenshots";
            return false;
        }
        return platform->renderToPng(tree, file, error);
    };
    std::ifstream file;
    std::istringstream inlineIn(inlineScript);
    std::istream* in = nullptr;
    if (!inlineScript.empty()) {
        in = &inlineIn;
    } else if (scriptPath == "-") {
        in = &std::cin;
    } else if (!scriptPath.empty()) {
        file.open(scriptPath);  // checked to be a readable regular file before start-up
        in = &file;
    }
    tree.changeSceneNow(game.firstScene());
    if (!in) {
        while (!tree.quitRequested()) tree.frame();
        tree.frame();
        return 0;
    }
    return driver.run(*in);
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App cli{"苍岚盟誓 — an idle auto-battler"};
    bool headless = false;
    std::string dataDir, script;
    uint64_t seed = 0;
    double clockStart = 0;
    cli.add_flag("--headless", headless, "no window and no audio device; every frame is 1/60 s");
    cli.add_option("--data-dir", dataDir, "per-user data directory (created if missing)");
    auto* seedOpt = cli.add_option("--seed", seed, "seed of the game's random generator");
    auto* clockOpt = cli.add_option("--clock", clockStart, "the wall clock starts at this Unix time");
    cli.add_option("--script", script, "script to run headless (- for standard input)");
    std::string statsPath;
    cli.add_option("--stats", statsPath, "write one line per frame: FRAME WORK_US [DRAW_US]");
    bool listBackupsFlag = false;
    int restoreNumber = 0;
    cli.add_flag("--list-backups", listBackupsFlag, "list the backups of the save files, newest first, and exit");
    auto* restoreOpt = cli.add_option("--restore-backup", restoreNumber,
                                      "put back the save files of backup N (as --list-backups numbers them) and exit");
    app::SimulateOptions simulate;
    app::addSimulateOptions(cli, simulate);
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        int rc = cli.exit(e);
        return rc == 0 ? 0 : 2;
    }
    if (app::simulateRequested(simulate)) return app::runSimulate(simulate, argc, argv);

    if (!script.empty() && script != "-" && !readableScript(script)) {
        std::cerr << "error: cannot read script " << script << " (not a readable file)\n";
        return 2;
    }
    if (listBackupsFlag || *restoreOpt) {
        const fs::path dir = dataDir.empty() ? defaultDataDir() : fs::path(dataDir);
        return listBackupsFlag ? listBackups(dir) : restoreBackup(dir, restoreNumber);
    }
    // Per-frame timing; a file that cannot be written is a usage error before anything is touched.
    std::unique_ptr<eng::FrameStats> stats;
    if (!statsPath.empty()) {
        std::string error;
        stats = eng::FrameStats::open(statsPath, error);
        if (!stats) {
            std::cerr << "error: --stats: " << error << "\n";
            return 2;
        }
    }
    installStopSignals();

    std::string inlineScript;
    std::string err;
    const char* fontEnv = std::getenv("CANGLAN_FONT");
    auto platform = plat::Platform::create({fontEnv ? fontEnv : ""}, err);
    if (!headless) {
        if (!platform) {
            std::cerr << "canglan: " << err << "\n";
            return 1;
        }
        if (!platform->displayAvailable()) {
            std::cout << "No display found: playing a short demo headless instead.\n";
            headless = true;
            inlineScript = game::demoScript();
        }
    } else if (!platform) {
        // Headless play needs no font; only screenshots do.
        std::cerr << "canglan: " << err << " (screenshots are unavailable)\n";
    }

    // The demo plays a first start in a directory of its own, so it never touches a player's saves.
    fs::path demoDir;
    if (!inlineScript.empty() && dataDir.empty()) {
        std::string pattern = (fs::temp_directory_path() / "canglan-demo-XXXXXX").string();
        if (mkdtemp(pattern.data())) demoDir = pattern;
        dataDir = demoDir.string();
    }
    fs::path dir = dataDir.empty() ? defaultDataDir() : fs::path(dataDir);
    prepareDataDir(dir);

    eng::SceneTree tree;
    tree.random().reseed(*seedOpt ? seed : uint64_t(std::time(nullptr)));
    if (headless) {
        tree.setClock(std::make_unique<eng::ManualClock>(*clockOpt ? clockStart : double(std::time(nullptr))));
    } else {
        auto clock = std::make_unique<eng::SystemClock>();
        if (*clockOpt) clock->set(clockStart);
        tree.setClock(std::move(clock));
        tree.setAudio(platform->openAudio());
    }
    tree.registerScene("控件展示", game::buildGallery);
    tree.setStats(stats.get());

    int rc = 0;
    {
        game::Game game(tree, {dir, /*backgroundSaves=*/true});
        if (headless) {
            rc = runHeadless(tree, game, platform.get(), script, inlineScript);
        } else {
            tree.changeSceneNow(game.firstScene());
            rc = platform->runWindow(tree);
        }
    }
    if (!demoDir.empty()) {
        std::error_code ec;
        fs::remove_all(demoDir, ec);
    }
    if (!inlineScript.empty())
        std::cout << "That was the demo. To play, run ./play.sh (or build/canglan) in a desktop session with a "
                     "display;\nor in a browser, on a phone too: tools/setup.sh --web && tools/web.sh serve, and "
                     "open the address it prints.\n";
    return rc;
}
