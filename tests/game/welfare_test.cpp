// Daily welfare on a small headless tree: the claim limit with and without membership, the
// reward video's result codes, the daily reset by day of the month, the counter file, and what
// each reward grants. Also the store stand-in's reward-video calls and its advert page.
#include <gtest/gtest.h>

#include <cmath>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/scene_tree.h"
#include "game/panels/daily_welfare.h"
#include "game/store/advert_account.h"
#include "game/store/store.h"
#include "tests/game/support.h"

namespace {

namespace fs = std::filesystem;
using game::DailyWelfarePanel;
using game::Store;

fs::path freshDir() { return game::test::freshDataDir("welfare_test"); }

// Noon of a local date, as Unix time.
double localNoon(int year, int month, int day) {
    // The tm structure counts years from 1900 and months from 0, so 5 March 2026 is stored as 126,
    // 2, 5. A tm_isdst of -1 lets mktime work out daylight saving for that date, and noon keeps
    // the result well away from a change of day.
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = 12;
    tm.tm_isdst = -1;
    return double(std::mktime(&tm));
}

// Each test gets its own directory, tree, game state and scripted store, with the clock standing
// at 5 March 2026. A test first prepares the save files and membership, then calls open(), then
// presses buttons and delivers advert results by hand. Effects are read back from the panel, the
// state, the files and the recorded events. The tree owns the store and the nodes; the raw
// pointers here merely refer to them.
class WelfareTest : public ::testing::Test {
protected:
    void SetUp() override {
        tree.setClock(std::make_unique<eng::ManualClock>(localNoon(2026, 3, 5)));
        store = static_cast<Store*>(tree.addAutoload(std::make_unique<Store>()));
        // In this mode an advert shows no page and ends when the test calls deliver() with a
        // result code.
        store->mode = Store::Mode::Scripted;
        tree.registerScene("场景", [this] {
            auto s = std::make_unique<eng::Node>("场景");
            // Set while the scene is being built, so ui stays null until changeSceneNow has run.
            // The state's SceneUI has to be assigned after that.
            ui = s->make<eng::OverlayLayer>("ui_down", 5);
            return s;
        });
        tree.changeSceneNow("场景");
        st.Hero.SceneUI = ui;
        // Toasts and store calls are kept in separate lists, so a test can show that one happened
        // without the other.
        tree.events.connect([this](const std::string& kind, const std::string& text) {
            if (kind == "toast") toasts.push_back(text);
            if (kind == "store") storeCalls.push_back(text);
        });
    }
    void TearDown() override { fs::remove_all(dir); }

    void frames(int n = 1) {
        for (int i = 0; i < n; ++i) tree.frame();
    }
    void putFile(const char* name, const char* section, const char* key, eng::Value v) {
        eng::SettingsFile f;
        f.set(section, key, std::move(v));
        ASSERT_TRUE(f.save(dir / name));
    }
    // A file that does not load gives nullopt, which equals no number, so a missing file cannot
    // pass for a stored count of 0.
    std::optional<int64_t> fileInt(const char* name, const char* section, const char* key) const {
        eng::SettingsFile f;
        if (!f.load(dir / name)) return std::nullopt;
        return f.get<int64_t>(section, key);
    }
    // Stores the count along with day 5, the day the fixture's clock shows. With another day
    // stored, the panel would reset the count on opening.
    void putClaims(int64_t n) {
        putFile("data_num.cfg", "datanum", "num", n);
        putFile("timerfile.cfg", "timerfile", "timer", int64_t(5));  // today: no reset
    }
    // Files and membership must be in place before this call, since the panel takes its count and
    // its advert setup from them as it opens.
    DailyWelfarePanel* open() {
        panel = ui->add(game::build每日福利(st, &folder, store));
        frames();
        return panel;
    }
    std::string counter() const { return panel->次数->text; }

    fs::path dir = freshDir();
    // Declared after dir because members are initialised in order of declaration and this one is
    // built from dir.
    game::SaveFolder folder{dir};
    eng::SceneTree tree;
    game::GameState st;
    Store* store = nullptr;
    eng::OverlayLayer* ui = nullptr;
    DailyWelfarePanel* panel = nullptr;
    std::vector<std::string> toasts, storeCalls;
};

// --- The limit ---------------------------------------------------------------------------------

TEST_F(WelfareTest, NonMemberWatchesAnAdvertPerClaimUpToTen) {
    // One below the limit of 10, so a single claim takes the test from allowed to refused.
    putClaims(9);
    open();
    EXPECT_EQ(storeCalls, (std::vector<std::string>{"advert-setup", "reward-setup"}));
    const auto& setup = store->advertSetup();
    const game::AdvertAccount account = game::advertAccount();
    EXPECT_EQ(setup.mediaId, account.mediaId);
    EXPECT_EQ(setup.mediaKey, account.mediaKey);
    EXPECT_EQ(setup.slotId, account.rewardSlotId);
    EXPECT_EQ(setup.rewardName, "每日奖励");
    EXPECT_EQ(setup.extra, "");
    EXPECT_EQ(setup.userId, tree.clock().deviceId());
    EXPECT_EQ(counter(), "每日福利 9/10");

    panel->领取->press();
    frames();
    EXPECT_EQ(storeCalls.back(), "advert-show");
    EXPECT_TRUE(toasts.empty()) << "the reward comes only with the advert's result";
    EXPECT_EQ(panel->num, 9);

    // The claim is completed here and not at the press: the store's result is what moves the count
    // from 9 to 10, shows the toast and writes the file.
    ASSERT_TRUE(store->deliver(store->advertCall, Store::kRewardEarned));
    frames();
    EXPECT_EQ(panel->num, 10);
    EXPECT_EQ(toasts.size(), 1u);
    EXPECT_EQ(counter(), "每日福利 10/10");
    EXPECT_EQ(fileInt("data_num.cfg", "datanum", "num"), 10);

    // Remembered before the press, so that the refusal can be shown to ask the store for nothing.
    const size_t calls = storeCalls.size();
    panel->领取->press();
    frames();
    EXPECT_EQ(toasts.back(), "获取福利已达上线");
    EXPECT_EQ(storeCalls.size(), calls) << "no advert beyond the limit";
    EXPECT_EQ(panel->num, 10);
}

TEST_F(WelfareTest, AnyAdvertResultButTwoHundredThreeGrantsNothing) {
    putClaims(3);
    open();
    const int64_t gold = st.HeroData.金石;
    // A copy and not a reference, so it still holds the old counts when the two are compared after
    // the failed adverts.
    const auto counts = st.Wup.物品数量;
    // Includes 202 and 204, the direct neighbours of the code that pays, and 200, which elsewhere
    // often means success.
    for (int code : {0, 200, 202, 204, 499, -1}) {
        panel->领取->press();
        ASSERT_TRUE(store->deliver(store->advertCall, code)) << code;
        frames();
        EXPECT_EQ(panel->num, 3) << code;
    }
    EXPECT_TRUE(toasts.empty());
    EXPECT_EQ(st.HeroData.金石, gold);
    EXPECT_EQ(st.Wup.物品数量, counts);
    EXPECT_EQ(fileInt("data_num.cfg", "datanum", "num"), 3);
    // The player can press again, and a 203 then counts.
    panel->领取->press();
    store->deliver(store->advertCall, Store::kRewardEarned);
    EXPECT_EQ(panel->num, 4);
}

TEST_F(WelfareTest, MemberClaimsAtOnceWithoutAdvertsUpToTwenty) {
    st.HeroData.开通会员 = true;
    // 12 is already over the limit of 10 for players without membership, so the first claim
    // succeeds because of the membership alone.
    putClaims(12);
    open();
    EXPECT_TRUE(storeCalls.empty()) << "a member's panel sets up no advert";
    panel->领取->press();
    frames();
    EXPECT_EQ(panel->num, 13);
    EXPECT_EQ(toasts.size(), 1u);
    EXPECT_EQ(counter(), "每日福利 13/20");
    // No frames run between these presses, so each claim must be counted within its own press.
    // From 13, seven reach 20 and the other three are refused.
    for (int i = 0; i < 10; ++i) panel->领取->press();
    frames();
    EXPECT_EQ(panel->num, 20);
    EXPECT_EQ(toasts.back(), "获取福利已达上线");
    EXPECT_EQ(toasts.size(), 11u);  // the first, seven more rewards, then three refusals
    EXPECT_TRUE(storeCalls.empty());
}

TEST_F(WelfareTest, AnAdvertEndingAfterThePanelClosedGrantsNothing) {
    open();
    panel->领取->press();
    panel->close->press();
    frames();
    // The result arrives for a panel that has been closed. From here the test looks at the toasts
    // and the file and no longer uses the panel pointer.
    store->deliver(store->advertCall, Store::kRewardEarned);
    frames();
    EXPECT_TRUE(toasts.empty());
    EXPECT_EQ(fileInt("data_num.cfg", "datanum", "num"), 0);
}

// --- The daily reset ---------------------------------------------------------------------------

TEST_F(WelfareTest, ResetsWhenTheDayOfTheMonthChanges) {
    // The reset compares day numbers and nothing else. A stored 5 therefore keeps its 7 claims on
    // 5 April as well as on 5 March, while going from 31 to 1 clears them although the number
    // fell. With no stored day the count is kept and today's day is written.
    struct Case {
        const char* what;
        int storedDay;  // 0: no day file
        int year, month, day;
        int64_t expectClaims;
    } cases[] = {
        {"31st to the 1st of the next month", 31, 2026, 2, 1, 0},
        {"same day number a month later", 5, 2026, 4, 5, 7},
        {"same day", 5, 2026, 3, 5, 7},
        {"the next day", 5, 2026, 3, 6, 0},
        {"no day file yet", 0, 2026, 3, 9, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir);
        fs::create_directories(dir);
        // The panel is given this object's address, so it has to outlive the panel. That is why
        // the panel is closed, and a frame run, before the end of the loop body.
        game::SaveFolder fresh(dir);
        putFile("data_num.cfg", "datanum", "num", int64_t(7));
        if (c.storedDay) putFile("timerfile.cfg", "timerfile", "timer", int64_t(c.storedDay));
        // Has to come before the panel is built, because the check for a new day is made as the
        // panel opens.
        tree.clock().set(localNoon(c.year, c.month, c.day));
        auto* p = ui->add(game::build每日福利(st, &fresh, store));
        frames();
        EXPECT_EQ(p->num, c.expectClaims);
        // With no day file the panel's own timer stays 0, even though the file has received
        // today's day.
        EXPECT_EQ(p->以时间重置奖励次数->timer, c.storedDay ? c.day : 0);
        EXPECT_EQ(fileInt("timerfile.cfg", "timerfile", "timer"), c.day);
        EXPECT_EQ(fileInt("data_num.cfg", "datanum", "num"), c.expectClaims);
        p->close->press();
        frames();
    }
}

TEST_F(WelfareTest, FirstOpeningCreatesBothFiles) {
    open();
    EXPECT_EQ(panel->num, 0);
    EXPECT_EQ(counter(), "每日福利 0/10");
    EXPECT_EQ(fileInt("timerfile.cfg", "timerfile", "timer"), 5);
    EXPECT_EQ(fileInt("data_num.cfg", "datanum", "num"), 0);
}

TEST_F(WelfareTest, UnreadableFilesCountAsFreshAndAreKeptAside) {
    { std::ofstream(dir / "data_num.cfg") << "{\"datanum\": {\"num\": \"lots\"}}"; }
    { std::ofstream(dir / "timerfile.cfg") << "not json"; }
    // Membership lets the press below claim at once, without an advert result to deliver.
    st.HeroData.开通会员 = true;
    open();
    EXPECT_EQ(panel->num, 0);
    EXPECT_EQ(fileInt("timerfile.cfg", "timerfile", "timer"), 5);
    EXPECT_TRUE(fs::exists(dir / "timerfile.cfg.bad"));
    panel->领取->press();
    // The text "lots" was read as 0, so this claim makes 1 and writes a proper number to the file.
    // The damaged original must then be found under the .bad name.
    EXPECT_EQ(fileInt("data_num.cfg", "datanum", "num"), 1);
    EXPECT_TRUE(fs::exists(dir / "data_num.cfg.bad"));
}

// --- What a claim grants -----------------------------------------------------------------------

// Every toast names what was granted; the state must have changed by exactly that.
TEST_F(WelfareTest, EachRewardGrantsWhatItsToastSays) {
    // Ties a toast's wording to its effect: the pattern captures the amount, item is the index
    // into 物品数量, and lo and hi bound the amount.
    struct Reward {
        std::regex toast;
        int item;  // -1: gold stones
        int64_t lo, hi;
    };
    const std::vector<Reward> rewards{
        {std::regex("获得([0-9]+)个 苍岚盟誓书"), 2, 1, 2}, {std::regex("获得([0-9]+)个 混沌归血契"), 4, 2, 2},
        {std::regex("获得([0-9]+)个 魂契秘典"), 3, 1, 2},   {std::regex("获得([0-9]+)个血瓶"), 0, 20, 20},
        {std::regex("获得([0-9]+)个金石"), -1, 50, 100},    {std::regex("获得([0-9]+)个经验瓶"), 1, 3, 5},
    };
    st.HeroData.开通会员 = true;
    open();
    std::map<int, int> seen;
    for (int claim = 0; claim < 400; ++claim) {
        // Puts the count back before every claim, since a member would otherwise be refused after
        // 20.
        panel->num = 0;
        const int64_t gold = st.HeroData.金石;
        const auto counts = st.Wup.物品数量;
        const size_t toastCount = toasts.size();
        panel->领取->press();
        ASSERT_EQ(toasts.size(), toastCount + 1) << "one toast per claim";
        const std::string& t = toasts.back();
        int matched = -1;
        std::smatch m;
        // Stops at the first pattern that fits the whole toast. The index found is also the key
        // under which the reward is marked as seen.
        for (size_t i = 0; i < rewards.size() && matched < 0; ++i)
            if (std::regex_match(t, m, rewards[i].toast)) matched = int(i);
        ASSERT_GE(matched, 0) << t;
        const Reward& r = rewards[size_t(matched)];
        const int64_t n = std::stoll(m[1].str());
        EXPECT_GE(n, r.lo) << t;
        EXPECT_LE(n, r.hi) << t;
        // The expectation is a full copy with one entry raised, so a grant that also touched
        // another item would fail the comparison.
        auto expectCounts = counts;
        if (r.item >= 0) expectCounts[size_t(r.item)] += n;
        EXPECT_EQ(st.Wup.物品数量, expectCounts) << t;
        EXPECT_EQ(st.HeroData.金石, gold + (r.item < 0 ? n : 0)) << t;
        if (r.item >= 0) {
            EXPECT_TRUE(game::contains(st.Wup.物品背包, game::Icon::item(r.item))) << t;
        }
        ++seen[matched];
    }
    // The rarest kinds have a share of 10 in 101, so missing one of them in 400 claims has a
    // chance of (91/101)^400, far below one in a million million.
    EXPECT_EQ(seen.size(), rewards.size()) << "every reward turns up in 400 claims";
    // The bag lists each kind once, however often it was granted.
    for (size_t i = 0; i < st.Wup.物品背包.size(); ++i)
        for (size_t j = i + 1; j < st.Wup.物品背包.size(); ++j) EXPECT_FALSE(st.Wup.物品背包[i] == st.Wup.物品背包[j]);
}

// The rewards in the long run: 100 000 seeded grants land on the shares the draws give (r from 0
// to 100 below 50 is 50 in 101, then k from 0 to 4 or j from 0 to 2), within 4.5 standard
// deviations. Each grant is read off the state it changed.
TEST_F(WelfareTest, RewardsLandOnTheirShares) {
    constexpr int kClaims = 100000;
    // Of the 101 values of r, 50 lead to the first three kinds. The five values of k split them
    // 10, 10 and 30, and each kind's part is divided evenly among its amounts. The other 51 values
    // are shared by three kinds, 17 each.
    std::map<std::string, double> shares{
        {"苍岚盟誓书 * 1", 5.0 / 101}, {"苍岚盟誓书 * 2", 5.0 / 101}, {"混沌归血契 * 2", 10.0 / 101},
        {"魂契秘典 * 1", 15.0 / 101},  {"魂契秘典 * 2", 15.0 / 101},  {"血瓶 * 20", 17.0 / 101},
    };
    // 51 amounts share 17 in 101, so each comes to 1 in 303, or about 330 of the 100 000 claims.
    for (int n = 50; n <= 100; ++n) shares["金石 * " + std::to_string(n)] = 17.0 / 101 / 51;
    for (int n = 3; n <= 5; ++n) shares["经验瓶 * " + std::to_string(n)] = 17.0 / 101 / 3;
    const char* names[] = {"血瓶", "经验瓶", "苍岚盟誓书", "魂契秘典", "混沌归血契"};

    st.HeroData.开通会员 = true;
    // No folder: the counter is not what this counts, and writing it at every claim is slow.
    panel = ui->add(game::build每日福利(st, nullptr, store));
    frames();
    // Reseeded after the panel has been built and a frame has run, so the counted draws start from
    // the same point on every run.
    tree.random().reseed(2024);
    std::map<std::string, int> tally;
    for (int claim = 0; claim < kClaims; ++claim) {
        const int64_t gold = st.HeroData.金石;
        // Calls the grant directly instead of pressing the button. The daily limit does not stop
        // it, which is why num can reach 100 000 below.
        panel->每日福利();
        std::string what;
        // Gold piles up over the claims and is read as a difference. Item counts are set back to
        // zero once read, so a non-zero count belongs to the current claim. Two grants in one
        // claim would join into a name that is not in shares.
        if (st.HeroData.金石 != gold) what = "金石 * " + std::to_string(st.HeroData.金石 - gold);
        for (int item = 0; item < 5; ++item)
            if (int64_t& n = st.Wup.物品数量[size_t(item)]; n != 0) {
                what += std::string(names[item]) + " * " + std::to_string(n);
                n = 0;
            }
        ++tally[what];
        // Frees the toasts every 1000 claims, sparing the panel, which is a child of the same
        // layer. Without this the layer would go on collecting nodes, as frames run at no other
        // point in the loop.
        if (claim % 1000 == 999) {  // the toasts go as they would on screen
            for (auto& c : ui->children())
                if (c.get() != panel) c->queueFree();
            frames();
        }
    }
    EXPECT_EQ(panel->num, kClaims);
    for (const auto& [what, share] : shares) {
        const double got = double(tally[what]) / kClaims;
        // The tolerance follows from the share: for 17 in 101 the standard deviation is about
        // 0.0012, so the measured share may be off by about 0.0053.
        EXPECT_NEAR(got, share, 4.5 * std::sqrt(share * (1 - share) / kClaims)) << what;
    }
    // Looking up tally[what] above added an entry for every expected outcome, so the sizes differ
    // exactly when some claim produced an unexpected one, an empty name included.
    EXPECT_EQ(tally.size(), shares.size()) << "exactly one reward a claim, and nothing else";
}

// --- The store's reward video ------------------------------------------------------------------

TEST_F(WelfareTest, AdvertPageGivesTheRewardWhenWatchedToTheEndAndAnotherCodeWhenClosed) {
    // The only test here that has the store show its own page, where the countdown or the close
    // button decides the result.
    store->mode = Store::Mode::Sheet;
    std::vector<int> results;
    store->advertCall.result.connect([&](int code, const std::string&) { results.push_back(code); });
    // Looks the page up anew each time, because it leaves the scene when the advert ends and a
    // kept pointer would outlive it.
    auto page = [&]() -> eng::Node* { return tree.currentScene()->child("广告页"); };

    store->showRewardVideo();
    ASSERT_NE(page(), nullptr);
    store->showRewardVideo();  // one page at a time
    // Ten frames short of the countdown's end. The 20 that follow carry it ten past, and the
    // single result then also shows that the second call started no advert of its own.
    frames(int(Store::kAdvertSeconds * 60) - 10);
    EXPECT_TRUE(results.empty()) << "not before the countdown ends";
    frames(20);
    EXPECT_EQ(results, std::vector<int>{Store::kRewardEarned});
    EXPECT_EQ(page(), nullptr);

    store->showRewardVideo();
    frames(30);
    auto* close = dynamic_cast<eng::Button*>(page()->child("关闭"));
    ASSERT_NE(close, nullptr);
    close->press();
    // Runs a full advert's length after the early close, so a countdown that had kept going would
    // add a second result here.
    frames(int(Store::kAdvertSeconds * 60));
    EXPECT_EQ(results, (std::vector<int>{Store::kRewardEarned, Store::kAdvertClosedEarly}));
    EXPECT_FALSE(store->advertCall.waiting);
}

TEST(AdvertAccountTest, ShippedAccountHasTheFormTheStoreExpects) {
    const game::AdvertAccount a = game::advertAccount();
    // Both bounds together mean exactly seven digits; the slot number below is held to the same
    // form.
    EXPECT_GE(a.mediaId, 1000000);
    EXPECT_LE(a.mediaId, 9999999);
    EXPECT_GE(a.rewardSlotId, 1000000);
    EXPECT_LE(a.rewardSlotId, 9999999);
    EXPECT_EQ(a.mediaName, "苍岚盟誓");
    // regex_match has to cover the whole string, so a key that is longer, shorter or contains a
    // space fails.
    EXPECT_TRUE(std::regex_match(a.mediaKey, std::regex("[A-Za-z0-9]{64}"))) << a.mediaKey;
}

}  // namespace
