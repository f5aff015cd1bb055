// A running fight, headless: three heroes against four enemies, with the battle log and status
// line listening. Nobody dies (the hit points are huge), so every frame is a frame of battle:
// timers, strikes, hand-offs, floating numbers and log lines.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/scene_tree.h"
#include "game/battle/battle_log.h"
#include "game/battle/enemy_actor.h"
#include "game/battle/enemy_table.h"
#include "game/battle/hero_actor.h"
#include "game/shell/game.h"
#include "game/state/game_state.h"

namespace {

struct Fight {
    Fight() : dir(std::filesystem::temp_directory_path() / ("battle_bench_" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(dir);
        // Saves on the writer thread, as the app has them: the frames pay for no fsync.
        game = std::make_unique<game::Game>(tree, game::Options{dir, /*backgroundSaves=*/true});
        game::GameState& st = game->state();
        game::installHeroTemplates(st);
        tree.registerScene("战场", [&st] {
            auto s = std::make_unique<eng::Node>("战场");
            auto* heroes = s->make<eng::Node>("角色位置");
            auto* enemies = s->make<eng::Node>("敌人位置");
            s->add(game::buildBattleLog(st));
            s->add(game::buildBattleStatusLine(st));
            for (int code : {0, 1, 2}) {
                auto* marker = heroes->make<eng::Node>(std::to_string(heroes->children().size()));
                marker->position = {160, float(450 + 200 * marker->indexInParent())};
                (**st.Hero.record(code)).set("MaxHp", game::Number(1000000000));
                marker->addChild(st.HeroData.HeroScene[size_t(code)]());
            }
            for (const char* kind : {"夜蝙蝠", "食人花", "岩石怪", "紫石魔"}) {
                auto* marker = enemies->make<eng::Node>(std::to_string(enemies->children().size()));
                marker->position = {560, float(400 + 170 * marker->indexInParent())};
                game::EnemyStats stats;
                stats.Hp = int64_t(1) << 50;
                stats.Lv = "10";
                stats.AttackDamage = 25;
                stats.AttackSpeed = 1.0;
                marker->add(game::makeEnemy(st, *game::findEnemyKind(kind), stats));
            }
            return s;
        });
        tree.changeSceneNow("战场");
        for (int i = 0; i < 600; ++i) tree.frame();  // ten seconds in: every timer running
    }
    ~Fight() {
        game.reset();
        std::filesystem::remove_all(dir);
    }

    std::filesystem::path dir;
    eng::SceneTree tree;
    std::unique_ptr<game::Game> game;
};

// One headless frame: its fixed step (timers, the seven actors' fixed updates) and the per-frame
// pass (animations, floating numbers, status line).
void BM_BattleFrame3v4(benchmark::State& state) {
    Fight f;
    int64_t lines = 0;
    f.game->state().Hero.战斗信息.connect([&lines](const std::string&, const game::BattleValue&) { ++lines; });
    for (auto _ : state) f.tree.frame();
    state.counters["log_lines_per_frame"] = benchmark::Counter(double(lines) / double(state.iterations()));
}
BENCHMARK(BM_BattleFrame3v4)->Unit(benchmark::kMicrosecond);

// The same frame as a phone runs it: one every 1/60 s, the caches cooled by whatever ran in
// between. Only the frame is timed; the median and the slowest are counters of their own, as a
// mean over sleeps is pulled about by the machine's other work. The argument is the period in µs:
// the shorter ones show how much of a paced frame is its working set coming back into the caches.
void BM_BattleFrame3v4Paced(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    Fight f;
    std::vector<double> us;
    auto next = Clock::now();
    for (auto _ : state) {
        next += std::chrono::microseconds(state.range(0));
        std::this_thread::sleep_until(next);
        auto t0 = Clock::now();
        f.tree.frame();
        double took = std::chrono::duration<double>(Clock::now() - t0).count();
        state.SetIterationTime(took);
        us.push_back(took * 1e6);
    }
    std::sort(us.begin(), us.end());
    if (!us.empty()) {
        state.counters["median_us"] = us[us.size() / 2];
        state.counters["p90_us"] = us[us.size() * 9 / 10];
        state.counters["max_us"] = us.back();
    }
}
BENCHMARK(BM_BattleFrame3v4Paced)->Arg(16667)->Arg(1000)->Arg(200)->Iterations(600)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The same frame with every cache emptied before it (64 MB written between frames): what the
// frame's working set costs to bring back, without the machine's load or the processor's sleep
// states in the figure. Where this goes is where a paced frame's time goes.
void BM_BattleFrame3v4Cold(benchmark::State& state) {
    Fight f;
    std::vector<uint64_t> sweep(size_t(64) << 17);
    uint64_t k = 0;
    std::vector<double> us;
    for (auto _ : state) {
        for (uint64_t& v : sweep) v = ++k;
        benchmark::DoNotOptimize(sweep.data());
        auto t0 = std::chrono::steady_clock::now();
        f.tree.frame();
        double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        state.SetIterationTime(took);
        us.push_back(took * 1e6);
    }
    std::sort(us.begin(), us.end());
    if (!us.empty()) state.counters["median_us"] = us[us.size() / 2];
}
BENCHMARK(BM_BattleFrame3v4Cold)->Iterations(600)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
