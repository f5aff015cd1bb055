// canglan: the game in a window, or headless under a script (the driver of tests and tools).
#include <CLI/CLI.hpp>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "app/busy_notice.h"
#include "app/data_lock.h"
#include "app/save_commands.h"
#include "app/simulate.h"
#include "app/stop_signals.h"
#include "engine/core/clock.h"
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

// The XDG rules: XDG_DATA_HOME counts only as an absolute path; without HOME, the account's home
// from the user database. A folder the player would not guess is said once, on stderr.
fs::path defaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg && fs::path(xdg).is_absolute())
        return fs::path(xdg) / "canglan";
    if (const char* home = std::getenv("HOME"); home && *home) return fs::path(home) / ".local/share/canglan";
    fs::path dir;
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir && *pw->pw_dir)
        dir = fs::path(pw->pw_dir) / ".local/share/canglan";
    else
        dir = fs::current_path() / "canglan-data";
    std::cerr << "canglan: HOME is not set: saving in " << dir.string() << "\n";
    return dir;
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
    // Putting files back under a game that plays on them would be undone by its next save.
    app::DataLock lock;
    std::string lockError;
    if (lock.take(dir, lockError) == app::DataLock::Outcome::Busy) {
        std::cerr << app::folderBusyLine(dir) << "\n";
        return app::kExitFolderBusy;
    }
    game::SaveFolder folder(dir);
    std::string error;
    if (!folder.restoreBackup(number, error)) {
        std::cerr << "canglan: " << error << "\n";
        return 1;
    }
    const auto all = folder.backups();
    const std::string undo = all.empty() ? std::string("?") : localTime(all.front().time);
    std::cout << "restored backup " << number << " into " << dir.string() << "; the files it replaced are backup 1 now, taken "
              << undo << ": --restore-backup 1 undoes it (after later starts, the backup of " << undo
              << " in --list-backups)\n";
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
    std::unique_ptr<std::istream> stdinScript;
    std::istringstream inlineIn(inlineScript);
    std::istream* in = nullptr;
    if (!inlineScript.empty()) {
        in = &inlineIn;
    } else if (scriptPath == "-") {
        stdinScript = app::stopAwareStdin();
        in = stdinScript.get();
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
    std::string exportPath, importPath;
    auto* exportOpt = cli.add_option("--export-save", exportPath, "write the whole save into FILE and exit");
    auto* importOpt = cli.add_option("--import-save", importPath,
                                     "put the save in FILE in place of this one (kept as a backup) and exit");
    exportOpt->excludes(importOpt);
    app::SimulateOptions simulate;
    app::addSimulateOptions(cli, simulate);
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        int rc = cli.exit(e);
        return rc == 0 ? 0 : 2;
    }
    if (app::simulateRequested(simulate)) return app::runSimulate(simulate, argc, argv);

    // A clock far outside any date would overflow the local-date code later, in a panel.
    if (*clockOpt && !(std::fabs(clockStart) <= eng::kClockRange)) {
        std::cerr << "error: --clock " << clockStart << " is out of range (at most " << eng::kClockRange
                  << " seconds either side of 1970)\n";
        return 2;
    }
    if (!script.empty() && script != "-" && !readableScript(script)) {
        std::cerr << "error: cannot read script " << script << " (not a readable file)\n";
        return 2;
    }
    if (listBackupsFlag || *restoreOpt) {
        const fs::path dir = dataDir.empty() ? defaultDataDir() : fs::path(dataDir);
        return listBackupsFlag ? listBackups(dir) : restoreBackup(dir, restoreNumber);
    }
    if (*exportOpt || *importOpt) {
        const fs::path dir = dataDir.empty() ? defaultDataDir() : fs::path(dataDir);
        // Opening the folder tidies its temporaries, which may be a playing game's writes.
        app::DataLock lock;
        std::string lockError;
        if (lock.take(dir, lockError) == app::DataLock::Outcome::Busy) {
            std::cerr << app::folderBusyLine(dir) << "\n";
            return app::kExitFolderBusy;
        }
        return *exportOpt ? app::exportSave(dir, exportPath) : app::importSave(dir, importPath);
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
    app::installStopSignals();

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
    // Held until the process ends; taken before the saves tidy the folder's temporaries, which
    // may be another game's writes in flight.
    app::DataLock lock;
    std::string lockError;
    if (lock.take(dir, lockError) == app::DataLock::Outcome::Busy) {
        std::cerr << app::folderBusyLine(dir) << "\n";
        if (!headless && platform) {
            eng::SceneTree notice;
            notice.registerScene("存档占用", [] { return app::buildBusyNotice(app::kFolderBusyMessage); });
            notice.changeSceneNow("存档占用");
            platform->runWindow(notice);
        }
        return app::kExitFolderBusy;
    }
    // Unavailable is an unwritable folder: the saves say so, once, and the game plays on.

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
