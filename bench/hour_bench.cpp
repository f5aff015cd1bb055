// A whole hour of headless play on stage 80 with three deployed heroes and both save sets on: how
// much faster than real time it runs, and how long its busiest frame takes.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <sstream>
#include <streambuf>
#include <string>
#include <unistd.h>
#include <vector>

#include "engine/core/scene_tree.h"
#include "engine/driver/script_driver.h"
#include "game/shell/game.h"
#include "game/shell/store_commands.h"

namespace {

// Three strong heroes, every stage unlocked, stage 80 chosen.
const char* kSetUp =
    "set EnemyState.关卡信息 [\"起源之地\",\"无尽沙海（5级）\",\"沙海遗秘（80级）\"]\n"
    "set HeroLattice.GetHeroIcon [\"hero:1\",\"hero:0\",\"hero:2\"]\n"
    "frames 70\n"
    "login 200\n"
    "frames 2\n"
    "set Hero.托尔斯.MaxHp 100000000\n"
    "set Hero.赛博夜影.MaxHp 100000000\n"
    "set Hero.影王.MaxHp 100000000\n"
    "set Hero.托尔斯.AttackDamage 20000\n"
    "set Hero.赛博夜影.AttackDamage 20000\n"
    "set Hero.影王.AttackDamage 20000\n"
    "press 英雄背包格子/0\nframes 1\npress 英雄面板/up\nframes 1\n"
    "press 英雄背包格子/1\nframes 1\npress 英雄面板/up\nframes 1\n"
    "press 英雄背包格子/2\nframes 1\npress 英雄面板/up\nframes 1\n"
    "select 探索 2\n"
    "frames 10\n";

// Every kind of the stage has been drawn once by then: what follows is steady play.
constexpr int kWarmUpFrames = 60 * 60 * 5;

// Counts the driver's event lines and those holding a marker as they are printed: keeping an
// hour of output in a growing string would put its reallocations into the frames it times.
class LineCounter : public std::streambuf {
public:
    explicit LineCounter(std::string marker) : marker_(std::move(marker)) {}
    size_t lines = 0, marked = 0;

protected:
    int_type overflow(int_type c) override {
        if (c == traits_type::eof()) return traits_type::not_eof(c);
        if (c == '\n') {
            ++lines;
            if (line_.find(marker_) != std::string::npos) ++marked;
            line_.clear();
        } else {
            line_ += char(c);
        }
        return c;
    }
    std::streamsize xsputn(const char* s, std::streamsize n) override {
        for (std::streamsize i = 0; i < n; ++i) overflow(traits_type::to_int_type(s[i]));
        return n;
    }

private:
    std::string marker_, line_;
};

void BM_HourOnStage80(benchmark::State& state) {
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / ("canglan_hour_" + std::to_string(::getpid()));
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove_all(dir);
        fs::create_directories(dir);
        eng::SceneTree tree;
        tree.random().reseed(1);
        tree.setClock(std::make_unique<eng::ManualClock>(1767225600));
        // Arg 0: saves go to a real data directory; arg 1: no directory, so the figures show the
        // game's own work without the disk's.
        game::Game g(tree, {state.range(0) == 0 ? dir : fs::path(), /*backgroundSaves=*/true});
        LineCounter counter("英雄获得经验+50");
        std::ostream out(&counter);
        std::ostringstream err;
        eng::ScriptDriver driver(tree, out, err);
        game::addStoreCommands(g, driver);
        tree.changeSceneNow(g.firstScene());
        std::istringstream script(kSetUp);
        if (driver.run(script) != 0) state.SkipWithError(("set-up failed: " + err.str()).c_str());
        for (int i = 0; i < kWarmUpFrames; ++i) tree.frame();
        state.ResumeTiming();

        using Clock = std::chrono::steady_clock;
        const int frames = 60 * 60 * 60;
        double busiest = 0;
        std::vector<double> slow;  // frames over 50 µs
        auto start = Clock::now();
        for (int i = 0; i < frames; ++i) {
            auto t0 = Clock::now();
            tree.frame();
            double us = std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
            busiest = std::max(busiest, us);
            if (us > 50) slow.push_back(us);
        }
        double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        state.counters["times_real_time"] = 3600.0 / seconds;
        state.counters["busiest_frame_us"] = busiest;
        state.counters["frames_over_50us"] = double(slow.size());
        state.counters["mean_frame_us"] = seconds * 1e6 / frames;
        state.counters["events"] = double(counter.lines);
        state.counters["boss_kills"] = double(counter.marked);
    }
    fs::remove_all(dir);
}
BENCHMARK(BM_HourOnStage80)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
