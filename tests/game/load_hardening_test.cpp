// Loading that never over-trusts a save file, and amounts that never overflow: what a damaged or
// hostile value costs (its own key or entry, never the file), which files are kept aside, and that
// every grant and every record stays something a save file can hold.
#include <gtest/gtest.h>

#include <algorithm>

#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/scene_tree.h"
#include "game/battle/bonus_drop.h"
#include "game/battle/hero_actor.h"
#include "game/panels/soul_grid.h"
#include "game/save/auto_save.h"
#include "game/save/second_save.h"
#include "game/state/amount.h"
#include "game/state/game_state.h"
#include "support.h"

namespace fs = std::filesystem;
using game::GameState;
using game::Icon;
using game::Number;

namespace {

constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
// The largest finite double, about 1.8e308. The cases below expect a real that would pass it to
// come to rest here instead of becoming infinity.
constexpr double kMaxReal = std::numeric_limits<double>::max();

// What the stage field holds when neither the file nor memory offers anything better.
const std::vector<std::string> kDefaultStages{"起源之地", "无尽沙海（5级）"};
// Longer than the default list, so a load that wrongly fell back to the defaults would show up as
// two lost stages.
const std::vector<std::string> kFourStages{"起源之地", "无尽沙海（5级）", "幽暗森林（10级）", "冰封雪原（15级）"};

// Binary mode keeps the bytes as they are on disk, which the comparison of a .bad copy with its
// original text relies on. A file that cannot be opened gives an empty string.
std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Replaces any earlier content. The stream closes on return, so the text is flushed before a
// launch reads the file.
void put(const fs::path& p, const std::string& text) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << text;
}

// Auto's files come first, then the second set's. keptAside() reports in this order and is
// compared as a vector, so the expected lists in the cases must follow it.
std::vector<std::string> allSaveFiles() {
    std::vector<std::string> names;
    for (const auto& f : game::autoSaveFiles()) names.emplace_back(f.name);
    for (const auto& f : game::secondSaveFiles()) names.emplace_back(f.name);
    return names;
}

// Launches of the game over one data directory: Auto's start-up load, and the main scene's second
// save set when a case enters it.
class Loading : public ::testing::Test {
protected:
    void SetUp() override { dir = game::test::freshDataDir("load_hardening"); }
    // The tree and state go first, so no node that saves into the directory is alive when it is
    // deleted.
    void TearDown() override {
        stop();
        fs::remove_all(dir);
    }

    // One launch from scratch: any previous tree and state are dropped, so a value seen afterwards
    // comes from the files, the defaults or `before`. That callback runs ahead of adding AutoSave,
    // because its values must already be in memory when the load happens. Messages go to err,
    // which is not cleared here.
    void start(const std::function<void(GameState&)>& before = {}) {
        stop();
        state = std::make_unique<GameState>();
        if (before) before(*state);
        tree = std::make_unique<eng::SceneTree>();
        tree->addAutoload(std::make_unique<game::AutoSave>(*state, dir, &err));
        state->enterPlay();
    }
    // Needs start() first, since the second set is given the folder of the AutoSave already in the
    // tree. Both sets therefore work through one folder object. The scene is built by the
    // registered callback, which uses this fixture's current state.
    void enterScene() {
        tree->registerScene("主游戏场景", [this] {
            auto scene = std::make_unique<eng::Node>("主游戏场景");
            scene->add(std::make_unique<game::SecondSave>(*state, game::findAutoSave(*tree)->folder()));
            return scene;
        });
        tree->changeSceneNow("主游戏场景");
    }
    // May be called repeatedly or before any start, as resetting an empty pointer does nothing.
    void stop() {
        tree.reset();  // before the state its nodes reach
        state.reset();
    }
    void tick() {
        for (int i = 0; i < 30; ++i) tree->frame();  // one save cycle of both sets
    }
    fs::path at(const std::string& name) const { return dir / name; }
    // Names the save files that have a NAME.bad beside them, without the suffix. Both sets are
    // looked at, so a file set aside unexpectedly makes a case fail too.
    std::vector<std::string> keptAside() const {
        std::vector<std::string> out;
        for (const std::string& name : allSaveFiles())
            if (fs::exists(at(name + ".bad"))) out.push_back(name);
        return out;
    }

    fs::path dir;
    std::ostringstream err;
    // Declared before tree, as err is, so that members destroyed in reverse order still outlive
    // the nodes that refer to them.
    std::unique_ptr<GameState> state;
    std::unique_ptr<eng::SceneTree> tree;
};

// Builds the JSON text of an icon list: icons("hero", {1, 12}) gives
// [{"$icon":"hero:1"},{"$icon":"hero:12"}]. A length above 1 means an entry already follows the
// bracket, so a comma is due. No indices give [].
std::string icons(const std::string& kind, std::initializer_list<int> indices) {
    std::string out = "[";
    for (int i : indices) out += std::string(out.size() > 1 ? "," : "") + R"({"$icon":")" + kind + ":" + std::to_string(i) + R"("})";
    return out + "]";
}

const std::string kHuge(400, '9');  // beyond every number type, the double's range too

struct LoadCase {
    const char* what;
    std::vector<std::pair<std::string, std::string>> files;  // name, content
    bool scene;                                              // the main scene is entered too
    std::function<void(GameState&)> before;                  // what memory holds before the load
    // Runs after both launches of a case, so it must hold for the damaged files and for the files
    // the game then wrote itself.
    std::function<void(const GameState&)> check;             // the fields after the load
    // Listed in the order of allSaveFiles(); empty when the case's files count as undamaged.
    std::vector<std::string> keptAside;                      // files set aside as NAME.bad
};

TEST_F(Loading, BadValueCostsOnlyItselfAndItsFileIsKeptAside) {
    const LoadCase cases[] = {
        {"integers beyond 64 bits in the hero records",
         {{"HeroData.cfg", R"({"Hero":{"icon":)" + icons("hero", {1, 12}) +
                               R"(,"data1":{"Name":"托尔斯","Lv":99999999999999999999,"Hp":300},)"
                               R"("data2":{"Name":"赛博夜影","Lv":9223372036854775808},)"
                               R"("data3":{"Name":"虎圣","Lv":7},)"
                               R"("data4":{"Name":"光神","Lv":-)" + kHuge + R"(,"MaxHp":2600}}})"}},
         false, {},
         [](const GameState& s) {
             // The icon list sits in the same file as the bad levels and still loads in full.
             EXPECT_EQ(s.HeroLattice.GetHeroIcon, (std::vector<Icon>{Icon::hero(1), Icon::hero(12)}));
             EXPECT_TRUE(s.Hero.托尔斯->num("Lv").sameAs(Number(1))) << "the built-in level stands";
             EXPECT_TRUE(s.Hero.托尔斯->num("Hp").sameAs(Number(300)));
             // 9223372036854775808 is one more than the largest 64-bit whole number, the smallest
             // positive value that has to be refused.
             EXPECT_TRUE(s.Hero.赛博夜影->num("Lv").sameAs(Number(1)));
             EXPECT_TRUE(s.Hero.虎圣->num("Lv").sameAs(Number(7)));
             EXPECT_TRUE(s.Hero.光神->num("Lv").sameAs(Number(1)));
             EXPECT_TRUE(s.Hero.光神->num("MaxHp").sameAs(Number(2600)));
             EXPECT_EQ(s.Hero.光神->size(), s.Hero.虎圣->size()) << "no key lost or added";
         },
         {"HeroData.cfg"}},
        {"a currency beyond 64 bits",
         {{"Rambs.cfg", R"({"ramb":{"h":-99999999999999999999,"j":777}})"}},
         false, {},
         [](const GameState& s) {
             // The refused value leaves the 100 a new state starts with, while its neighbour j is
             // still taken.
             EXPECT_EQ(s.HeroData.红宝石数量, 100);
             EXPECT_EQ(s.HeroData.金石, 777);
         },
         {"Rambs.cfg"}},
        {"an item count beyond 64 bits",
         {{"wupdata.cfg", R"({"wup":{"icon":)" + icons("item", {0, 1}) + R"(,"num":[4,18446744073709551616,6]}})"}},
         false, {},
         [](const GameState& s) {
             EXPECT_EQ(s.Wup.物品背包, (std::vector<Icon>{Icon::item(0), Icon::item(1)}));
             // The file lists three counts, yet the field keeps its 25 places.
             EXPECT_EQ(s.Wup.物品数量.size(), 25u);
             EXPECT_EQ(s.Wup.物品数量[0], 4);
             // The middle count is 2 to the 64th. It becomes 0 in its own place, so the 6 after it
             // stays at index 2 and does not slide onto another item.
             EXPECT_EQ(s.Wup.物品数量[1], 0);
             EXPECT_EQ(s.Wup.物品数量[2], 6);
         },
         {"wupdata.cfg"}},
        {"a soul total beyond the range of a real",
         {{"cwdata.cgf", R"({"cw":{"data1":30.5,"data2":1e999,"data4":-)" + kHuge + R"(.5,"data6":12}})"}},
         false, {},
         [](const GameState& s) {
             // The 30.5 in the file arrives as the whole number 30.
             EXPECT_TRUE(s.Shouhundata.兽魂的伤害总和.sameAs(Number(30)));
             EXPECT_TRUE(s.Shouhundata.兽魂的最大血量加成总和.sameAs(Number(0)));
             EXPECT_TRUE(s.Shouhundata.兽魂的防御值加成总和.sameAs(Number(0.0)));
             EXPECT_EQ(s.Shouhundata.兽魂的背包大小, 12);
         },
         {"cwdata.cgf"}},
        {"the largest and smallest whole numbers are no damage",
         {{"Rambs.cfg", R"({"ramb":{"h":9223372036854775807,"j":-9223372036854775808}})"},
          {"HeroData.cfg", R"({"Hero":{"icon":)" + icons("hero", {1, 12}) + "}}"}},
         false, {},
         [](const GameState& s) {
             // The exact ends of the range must pass: this value is one below the one refused as a
             // hero level above, and neither file is set aside.
             EXPECT_EQ(s.HeroData.红宝石数量, kMax);
             EXPECT_EQ(s.HeroData.金石, kMin);
             EXPECT_EQ(s.HeroLattice.GetHeroIcon, (std::vector<Icon>{Icon::hero(1), Icon::hero(12)}));
         },
         {}},
        {"an empty stage list",
         {{"level.cfg", R"({"level":{"data":[]}})"}},
         false, {},
         [](const GameState& s) { EXPECT_EQ(s.EnemyState.关卡信息, kDefaultStages); },
         {"level.cfg"}},
        {"a stage list with no text in it",
         {{"level.cfg", R"({"level":{"data":[1,null,{"$icon":"hero:1"},99999999999999999999]}})"}},
         false, {},
         [](const GameState& s) { EXPECT_EQ(s.EnemyState.关卡信息, kDefaultStages); },
         {"level.cfg"}},
        {"an empty stage list never closes stages already open",
         {{"level.cfg", R"({"level":{"data":[]}})"}},
         false, [](GameState& s) { s.EnemyState.关卡信息 = kFourStages; },
         [](const GameState& s) { EXPECT_EQ(s.EnemyState.关卡信息, kFourStages); },
         {"level.cfg"}},
        {"empty stage lists in both sets",
         // The second set writes save_gq.cfg before it reads it, so only level.cfg is ever read.
         {{"level.cfg", R"({"level":{"data":[]}})"}, {"save_gq.cfg", R"({"gq":{"names":[]}})"}},
         true, {},
         [](const GameState& s) { EXPECT_EQ(s.EnemyState.关卡信息, kDefaultStages); },
         {"level.cfg"}},
        {"repeated icons in Auto's owned lists",
         {{"HeroData.cfg", R"({"Hero":{"icon":)" + icons("hero", {1, 12, 1, 0, 12}) + "}}"},
          {"wupdata.cfg", R"({"wup":{"icon":)" + icons("item", {2, 0, 2}) + "}}"},
          {"cwdata.cgf", R"({"cw":{"icon":)" + icons("soul", {3, 3, 5}) + R"(,"data9":)" + icons("soul", {5, 5}) + "}}"}},
         false, {},
         [](const GameState& s) {
             // The first occurrence of an icon keeps its place and later ones are dropped, so 1,
             // 12, 1, 0, 12 becomes 1, 12, 0. A repeat counts as damage, which is why the file is
             // expected among those kept aside.
             EXPECT_EQ(s.HeroLattice.GetHeroIcon, (std::vector<Icon>{Icon::hero(1), Icon::hero(12), Icon::hero(0)}));
             EXPECT_EQ(s.Wup.物品背包, (std::vector<Icon>{Icon::item(2), Icon::item(0)}));
             EXPECT_EQ(s.Shouhundata.ImageIcon, (std::vector<Icon>{Icon::soul(3), Icon::soul(5)}));
             EXPECT_EQ(s.Shouhundata.已上架的兽魂, (std::vector<Icon>{Icon::soul(5)}));
         },
         {"HeroData.cfg", "wupdata.cfg", "cwdata.cgf"}},
        {"repeated icons in the second set's owned lists",
         {{"herolattice.cfg", R"({"herolattice":{"icon":)" + icons("hero", {1, 1, 2}) + "}}"},
          {"allwupicon.cfg", R"({"wupdata":{"wup":)" + icons("item", {1, 1}) + "}}"},
          {"allshouhun.cfg", R"({"shouhun":{"res":)" + icons("soul", {7, 8, 7, 7}) + "}}"},
          {"shouhundatas.cfg", R"({"shouhun":{"num":1,"icons":)" + icons("soul", {7, 7}) + "}}"}},
         true, {},
         [](const GameState& s) {
             EXPECT_EQ(s.HeroLattice.GetHeroIcon, (std::vector<Icon>{Icon::hero(1), Icon::hero(2)}));
             EXPECT_EQ(s.Wup.物品背包, (std::vector<Icon>{Icon::item(1)}));
             // The same rule in the second set: 7, 8, 7, 7 becomes 7, 8.
             EXPECT_EQ(s.Shouhundata.ImageIcon, (std::vector<Icon>{Icon::soul(7), Icon::soul(8)}));
             EXPECT_EQ(s.Shouhundata.已上架的兽魂, (std::vector<Icon>{Icon::soul(7)}));
         },
         {"herolattice.cfg", "allwupicon.cfg", "allshouhun.cfg", "shouhundatas.cfg"}},
        {"a heal threshold beyond the range of a real",
         {{"shouhunssj.cfg", R"({"add":{"hp":-1e400}})"}},
         true, {},
         [](const GameState& s) { EXPECT_EQ(s.AddHp.加血百分比, 0.0); },
         {"shouhunssj.cfg"}},
    };
    for (const LoadCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Files and .bad copies of the previous case would otherwise be loaded or counted in this
        // one.
        fs::remove_all(dir);
        fs::create_directories(dir);
        err.str("");
        for (const auto& [name, text] : c.files) put(at(name), text);
        // The check comes before any tick, so it sees the fields as loaded and not after a save
        // cycle.
        auto launch = [&] {
            start(c.before);
            if (c.scene) enterScene();
            c.check(*state);
        };
        launch();
        // The save cycle rewrites the files. Looking at the .bad copies only afterwards shows that
        // they still hold the original bytes once the live files have been replaced.
        tick();
        EXPECT_EQ(keptAside(), c.keptAside);
        for (const auto& [name, text] : c.files) {
            if (fs::exists(at(name + ".bad"))) {
                EXPECT_EQ(slurp(at(name + ".bad")), text) << name << " kept as it was";
            }
        }
        // Each file loaded: nothing is restored or reset; a damaged one is named in one line.
        std::istringstream said(err.str());
        for (std::string line; std::getline(said, line);) {
            // A message passes only if it names a file of this case and says its readable part was
            // kept, so a report about another file or another outcome fails.
            const bool named = std::any_of(c.files.begin(), c.files.end(), [&](const auto& f) {
                return line.find(f.first + " in ") != std::string::npos &&
                       line.find("what can be read of it is kept") != std::string::npos;
            });
            EXPECT_TRUE(named) << line;
        }
        // The rewritten files load whole and clean, with the same fields.
        for (const std::string& name : c.keptAside) fs::remove(at(name + ".bad"));
        // The old .bad copies are gone by now, so one found after this launch must have been made
        // from a file the game wrote.
        launch();
        tick();
        EXPECT_EQ(keptAside(), std::vector<std::string>{});
    }
}

// A value a file cannot hold never reaches a field even when it is in memory, as a container
// handed over by the writer is.
TEST(FieldReaderTest, NeverTakesARealThatIsNotFinite) {
    const double inf = std::numeric_limits<double>::infinity(), nan = std::numeric_limits<double>::quiet_NaN();
    // Such values are put straight into the container, with no text to parse, so the reader itself
    // has to refuse them.
    for (const double bad : {inf, -inf, nan}) {
        SCOPED_TRACE(bad);
        eng::SettingsFile f;
        f.set("s", "real", bad);
        f.set("s", "number", bad);
        // One bad key beside a good one, to show that a record is judged key by key.
        f.set("s", "record", eng::Dict{{"Hp", bad}, {"MaxHp", 9}});
        game::FieldReader in(f);
        // The starting values are not zero, so a field reset to zero could not pass for one left
        // alone.
        double real = 0.25;
        Number number = 3;
        game::RecordPtr record = game::makeRecord([] {
            game::Record r;
            r.set("Hp", 5.5);
            r.set("MaxHp", 1);
            return r;
        }());
        in.real("s", "real", real);
        in.number("s", "number", number);
        in.record("s", "record", record);
        EXPECT_TRUE(in.damaged());
        EXPECT_EQ(real, 0.25);
        EXPECT_TRUE(number.sameAs(Number(3)));
        EXPECT_TRUE(record->num("Hp").sameAs(Number(5.5)));
        // The good key replaces the earlier 1 although Hp beside it was refused.
        EXPECT_TRUE(record->num("MaxHp").sameAs(Number(9)));
    }
}

// --- Amounts that never overflow ---

TEST(Amounts, StopAtTheEndsOfTheRange) {
    // Both sides of the edge are covered: kMax - 5 plus 5 lands on kMax unaided, plus 6 is held
    // there. Adding kMax and kMin gives a plain -1, so operands at the ends are not capped when
    // their sum fits.
    const struct {
        int64_t a, b, want;
    } cases[] = {
        {100, 50, 150},         {kMax - 5, 5, kMax},   {kMax - 5, 6, kMax}, {kMax, kMax, kMax},
        {kMin + 5, -6, kMin},   {kMin, kMin, kMin},    {kMax, kMin, -1},    {-3, 10, 7},
    };
    for (const auto& c : cases) EXPECT_EQ(game::addAmount(c.a, c.b), c.want) << c.a << " + " << c.b;
}

TEST(Amounts, NumbersStayWhatASaveFileCanHold) {
    // Reals stop at plus or minus kMaxReal and NaN becomes 0.0; whole numbers stop at kMin or
    // kMax. Negating kMin, or dividing it by -1, would give 2 to the 63rd, one above kMax, which
    // plain 64-bit arithmetic cannot represent.
    const struct {
        const char* what;
        Number got, want;
    } cases[] = {
        {"huge MaxHp plus a huge soul total", Number(1.5e308) + Number(1.5e308), Number(kMaxReal)},
        {"below the lowest real", Number(-kMaxReal) * Number(2), Number(-kMaxReal)},
        {"a real divided by zero", Number(1.0) / Number(0.0), Number(kMaxReal)},
        {"zero by zero", Number(0.0) / Number(0.0), Number(0.0)},
        {"infinity made into a number", Number(std::numeric_limits<double>::infinity()), Number(kMaxReal)},
        {"NaN made into a number", Number(std::numeric_limits<double>::quiet_NaN()), Number(0.0)},
        {"a long double beyond the double range", Number(1e400L), Number(kMaxReal)},
        {"experience at the end of the range", Number(kMax) + Number(10), Number(kMax)},
        {"hit points below the range", Number(kMin) - Number(1), Number(kMin)},
        {"a whole product beyond the range", Number(kMax / 2 + 1) * Number(-2), Number(kMin)},
        {"the lowest whole number negated", -Number(kMin), Number(kMax)},
        {"the lowest whole number over -1", Number(kMin) / Number(-1), Number(kMax)},
    };
    for (const auto& c : cases) EXPECT_TRUE(c.got.sameAs(c.want)) << c.what << ": got " << format(c.got);
}

// A hero whose MaxHp and soul bonus add up past the largest real enters play: its record is still
// saved, and reads back as the largest real.
TEST_F(Loading, HugeRecordStillSaves) {
    start();
    game::installHeroTemplates(*state);
    // Each 1.7e308 fits a double by itself, but their sum of 3.4e308 does not, so the cap is
    // reached only when the two are added on entry.
    state->Hero.托尔斯->set("MaxHp", 1.7e308);
    state->Shouhundata.兽魂的最大血量加成总和 = Number(1.7e308);
    tree->root().addChild(state->HeroData.HeroScene[1]());  // entry sets Hp to MaxHp plus the bonus
    tick();
    // Read back from disk through a fresh SettingsFile, so the test sees what was written and not
    // what memory holds.
    eng::SettingsFile f;
    ASSERT_TRUE(f.load(at("HeroData.cfg")));
    const eng::Value* record = f.read("Hero", "data1");
    // Assertions that stop the test, because the pointers are dereferenced below.
    ASSERT_NE(record, nullptr);
    ASSERT_NE(record->find("Hp"), nullptr);
    // Exact equality also requires the written text to keep enough digits to restore the largest
    // double unchanged.
    EXPECT_EQ(*record->find("Hp"), eng::Value(kMaxReal));
    EXPECT_EQ(game::findAutoSave(*tree)->folder().stats().failed, 0u);
    EXPECT_EQ(err.str(), "");
}

// Every grant that adds to a currency, a count or a size stops at the cap.
TEST(Amounts, GrantsStopAtTheCap) {
    GameState st;
    st.enterPlay();
    // The starting amounts lie 1, 0 and 2 below the cap, and the grants of 30, 5 and 3 would each
    // carry them past it.
    st.HeroData.红宝石数量 = kMax - 1;
    st.HeroData.金石 = kMax;
    st.Wup.物品数量[game::kItem血瓶] = kMax - 2;
    using K = game::DropStep::Kind;
    game::applyDrop(st, {{K::Rubies, 0, 30, "r"}, {K::Gold, 0, 5, "g"}, {K::Item, game::kItem血瓶, 3, "i"}});
    EXPECT_EQ(st.HeroData.红宝石数量, kMax);
    EXPECT_EQ(st.HeroData.金石, kMax);
    EXPECT_EQ(st.Wup.物品数量[game::kItem血瓶], kMax);

    // The soul grid counts its slots at every entry into play.
    eng::SceneTree tree;
    st.Shouhundata.兽魂的背包大小 = kMax - 1;
    // The start is one below the cap, so the first slot counted reaches it and any further slot
    // must leave the size there. The tree is declared after st and is therefore destroyed before
    // the state its nodes use.
    tree.root().addChild(game::build兽魂(st));
    EXPECT_EQ(st.Shouhundata.兽魂的背包大小, kMax);
}

}  // namespace
