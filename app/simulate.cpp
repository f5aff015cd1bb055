/*
 * Plays many seeds of the game in parallel and writes a table, a chart and a text summary of them.
 * The options fill one struct, which is turned into a single plan that the worker threads read.
 * Workers draw seed numbers from an atomic counter and store each result in its own slot, while
 * the calling thread draws progress from two more counters. Reports are made only after every
 * worker has joined, so they read the results without a lock.
 */
#include "app/simulate.h"

#include <unistd.h>

#include <atomic>
#include <ctime>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <mutex>
#include <streambuf>
#include <thread>
#include <vector>

#include "game/sim/report.h"
#include "game/sim/run.h"
#include "platform/platform.h"
#include "platform/screenshot.h"

namespace app {

namespace fs = std::filesystem;
using game::sim::SeedResult;

// The parser keeps references into `o` and writes through them while parsing, so `o` must outlive
// the parse. The ranges given here are what the rest of the file relies on: at least one seed, and
// at most 365 days.
void addSimulateOptions(CLI::App& cli, SimulateOptions& o) {
    CLI::Option_group* g = cli.add_option_group("Simulation", "canglan --simulate DAYS --seeds N [--out DIR]");
    g->add_option("--simulate", o.days, "play DAYS days of sessions with the simulated player and write a report")
        ->check(CLI::Range(1, 365));
    g->add_option("--seeds", o.seeds, "number of seeds, played in parallel")->check(CLI::Range(1, 10000))->capture_default_str();
    g->add_option("--first-seed", o.firstSeed, "the first seed; the others follow it")->capture_default_str();
    g->add_option("--out", o.out, "folder for progress.csv, summary.txt and report.png")->capture_default_str();
    g->add_option("--threads", o.threads, "threads (0: one per seed, at most two per core)")->check(CLI::Range(0, 1024))->capture_default_str();
    g->add_option("--saves", o.saves,
                  "keep the seeds' data directories under this folder (default: a temporary one, in /dev/shm "
                  "where there is one, removed at the end)");
    g->add_flag("--cold-launches", o.coldLaunches,
                "paint the pictures afresh at every launch instead of keeping a seed's pictures between launches");
    g->add_option("--picture-budget", o.pictureMegabytes,
                  "MB of pictures each game keeps (0: the game's own); a small one paints them again all the time")
        ->check(CLI::Range(0, 4096));
    g->add_option("--trace", o.trace, "write what the first seed's player sees (toasts, panels, refusals) to this file");
    for (const game::sim::PolicyOption& opt : game::sim::policyOptionTable(o.policy)) {
        const std::string name = std::string("--") + opt.name;
        // Each policy option carries a pointer to its own field, and the pointed-to type decides
        // its form: a bool becomes a `--name` / `--no-name` pair, a number an option with a
        // checked range. A flag's help ends with its default and the switch that changes it, such
        // as "(on; --no-name)".
        std::visit(
            [&](auto* p) {
                using T = std::remove_pointer_t<decltype(p)>;
                if constexpr (std::is_same_v<T, bool>)
                    g->add_flag(name + ",!--no-" + opt.name, *p,
                                std::string(opt.help) + (*p ? " (on; --no-" : " (off; --") + opt.name + ")");
                else
                    g->add_option(name, *p, opt.help)->capture_default_str()->check(CLI::Range(T(opt.min), T(opt.max)));
            },
            opt.value);
    }
}

// The range check refuses an explicit 0, so a positive count means the option was given.
bool simulateRequested(const SimulateOptions& o) { return o.days > 0; }

namespace {

// The offline payout writes three lines to the console at every start; a simulation starts games
// by the hundred, so they go nowhere while it runs.
class NullBuffer : public std::streambuf {
protected:
    // Any value but end-of-file counts as success. Returning end-of-file would set the stream's
    // bad bit.
    int overflow(int c) override { return traits_type::not_eof(c); }
    std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

// Draws on stderr, redrawing one line on a terminal and adding lines elsewhere. The calls come
// from one thread, so the last tenth needs no guard.
class ProgressBar {
public:
    // A total of 0 becomes 1 to keep the division in `show` defined.
    ProgressBar(uint64_t total, int seeds) : total_(total ? total : 1), seeds_(seeds), tty_(::isatty(2)) {}

    void show(uint64_t done, int finished, double seconds) {
        const double f = std::min(1.0, double(done) / double(total_));
        // Rounded to the nearest cell: at 0.24 done, 8.64 + 0.5 gives 9 cells of 36.
        const int width = 36, filled = int(f * width + 0.5);
        if (!tty_) {
            // Without a terminal, a line at every tenth.
            const int tenth = int(f * 10);
            // Starting from -1 lets the 0% line through. At 0.37 the tenth is 3, and nothing more
            // is printed until 0.40, except that a call with every seed finished always prints.
            if (tenth <= lastTenth_ && finished < seeds_) return;
            lastTenth_ = tenth;
        }
        std::string bar(size_t(filled), '#');
        bar.append(size_t(width - filled), '.');
        std::fprintf(stderr, "%s[%s] %3d%%  %d/%d seeds  %.1f s%s", tty_ ? "\r" : "", bar.c_str(), int(f * 100),
                     finished, seeds_, seconds, tty_ ? "" : "\n");
        std::fflush(stderr);
    }
    void end() {
        if (tty_) std::fputc('\n', stderr);
    }

private:
    uint64_t total_;
    int seeds_;
    bool tty_;
    int lastTenth_ = -1;
};

bool writeText(const fs::path& file, const std::string& text) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
    // The flush comes before the test because a full disk may show only when the buffered text is
    // written out.
    return bool(out.flush());
}

bool writeChart(const fs::path& file, const std::vector<SeedResult>& results, const game::sim::RunPlan& plan,
                std::string& error) {
    const char* fontEnv = std::getenv("CANGLAN_FONT");
    auto platform = plat::Platform::create({fontEnv ? fontEnv : ""}, error);
    if (!platform) return false;
    // The canvas uses the platform's text object, so it is declared after the platform and
    // destroyed before it.
    auto canvas = plat::Offscreen::create(platform->text(), error, game::sim::kReportSize);
    if (!canvas) return false;
    canvas->renderer().beginFrame();
    canvas->renderer().clear(eng::Color::rgb(0xffffff));
    game::sim::drawReport(canvas->renderer(), results, plan);
    canvas->renderer().flush();
    return canvas->savePng(file.string(), error);
}

}  // namespace

int runSimulate(const SimulateOptions& o, int argc, char** argv) {
    using Clock = std::chrono::steady_clock;
    const auto started = Clock::now();

    // The schedule is made here, before any seed's thread: the calendar functions reread the time
    // zone. The game's own threads only read the local date, which leaves it alone.
    tzset();
    game::sim::RunPlan plan = game::sim::makePlan(o.days, o.policy);
    plan.keepPictures = !o.coldLaunches;
    // Megabytes to bytes, widened before the shift: the largest allowed value, 4096, gives
    // 4294967296, which a 32-bit int cannot hold.
    plan.pictureBudget = size_t(o.pictureMegabytes) << 20;

    // `hardware_concurrency` may return 0 when the count is unknown.
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    // Seeds are whole jobs of equal length: one thread each (up to two a core) ends them together,
    // where one a core would leave the last few to run alone.
    const int threads = std::max(1, std::min(o.seeds, o.threads > 0 ? o.threads : int(2 * cores)));

    std::error_code ec;
    const fs::path out(o.out);
    fs::create_directories(out, ec);
    if (!fs::is_directory(out)) {
        std::cerr << "canglan: cannot make the folder " << out.string() << "\n";
        return 1;
    }
    const bool keepSaves = !o.saves.empty();
    // Twenty games saving at once: in memory where the system has a folder for it, so the disk's
    // flushes do not set the pace.
    const fs::path scratch = fs::is_directory("/dev/shm") && ::access("/dev/shm", W_OK) == 0
                                 ? fs::path("/dev/shm")
                                 : fs::temp_directory_path(ec);
    // The process id keeps simulations running at the same time out of each other's scratch
    // folders.
    const fs::path saves = keepSaves ? fs::path(o.saves) : scratch / ("canglan-sim-" + std::to_string(::getpid()));

    std::cerr << "Simulating " << o.seeds << " seeds x " << o.days << " days (" << o.policy.sessionsPerDay << " x "
              << o.policy.sessionMinutes << " min a day) on " << threads << " threads (" << cores << " cores)\n";

    std::ofstream traceFile;
    if (!o.trace.empty()) {
        traceFile.open(o.trace, std::ios::binary | std::ios::trunc);
        if (!traceFile) {
            std::cerr << "canglan: cannot write " << o.trace << "\n";
            return 1;
        }
    }

    // Sized in full before the threads start, so the vector never reallocates under them. Slot i
    // belongs to seed i, which keeps the reports in seed order whatever order the seeds finish in.
    std::vector<SeedResult> results(size_t(o.seeds));
    std::atomic<int> next{0}, finished{0};
    std::atomic<uint64_t> frames{0};
    NullBuffer nowhere;
    // Swapped before the first worker starts and put back after the last has joined, so no worker
    // writes to the log while its buffer changes. The progress bar uses stderr directly and stays
    // visible.
    std::streambuf* console = std::clog.rdbuf(&nowhere);
    {
        // Leaving this block joins the threads. They hold references to locals of this function,
        // so nothing they use may be declared inside the block after the pool.
        std::vector<std::jthread> pool;
        for (int t = 0; t < threads; ++t)
            pool.emplace_back([&] {
                // `fetch_add` hands each index to one thread. With 3 seeds and 2 threads, the
                // threads that draw 3 and 4 stop there.
                for (int i; (i = next.fetch_add(1)) < o.seeds;) {
                    const uint64_t seed = o.firstSeed + uint64_t(i);
                    // Only the first seed gets the trace stream, so a single thread writes to it.
                    std::ostream* trace = i == 0 && traceFile.is_open() ? &traceFile : nullptr;
                    results[size_t(i)] =
                        game::sim::runSeed(seed, plan, saves / ("seed-" + std::to_string(seed)), &frames, trace);
                    finished.fetch_add(1);
                }
            });
        ProgressBar bar(game::sim::plannedFrames(plan) * uint64_t(o.seeds), o.seeds);
        while (finished.load() < o.seeds) {
            bar.show(frames.load(), finished.load(), std::chrono::duration<double>(Clock::now() - started).count());
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
        // The loop ends without drawing the state that ended it, so the final count is shown here.
        bar.show(frames.load(), finished.load(), std::chrono::duration<double>(Clock::now() - started).count());
        bar.end();
    }
    std::clog.rdbuf(console);
    // Follows the join, when no game still has its data directory in use.
    if (!keepSaves) fs::remove_all(saves, ec);

    game::sim::RunFacts facts;
    facts.seconds = std::chrono::duration<double>(Clock::now() - started).count();
    facts.threads = threads;
    facts.cores = cores;
    // The program's path is replaced by its plain name, giving for example "canglan --simulate 7
    // --seeds 4".
    for (int i = 0; i < argc; ++i) facts.command += (i ? " " : "") + std::string(i ? argv[i] : "canglan");

    // From here on a failure only sets the status: one failed seed or unwritable file does not
    // keep the other outputs from being attempted.
    int rc = 0;
    for (const SeedResult& r : results)
        if (!r.error.empty()) {
            std::cerr << "canglan: seed " << r.seed << ": " << r.error << "\n";
            rc = 1;
        }
    const std::string csv = game::sim::progressCsv(results);
    if (!writeText(out / "progress.csv", csv)) {
        std::cerr << "canglan: cannot write " << (out / "progress.csv").string() << "\n";
        rc = 1;
    }
    std::string error;
    if (!writeChart(out / "report.png", results, plan, error)) {
        std::cerr << "canglan: report.png: " << error << "\n";
        rc = 1;
    }
    const std::string summary = game::sim::summaryText(results, plan, facts);
    if (!writeText(out / "summary.txt", summary)) {
        std::cerr << "canglan: cannot write " << (out / "summary.txt").string() << "\n";
        rc = 1;
    }
    std::cerr << "Wrote " << (out / "progress.csv").string() << ", " << (out / "summary.txt").string() << " and "
              << (out / "report.png").string() << " in " << facts.seconds << " s\n";
    return rc;
}

}  // namespace app
