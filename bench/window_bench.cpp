// The game in a real window during a fight: how many of the machine's cores the process uses at
// 60 frames a second. Meant for a virtual display, where OpenGL is Mesa's llvmpipe on the
// processor; the count includes the rasteriser's own threads, not the X server's.
//
//   Xvfb :77 & DISPLAY=:77 build/bench/window_bench
// Arg 0: our own drawer and one streamed texture under a software GL (what the window does: the
// canvas drawn at the window's size, 540×960 here, and put on it 1:1); arg 1: everything drawn
// through that GL, as on a GPU, for comparison.
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <sstream>
#include <string>

#include "battle_setup.h"
#include "engine/core/scene_tree.h"
#include "engine/driver/script_driver.h"
#include "game/shell/game.h"
#include "game/shell/store_commands.h"
#include "platform/platform.h"

namespace {

double cpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    auto s = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) * 1e-6; };
    return s(u.ru_utime) + s(u.ru_stime);
}

void BM_WindowBattle(benchmark::State& state) {
    namespace fs = std::filesystem;
    std::string err;
    auto platform = plat::Platform::create({}, err);
    if (!platform) return state.SkipWithError(err.c_str());
    if (!platform->displayAvailable()) return state.SkipWithError("no display (start Xvfb and set DISPLAY)");
    const fs::path dir = fs::temp_directory_path() / ("window_bench_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    for (auto _ : state) {
        eng::SceneTree tree;
        tree.random().reseed(1);
        tree.setClock(std::make_unique<eng::ManualClock>(1767225600));
        game::Game g(tree, {dir, /*backgroundSaves=*/true});
        {
            std::ostringstream out, errs;
            eng::ScriptDriver driver(tree, out, errs);
            game::addStoreCommands(g, driver);
            tree.changeSceneNow(g.firstScene());
            std::istringstream script(bench::kBattleSetUp);
            if (driver.run(script) != 0) return state.SkipWithError(("set-up failed: " + errs.str()).c_str());
        }
        plat::WindowOptions opt;
        opt.maxFrames = int(state.range(1)) * 60;
        opt.ownDrawerOnSoftwareGl = state.range(0) == 0;
        opt.verbose = true;
        const double cpu0 = cpuSeconds();
        const auto t0 = std::chrono::steady_clock::now();
        if (platform->runWindow(tree, opt) != 0) return state.SkipWithError("no window");
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        state.SetIterationTime(wall);
        state.counters["cores"] = (cpuSeconds() - cpu0) / wall;
        state.counters["fps"] = double(opt.maxFrames) / wall;
    }
    fs::remove_all(dir);
}
// 30 s of fight each.
BENCHMARK(BM_WindowBattle)->Args({0, 30})->Args({1, 30})->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
