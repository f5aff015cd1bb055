#pragma once
// One seed played over days: a first start on an empty data directory, then every session a new
// game on the same directory (a relaunch, as a player's phone would do it), the clock moved to
// the session's start in between. The recorder takes one row per hour of the game's clock; while
// the game is closed the row shows what the files hold (the payout for the hours away arrives at
// the next start).
#include <array>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

#include "game/sim/policy.h"

namespace game::sim {

// The six heroes that can be owned, in the report's column order.
inline constexpr std::array<int, 6> kReportHeroes{1, 13, 0, 12, 2, 11};
inline constexpr int kReportItems = 6;

struct Row {
    int hour = 0;                 // hours of the game's clock since the first day's midnight
    double minutesPlayed = 0;     // over all sessions so far
    bool online = false;          // a session was running at that hour
    int unlocked = 5;             // level of the highest stage unlocked
    int current = 0;              // level of the stage explored (offline: where the player left), 0 at home
    std::array<int, 6> levels{};  // by kReportHeroes; 0 while not owned
    int heroes = 1;               // owned heroes
    int souls = 0;                // owned souls
    int enchanted = 0;            // enchanted souls
    int stars = 0;                // star levels of the owned souls added up
    int64_t gold = 0, rubies = 0;
    std::array<int64_t, kReportItems> items{};  // by item index
    int64_t defeats = 0, welfareClaims = 0, temperRolls = 0, temperKept = 0;
    std::string lacks;            // what held the player back then (describe(Shortfall))
};

struct Unlock {
    int level;       // the stage level that became available
    double day;      // days of the game's clock since the first day's midnight
    double minutes;  // minutes played by then
};

struct SeedResult {
    uint64_t seed = 0;
    std::vector<Row> rows;
    std::vector<Unlock> unlocks;  // level 5 at day 0 first
    uint64_t frames = 0;
    uint64_t misses = 0;          // inputs that found no control: a fault of the policy
    uint64_t refusals = 0;        // presses on a hidden or disabled control
    std::string lastMiss;
    int sessions = 0;
    int leftThroughPanel = 0;     // sessions that ended through 下线挂机's 退出
    std::string error;            // set when a session could not reach the main screen
};

struct RunPlan {
    int days = 7;
    PolicyOptions policy;
    // Keep the pictures one launch painted for the seed's next launch (they are made from their
    // names alone, so the game plays the same; a launch then costs a fifth less).
    bool keepPictures = true;
    // The picture store's memory budget in bytes (0: the game's own). A small one makes the store
    // let pictures go, and paint them again, all the time: the game must play the same.
    size_t pictureBudget = 0;
    // The game's clock: local midnight before the first session, the start of every session, and
    // the midnight after the last day. makePlan fills them on the calling thread: the calendar
    // functions reread the time zone, which is best kept out of the seeds' threads.
    double origin = 0, end = 0;
    std::vector<double> sessions;
};

// `days` days of `policy`'s sessions (spread from 08:00 over 14 hours), from local midnight of the
// day at `firstDay` (0: 5 January 2026, a Monday far from any change of the clock).
RunPlan makePlan(int days, const PolicyOptions& policy, double firstDay = 0);

// Plays one seed in `dataDir` (emptied first). `frames` is raised as frames pass, for a progress
// bar in another thread. `trace`, when given, gets every event a player would notice (toasts,
// panels, scenes, refusals, store calls, music: the chosen stage's index) as "DAY KIND TEXT" lines;
// battle-log lines are left out.
SeedResult runSeed(uint64_t seed, const RunPlan& plan, const std::filesystem::path& dataDir,
                   std::atomic<uint64_t>* frames = nullptr, std::ostream* trace = nullptr);

// Frames one seed of the plan plays (for the progress bar's total).
uint64_t plannedFrames(const RunPlan& plan);

}  // namespace game::sim
