// The same seeds give the same game whatever the machine is doing: the picture helper and the save
// writer run beside the frames, but nothing they do, or how fast, reaches what a frame sees.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/scene_tree.h"
#include "game/battle/enemy_looks.h"
#include "game/battle/enemy_table.h"
#include "game/sim/report.h"
#include "game/sim/run.h"
#include "game/state/stage_table.h"
#include "tests/game/support.h"

namespace game {
namespace {

namespace fs = std::filesystem;

// Threads that keep every core busy while they live.
class Spinners {
public:
    explicit Spinners(unsigned n) {
        for (unsigned i = 0; i < n; ++i)
            threads_.emplace_back([this] {
                while (!stop_.load(std::memory_order_relaxed)) {
                }
            });
    }
    ~Spinners() { stop_ = true; }

private:
    std::atomic<bool> stop_{false};
    std::vector<std::jthread> threads_;  // joined after stop_ is set
};

// Sends std::clog nowhere while it lives.
class QuietLog {
public:
    QuietLog() : saved_(std::clog.rdbuf(&nowhere_)) {}
    ~QuietLog() { std::clog.rdbuf(saved_); }

private:
    struct Nowhere : std::streambuf {
        int overflow(int c) override { return traits_type::not_eof(c); }
        std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
    } nowhere_;
    std::streambuf* saved_;
};

unsigned cores() { return std::max(2u, std::thread::hardware_concurrency()); }

struct Play {
    std::string csv;
    std::vector<std::string> traces;  // per seed: every event its player saw
};

// Seeds 1..seeds over the plan, `threads` of them at a time.
Play play(const sim::RunPlan& plan, int seeds, int threads, const fs::path& dir) {
    std::vector<sim::SeedResult> results{size_t(seeds)};
    std::vector<std::ostringstream> traces{size_t(seeds)};
    std::atomic<int> next{0};
    {
        std::vector<std::jthread> pool;
        for (int t = 0; t < threads; ++t)
            pool.emplace_back([&] {
                for (int i; (i = next.fetch_add(1)) < seeds;)
                    results[size_t(i)] = sim::runSeed(uint64_t(i + 1), plan, dir / std::to_string(i + 1), nullptr,
                                                      &traces[size_t(i)]);
            });
    }
    Play out;
    out.csv = sim::progressCsv(results);
    for (const auto& r : results) EXPECT_TRUE(r.error.empty()) << "seed " << r.seed << ": " << r.error;
    for (auto& t : traces) out.traces.push_back(t.str());
    return out;
}

// Three seeds over two days of relaunches, payouts for the hours away and welfare claims, played
// once alone on a quiet machine and all at once beside a spinning thread per core, with
// a picture store so small that it paints again nearly everything it shows: the same bytes.
TEST(Determinism, AMultiLaunchRunIsTheSameBytesOnABusyMachine) {
    sim::PolicyOptions policy;
    policy.sessionsPerDay = 3;
    policy.sessionMinutes = 4;
    const sim::RunPlan plan = sim::makePlan(2, policy);
    const fs::path dir = test::freshDataDir("determinism");
    QuietLog quiet_;  // the payout writes three lines at every start
    const int seeds = 3;

    const Play quiet = play(plan, seeds, 1, dir / "quiet");
    Play busy;
    {
        sim::RunPlan pressed = plan;
        pressed.keepPictures = false;
        pressed.pictureBudget = 1;
        Spinners load(cores());
        busy = play(pressed, seeds, seeds, dir / "busy");
    }
    fs::remove_all(dir);

    ASSERT_FALSE(quiet.csv.empty());
    EXPECT_NE(quiet.traces[0].find("panel 上线提示"), std::string::npos) << "a payout for the hours away";
    EXPECT_NE(quiet.traces[0].find("panel 每日福利"), std::string::npos) << "the day's welfare";
    EXPECT_EQ(quiet.csv, busy.csv);
    for (int i = 0; i < seeds; ++i) EXPECT_EQ(quiet.traces[size_t(i)], busy.traces[size_t(i)]) << "seed " << i + 1;
}

// The helper paints other pictures without a pause, each put letting go of every picture nobody
// shows, while the frame asks for every enemy kind's look: each comes with all its animations,
// as a look made on a quiet machine does. A look without its death animation never finishes
// dying, and the battle goes another way.
TEST(Determinism, ALookAskedForWhileTheHelperPaintsHasEveryAnimation) {
    std::vector<size_t> expected;
    {
        eng::SceneTree quiet;
        for (const EnemyKind& kind : enemyKinds()) expected.push_back(enemyFrames(quiet, kind)->animations.size());
    }
    eng::SceneTree tree;
    eng::ImageStore& store = tree.images();
    store.setBudget(1);
    std::atomic<bool> stop{false};
    store.prepare("others", [&stop](eng::ImageStore& s) {
        auto dot = std::make_shared<eng::Image>(2, 2);
        for (int i = 0; !stop.load(std::memory_order_relaxed); ++i) s.put("others/" + std::to_string(i % 4), dot);
    });
    // Each round paints them all again: nothing shown holds them, so the helper's puts let them go.
    for (int round = 0; round < 24; ++round) {
        std::vector<size_t> got;
        for (const EnemyKind& kind : enemyKinds()) got.push_back(enemyFrames(tree, kind)->animations.size());
        EXPECT_EQ(got, expected) << "round " << round;
    }
    stop = true;
    store.finishAll();
}

}  // namespace
}  // namespace game
