// Gift codes on a small headless tree: what each rewarded slot grants and says, that a code
// works once, that odd entries are refused and change nothing, and the saved code list.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "engine/core/scene_tree.h"
#include "game/panels/gift_codes.h"
#include "tests/game/support.h"

namespace {

namespace fs = std::filesystem;
using game::GiftCodePanel;
using game::Icon;

// Called from the initializer of `dir`, so it runs for every test: gtest builds a new fixture
// object each time.
fs::path freshDir() { return game::test::freshDataDir("gift_code_test"); }

// What the state holds that a code can change.
struct Holdings {
    // An absolute amount, not a gain; the tests add the reward to a snapshot taken beforehand.
    int64_t gold;
    std::vector<int64_t> counts;
    std::vector<Icon> heroes, souls, bag;
    bool member;
    // Compares the vectors element by element, so the order in which icons were granted counts
    // too. A member added here is compared without further work, but holdings() must then fill it.
    bool operator==(const Holdings&) const = default;
};
// Takes a snapshot by value, which later changes to the state don't reach. The values are matched
// to the members of Holdings by position. Heroes, souls and bag share one type, so two of them
// swapped here would still compile.
Holdings holdings(const game::GameState& st) {
    return {st.HeroData.金石,     st.Wup.物品数量, st.HeroLattice.GetHeroIcon, st.Shouhundata.ImageIcon,
            st.Wup.物品背包, st.HeroData.开通会员};
}

std::string upper(std::string s) {
    // toupper is undefined for negative values, which a plain char can hold, hence the cast.
    // Digits stay as they are, so the result differs from the input only if it has a letter.
    for (char& ch : s) ch = char(std::toupper(static_cast<unsigned char>(ch)));
    return s;
}

class GiftCodeTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The builder runs when the scene is entered, and only then is `ui` set. It captures the
        // fixture, which must therefore stay alive as long as the scene can be built.
        tree.registerScene("场景", [this] {
            auto s = std::make_unique<eng::Node>("场景");
            ui = s->make<eng::OverlayLayer>("ui_down", 5);
            return s;
        });
        tree.changeSceneNow("场景");
        // Keeps the text of toasts in the order they came and ignores other kinds of event, so a
        // test can compare the whole list.
        tree.events.connect([this](const std::string& kind, const std::string& text) {
            if (kind == "toast") toasts.push_back(text);
        });
    }
    void TearDown() override { fs::remove_all(dir); }

    void frames(int n = 1) {
        for (int i = 0; i < n; ++i) tree.frame();
    }
    // Puts a panel on the fixture's state and folder and runs one frame. A test that needs a saved
    // list or owned items in place sets them up before this call.
    GiftCodePanel* open() {
        panel = ui->add(game::build兑换码(st, &folder));
        frames();
        return panel;
    }
    // The text has to be in before the press: a press on an empty input leaves the panel waiting
    // instead of checking a code. The frame afterwards lets the press take effect before the
    // caller looks at toasts or lists.
    void redeem(const std::string& code) {
        panel->输入框->setTextByUser(code);
        panel->兑换->press();
        frames();
    }
    // Reads the file itself, not the panel, to show what a later start would find. A missing file
    // and a file without the list both give an empty result. Every entry has to be text.
    std::vector<std::string> savedList() const {
        eng::SettingsFile f;
        std::vector<std::string> out;
        if (!f.load(dir / "duihuanmcd.cfg")) return out;
        if (auto a = f.get<eng::Array>("duihuanm", "key"))
            for (auto& v : *a) out.push_back(*v.get_if<std::string>());
        return out;
    }

    // The index in this list is the slot number used throughout: codes[3] is the code of slot 3.
    const std::vector<std::string> codes = game::builtInGiftCodes();
    // Must stay above `folder`, which is built from it: members are initialized in the order they
    // are declared.
    fs::path dir = freshDir();
    game::SaveFolder folder{dir};
    eng::SceneTree tree;
    game::GameState st;
    eng::OverlayLayer* ui = nullptr;
    GiftCodePanel* panel = nullptr;
    std::vector<std::string> toasts;
};

TEST_F(GiftCodeTest, ShippedCodesAreThirtyOneDistinctShortLowercaseCodes) {
    ASSERT_EQ(codes.size(), 31u);
    // A set drops duplicates, so a repeated code would make it smaller than 31.
    EXPECT_EQ(std::set<std::string>(codes.begin(), codes.end()).size(), codes.size());
    // regex_match needs the whole string to fit, which bounds the length at 5 to 9. The odd
    // entries below depend on that: a prefix of 3 characters is too short to be a code itself, and
    // two codes joined have at least 10, one too many.
    for (const std::string& c : codes) EXPECT_TRUE(std::regex_match(c, std::regex("[a-z0-9]{5,9}"))) << c;
}

// Each rewarded slot, redeemed on a fresh game: its toast, what it grants, and the list after.
TEST_F(GiftCodeTest, EachSlotGrantsItsRewardOnceAndLeavesTheList) {
    // `gold` is what the code adds, `items` pairs an item index with an amount, and `heroes` and
    // `souls` are icon indexes in the order they are granted. For slot 11 that order is 9, 11, 5,
    // 7, 16.
    struct Case {
        int slot;
        std::string toast;
        int64_t gold;
        std::vector<std::pair<int, int64_t>> items;
        std::vector<int> heroes, souls;
        bool member;
    } cases[] = {
        {0, "兑换成功 获得英雄赛博夜影 血瓶*10 经验瓶*30", 0, {{0, 10}, {1, 30}}, {0}, {}, false},
        {1, "兑换成功 获得金石 *3000 经验瓶 *500", 3000, {{1, 500}}, {}, {}, false},
        {2, "兑换成功 血瓶*200 凝血瓶*100", 0, {{0, 200}, {5, 100}}, {}, {}, false},
        {3, "兑换成功 永久会员*1", 0, {}, {}, {}, true},
        {4, "兑换成功 金石 *200000 兽魂 九尾灵狐", 200000, {}, {}, {12}, false},
        {5, "兑换成功 光神礼包*1", 0, {{1, 1000}}, {12}, {}, false},
        {7, "兑换成功 130万金石 *1", 1300000, {}, {}, {}, false},
        {8, "兑换成功 兽魂 暗夜神王*1", 50000, {}, {}, {17}, false},
        {9, "兑换成功 影王 *1  50000金石 *1", 50000, {}, {2}, {}, false},
        {10, "兑换成功 获得幻灵剑主 粉翼雷刃使 金石*50000", 50000, {}, {11}, {18}, false},
        {11, "兑换成功 兽魂礼包 *1", 50000, {}, {}, {9, 11, 5, 7, 16}, false},
        {14, "兑换成功 5000金石*1", 5000, {}, {}, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("slot " + std::to_string(c.slot));
        game::GameState fresh;
        // The case before left a list without its own code. Removing the file makes this panel
        // start from all 31 again; on the first pass there is nothing to remove, which is no
        // error.
        fs::remove(dir / "duihuanmcd.cfg");
        game::SaveFolder folderOfCase(dir);
        auto* p = ui->add(game::build兑换码(fresh, &folderOfCase));
        frames();
        // Taken after the panel's first frame, so anything that opening it does to the state isn't
        // mistaken for part of the reward.
        Holdings want = holdings(fresh);
        want.gold += c.gold;
        for (auto [i, n] : c.items) {
            // An item reward has two halves: the amount, indexed by item, and the icon in the bag.
            // Slot 0 adds 10 to counts[0] and 30 to counts[1], then puts items 0 and 1 in the bag.
            want.counts[size_t(i)] += n;
            game::grant(want.bag, Icon::item(i));
        }
        // Appended without asking whether it is owned, so a case may only list heroes and souls
        // that a new game lacks. Hero 1, for one, is there from the start.
        for (int h : c.heroes) want.heroes.push_back(Icon::hero(h));
        for (int s : c.souls) want.souls.push_back(Icon::soul(s));
        want.member = want.member || c.member;
        toasts.clear();

        p->输入框->setTextByUser(codes[size_t(c.slot)]);
        p->兑换->press();
        frames();
        // Compares the whole list, so a second toast for the same code would fail as well.
        EXPECT_EQ(toasts, std::vector<std::string>{c.toast});
        EXPECT_TRUE(holdings(fresh) == want);
        std::vector<std::string> rest = codes;
        // Only the used code goes and the others keep their order: 30 remain, both in the panel
        // and on disk.
        rest.erase(rest.begin() + c.slot);
        EXPECT_EQ(p->兑换码, rest);
        EXPECT_EQ(savedList(), rest);

        // Once only.
        p->兑换->press();
        frames();
        // The input still holds the used code, so this press is answered as an unknown code, not
        // as an empty entry.
        EXPECT_EQ(toasts.back(), game::kUnknownCodeToast);
        EXPECT_TRUE(holdings(fresh) == want);
        // The panel was given this pass's own state and folder, so it is closed, and a frame run,
        // before they go out of scope.
        p->close->press();
        frames();
    }
}

TEST_F(GiftCodeTest, MembershipIsWrittenAtOnce) {
    open();
    redeem(codes[3]);
    eng::SettingsFile f;
    // Nothing but the redeeming and its one frame came before, so the file must have been written
    // by then, without waiting for a later save.
    ASSERT_TRUE(f.load(dir / "huiydatas.cfg"));
    EXPECT_EQ(f.get<bool>("huiys", "datas"), true);
}

TEST_F(GiftCodeTest, OwnedHeroOrSoulStillTakesTheCodeAndGrantsTheRest) {
    game::grant(st.HeroLattice.GetHeroIcon, Icon::hero(11));
    game::grant(st.Shouhundata.ImageIcon, Icon::soul(18));
    st.Wup.物品数量[1] = 7;
    game::grant(st.Wup.物品背包, Icon::item(1));
    open();
    // Slot 10 gives hero 11, soul 18 and 50000 gold. Both icons are owned already, so only the
    // gold may change.
    redeem(codes[10]);
    // Hero 1 belongs to a new game; hero 11 must appear once, not twice.
    EXPECT_EQ(st.HeroLattice.GetHeroIcon, (std::vector<Icon>{Icon::hero(1), Icon::hero(11)}));
    EXPECT_EQ(st.Shouhundata.ImageIcon, std::vector<Icon>{Icon::soul(18)});
    EXPECT_EQ(st.HeroData.金石, 100 + 50000);
    redeem(codes[5]);
    // 7 held before plus 1000 from slot 5. The amount grows while the bag keeps its single icon.
    EXPECT_EQ(st.Wup.物品数量[1], 1007);
    EXPECT_EQ(st.Wup.物品背包, std::vector<Icon>{Icon::item(1)});
    EXPECT_EQ(toasts, (std::vector<std::string>{"兑换成功 获得幻灵剑主 粉翼雷刃使 金石*50000", "兑换成功 光神礼包*1"}));
}

// Entries that are not a listed code: a toast (or, for a slot without reward, nothing at all),
// and nothing is granted or taken from the list.
TEST_F(GiftCodeTest, OddEntriesChangeNothing) {
    struct Case {
        const char* what;
        std::string entry;
        std::vector<std::string> toasts;
    } cases[] = {
        {"trailing space", codes[0] + " ", {game::kUnknownCodeToast}},
        {"leading space", " " + codes[0], {game::kUnknownCodeToast}},
        {"capitals", upper(codes[0]), {game::kUnknownCodeToast}},
        {"unicode", "兑换码🎁", {game::kUnknownCodeToast}},
        {"very long", std::string(5000, 'a'), {game::kUnknownCodeToast}},
        {"a code's prefix", codes[0].substr(0, 3), {game::kUnknownCodeToast}},
        {"two codes at once", codes[0] + codes[1], {game::kUnknownCodeToast}},
        {"only spaces", "   ", {game::kUnknownCodeToast}},
        {"a slot without reward", codes[6], {}},
    };
    open();
    // One snapshot serves all cases, which share the panel: a change that slips through in one
    // case fails the later ones too.
    const Holdings before = holdings(st);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        toasts.clear();
        redeem(c.entry);
        EXPECT_EQ(toasts, c.toasts);
        EXPECT_TRUE(holdings(st) == before);
        EXPECT_EQ(panel->兑换码, codes);
        // Holds though no code was used, so an open panel has its full list on disk already.
        EXPECT_EQ(savedList(), codes);
        EXPECT_FALSE(panel->is_pressed);
    }
}

TEST_F(GiftCodeTest, PressWithEmptyEntryWaitsForTheFirstLetter) {
    open();
    panel->兑换->press();
    // Several frames, to show that the waiting panel gives its toast once and not again in every
    // frame.
    frames(3);
    EXPECT_EQ(toasts, std::vector<std::string>{game::kEmptyCodeToast});
    EXPECT_TRUE(panel->is_pressed);
    // No second press follows: the first is still pending and is settled in the next frame, as
    // soon as there is text. A single letter is too short to be a code.
    panel->输入框->setTextByUser("q");
    frames();
    EXPECT_EQ(toasts.back(), game::kUnknownCodeToast);
    EXPECT_FALSE(panel->is_pressed);
    EXPECT_EQ(savedList(), codes);
}

TEST_F(GiftCodeTest, SavedListReplacesTheBuiltInOne) {
    // A device that already used slot 0 and 1; the reward still follows the built-in slot.
    eng::Array left;
    // Leaves 29 codes, each two places further forward. codes[14] now stands at index 12, so a
    // reward chosen by position in the saved list would be the wrong one.
    for (size_t i = 2; i < codes.size(); ++i) left.emplace_back(codes[i]);
    eng::SettingsFile f;
    f.set("duihuanm", "key", left);
    ASSERT_TRUE(f.save(dir / "duihuanmcd.cfg"));
    open();
    redeem(codes[0]);
    EXPECT_EQ(toasts.back(), game::kUnknownCodeToast);
    redeem(codes[14]);
    EXPECT_EQ(toasts.back(), "兑换成功 5000金石*1");
    // Two codes were missing from the start and one was redeemed here: 31 - 3 = 28.
    EXPECT_EQ(savedList().size(), codes.size() - 3);
}

TEST_F(GiftCodeTest, DamagedSavedListIsKeptAsideAndTheBuiltInListUsed) {
    // The first text is valid JSON with a number where the list belongs; the second can't be
    // parsed at all.
    for (const char* text : {"{\"duihuanm\": {\"key\": 5}}", "{broken"}) {
        SCOPED_TRACE(text);
        // Also clears the .bad copy of the pass before, which could otherwise pass for this one's.
        fs::remove_all(dir);
        fs::create_directories(dir);
        { std::ofstream(dir / "duihuanmcd.cfg") << text; }
        game::SaveFolder f(dir);
        auto* p = ui->add(game::build兑换码(st, &f));
        frames();
        EXPECT_EQ(p->兑换码, codes);
        // A usable file is back in place at once, before any code is redeemed.
        EXPECT_EQ(savedList(), codes);
        std::ifstream bad(dir / "duihuanmcd.cfg.bad");
        std::string kept((std::istreambuf_iterator<char>(bad)), {});
        // The copy set aside must match the damaged text exactly.
        EXPECT_EQ(kept, text);
        p->close->press();
        frames();
    }
}

TEST_F(GiftCodeTest, NonTextEntriesInTheSavedListAreDroppedTheCodesKept) {
    eng::SettingsFile f;
    // A number between two codes: the list as a whole is readable, only one entry isn't text.
    f.set("duihuanm", "key", eng::Array{eng::Value(codes[4]), eng::Value(int64_t(3)), eng::Value(codes[7])});
    ASSERT_TRUE(f.save(dir / "duihuanmcd.cfg"));
    open();
    EXPECT_EQ(panel->兑换码, (std::vector<std::string>{codes[4], codes[7]}));
    redeem(codes[7]);
    EXPECT_EQ(savedList(), std::vector<std::string>{codes[4]});
    // A list that is only partly usable is set aside as well, though its codes live on in the new
    // file.
    EXPECT_TRUE(fs::exists(dir / "duihuanmcd.cfg.bad"));
}

}  // namespace
