// A phone kills the game at any moment. For each action whose cost and its effect live in
// different save files, the real game (headless, its script fed at 60 frames a second, as a
// player's frames come) is killed at frames spread over the second after the action; a next start
// on what it left must show the action whole or not at all: never its effect without its cost
// (doubled), never its cost without its effect (lost).
//
//   meaning_kills CANGLAN [TRIALS]
//
// Prints one line per action with its counts; exits 1 when any trial was doubled, lost or showed
// neither state.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

constexpr double kClock = 1767226000;  // every launch but the offline payout's second one
constexpr int kFramesSpread = 50;      // kills fall over this many frames after the action
constexpr int kAtOnce = 32;

std::string canglan;

// What a launch on the folder sees: state fields (by the driver's names) and save files.
struct Seen {
    Json fields;  // field name -> value
    fs::path dir;
    Json file(const std::string& name) const {
        std::ifstream in(dir / name);
        Json j = Json::parse(in, nullptr, false);
        return j.is_discarded() ? Json() : j;
    }
};

struct Observable {
    const char* what;
    std::vector<std::string> fields;              // read with dump by the checking launch
    std::function<Json(const Seen&)> read;        // the value that tells whether the action happened
};

Observable field(const char* name) {
    return {name, {name}, [n = std::string(name)](const Seen& s) { return s.fields.value(n, Json()); }};
}

struct Action {
    const char* name;
    std::string first;    // a launch run to its end before the trial's launch ("": none)
    double clock;         // the trial launch's clock
    std::string setup;    // the trial launch, before the frames that let every set write it
    int settle;           // paced frames between setup and action
    std::string act;      // the action's lines
    Observable cost, effect;
    Json costBefore, costAfter, effectBefore, effectAfter;  // null after: "changed"
};

const std::string kIn = "frames 70\nlogin 200\nframes 1\n";

std::vector<Action> actions() {
    const Observable gold = field("HeroData.金石"), rubies = field("HeroData.红宝石数量");
    const Observable bottles = field("Wup.物品数量.1");
    Observable codes{"gift codes left", {}, [](const Seen& s) {
                         Json j = s.file("duihuanmcd.cfg");
                         const Json* list = j.contains("duihuanm") ? &j["duihuanm"]["key"] : nullptr;
                         return list && list->is_array() ? Json(list->size()) : Json();
                     }};
    Observable claims{"welfare claims", {}, [](const Seen& s) {
                          Json j = s.file("data_num.cfg");
                          return j.contains("datanum") ? j["datanum"]["num"] : Json(0);
                      }};
    Observable stamp{"offline time", {}, [](const Seen& s) {
                         Json j = s.file("gametimer.cfg");
                         return j.contains("game") ? j["game"]["timer"] : Json();
                     }};
    Observable wealth{"gold and items", {"HeroData.金石", "Wup.物品数量"}, [](const Seen& s) {
                          int64_t sum = s.fields.value("HeroData.金石", Json(0)).get<int64_t>();
                          for (const Json& n : s.fields.value("Wup.物品数量", Json::array())) sum += n.get<int64_t>();
                          return Json(sum);
                      }};
    const std::string souls = "set Shouhundata.ImageIcon [\"soul:0\",\"soul:1\"]\nset HeroData.红宝石数量 600\n"
                              "press 分页按钮/兽魂\nframes 1\npress 兽魂/0\nframes 1\n";
    return {
        {"item use", "", kClock,
         kIn + "set Wup.物品背包 [\"item:1\"]\nset Wup.物品数量 [0,5,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0]\n"
               "press 英雄背包格子/0\nframes 1\npress 英雄面板/up\nframes 2\npress 物品\npress 物品背包格子/0\nframes 1\n",
         40, "press 物品面板/使用\n", bottles, field("Hero.托尔斯.Lv"), 5, 4, 1, 2},
        {"star-up", "", kClock, kIn + souls, 40, "press 兽魂面板/升星\n", rubies, field("Shouhundata.白鹰的星等"), 600,
         100, 0, 1},
        {"enchant", "", kClock, kIn + souls, 40, "press 兽魂面板/附魔\n", field("Shouhundata.已上架的兽魂"),
         field("Shouhundata.兽魂的最大血量加成总和"), Json::array(), Json::array({"soul:0"}), 0.0, Json()},
        {"tempering", "", kClock,
         kIn + "set Hero.托尔斯.Lv 15\nset HeroData.金石 300\npress 英雄背包格子/0\nframes 1\n", 40,
         "press 英雄面板/洗练属性\npress 淬炼属性分页/up\n", gold, field("Hero.托尔斯.MaxHp"), 300, 0, 100, Json()},
        {"shop purchase", "", kClock,
         kIn + "set HeroData.红宝石数量 900\npress 底部按钮/菜单\npress 菜单面板/物品商城\nframes 1\n"
               "press 物品商城/表格容器/0\nframes 1\nvalue 购买物品第二页/数量 3\nframes 1\n",
         40, "press 购买物品第二页/购买\n", rubies, field("Wup.物品数量.0"), 900, 0, 0, 3},
        {"gift code", "", kClock, kIn + "press 底部按钮/兑换码\nframes 1\ntype 兑换码/输入框 atagd\n", 40,
         "press 兑换码/兑换\n", codes, bottles, 31, 30, 0, 30},
        {"welfare claim", "", kClock,
         kIn + "set HeroData.开通会员 true\npress 底部按钮/菜单\npress 菜单面板/每日福利\nframes 1\n", 40,
         "press 每日福利/领取\n", claims, wealth, 0, 1, 100, Json()},
        {"offline payout",
         kIn + "frames 40\npress 底部按钮/菜单\npress 菜单面板/下线挂机\nframes 1\nclock =1767226000\n"
               "press 下线挂机/退出\nframes 1\n",
         kClock + 3 * 3600 + 60, "", 0, "", stamp, bottles, 1767226000.0, Json(), 0, 30},
    };
}

// --- Processes ------------------------------------------------------------------------------------

struct Child {
    pid_t pid = -1;
    int in = -1;   // its standard input
    int out = -1;  // its standard output, or -1
};

Child launch(const fs::path& dir, double clock, bool readOutput) {
    int in[2], out[2] = {-1, -1};
    if (::pipe(in) != 0 || (readOutput && ::pipe(out) != 0)) return {};
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(in[0], 0);
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(readOutput ? out[1] : null, 1);
        ::dup2(null, 2);
        for (int fd = 3; fd < 1024; ++fd) ::close(fd);
        char clockText[64];
        std::snprintf(clockText, sizeof clockText, "%.0f", clock);
        const std::string d = dir.string();
        ::execl(canglan.c_str(), canglan.c_str(), "--headless", "--data-dir", d.c_str(), "--seed", "1", "--clock",
                clockText, "--script", "-", (char*)nullptr);
        ::_exit(127);
    }
    ::close(in[0]);
    if (readOutput) ::close(out[1]);
    return {pid, in[1], readOutput ? out[0] : -1};
}

void send(const Child& c, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(c.in, text.data() + done, text.size() - done);
        if (n <= 0) return;
        done += size_t(n);
    }
}

int finish(Child& c) {
    if (c.in >= 0) ::close(c.in);
    int status = 0;
    ::waitpid(c.pid, &status, 0);
    return status;
}

// A whole launch: the script, then the end of its input; its standard output.
std::string runToEnd(const fs::path& dir, double clock, const std::string& script) {
    Child c = launch(dir, clock, true);
    send(c, script);
    ::close(c.in);
    c.in = -1;
    std::string out;
    char buf[65536];
    for (ssize_t n; (n = ::read(c.out, buf, sizeof buf)) > 0;) out.append(buf, size_t(n));
    ::close(c.out);
    finish(c);
    return out;
}

Seen look(const fs::path& dir, const std::vector<const Observable*>& obs) {
    std::vector<std::string> names;
    for (const Observable* o : obs) names.insert(names.end(), o->fields.begin(), o->fields.end());
    std::string script = "frames 2\n";
    for (const std::string& n : names) script += "dump " + n + "\n";
    std::istringstream out(runToEnd(dir, kClock, script));
    Seen seen{Json::object(), dir};
    size_t i = 0;
    for (std::string line; std::getline(out, line) && i < names.size();) {
        if (line.empty() || line[0] == '@') continue;
        Json j = Json::parse(line, nullptr, false);
        seen.fields[names[i++]] = j.is_discarded() ? Json() : j;
    }
    return seen;
}

void pace(const Child& c, int frames) {
    using clock = std::chrono::steady_clock;
    auto next = clock::now();
    for (int i = 0; i < frames; ++i) {
        send(c, "frames 1\n");
        next += std::chrono::microseconds(16667);
        std::this_thread::sleep_until(next);
    }
}

enum Outcome { kBefore, kAfter, kDoubled, kLost, kOther };
const char* const kOutcomeNames[] = {"before", "after", "doubled", "lost", "neither"};

bool matches(const Json& got, const Json& want, const Json& before) {
    if (want.is_null()) return !got.is_null() && got != before;
    return got == want;
}

struct Trial {
    Outcome outcome = kOther;
    std::string detail;
};

// Waits until the launch has answered one more `dump`: everything sent before it has run.
bool reached(const Child& c, std::string& seen) {
    send(c, "dump HeroData.金石\n");
    char buf[4096];
    for (;;) {
        for (size_t at; (at = seen.find('\n')) != std::string::npos;) {
            const std::string line = seen.substr(0, at);
            seen.erase(0, at + 1);
            if (!line.empty() && line[0] != '@') return true;
        }
        const ssize_t n = ::read(c.out, buf, sizeof buf);
        if (n <= 0) return false;
        seen.append(buf, size_t(n));
    }
}

Trial runTrial(const Action& a, const fs::path& dir, int killAfter, unsigned seed) {
    fs::remove_all(dir);
    fs::create_directories(dir);
    if (!a.first.empty()) runToEnd(dir, kClock, a.first + "quit\n");
    Child c = launch(dir, a.clock, true);
    std::string out;
    send(c, a.setup);
    pace(c, a.settle);
    // However loaded the machine, the state before the action is on the disk when it comes:
    // its frames have run, and the writer has had a while after them.
    reached(c, out);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    send(c, a.act);
    pace(c, killAfter);
    std::mt19937 rng(seed);
    std::this_thread::sleep_for(std::chrono::microseconds(rng() % 16667));
    ::kill(c.pid, SIGKILL);
    finish(c);
    ::close(c.out);

    const Seen seen = look(dir, {&a.cost, &a.effect});
    const Json cost = a.cost.read(seen), effect = a.effect.read(seen);
    const bool costBefore = cost == a.costBefore, costAfter = matches(cost, a.costAfter, a.costBefore);
    const bool effectBefore = effect == a.effectBefore, effectAfter = matches(effect, a.effectAfter, a.effectBefore);
    Trial t;
    if (costBefore && effectBefore)
        t.outcome = kBefore;
    else if (costAfter && effectAfter)
        t.outcome = kAfter;
    else if (costBefore && effectAfter)
        t.outcome = kDoubled;
    else if (costAfter && effectBefore)
        t.outcome = kLost;
    t.detail = std::string(a.cost.what) + " " + cost.dump() + ", " + a.effect.what + " " + effect.dump();
    return t;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: meaning_kills CANGLAN [TRIALS]\n";
        return 2;
    }
    canglan = fs::absolute(argv[1]).string();
    const int trials = argc > 2 ? std::max(1, std::atoi(argv[2])) : 10;
    const fs::path root = fs::temp_directory_path() / ("meaning_kills_" + std::to_string(::getpid()));
    ::signal(SIGPIPE, SIG_IGN);

    const std::vector<Action> all = actions();
    std::vector<std::vector<Trial>> results(all.size(), std::vector<Trial>(size_t(trials)));
    // A few launches at a time: each mostly waits for its next frame.
    std::atomic<size_t> next{0};
    const size_t total = all.size() * size_t(trials);
    std::vector<std::thread> threads;
    for (int w = 0; w < kAtOnce; ++w)
        threads.emplace_back([&] {
            for (size_t k; (k = next++) < total;) {
                const size_t i = k / size_t(trials);
                const int t = int(k % size_t(trials));
                // Spread evenly over the frames after the action, so every phase of both save
                // timers is hit whatever the count of trials.
                const int killAfter = t * kFramesSpread / trials;
                const fs::path dir = root / (std::to_string(i) + "_" + std::to_string(t));
                results[i][size_t(t)] = runTrial(all[i], dir, killAfter, unsigned(k));
            }
        });
    for (std::thread& th : threads) th.join();
    fs::remove_all(root);

    bool ok = true;
    for (size_t i = 0; i < all.size(); ++i) {
        int counts[5] = {};
        std::string bad;
        for (int t = 0; t < trials; ++t) {
            const Trial& r = results[i][size_t(t)];
            ++counts[r.outcome];
            if (r.outcome >= kDoubled)
                bad += "\n    killed " + std::to_string(t * kFramesSpread / trials) + " frames after: " +
                       kOutcomeNames[r.outcome] + " (" + r.detail + ")";
        }
        std::printf("%-15s before %2d  after %2d  doubled %2d  lost %2d  neither %2d%s\n", all[i].name, counts[0],
                    counts[1], counts[2], counts[3], counts[4], bad.c_str());
        if (counts[kDoubled] + counts[kLost] + counts[kOther] > 0) ok = false;
        if (counts[kAfter] == 0) {
            std::printf("  %s: no trial saw the action land: the script does not reach it\n", all[i].name);
            ok = false;
        }
    }
    return ok ? 0 : 1;
}
