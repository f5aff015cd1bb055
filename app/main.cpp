// canglan: the game in a window, or headless under a script (the driver of tests and tools).
#include <CLI/CLI.hpp>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "engine/core/scene_tree.h"
#include "engine/driver/script_driver.h"
#include "game/shell/game.h"
#include "game/shell/gallery.h"
#include "game/store/store_commands.h"
#include "platform/platform.h"

namespace fs = std::filesystem;

namespace {

fs::path defaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return fs::path(xdg) / "canglan";
    if (const char* home = std::getenv("HOME"); home && *home) return fs::path(home) / ".local/share/canglan";
    return fs::current_path() / "canglan-data";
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
        file.open(scriptPath);
        if (!file) {
            std::cerr << "error: cannot read script " << scriptPath << "\n";
            return 2;
        }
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
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        int rc = cli.exit(e);
        return rc == 0 ? 0 : 2;
    }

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
    return rc;
}
