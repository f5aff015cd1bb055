#pragma once
// `canglan --simulate DAYS --seeds N [--out DIR] [policy options]`: plays N seeds of DAYS days each
// with the simulated player, one thread per seed at a time, each with its own tree, game and data
// directory, and writes progress.csv, summary.txt and report.png to DIR.
#include <CLI/CLI.hpp>

#include <cstdint>
#include <string>

#include "game/sim/policy.h"

namespace app {

struct SimulateOptions {
    int days = 0;  // 0: no simulation asked for
    int seeds = 20;
    uint64_t firstSeed = 1;
    std::string out = "progress-report";
    int threads = 0;        // 0: one per seed, at most two per core
    std::string saves;      // where the seeds' data directories go; empty: a temporary folder, removed after
    bool coldLaunches = false;  // paint every launch's pictures afresh
    int pictureMegabytes = 0;   // the picture store's budget; 0: the game's own
    std::string trace;      // the first seed's events (toasts, panels, refusals...) go to this file
    game::sim::PolicyOptions policy;
};

// Adds --simulate and its options, in a group of their own.
void addSimulateOptions(CLI::App& cli, SimulateOptions& options);
bool simulateRequested(const SimulateOptions& options);
// The exit status: 0, 1 when an output could not be written or a seed failed.
int runSimulate(const SimulateOptions& options, int argc, char** argv);

}  // namespace app
