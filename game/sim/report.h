#pragma once
// What a simulation writes: progress.csv (one row per seed per hour of the game's clock),
// summary.txt (days to each stage, where seeds stall and what they lacked there) and the charts
// of report.png, drawn through the engine's renderer with the game's font and painter.
#include <optional>
#include <string>
#include <vector>

#include "engine/gfx/geometry.h"
#include "engine/gfx/renderer.h"
#include "game/sim/run.h"

namespace game::sim {

std::string progressCsv(const std::vector<SeedResult>& results);

// Days until a stage unlocks, over the seeds. Seeds that never reached it count as later than
// every seed that did; a quantile that falls on one of them is "not reached".
struct StageDays {
    int level = 0;
    int reached = 0;
    int seeds = 0;
    std::optional<double> p10, median, p90;
};
std::vector<StageDays> stageDays(const std::vector<SeedResult>& results);

// A seed's longest wait for its next stage.
struct Stall {
    uint64_t seed = 0;
    int level = 0;             // the highest stage unlocked while it lasted: its boss held out
    double from = 0, to = 0;   // days of the game's clock
    double minutesPlayed = 0;  // minutes of play it took
    bool open = false;         // still waiting when the run ended
    // Share of the hours of the stall during which the player lacked each thing.
    double gold = 0, rubies = 0, hero = 0, soul = 0, levels = 0;
};
std::vector<Stall> longestStalls(const std::vector<SeedResult>& results);

struct RunFacts {
    double seconds = 0;  // wall time of the whole run
    int threads = 0;
    unsigned cores = 0;
    std::string command;
};
std::string summaryText(const std::vector<SeedResult>& results, const RunPlan& plan, const RunFacts& facts);

// The charts, on a canvas of kReportSize: the highest stage over the days (every seed thin, the
// median bold, the 10-90 % band shaded), gold stones and rubies, and the heroes' levels.
inline constexpr eng::Vec2 kReportSize{1400, 1880};
void drawReport(eng::Renderer& r, const std::vector<SeedResult>& results, const RunPlan& plan);

}  // namespace game::sim
