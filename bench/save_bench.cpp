// The save sets on this machine's disk: one tick of Auto (ten files) and of the second set (nine
// files), with nothing changed, with a fight's changes and with everything changed; the start-up
// load over a saved directory and over an empty one; and the bytes written per second of play.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <sstream>

#include "engine/core/scene_tree.h"
#include "game/save/auto_save.h"
#include "game/save/second_save.h"
#include "game/state/game_state.h"

namespace {

namespace fs = std::filesystem;
using game::GameState;
using game::Number;

struct TempDir {
    fs::path path;
    explicit TempDir(const char* tag) {
        path = fs::temp_directory_path() / (std::string("canglan-bench-") + tag + "-" + std::to_string(::getpid()));
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~TempDir() { fs::remove_all(path); }
};

// A player some way in: heroes, souls, items and stages beyond the built-in ones.
void midGame(GameState& s) {
    s.HeroLattice.GetHeroIcon = {game::Icon::hero(1), game::Icon::hero(0), game::Icon::hero(2), game::Icon::hero(13)};
    for (int i : {0, 1, 2, 3, 5}) {
        game::grant(s.Wup.物品背包, game::Icon::item(i));
        s.Wup.物品数量[i] = 10 + i * 7;
    }
    for (int i : {0, 2, 3, 12, 17}) game::grant(s.Shouhundata.ImageIcon, game::Icon::soul(i));
    s.Shouhundata.已上架的兽魂 = {game::Icon::soul(2), game::Icon::soul(12)};
    s.Shouhundata.可装备的兽魂数量 = 2;
    s.Shouhundata.兽魂的伤害总和 = 65.0;
    s.EnemyState.关卡信息 = {"起源之地", "无尽沙海（5级）", "幽暗森林（10级）", "冰封雪原（15级）"};
    s.Hero.托尔斯->set("Lv", Number(12));
    s.Hero.托尔斯->set("Hp", Number(231.5));
    s.HeroData.金石 = 48213;
    s.HeroData.红宝石数量 = 3120;
}

// What half a second of a fight changes: the deployed hero's hit points and experience, a little
// gold, now and then a drop.
void fightStep(GameState& s, int n) {
    s.Hero.托尔斯->set("Hp", Number(200.0 + n % 50));
    s.Hero.托尔斯->set("ExpState", Number(n % 20));
    if (n % 4 == 0) s.HeroData.金石 += 5;
    if (n % 8 == 0) s.Wup.物品数量[0] += 1;
}

// Every file of both sets holds something new.
void changeAll(GameState& s, int n) {
    fightStep(s, n);
    s.HeroData.金石 += 1;
    s.HeroData.红宝石数量 += 1;
    s.HeroData.锁定淬炼 = !s.HeroData.锁定淬炼;
    s.HeroData.光神羁绊 = !s.HeroData.光神羁绊;
    s.Hero.影王->set("ExpState", Number(n));
    s.Hero.幻灵剑主->set("ExpState", Number(n));
    s.Wup.物品数量[1] = n;
    s.Wup.物品背包.size() > 5 ? s.Wup.物品背包.pop_back() : game::grant(s.Wup.物品背包, game::Icon::item(4));
    s.Shouhundata.兽魂的背包大小 = n;
    s.Shouhundata.souls[0].星等 = n % 6;
    s.Shouhundata.souls[12].星等 = (n + 1) % 6;
    s.Shouhundata.可装备的兽魂数量 = n % 8;
    s.Shouhundata.ImageIcon.size() > 5 ? s.Shouhundata.ImageIcon.pop_back()
                                       : game::grant(s.Shouhundata.ImageIcon, game::Icon::soul(18));
    s.HeroLattice.GetHeroIcon.size() > 4 ? s.HeroLattice.GetHeroIcon.pop_back()
                                         : game::grant(s.HeroLattice.GetHeroIcon, game::Icon::hero(12));
    s.EnemyState.关卡信息.size() > 4 ? s.EnemyState.关卡信息.pop_back() : s.EnemyState.关卡信息.push_back("火焰山（20级）");
    s.AddHp.加血百分比 = (n % 100) / 100.0;
}

enum class Change { Nothing, Fight, Everything };

void change(GameState& s, Change c, int n) {
    if (c == Change::Fight) fightStep(s, n);
    if (c == Change::Everything) changeAll(s, n);
}

void BM_AutoSaveTick(benchmark::State& st) {
    const Change c = static_cast<Change>(st.range(0));
    TempDir dir("auto");
    GameState s;
    midGame(s);
    std::ostringstream quiet;
    game::AutoSave a(s, dir.path, &quiet);
    a.开始存档();  // the files exist, as after the start-up load
    const auto before = a.folder().stats();
    int n = 0;
    for (auto _ : st) {
        change(s, c, ++n);
        a.开始存档();
    }
    const auto& after = a.folder().stats();
    st.counters["files_written/tick"] = static_cast<double>(after.written - before.written) / st.iterations();
    st.counters["bytes/tick"] = static_cast<double>(after.bytes - before.bytes) / st.iterations();
}
BENCHMARK(BM_AutoSaveTick)->ArgName("change")->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

void BM_SecondSaveTick(benchmark::State& st) {
    const Change c = static_cast<Change>(st.range(0));
    TempDir dir("second");
    GameState s;
    midGame(s);
    game::SaveFolder folder(dir.path);
    game::SecondSave second(s, folder);
    second.saveAll();
    const auto before = folder.stats();
    int n = 0;
    for (auto _ : st) {
        change(s, c, ++n);
        second.saveAll();
    }
    const auto& after = folder.stats();
    st.counters["files_written/tick"] = static_cast<double>(after.written - before.written) / st.iterations();
    st.counters["bytes/tick"] = static_cast<double>(after.bytes - before.bytes) / st.iterations();
}
BENCHMARK(BM_SecondSaveTick)->ArgName("change")->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// What a save tick costs the frame that makes it: both sets tick on the game's own folder, whose
// writer thread serialises and writes meanwhile. Only the main thread's time is measured.
void BM_SaveTickMainThread(benchmark::State& st) {
    const Change c = static_cast<Change>(st.range(0));
    TempDir dir("main-thread");
    GameState s;
    midGame(s);
    std::ostringstream quiet;
    game::AutoSave a(s, dir.path, &quiet, /*background=*/true);
    game::SecondSave second(s, a.folder());
    a.开始存档();
    second.saveAll();
    a.folder().flush();
    int n = 0;
    for (auto _ : st) {
        change(s, c, ++n);
        a.开始存档();
        second.saveAll();
    }
    a.folder().flush();  // after the timed loop
}
BENCHMARK(BM_SaveTickMainThread)->ArgName("change")->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// Auto entering play: its ten files loaded (or, on an empty directory, written), the membership
// read, the numbers converted; then the roster filled.
void BM_StartupLoad(benchmark::State& st) {
    const bool saved = st.range(0) != 0;
    TempDir dir("startup");
    if (saved) {
        GameState s;
        midGame(s);
        game::AutoSave a(s, dir.path);
        a.开始存档();
    }
    for (auto _ : st) {
        st.PauseTiming();
        if (!saved) {
            fs::remove_all(dir.path);
            fs::create_directories(dir.path);
        }
        auto s = std::make_unique<GameState>();
        auto tree = std::make_unique<eng::SceneTree>();
        st.ResumeTiming();
        tree->addAutoload(std::make_unique<game::AutoSave>(*s, dir.path));
        s->enterPlay();
        benchmark::DoNotOptimize(s->Hero.HeroDatas.data());
        st.PauseTiming();
        tree.reset();
        s.reset();
        st.ResumeTiming();
    }
}
BENCHMARK(BM_StartupLoad)->ArgName("saved")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

// A minute of play at 60 frames a second with both sets running, as in the main game scene; the
// counters give the bytes written per second of play (writing all nineteen files at every tick
// would be literal_bytes/s).
void BM_MinuteOfPlay(benchmark::State& st) {
    const Change c = static_cast<Change>(st.range(0));
    TempDir dir("play");
    double bytes = 0, literal = 0, seconds = 0;
    for (auto _ : st) {
        st.PauseTiming();
        fs::remove_all(dir.path);
        fs::create_directories(dir.path);
        GameState s;
        midGame(s);
        eng::SceneTree tree;
        auto* a = static_cast<game::AutoSave*>(tree.addAutoload(std::make_unique<game::AutoSave>(s, dir.path)));
        s.enterPlay();
        auto scene = std::make_unique<eng::Node>("主游戏场景");
        scene->add(std::make_unique<game::SecondSave>(s, a->folder()));
        tree.root().addChild(std::move(scene));
        const auto start = a->folder().stats();
        uint64_t fileBytes = 0;
        for (const char* name : {"HeroData.cfg", "wupdata.cfg", "cwdata.cgf", "level.cfg", "Rambs.cfg", "upbuttons.cfg",
                                 "ywcd.cfg", "hljz.cfg", "ywcdss.cfg", "shatasup.cfg"})
            fileBytes += 2 * fs::file_size(dir.path / name);  // twice a second
        for (const auto& f : game::secondSaveFiles()) fileBytes += fs::file_size(dir.path / std::string(f.name));
        st.ResumeTiming();
        for (int frame = 0; frame < 60 * 60; ++frame) {
            if (frame % 30 == 0) change(s, c, frame / 30);
            tree.frame();
        }
        st.PauseTiming();
        bytes += static_cast<double>(a->folder().stats().bytes - start.bytes);
        literal += static_cast<double>(fileBytes) * 60;
        seconds += 60;
        st.ResumeTiming();
    }
    st.counters["bytes/s"] = bytes / seconds;
    st.counters["literal_bytes/s"] = literal / seconds;
}
BENCHMARK(BM_MinuteOfPlay)->ArgName("change")->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
