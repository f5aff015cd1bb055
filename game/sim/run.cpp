/*
 * Plays a seed by relaunching the game on one data directory for every planned session, and turns
 * what it sees into hourly rows and unlock times. makePlan lays out the session starts; runSeed
 * walks them, building a new tree and Game each time and letting a Player drive it. The Player's
 * callback runs the Recorder on each frame, and between sessions the Recorder repeats its last
 * snapshot. PlayerMemory outlives the launches, so its counters run on through the seed. The
 * Recorder must be attached after the Game exists and detached before it is destroyed.
 */
#include "game/sim/run.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <ostream>
#include <memory>
#include <system_error>

#include "engine/core/clock.h"
#include "engine/core/scene_tree.h"
#include "game/battle/hero_table.h"
#include "game/shell/game.h"
#include "game/state/stage_table.h"

namespace game::sim {

namespace {

namespace fs = std::filesystem;

constexpr double kHour = 3600;
constexpr double kDayStart = 8 * kHour;   // the first session of a day
constexpr double kDaySpan = 14 * kHour;   // sessions start between 08:00 and 22:00

// Local midnight `days` after the one at `midnight`, through the calendar so that a change of
// the clock (summer time) moves it with the date.
double midnightAfter(double midnight, int days) {
    std::time_t t = std::time_t(midnight);
    std::tm tm{};
    localtime_r(&t, &tm);
    // The day may run past the month's end: mktime turns 31 January plus 1, day 32, into 1
    // February.
    tm.tm_mday += days;
    tm.tm_hour = tm.tm_min = tm.tm_sec = 0;
    // -1 makes mktime work out summer time for the new date instead of keeping the flag of the old
    // one.
    tm.tm_isdst = -1;
    return double(std::mktime(&tm));
}

std::string fixed4(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.4f", v);
    return buf;
}

// Scatters neighbouring inputs over all 64 bits, so launches numbered one apart get unrelated
// draws. Unsigned overflow wraps by definition, and the result is the same on every run.
uint64_t mix(uint64_t x) {
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

// Takes the maximum over all entries, so their order does not matter; an empty list gives 0.
int highestLevel(const GameState& s) {
    int64_t level = 0;
    for (const std::string& e : s.EnemyState.关卡信息) level = std::max(level, levelOfEntry(e));
    return int(level);
}

// Fills everything but the hour, which push sets, so one snapshot can serve many rows.
Row snapshot(const GameState& s, const PolicyOptions& o, const PlayerMemory& m, bool online) {
    Row r;
    r.minutesPlayed = m.playedSeconds / 60;
    r.online = online;
    r.unlocked = highestLevel(s);
    // A negative level is raised to 0, the value a row uses for home.
    r.current = int(std::max<int64_t>(0, levelOfEntry(s.EnemyState.当前关卡)));
    r.heroes = 0;
    for (Icon icon : s.HeroLattice.GetHeroIcon)
        if (heroMember(icon.index)) ++r.heroes;
    for (size_t k = 0; k < kReportHeroes.size(); ++k) {
        const int code = kReportHeroes[k];
        if (contains(s.HeroLattice.GetHeroIcon, Icon::hero(code)))
            r.levels[k] = int(s.Hero.HeroDatas[size_t(code)]->num("Lv").toInteger());
    }
    r.souls = int(s.Shouhundata.ImageIcon.size());
    r.enchanted = int(s.Shouhundata.已上架的兽魂.size());
    for (Icon icon : s.Shouhundata.ImageIcon)
        if (int i = s.Shouhundata.soulIndex(icon); i >= 0) r.stars += int(s.Shouhundata.souls[size_t(i)].星等);
    r.gold = s.HeroData.金石;
    r.rubies = s.HeroData.红宝石数量;
    for (int i = 0; i < kReportItems; ++i) r.items[size_t(i)] = s.Wup.物品数量[size_t(i)];
    r.defeats = m.defeats;
    r.welfareClaims = m.welfareClaims;
    r.temperRolls = m.temperRolls;
    r.temperKept = m.temperKept;
    r.lacks = describe(shortfallOf(s, o, m));
    return r;
}

// Takes the rows and unlocks as the clock moves, in a session or between two.
class Recorder {
public:
    Recorder(SeedResult& out, const RunPlan& plan, const PlayerMemory& memory, double origin)
        : out_(out), plan_(plan), memory_(memory), origin_(origin) {}

    // A session's game: every frame looks at it.
    void attach(GameState* state, eng::Clock* clock) {
        state_ = state;
        clock_ = clock;
    }
    void detach() {
        // The closing snapshot reads the game's state, so it must come before the pointers are
        // dropped. It is marked offline because it fills the hours until the next session.
        if (state_) last_ = snapshot(*state_, plan_.policy, memory_, false);
        state_ = nullptr;
        clock_ = nullptr;
    }
    // Before the first start; the first stage is there from the first session on.
    void start(const GameState& fresh, double firstSession) {
        last_ = snapshot(fresh, plan_.policy, memory_, false);
        knownStages_ = 1;
        out_.unlocks.push_back({last_.unlocked, (firstSession - origin_) / 86400, 0});
    }

    // Unlocks are looked for on every frame, rows only when an hour has passed. If the clock jumps
    // over several hours, the loop below writes one row for each.
    void frame() {
        if (!state_ || !clock_) return;
        const double now = clock_->unixTime();
        const auto& stages = state_->EnemyState.关卡信息;
        // Index 0 is the home stage, so the list holds one entry more than the known stages. With
        // 1 known and a size of 3, index 2 is recorded and the known count becomes 2. This relies
        // on new stages being appended.
        if (stages.size() > knownStages_ + 1) {
            for (size_t i = knownStages_ + 1; i < stages.size(); ++i)
                out_.unlocks.push_back({int(levelOfEntry(stages[i])), (now - origin_) / 86400, memory_.playedSeconds / 60});
            knownStages_ = stages.size() - 1;
        }
        while (origin_ + nextHour_ * kHour <= now) push(snapshot(*state_, plan_.policy, memory_, true));
    }
    // Between sessions: the rows of every hour before `until` show what the files hold.
    void offlineUntil(double until, bool inclusive) {
        while (origin_ + nextHour_ * kHour < until || (inclusive && origin_ + nextHour_ * kHour <= until)) push(last_);
    }

private:
    void push(Row r) {
        // The only place where the hour advances, so rows have no gaps or repeats whether they
        // come from a frame or from offline time.
        r.hour = nextHour_++;
        out_.rows.push_back(std::move(r));
    }

    SeedResult& out_;
    const RunPlan& plan_;
    // A reference, so each snapshot sees the counters as they stand at that moment.
    const PlayerMemory& memory_;
    double origin_;
    GameState* state_ = nullptr;
    eng::Clock* clock_ = nullptr;
    Row last_;
    int nextHour_ = 0;
    size_t knownStages_ = 1;  // 关卡信息 entries after the home stage
};

}  // namespace

RunPlan makePlan(int days, const PolicyOptions& policy, double firstDay) {
    RunPlan plan;
    plan.days = std::max(0, days);
    plan.policy = policy;
    if (firstDay > 0) {
        plan.origin = midnightAfter(firstDay, 0);
    } else {
        std::tm tm{};
        tm.tm_year = 2026 - 1900;
        tm.tm_mon = 0;
        tm.tm_mday = 5;
        tm.tm_isdst = -1;
        plan.origin = double(std::mktime(&tm));
    }
    // At least one session a day, which also keeps the division below from dividing by zero.
    const int n = std::max(1, policy.sessionsPerDay);
    for (int day = 0; day < plan.days; ++day) {
        const double midnight = midnightAfter(plan.origin, day);
        // Three sessions start at 08:00, 12:40 and 17:20: the span is divided by n, so none starts
        // at its very end.
        for (int k = 0; k < n; ++k) plan.sessions.push_back(midnight + kDayStart + kDaySpan * k / n);
    }
    plan.end = midnightAfter(plan.origin, plan.days);
    return plan;
}

uint64_t plannedFrames(const RunPlan& plan) {
    // Counts 3600 frames for a minute of play, 60 a second. Seven days of three 20-minute sessions
    // make 21 * 20 * 3600 = 1,512,000.
    return uint64_t(plan.sessions.size()) * uint64_t(std::max(0, plan.policy.sessionMinutes)) * 3600;
}

SeedResult runSeed(uint64_t seed, const RunPlan& plan, const fs::path& dataDir, std::atomic<uint64_t>* frames,
                   std::ostream* trace) {
    SeedResult out;
    out.seed = seed;
    std::error_code ec;
    // Deletes whatever the directory holds, so the first launch finds no earlier save. Seeds
    // running at the same time each need a directory of their own.
    fs::remove_all(dataDir, ec);
    fs::create_directories(dataDir, ec);

    // A plan with days but no session times is completed here. makePlan gives every day at least
    // one session, so the call nests only once.
    if (plan.sessions.empty() && plan.days > 0) {
        RunPlan made = makePlan(plan.days, plan.policy);
        made.keepPictures = plan.keepPictures;
        return runSeed(seed, made, dataDir, frames, trace);
    }
    const double origin = plan.origin;
    PlayerMemory memory;
    Recorder recorder(out, plan, memory, origin);
    {
        // This state only supplies the rows before the first session; it is gone before any Game
        // is built.
        GameState fresh;
        fresh.enterPlay();
        recorder.start(fresh, plan.sessions.empty() ? origin : plan.sessions.front());
    }

    uint64_t pending = 0;
    eng::ImageStore pictures;
    for (const double start : plan.sessions) {
        // After a failed launch no more sessions are played, but the rows are still filled up to
        // the plan's end.
        if (!out.error.empty()) break;
        const double end = start + plan.policy.sessionMinutes * 60.0;
        // Exclusive, so an hour falling exactly on the start is left to the session's frames: with
        // a start at 08:00, hours 0 to 7 are offline rows and hour 8 is an online one.
        recorder.offlineUntil(start, false);

        // A launch: a fresh tree and game on the same directory, its own draws.
        eng::SceneTree tree;
        // Seed and launch number together fix the draws, so a seed can be replayed. The factor
        // keeps the inputs of different seeds apart for up to 1,000,003 launches: seed 2 starts at
        // 2000006, seed 3 at 3000009.
        tree.random().reseed(mix(seed * 1000003 + uint64_t(out.sessions)));
        tree.setClock(std::make_unique<eng::ManualClock>(start));
        // Pictures are made from their names alone and hold no game state; a seed's later
        // launches take them from its earlier ones instead of painting them again.
        if (plan.keepPictures) tree.images() = pictures;
        if (plan.pictureBudget) tree.images().setBudget(plan.pictureBudget);
        {
            Game game(tree, {dataDir, /*backgroundSaves=*/true});
            int traced = 0;
            if (trace)
                traced = tree.events.connect([&](const std::string& kind, const std::string& text) {
                    if (kind == "log") return;  // one line a strike
                    *trace << fixed4((tree.clock().unixTime() - origin) / 86400) << ' ' << kind << ' ' << text << '\n';
                });
            tree.changeSceneNow(game.firstScene());
            // Attached before the Player exists, because its callback reads the recorder and
            // frames may pass while it is still entering.
            recorder.attach(&game.state(), &tree.clock());
            Player player(game, plan.policy, memory, [&] {
                recorder.frame();
                ++out.frames;
                // Batches of 600 spare the seeds' threads from contending for the shared counter
                // on each frame. Relaxed order is enough for a plain count; the remainder is added
                // after the loop.
                if (frames && ++pending == 600) {
                    frames->fetch_add(pending, std::memory_order_relaxed);
                    pending = 0;
                }
            });
            if (!player.enter()) {
                out.error = "session " + std::to_string(out.sessions + 1) + ": the main screen did not come";
            } else {
                player.play(end);
                if (player.leave()) ++out.leftThroughPanel;
            }
            // Each session has a new Player with its own hands, so their counts are added up here.
            out.misses += player.hands().misses();
            out.refusals += player.hands().refusals();
            if (!player.hands().lastMiss().empty()) out.lastMiss = player.hands().lastMiss();
            recorder.detach();
            if (trace) tree.events.disconnect(traced);
        }  // the game goes: what the player has is on the disk
        if (plan.keepPictures) pictures = tree.images();
        ++out.sessions;
    }
    // Inclusive, so the closing midnight gets a row too: seven days of 24 hours give hours 0 to
    // 168, 169 rows.
    recorder.offlineUntil(plan.end, true);
    if (frames) frames->fetch_add(pending, std::memory_order_relaxed);
    return out;
}

}  // namespace game::sim
