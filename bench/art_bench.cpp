// What the first sight of a look costs the frame that needs it: an enemy kind, a boss, an item
// icon, each made there and then or prepared ahead on the picture store's helper; and a stage
// chosen in a game paced at 60 frames a second, where the helper has the time it needs.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>

#include "engine/core/scene_tree.h"
#include "engine/driver/script_driver.h"
#include "game/battle/enemy_looks.h"
#include "game/battle/hero_looks.h"
#include "game/panels/item_bag.h"
#include "game/shell/game.h"
#include "game/shell/store_commands.h"
#include "game/state/stage_table.h"

namespace {

using Clock = std::chrono::steady_clock;

const game::StageRow& stage80() { return *game::findStage(80); }

// Arg 0: nothing prepared, the frame makes it; arg 1: prepared, the helper done.
void BM_FirstEnemyOfAKind(benchmark::State& state) {
    const game::EnemyKind& kind = *game::findEnemyKind(stage80().pool[0]);
    std::unique_ptr<eng::SceneTree> tree;
    for (auto _ : state) {
        state.PauseTiming();
        tree.reset();  // a used tree goes away outside the timing
        tree = std::make_unique<eng::SceneTree>();
        if (state.range(0)) {
            game::prepareStageLooks(tree->images(), stage80());
            tree->images().finishAll();
        }
        state.ResumeTiming();
        benchmark::DoNotOptimize(game::enemyFrames(*tree, kind));
    }
}
BENCHMARK(BM_FirstEnemyOfAKind)->Arg(0)->Arg(1)->Iterations(20)->Unit(benchmark::kMicrosecond);

void BM_FirstBoss(benchmark::State& state) {
    const game::BossKind& boss = *game::findBossKind(stage80().boss);
    std::unique_ptr<eng::SceneTree> tree;
    for (auto _ : state) {
        state.PauseTiming();
        tree.reset();
        tree = std::make_unique<eng::SceneTree>();
        if (state.range(0)) {
            game::prepareStageLooks(tree->images(), stage80());
            tree->images().finishAll();
        }
        state.ResumeTiming();
        benchmark::DoNotOptimize(game::bossFrames(*tree, boss));
        benchmark::DoNotOptimize(game::hitFlashFrames(*tree, game::kBossBodySize));
        benchmark::DoNotOptimize(game::underBodyFrames(*tree, game::kBossBodySize));
    }
}
BENCHMARK(BM_FirstBoss)->Arg(0)->Arg(1)->Iterations(20)->Unit(benchmark::kMicrosecond);

// An item icon as the bag asks for it; arg 1: made on the helper at start-up, as the login does.
void BM_NewItemIcon(benchmark::State& state) {
    std::unique_ptr<eng::ImageStore> store;
    for (auto _ : state) {
        state.PauseTiming();
        store = std::make_unique<eng::ImageStore>();
        if (state.range(0)) {
            eng::ImageStore own;
            store->putNew("icon/item:3", game::itemPicture(own, game::Icon::item(3)));
        }
        state.ResumeTiming();
        benchmark::DoNotOptimize(game::itemPicture(*store, game::Icon::item(3)));
    }
}
BENCHMARK(BM_NewItemIcon)->Arg(0)->Arg(1)->Iterations(50)->Unit(benchmark::kMicrosecond);

// Three deployed heroes, every stage open; the stage is chosen by the benchmark.
const char* kSetUp =
    "set EnemyState.关卡信息 [\"起源之地\",\"无尽沙海（5级）\",\"沙海遗秘（80级）\"]\n"
    "set HeroLattice.GetHeroIcon [\"hero:1\",\"hero:0\",\"hero:2\"]\n"
    "frames 70\n"
    "login 200\n"
    "frames 2\n"
    "set Hero.托尔斯.AttackDamage 20000\n"
    "set Hero.赛博夜影.AttackDamage 20000\n"
    "set Hero.影王.AttackDamage 20000\n"
    "press 英雄背包格子/0\nframes 1\npress 英雄面板/up\nframes 1\n"
    "press 英雄背包格子/1\nframes 1\npress 英雄面板/up\nframes 1\n"
    "press 英雄背包格子/2\nframes 1\npress 英雄面板/up\nframes 1\n"
    "frames 60\n";

// Stage 80 chosen in a game paced like the window's: the busiest of the next 20 s of frames (the
// first enemies of every kind of the pool come in them) and how many took over 2 ms.
void BM_StageChosenAt60Hz(benchmark::State& state) {
    namespace fs = std::filesystem;
    for (auto _ : state) {
        state.PauseTiming();
        eng::SceneTree tree;
        tree.random().reseed(1);
        tree.setClock(std::make_unique<eng::ManualClock>(1767225600));
        game::Game g(tree, {fs::path(), /*backgroundSaves=*/true});
        std::ostringstream out, err;
        eng::ScriptDriver driver(tree, out, err);
        game::addStoreCommands(g, driver);
        tree.changeSceneNow(g.firstScene());
        std::istringstream script(std::string(kSetUp) + "select 探索 2\n");
        if (driver.run(script) != 0) state.SkipWithError(("set-up failed: " + err.str()).c_str());
        state.ResumeTiming();

        const auto period = std::chrono::microseconds(16667);
        double busiest = 0;
        int over2ms = 0;
        auto next = Clock::now();
        for (int i = 0; i < 60 * 20; ++i) {
            std::this_thread::sleep_until(next);
            next += period;
            const auto t0 = Clock::now();
            tree.frame();
            const double us = std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
            busiest = std::max(busiest, us);
            over2ms += us > 2000;
        }
        state.counters["busiest_frame_us"] = busiest;
        state.counters["frames_over_2ms"] = over2ms;
    }
}
BENCHMARK(BM_StageChosenAt60Hz)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
