// Save and load of a settings file shaped like a game save: a team section
// with an array of icon references and four hero records of mixed values.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/settings/settings_file.h"

namespace {

namespace fs = std::filesystem;

// i picks the name modulo 4 and shifts most of the numbers, so the records differ but are the same
// in every run. hero(3) has icon hero:4, 等级 33 and 星级 3 + 3 % 3 = 3, and is the only one of
// gameSave's four with 上阵 false.
eng::Value hero(int i) {
    const char* names[] = {"阿狸", "赵云", "貂蝉", "吕布"};
    return eng::Dict{
        {"名字", names[i % 4]},
        {"图标", eng::IconRef{"hero:" + std::to_string(i + 1)}},
        {"等级", 30 + i},
        {"经验", 123456 + i * 1000},
        {"星级", 3 + i % 3},
        {"生命", 5210.5 + i},
        {"攻击", 812.25 + i},
        {"防御", 344.75 + i},
        {"速度", 1.15},
        {"暴击率", 0.125},
        {"暴击伤害", 1.5},
        {"武器", "item:" + std::to_string(100 + i)},
        {"魂石", "soul:" + std::to_string(12 + i)},
        {"上阵", i < 3},
    };
}

eng::SettingsFile gameSave() {
    eng::SettingsFile f;
    f.set("玩家", "昵称", "无尽之塔挑战者");
    f.set("玩家", "金币", int64_t{98765432});
    f.set("玩家", "钻石", 4321);
    f.set("玩家", "关卡", 57);
    f.set("玩家", "离线收益倍率", 1.0);
    eng::Array icons;
    for (int i = 1; i <= 12; ++i) icons.push_back(eng::IconRef{"item:" + std::to_string(i)});
    f.set("队伍", "背包图标", std::move(icons));
    f.set("队伍", "英雄", eng::Array{hero(0), hero(1), hero(2), hero(3)});
    return f;
}

struct TempDir {
    fs::path path;
    explicit TempDir(const fs::path& parent = fs::temp_directory_path()) {
        // mkdtemp overwrites the six X's in place, so it needs a writable buffer, which then holds
        // the real directory name.
        std::string pattern = (parent / "settings_bench_XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        path = pattern;
    }
    ~TempDir() {
        // With an error code remove_all reports a failed delete instead of throwing it, and an
        // exception leaving a destructor would end the process.
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

void saveLoop(benchmark::State& state, const fs::path& dir) {
    // Built before the loop, so its cost stays out of the timing; every pass then saves to the
    // same path.
    const eng::SettingsFile f = gameSave();
    const fs::path file = dir / "save.json";
    for (auto _ : state)
        if (!f.save(file)) state.SkipWithError("save failed");
    // After a failed save the file may be missing, and this file_size overload would throw.
    if (fs::exists(file)) state.counters["bytes"] = static_cast<double>(fs::file_size(file));
}

// Wall time is mostly the disk flushing the fsync.
void BM_SaveToFile(benchmark::State& state) {
    const TempDir dir;
    saveLoop(state, dir.path);
}
// Waiting for the disk uses hardly any CPU time, so the result has to come from the wall clock.
BENCHMARK(BM_SaveToFile)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The same on a memory file system, where fsync is free: the cost of the
// save itself.
void BM_SaveToMemoryFs(benchmark::State& state) {
    const fs::path shm = "/dev/shm";
    std::error_code ec;
    // With ec a missing path gives false, not an exception.
    if (!fs::is_directory(shm, ec)) {
        state.SkipWithError("no /dev/shm here");
        return;
    }
    const TempDir dir(shm);
    saveLoop(state, dir.path);
}
BENCHMARK(BM_SaveToMemoryFs)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_LoadFromFile(benchmark::State& state) {
    const TempDir dir;
    const fs::path file = dir.path / "save.json";
    if (!gameSave().save(file)) std::abort();
    // One object takes every load, so from the second pass on it has been loaded into before.
    eng::SettingsFile f;
    for (auto _ : state)
        if (!f.load(file)) state.SkipWithError("load failed");
    state.counters["bytes"] = static_cast<double>(fs::file_size(file));
}
BENCHMARK(BM_LoadFromFile)->Unit(benchmark::kMicrosecond);

void BM_SaveToString(benchmark::State& state) {
    const eng::SettingsFile f = gameSave();
    // DoNotOptimize keeps the otherwise unused result from being optimised away.
    for (auto _ : state) benchmark::DoNotOptimize(f.saveToString());
}
BENCHMARK(BM_SaveToString)->Unit(benchmark::kMicrosecond);

void BM_LoadFromString(benchmark::State& state) {
    const std::string text = *gameSave().saveToString();
    eng::SettingsFile f;
    for (auto _ : state) benchmark::DoNotOptimize(f.loadFromString(text));
}
BENCHMARK(BM_LoadFromString)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
