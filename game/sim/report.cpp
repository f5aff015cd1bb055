/*
 * Turns the results of simulated runs, one per seed with a row per hour and a list of stage
 * unlocks, into a CSV table, a plain-text summary and a drawn page of charts. The CSV copies rows
 * out as they are, while the summary and the page both take their unlock days from stageDays, and
 * the summary adds longestStalls. Quantiles go through nearestRank on values sorted beforehand,
 * and the hourly charts cut the seeds to the length they share. On the page, shapes are painted
 * into one image and labels are queued in Chart, so the image must be drawn before the text is
 * flushed.
 */
#include "game/sim/report.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <sstream>

#include "engine/gfx/image.h"
#include "game/art/painter.h"
#include "game/state/game_state.h"
#include "game/state/hero_catalogue.h"
#include "game/state/item_catalogue.h"
#include "game/state/stage_table.h"

namespace game::sim {

namespace {

// Formats with a fixed number of decimals, so fixed(2.5, 2) gives "2.50". snprintf cuts a result
// that would not fit the buffer instead of writing past it.
std::string fixed(double v, int decimals) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    return buf;
}

// Codes outside 0 to 13 give an empty name, so callers can print the result without a check.
const char* heroName(int code) { return code >= 0 && code < 14 ? heroCatalogue()[size_t(code)].name : ""; }

std::string dayCount(int days) { return std::to_string(days) + (days == 1 ? " day" : " days"); }

// The index is not checked here, unlike in heroName: callers must stay inside the item table.
const char* itemName(int index) { return itemInfoTable()[size_t(index)].name; }

// The value at quantile p of sorted values, by nearest rank.
template <class T>
T nearestRank(const std::vector<T>& sorted, double p) {
    // Needs at least one value, since n - 1 wraps round on an empty vector. With 5 values, p = 0.1
    // gives rank 1 (index 0), p = 0.5 gives ceil(2.5) = 3 (index 2) and p = 0.9 gives ceil(4.5) =
    // 5 (index 4). The result is a value some seed really had, never an average of two, which also
    // lets infinities pass through unharmed.
    size_t n = sorted.size();
    size_t rank = size_t(std::ceil(p * double(n)));
    return sorted[std::min(n - 1, rank == 0 ? 0 : rank - 1)];
}

std::vector<int> stageLevels() {
    std::vector<int> levels;
    for (const StageRow& row : stageTable()) levels.push_back(row.level);
    return levels;
}

// Position of a level in the stage table, used as the height in the stage chart. A level the table
// does not have gives 0, the same as the first stage.
int stageIndex(int level) {
    auto levels = stageLevels();
    auto at = std::find(levels.begin(), levels.end(), level);
    return at == levels.end() ? 0 : int(at - levels.begin());
}

// Number of rows that every seed has: the shortest seed decides, and no results give 0. Below this
// count rows[h] is valid for each seed, which the hourly charts depend on.
size_t commonRows(const std::vector<SeedResult>& results) {
    size_t n = results.empty() ? 0 : results.front().rows.size();
    for (const SeedResult& s : results) n = std::min(n, s.rows.size());
    return n;
}

}  // namespace

// --- progress.csv -------------------------------------------------------------------------------

std::string progressCsv(const std::vector<SeedResult>& results) {
    std::ostringstream out;
    // The header and the row loop below must list the columns in the same order. The hero columns
    // follow kReportHeroes while the values follow Row::levels, and the item columns follow
    // kReportItems while the values follow Row::items, so each pair must agree in length and
    // order.
    out << "seed,hour,day,online,minutes_played,stage_unlocked,stage_current";
    for (int code : kReportHeroes) out << ",lv_" << heroName(code);
    out << ",heroes_owned,souls_owned,souls_enchanted,soul_stars,gold,rubies";
    for (int i = 0; i < kReportItems; ++i) out << ",item_" << itemName(i);
    out << ",defeats,welfare_claims,temper_rolls,temper_kept,lacks\n";
    for (const SeedResult& s : results)
        for (const Row& r : s.rows) {
            out << s.seed << ',' << r.hour << ',' << fixed(r.hour / 24.0, 4) << ',' << (r.online ? 1 : 0) << ','
                << fixed(r.minutesPlayed, 1) << ',' << r.unlocked << ',' << r.current;
            for (int lv : r.levels) out << ',' << lv;
            out << ',' << r.heroes << ',' << r.souls << ',' << r.enchanted << ',' << r.stars << ',' << r.gold << ','
                << r.rubies;
            for (int64_t n : r.items) out << ',' << n;
            // The lacks text is written last and without quotes, so it has to separate its words
            // with something other than a comma.
            out << ',' << r.defeats << ',' << r.welfareClaims << ',' << r.temperRolls << ',' << r.temperKept << ','
                << r.lacks << '\n';
        }
    return out.str();
}

// --- Numbers for the summary --------------------------------------------------------------------

std::vector<StageDays> stageDays(const std::vector<SeedResult>& results) {
    // Gives one entry per row of the stage table, in table order, even for stages no seed reached.
    std::vector<StageDays> out;
    for (int level : stageLevels()) {
        StageDays d;
        d.level = level;
        d.seeds = int(results.size());
        std::vector<double> days;  // unreached: infinity
        for (const SeedResult& s : results) {
            // The earliest unlock counts if a level is recorded more than once. A seed that never
            // got there keeps infinity, which sorts after every real day and so still takes up a
            // rank.
            double first = INFINITY;
            for (const Unlock& u : s.unlocks)
                if (u.level == level) first = std::min(first, u.day);
            if (std::isfinite(first)) ++d.reached;
            days.push_back(first);
        }
        std::sort(days.begin(), days.end());
        // A quantile that lands on an unreached seed becomes nullopt. With 5 seeds of which 3
        // reached the stage, the median is rank 3, a real day, but p90 is rank 5, an infinity, and
        // has no value. The empty check comes first because nearestRank needs a value.
        auto q = [&](double p) -> std::optional<double> {
            if (days.empty()) return std::nullopt;
            double v = nearestRank(days, p);
            return std::isfinite(v) ? std::optional<double>(v) : std::nullopt;
        };
        d.p10 = q(0.1);
        d.median = q(0.5);
        d.p90 = q(0.9);
        out.push_back(d);
    }
    return out;
}

// A stall is the gap between one unlock and the next, or the end of the run. Seeds without rows or
// without a stall are left out, so the result can be shorter than the input and must be matched by
// Stall::seed, not by position.
std::vector<Stall> longestStalls(const std::vector<SeedResult>& results) {
    std::vector<Stall> out;
    const int last = stageLevels().back();
    for (const SeedResult& s : results) {
        if (s.rows.empty()) continue;
        const double end = s.rows.back().hour / 24.0;
        std::vector<Unlock> u = s.unlocks;
        // Sorted on a copy, because the results are const. The stable sort keeps unlocks of the
        // same day in the order they were recorded.
        std::stable_sort(u.begin(), u.end(), [](const Unlock& a, const Unlock& b) { return a.day < b.day; });
        Stall best;
        best.seed = s.seed;
        bool any = false;
        for (size_t i = 0; i < u.size(); ++i) {
            if (u[i].level == last) break;  // nothing left to unlock
            // The last unlock has no successor, so its gap runs to the hour of the seed's last row
            // and is marked open.
            const bool open = i + 1 == u.size();
            const double to = open ? end : u[i + 1].day;
            // The strict comparison keeps the earlier of two equally long gaps. The any flag lets
            // the first gap in even when its length is 0.
            if (!any || to - u[i].day > best.to - best.from) {
                best.level = u[i].level;
                best.from = u[i].day;
                best.to = to;
                best.open = open;
                // Play minutes are running totals, so the time played in the gap is the total at
                // its end minus the total at its start.
                best.minutesPlayed = (open ? s.rows.back().minutesPlayed : u[i + 1].minutes) - u[i].minutes;
                any = true;
            }
        }
        // Reached when the seed has no unlocks, or when its first one is already the last stage.
        if (!any) continue;
        int hours = 0;
        for (const Row& r : s.rows) {
            const double day = r.hour / 24.0;
            // Both ends count: with a row per hour, a stall from day 1 to day 2 takes hours 24 to
            // 48, which is 25 rows.
            if (day < best.from || day > best.to) continue;
            ++hours;
            // Plain substring search in the lacks text. The words below must stay the same as
            // those written there, or the shares silently fall to 0.
            auto has = [&](const char* what) { return r.lacks.find(what) != std::string::npos; };
            best.gold += has("金石");
            best.rubies += has("红宝石");
            best.hero += has("英雄");
            best.soul += has("兽魂");
            best.levels += has("经验");
        }
        // Turns the counts of hours into shares from 0 to 1. The check avoids dividing by zero
        // when no row falls inside the stall.
        if (hours > 0)
            for (double* share : {&best.gold, &best.rubies, &best.hero, &best.soul, &best.levels}) *share /= hours;
        out.push_back(best);
    }
    return out;
}

// Builds the text section by section. Sections that depend on stalls or on run facts shrink or
// disappear when there is nothing to show, so empty results still give a readable report.
std::string summaryText(const std::vector<SeedResult>& results, const RunPlan& plan, const RunFacts& facts) {
    std::ostringstream out;
    out << "苍岚盟誓 progression report\n";
    out << "===========================\n\n";
    out << results.size() << (results.size() == 1 ? " seed" : " seeds");
    if (!results.empty()) out << " (" << results.front().seed << " to " << results.back().seed << ")";
    out << " x " << plan.days << (plan.days == 1 ? " day, " : " days, ") << plan.policy.sessionsPerDay << " sessions of "
        << plan.policy.sessionMinutes << " minutes a day (from 08:00, spread over 14 hours).\n";
    out << "Days are days of the game's clock from midnight before the first session; the first session\n"
           "starts at day 0.33. Quantiles are by nearest rank over all seeds; a seed that never got there\n"
           "counts as later than every seed that did.\n\n";

    out << "Policy\n------\n" << describe(plan.policy) << "\n";

    const auto days = stageDays(results);
    auto cell = [&](const std::optional<double>& v) { return v ? fixed(*v, 2) : std::string("not reached"); };
    out << "Days until each stage unlocks\n-----------------------------\n";
    char line[160];
    std::snprintf(line, sizeof line, "%-7s %-9s %-12s %-12s %-12s\n", "stage", "reached", "p10", "median", "p90");
    out << line;
    for (const StageDays& d : days) {
        // The reached cell is 2 + 1 + 6 = 9 characters wide, matching the %-9s of the heading.
        // Change both formats together to keep the columns aligned.
        std::snprintf(line, sizeof line, "%-7d %2d/%-6d %-12s %-12s %-12s\n", d.level, d.reached, d.seeds,
                      cell(d.p10).c_str(), cell(d.median).c_str(), cell(d.p90).c_str());
        out << line;
    }
    out << "\n";

    out << "Answers\n-------\n";
    // A level that is not in the stage table is skipped. With 10 seeds the median is rank 5, so 5
    // seeds reaching the stage are enough for a day to be printed and 4 are not.
    for (int level : {15, 40, 80}) {
        auto it = std::find_if(days.begin(), days.end(), [&](const StageDays& d) { return d.level == level; });
        if (it == days.end()) continue;
        out << "Stage " << level << ": ";
        if (it->median)
            out << "the median seed unlocks it after " << fixed(*it->median, 2) << " days";
        else
            out << "the median seed does not unlock it within " << dayCount(plan.days);
        out << " (" << it->reached << " of " << it->seeds << " seeds within " << dayCount(plan.days) << ").\n";
    }

    const auto stalls = longestStalls(results);
    // Groups the stalls by stage through pointers into stalls, which stays unchanged while they
    // are in use. The map also keeps the stages in ascending order for the listing below.
    std::map<int, std::vector<const Stall*>> byLevel;
    for (const Stall& s : stalls) byLevel[s.level].push_back(&s);
    const std::vector<const Stall*>* wall = nullptr;
    int wallLevel = 0;
    // Picks the stage that holds the longest stall of the greatest number of seeds. On a tie the
    // lowest stage wins, because a later one must be strictly larger.
    for (const auto& [level, list] : byLevel)
        if (!wall || list.size() > wall->size()) {
            wall = &list;
            wallLevel = level;
        }
    if (wall) {
        std::vector<double> lengths, minutes;
        double gold = 0, rubies = 0, hero = 0, soul = 0, levels = 0;
        for (const Stall* s : *wall) {
            lengths.push_back(s->to - s->from);
            minutes.push_back(s->minutesPlayed);
            gold += s->gold;
            rubies += s->rubies;
            hero += s->hero;
            soul += s->soul;
            levels += s->levels;
        }
        // Lengths and minutes are sorted separately, so the two medians can come from different
        // seeds.
        std::sort(lengths.begin(), lengths.end());
        std::sort(minutes.begin(), minutes.end());
        // The shares are averaged with equal weight per seed, however long each stall was: 0.5 and
        // 1.0 print as 75%.
        const double n = double(wall->size());
        out << "Longest stall: at stage " << wallLevel << " (its boss holds the next stage back) for "
            << wall->size() << " of " << stalls.size() << " seeds; median length " << fixed(nearestRank(lengths, 0.5), 2)
            << " days (" << fixed(nearestRank(minutes, 0.5), 0) << " minutes of play). During it the players lacked: "
            << "gold stones " << fixed(100 * gold / n, 0) << "% of the hours, rubies " << fixed(100 * rubies / n, 0)
            << "%, a third hero " << fixed(100 * hero / n, 0) << "%, a seventh soul " << fixed(100 * soul / n, 0)
            << "%, experience bottles " << fixed(100 * levels / n, 0) << "%.\n";
        out << "Where each seed's longest stall was:";
        for (const auto& [level, list] : byLevel) out << " stage " << level << ": " << list.size() << ";";
        out << "\n";
    }
    out << "\n";

    out << "Longest stall of each seed\n--------------------------\n";
    out << "(\"lacked\": share of the stall's hours the player was short of each thing: gold stones or rubies\n"
           "saved for the next thing on its list, a third hero to deploy, a seventh soul to enchant, experience\n"
           "bottles for a hero below its cap)\n";
    for (const Stall& s : stalls) {
        out << "seed " << s.seed << ": stage " << s.level << " from day " << fixed(s.from, 2) << " to "
            << (s.open ? "the end, " : "day ") << fixed(s.to, 2) << " (" << fixed(s.to - s.from, 2) << " days, "
            << fixed(s.minutesPlayed, 0) << " minutes played); lacked gold " << fixed(100 * s.gold, 0) << "%, rubies "
            << fixed(100 * s.rubies, 0) << "%, hero " << fixed(100 * s.hero, 0) << "%, soul " << fixed(100 * s.soul, 0)
            << "%, experience " << fixed(100 * s.levels, 0) << "%\n";
    }
    out << "\n";

    out << "At the end\n----------\n";
    for (const SeedResult& s : results) {
        if (s.rows.empty()) continue;
        const Row& r = s.rows.back();
        out << "seed " << s.seed << ": stage " << r.unlocked << ", heroes";
        // Level 0 stands for a hero the seed does not own, so it is left out of the list.
        for (size_t k = 0; k < kReportHeroes.size(); ++k)
            if (r.levels[k] > 0) out << " " << heroName(kReportHeroes[k]) << " Lv" << r.levels[k];
        out << "; souls " << r.souls << " (" << r.enchanted << " enchanted, " << r.stars << " stars); gold "
            << r.gold << ", rubies " << r.rubies << "; " << r.defeats << " defeats, " << r.temperKept << " of "
            << r.temperRolls << " tempering rolls kept, " << r.welfareClaims << " welfare claims\n";
    }
    out << "\n";

    out << "Run\n---\n";
    // Totals are summed over all seeds, including those that stopped with an error or have no
    // rows.
    uint64_t frames = 0, misses = 0, refusals = 0;
    int sessions = 0, viaPanel = 0;
    for (const SeedResult& s : results) {
        frames += s.frames;
        misses += s.misses;
        refusals += s.refusals;
        sessions += s.sessions;
        viaPanel += s.leftThroughPanel;
        if (!s.error.empty()) out << "seed " << s.seed << " stopped: " << s.error << "\n";
        if (s.misses) out << "seed " << s.seed << ": " << s.misses << " inputs found no control (last: " << s.lastMiss << ")\n";
    }
    // Hours of play are counted at 60 frames a second, so 216000 frames print as 1.0 hours.
    out << sessions << " sessions, " << viaPanel << " of them left through 下线挂机's 退出; " << frames
        << " frames (" << fixed(frames / 60.0 / 3600.0, 1) << " hours of play); " << misses
        << " inputs found no control, " << refusals << " presses were refused.\n";
    // The wall time and the command are printed only when the caller supplied them.
    if (facts.seconds > 0)
        out << "Wall time " << fixed(facts.seconds, 1) << " s on " << facts.threads << " threads (" << facts.cores
            << " cores).\n";
    if (!facts.command.empty()) out << "Command: " << facts.command << "\n";
    return out.str();
}

// --- report.png ---------------------------------------------------------------------------------

namespace {

using eng::Color;
using eng::Rect;
using eng::Vec2;

constexpr Color kPaper = Color::rgb(0xf6f3ea);
constexpr Color kPlot = Color::rgb(0xffffff);
constexpr Color kFrame = Color::rgb(0xb9b19c);
constexpr Color kGrid = Color::rgb(0xe8e2d4);
constexpr Color kInk = Color::rgb(0x2b2a27);
constexpr Color kDim = Color::rgb(0x6f6a5e);
constexpr Color kStage = Color::rgb(0x2f5a8a);
constexpr Color kGold = Color::rgb(0xc28a12);
constexpr Color kRuby = Color::rgb(0xb8324a);

// One fixed colour per hero code, shared by the level line and its legend mark. A code without a
// case is drawn in the ink colour, so add one here when a hero joins kReportHeroes.
Color heroColour(int code) {
    switch (code) {
        case 1: return Color::rgb(0xd0641e);   // 托尔斯
        case 13: return Color::rgb(0x8a6a2a);  // 虎圣
        case 0: return Color::rgb(0x7a3fb0);   // 赛博夜影
        case 12: return Color::rgb(0xd9b400);  // 光神
        case 2: return Color::rgb(0x23457a);   // 影王
        case 11: return Color::rgb(0x1f8f86);  // 幻灵剑主
    }
    return kInk;
}

// A plot: data x from 0 to x1, y from y0 to y1, into a pixel rectangle.
struct Plot {
    Rect px;
    double x1, y0, y1;
    // Pixel y grows downwards, hence the 1 - ...: y0 lies on the bottom edge and y1 on the top.
    // For a rectangle at 780, 900 of size 560 x 360 with x1 = 30 and y from 0 to 100, the point
    // (15, 25) lands on (1060, 1170). x1 must not be 0 and y1 must differ from y0.
    Vec2 at(double x, double y) const {
        return {float(px.x + px.w * (x / x1)), float(px.y + px.h * (1 - (y - y0) / (y1 - y0)))};
    }
};

// Rounds the spacing up to 1, 2, 2.5, 5 or 10 times a power of ten, so that about the requested
// number of steps covers the range. For 1200 in 5 ticks, raw is 240 and mag 100; 2 x 100 is too
// small, so the step is 250. The lower bound of 1e-9 keeps log10 away from zero.
double niceStep(double range, int ticks) {
    double raw = range / std::max(1, ticks);
    double mag = std::pow(10, std::floor(std::log10(std::max(raw, 1e-9))));
    for (double m : {1.0, 2.0, 2.5, 5.0, 10.0})
        if (raw <= m * mag) return m * mag;
    return 10 * mag;
}

// From 10000 up, amounts are given in units of 万 (ten thousand), with a decimal only when it is
// needed: 25000 becomes "2.5万", 30000 becomes "3万", and 9500 stays "9500".
std::string amountLabel(double v) {
    if (std::fabs(v) >= 10000) {
        double w = v / 10000;
        return (std::fabs(w - std::round(w)) < 1e-9 ? fixed(w, 0) : fixed(w, 1)) + "万";
    }
    return fixed(v, 0);
}

// Drawing helper for the page. Shapes go into the image at once, in call order, so later ones
// cover earlier ones; text waits until flushText. It keeps a reference to the renderer, which must
// outlive it.
class Chart {
public:
    Chart(eng::Renderer& r, eng::Image& img) : r_(r), p_(img) {}

    // Call this before anything else in a plot: it fills the whole rectangle and would cover grid
    // and lines already there. The ring sits one pixel outside, so it does not eat into the plot.
    void frame(const Plot& pl) {
        p_.rect(pl.px, kPlot);
        p_.roundRectRing({pl.px.x - 1, pl.px.y - 1, pl.px.w + 2, pl.px.h + 2}, 2, 1.5f, kFrame);
    }
    void hline(const Plot& pl, double y) {
        Vec2 a = pl.at(0, y), b = pl.at(pl.x1, y);
        p_.line(a, b, 1, kGrid);
    }
    void vline(const Plot& pl, double x) {
        Vec2 a = pl.at(x, pl.y0), b = pl.at(x, pl.y1);
        p_.line(a, b, 1, kGrid);
    }
    void polyline(const std::vector<Vec2>& pts, float width, Color c) {
        // Fewer than two points make no line, so callers may pass empty or single-point runs.
        if (pts.size() >= 2) p_.stroke(pts, width, width, c);
    }
    // Joins the upper edge from left to right with the lower edge from right to left, giving one
    // closed outline. Without the reversal the polygon would cross itself.
    void band(const std::vector<Vec2>& upper, const std::vector<Vec2>& lower, Color c) {
        if (upper.size() < 2) return;
        std::vector<Vec2> poly = upper;
        poly.insert(poly.end(), lower.rbegin(), lower.rend());
        p_.polygon(poly, c);
    }

    // Text is drawn after the painted layer: queued here.
    struct Text {
        std::string s;
        Vec2 at;
        int size;
        // With align, says which point of the text the x of at means: left edge, centre or right
        // edge. The y is the top unless middle is set, which centres the text on it.
        Color c;
        eng::Align align;
        bool middle;
    };
    void text(std::string s, Vec2 at, int size, Color c, eng::Align align = eng::Align::Left, bool middle = false) {
        texts_.push_back({std::move(s), at, size, c, align, middle});
    }
    // Alignment is worked out only here, because it needs the measured size of the text. The queue
    // is emptied afterwards, so a second call draws nothing twice.
    void flushText() {
        for (const Text& t : texts_) {
            Vec2 m = r_.measureText(t.s, t.size);
            Vec2 at = t.at;
            if (t.align == eng::Align::Center) at.x -= m.x / 2;
            if (t.align == eng::Align::Right) at.x -= m.x;
            if (t.middle) at.y -= m.y / 2;
            r_.drawText(t.s, at, t.size, t.c);
        }
        texts_.clear();
    }

    void dayAxis(const Plot& pl, int days) {
        // Thins out the labels on long runs: 14 days get one each, 30 days get 0, 5, 10 up to 30,
        // and 60 days get one every ten.
        const int every = days <= 14 ? 1 : (days <= 35 ? 5 : 10);
        for (int d = 0; d <= days; d += every) {
            vline(pl, d);
            text(std::to_string(d), {pl.at(d, pl.y0).x, pl.px.y + pl.px.h + 8}, 18, kDim, eng::Align::Center);
        }
        text("天数（游戏时钟）", {pl.px.x + pl.px.w, pl.px.y + pl.px.h + 34}, 18, kDim, eng::Align::Right);
    }
    void title(const Plot& pl, const std::string& s, const std::string& note = "") {
        text(s, {pl.px.x, pl.px.y - 44}, 26, kInk);
        if (!note.empty()) text(note, {pl.px.x + pl.px.w, pl.px.y - 36}, 18, kDim, eng::Align::Right);
    }

    art::Painter& painter() { return p_; }

private:
    eng::Renderer& r_;
    art::Painter p_;
    std::vector<Text> texts_;
};

// Per hour: the values of all seeds, and the lines of the 10 %, 50 % and 90 % quantiles.
struct Spread {
    std::vector<std::vector<double>> bySeed;  // [seed][hour]
    std::vector<double> p10, p50, p90;        // [hour]
};

// Calls value on each seed's row for every common hour, then takes the quantiles hour by hour. The
// p50 line can therefore pass from one seed to another and need not be any single seed's course.
// With no results there are no hours, so nearestRank is not reached with an empty list.
template <class F>
Spread spreadOf(const std::vector<SeedResult>& results, F value) {
    Spread s;
    const size_t hours = commonRows(results);
    for (const SeedResult& r : results) {
        std::vector<double> v;
        for (size_t h = 0; h < hours; ++h) v.push_back(value(r.rows[h]));
        s.bySeed.push_back(std::move(v));
    }
    for (size_t h = 0; h < hours; ++h) {
        std::vector<double> at;
        for (const auto& v : s.bySeed) at.push_back(v[h]);
        std::sort(at.begin(), at.end());
        s.p10.push_back(nearestRank(at, 0.1));
        s.p50.push_back(nearestRank(at, 0.5));
        s.p90.push_back(nearestRank(at, 0.9));
    }
    return s;
}

// A step line: each hour's value holds until the next hour.
std::vector<Vec2> steps(const Plot& pl, const std::vector<double>& v) {
    std::vector<Vec2> pts;
    for (size_t h = 0; h < v.size(); ++h) {
        // The old value is repeated at the new hour before the new one is added, which makes the
        // vertical edge: {0, 1} gives the points (0, 0), (1/24, 0) and (1/24, 1). The index h
        // serves as the hour, so rows must be hourly and start at hour 0.
        if (h > 0) pts.push_back(pl.at(h / 24.0, v[h - 1]));
        pts.push_back(pl.at(h / 24.0, v[h]));
    }
    return pts;
}

// Joins the hourly values directly, without the corners of steps, for amounts that change nearly
// continuously.
std::vector<Vec2> line(const Plot& pl, const std::vector<double>& v) {
    std::vector<Vec2> pts;
    for (size_t h = 0; h < v.size(); ++h) pts.push_back(pl.at(h / 24.0, v[h]));
    return pts;
}

// Draws one currency panel. The y1 of base is a placeholder: the real top comes from the data, and
// field selects which amount of the row is shown.
void amountPanel(Chart& c, const Plot& base, const std::vector<SeedResult>& results, int days, const char* name,
                 Color colour, int64_t Row::*field) {
    Spread s = spreadOf(results, [field](const Row& r) { return double(r.*field); });
    // Starts at 1 so that an amount of zero throughout still gives a range to divide by. The p90
    // curve is enough to find the top, since nothing higher is drawn.
    double top = 1;
    for (double v : s.p90) top = std::max(top, v);
    const double step = niceStep(top, 5);
    Plot pl = base;
    // Rounded up to a whole number of steps so the top edge carries a grid line: a peak of 1200
    // with step 250 gives 1250.
    pl.y1 = std::ceil(top / step) * step;
    c.frame(pl);
    // The small allowance keeps the top line when repeated adding of step lands slightly above y1.
    for (double y = 0; y <= pl.y1 + 1e-9; y += step) {
        c.hline(pl, y);
        c.text(amountLabel(y), {pl.px.x - 10, pl.at(0, y).y}, 18, kDim, eng::Align::Right, true);
    }
    c.dayAxis(pl, days);
    // The shaded band goes first, so the median line stays visible on top of it.
    c.band(line(pl, s.p90), line(pl, s.p10), colour.withAlpha(55));
    c.polyline(line(pl, s.p50), 3.5f, colour);
    c.title(pl, name, "中位数，阴影为 10%–90%");
}

}  // namespace

void drawReport(eng::Renderer& r, const std::vector<SeedResult>& results, const RunPlan& plan) {
    eng::Image img(int(kReportSize.x), int(kReportSize.y), kPaper);
    Chart c(r, img);
    // At least one day, because Plot::at divides by the length of the axis.
    const int days = std::max(1, plan.days);
    const double x1 = days;

    c.text("苍岚盟誓 进度报告", {60, 24}, 36, kInk);
    c.text(std::to_string(results.size()) + " 个种子 × " + std::to_string(plan.days) + " 天，每天 " +
               std::to_string(plan.policy.sessionsPerDay) + " 次 × " + std::to_string(plan.policy.sessionMinutes) +
               " 分钟，下线挂机退出",
           {1340, 34}, 20, kDim, eng::Align::Right);

    // 1. The highest stage unlocked.
    {
        const auto levels = stageLevels();
        // The vertical axis is the position in the stage table, not the level, so stages are
        // evenly spaced however far apart their levels are.
        Plot pl{{130, 150, 1210, 620}, x1, 0, double(levels.size() - 1)};
        c.frame(pl);
        for (size_t i = 0; i < levels.size(); ++i) {
            c.hline(pl, double(i));
            c.text(std::to_string(levels[i]) + "级", {pl.px.x - 10, pl.at(0, double(i)).y}, 18, kDim,
                   eng::Align::Right, true);
        }
        c.dayAxis(pl, days);
        Spread s = spreadOf(results, [](const Row& row) { return double(stageIndex(row.unlocked)); });
        c.band(steps(pl, s.p90), steps(pl, s.p10), kStage.withAlpha(48));
        // Each seed a little apart from the others, so that seeds on the same stage stay visible.
        const double n = double(s.bySeed.size());
        for (size_t i = 0; i < s.bySeed.size(); ++i) {
            std::vector<double> v = s.bySeed[i];
            // Spreads the seeds over 0.3 of a stage, centred on the true value: with 5 seeds the
            // shifts run from -0.15 through 0 to +0.15. A single seed is not shifted, which also
            // avoids dividing by n - 1 = 0.
            const double apart = n > 1 ? (double(i) / (n - 1) - 0.5) * 0.3 : 0;
            for (double& y : v) y += apart;
            c.polyline(steps(pl, v), 1.3f, kStage.withAlpha(90));
        }
        c.polyline(steps(pl, s.p50), 4.5f, kStage);
        c.title(pl, "最高解锁关卡", "细线：每个种子　粗线：中位数　阴影：10%–90%");
        std::string medians = "中位数种子解锁：";
        // This list hides the outer days, the axis length, for the rest of the block, so dayAxis
        // has to be called before it.
        const auto days = stageDays(results);
        for (int level : {15, 40, 80}) {
            auto it = std::find_if(days.begin(), days.end(), [&](const StageDays& d) { return d.level == level; });
            if (it == days.end()) continue;
            if (level != 15) medians += "　";
            medians += std::to_string(level) + "级 " +
                       (it->median ? "第 " + fixed(*it->median, 1) + " 天" : std::to_string(plan.days) + " 天内未解锁");
        }
        c.text(medians, {pl.px.x + 16, pl.px.y + 14}, 20, kInk);
    }

    // 2. Currencies.
    amountPanel(c, Plot{{130, 900, 560, 360}, x1, 0, 1}, results, days, "金石", kGold, &Row::gold);
    amountPanel(c, Plot{{780, 900, 560, 360}, x1, 0, 1}, results, days, "红宝石", kRuby, &Row::rubies);

    // 3. Hero levels: the median over the seeds that own the hero at that hour.
    {
        Plot pl{{130, 1400, 1210, 380}, x1, 0, 1};
        // The axis reaches at least level 10, so low early levels are not stretched over the full
        // height.
        int top = 10;
        std::vector<std::pair<int, std::vector<double>>> lines;
        const size_t hours = commonRows(results);
        for (size_t k = 0; k < kReportHeroes.size(); ++k) {
            // NAN marks the hours without a value; the drawing loop below breaks the line there.
            std::vector<double> med(hours, NAN);
            bool any = false;
            for (size_t h = 0; h < hours; ++h) {
                // Only owners count. With 5 seeds, 3 owners give a value (6 >= 5) and 2 do not (4
                // < 5). The line can drop without any hero losing levels, when another seed gains
                // the hero at a low level and joins the median.
                std::vector<double> at;
                for (const SeedResult& s : results)
                    if (s.rows[h].levels[k] > 0) at.push_back(s.rows[h].levels[k]);
                // Shown while at least half the seeds own the hero.
                if (at.empty() || at.size() * 2 < results.size()) continue;
                std::sort(at.begin(), at.end());
                med[h] = nearestRank(at, 0.5);
                top = std::max(top, int(med[h]));
                any = true;
            }
            // A hero with no hour to show gets neither a line nor a place in the legend.
            if (any) lines.push_back({kReportHeroes[k], std::move(med)});
        }
        const double step = niceStep(top, 6);
        pl.y1 = std::ceil(top / step) * step;
        c.frame(pl);
        for (double y = 0; y <= pl.y1 + 1e-9; y += step) {
            c.hline(pl, y);
            c.text(fixed(y, 0), {pl.px.x - 10, pl.at(0, y).y}, 18, kDim, eng::Align::Right, true);
        }
        c.dayAxis(pl, days);
        float legendX = pl.px.x;
        for (const auto& [code, med] : lines) {
            std::vector<Vec2> pts;
            const auto colour = heroColour(code);  // a structured binding is not captured by every compiler
            // Draws the run of hours collected so far and starts a new one, so a gap in the data
            // stays a gap instead of being bridged.
            auto flush = [&] {
                c.polyline(pts, 3.5f, colour);
                pts.clear();
            };
            for (size_t h = 0; h < med.size(); ++h) {
                if (std::isnan(med[h])) {
                    flush();
                    continue;
                }
                // A non-empty pts means the hour before was added to this run, so med[h - 1]
                // exists and is a number.
                if (!pts.empty()) pts.push_back(pl.at(h / 24.0, med[h - 1]));
                pts.push_back(pl.at(h / 24.0, med[h]));
            }
            flush();
            // The legend row lies 66 pixels below the plot, under the day labels at 8 and the axis
            // caption at 34. Each entry takes 170 pixels, so seven fit the plot's width of 1210.
            c.painter().line({legendX, pl.px.y + pl.px.h + 66}, {legendX + 36, pl.px.y + pl.px.h + 66}, 5,
                             heroColour(code));
            c.text(heroName(code), {legendX + 44, pl.px.y + pl.px.h + 66}, 20, kInk, eng::Align::Left, true);
            legendX += 170;
        }
        c.title(pl, "英雄等级", "拥有该英雄的种子的中位数（至少一半种子拥有时）");
    }

    img.touch();
    r.drawImage(img, {0, 0, kReportSize.x, kReportSize.y});
    // The text must come after the image, which covers the whole report area and would otherwise
    // hide every label.
    c.flushText();
}

}  // namespace game::sim
