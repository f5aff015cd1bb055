// The two save sets: Auto's start-up load and half-second cycle, the second set of the main game
// scene, and what happens to files that are missing, damaged or cannot be written.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <thread>

#include "engine/core/scene_tree.h"
#include "game/save/auto_save.h"
#include "game/save/second_save.h"
#include "game/state/game_state.h"

namespace fs = std::filesystem;
using game::AutoSave;
using game::GameState;
using game::Icon;
using game::Number;

namespace {

// The test's name and the process id keep tests running in parallel out of each other's files.
// Process ids come round again, so leftovers under the same name are removed before the directory
// is made.
fs::path freshDir(const std::string& tag) {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    fs::path dir = fs::temp_directory_path() /
                   ("canglan-" + tag + "-" + info->test_suite_name() + "-" + info->name() + "-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

// Reads in binary so that comparisons are byte for byte. A missing file gives an empty string,
// just like an empty one, so a test that cares about the difference must check existence itself.
std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Counts newline characters, so a report is counted only once its line is ended.
long lines(const std::string& s) { return std::count(s.begin(), s.end(), '\n'); }

void put(const fs::path& p, const std::string& text) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << text;
}

// The names must match the disk exactly, including the extension of cwdata.cgf, which differs from
// the others.
const char* const kAutoFiles[] = {"HeroData.cfg",  "wupdata.cfg", "cwdata.cgf", "level.cfg",  "Rambs.cfg",
                                  "upbuttons.cfg", "ywcd.cfg",    "hljz.cfg",   "ywcdss.cfg", "shatasup.cfg"};
const char* const kSecondFiles[] = {"herolattice.cfg", "allwup.cfg",       "allwupicon.cfg",
                                    "allshouhun.cfg",  "herobaos.cfg",     "save_gq.cfg",
                                    "shouhundatas.cfg", "shouhunj.cfg",    "shouhunssj.cfg"};

// One run of the game over a data directory: the global objects, a tree with Auto, and the roster
// filled after the load, as the game starts.
class Saves : public ::testing::Test {
protected:
    void SetUp() override { dir = freshDir("save"); }
    void TearDown() override {
        stop();
        fs::remove_all(dir);
    }

    // A launch: fresh objects with their built-in values, then Auto's start-up load. `before`
    // changes the built-in values first, as other start-up code could.
    AutoSave& start(const std::function<void(GameState&)>& before = {}) {
        // The previous run is torn down before the new one loads, so two Autos never work on the
        // same directory. The reference handed back belongs to the tree and is dead after the next
        // start() or stop(). Reports from every launch of a test gather in the same err stream.
        stop();
        state = std::make_unique<GameState>();
        if (before) before(*state);
        tree = std::make_unique<eng::SceneTree>();
        auto* a = static_cast<AutoSave*>(tree->addAutoload(std::make_unique<AutoSave>(*state, dir, &err)));
        // Comes after Auto has loaded, because loading puts new record objects into the named hero
        // fields. A roster filled earlier would go on pointing at the built-in records, and
        // level-ups would not show in it.
        state->enterPlay();
        return *a;
    }
    // Can be called with nothing running, as resetting an empty pointer does nothing. start() and
    // TearDown() both rely on that.
    void stop() {
        tree.reset();  // before the state its nodes reach
        state.reset();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) tree->frame();
    }
    // A frame advances the tree by a sixtieth of a second, so 30 frames make the 0.5 seconds of
    // Auto's countdown. Tests that count frames by hand depend on this step.
    void tick() { frames(30); }  // one half-second save cycle

    fs::path at(const std::string& name) const { return dir / name; }
    eng::SettingsFile file(const std::string& name) const {
        eng::SettingsFile f;
        EXPECT_TRUE(f.load(at(name))) << name << " does not load:\n" << slurp(at(name));
        return f;
    }
    // Reads the file afresh on each call, so it shows what the disk holds now. The loaded file is
    // stored in files_ because the returned reference points into it. A missing key fails the test
    // but gives an empty value, so the caller's comparison does not follow a null pointer.
    const eng::Value& value(const std::string& name, const char* section, const char* key) {
        files_.push_back(std::make_unique<eng::SettingsFile>(file(name)));
        const eng::Value* v = files_.back()->read(section, key);
        static const eng::Value nil;
        EXPECT_NE(v, nullptr) << name << " lacks " << section << "/" << key;
        return v ? *v : nil;
    }

    fs::path dir;
    std::ostringstream err;
    std::unique_ptr<GameState> state;
    std::unique_ptr<eng::SceneTree> tree;

private:
    // Grows by one file per value() call and is freed with the fixture, which keeps every
    // reference handed out valid until the test ends.
    std::vector<std::unique_ptr<eng::SettingsFile>> files_;
};

eng::Value icons(std::initializer_list<const char*> ids) {
    eng::Array a;
    for (const char* id : ids) a.emplace_back(eng::IconRef{id});
    return a;
}

// --- Auto: first start and the cycle ---

TEST_F(Saves, FirstStartWritesTheTenFilesWithTheBuiltInValues) {
    // No frame has run when the files are checked, so they must come from the start-up load itself
    // and not from the first cycle.
    AutoSave& a = start();
    for (const char* name : kAutoFiles) EXPECT_TRUE(fs::is_regular_file(at(name))) << name;
    EXPECT_FALSE(fs::exists(at("huiydatas.cfg"))) << "the membership file is only read";
    EXPECT_FALSE(state->HeroData.开通会员);

    EXPECT_EQ(value("HeroData.cfg", "Hero", "icon"), icons({"hero:1"}));
    EXPECT_EQ(value("Rambs.cfg", "ramb", "h"), eng::Value(100));
    EXPECT_EQ(value("Rambs.cfg", "ramb", "j"), eng::Value(100));
    EXPECT_EQ(value("level.cfg", "level", "data"), (eng::Value(eng::Array{"起源之地", "无尽沙海（5级）"})));
    EXPECT_EQ(value("wupdata.cfg", "wup", "num"), eng::Value(eng::Array(25, eng::Value(0))));
    EXPECT_EQ(value("upbuttons.cfg", "hero", "upbutton"), eng::Value(false));
    EXPECT_EQ(value("ywcd.cfg", "heros", "yw").find("Name")->as<std::string>(), "影王");
    EXPECT_EQ(value("hljz.cfg", "heros", "yw").find("Name")->as<std::string>(), "幻灵剑主");
    EXPECT_EQ(file("shatasup.cfg").section("shouhundata")->size(), 17u);
    EXPECT_EQ(file("cwdata.cgf").section("cw")->size(), 11u);

    // Keys in the order the file lists them.
    std::vector<std::string> keys;
    // Kept in a named variable because section() points into the file. Looping directly over the
    // section of a temporary would read a file already destroyed.
    const eng::SettingsFile heroData = file("HeroData.cfg");
    for (auto& [k, _] : *heroData.section("Hero")) keys.push_back(k);
    EXPECT_EQ(keys, (std::vector<std::string>{"icon", "data1", "data2", "data3", "data4"}));
    EXPECT_EQ(value("HeroData.cfg", "Hero", "data1").find("Name")->as<std::string>(), "托尔斯");
    EXPECT_EQ(value("HeroData.cfg", "Hero", "data4").find("Name")->as<std::string>(), "光神");

    ASSERT_NE(a.countdown(), nullptr);
    EXPECT_FALSE(a.countdown()->isStopped());
    EXPECT_FALSE(a.countdown()->oneShot);
    EXPECT_DOUBLE_EQ(a.countdown()->waitTime, 0.5);
    EXPECT_TRUE(err.str().empty()) << err.str();
}

TEST_F(Saves, BuiltInRealBecomesWholeAtStartAndTheNextCycleWritesTheWholeNumber) {
    start();
    EXPECT_TRUE(state->Hero.托尔斯->num("DefenseValue").sameAs(Number(1)));
    // Written at start from the built-in record, before the conversion ran.
    EXPECT_EQ(*value("HeroData.cfg", "Hero", "data1").find("DefenseValue"), eng::Value(1.0));
    // The file still holds the real 1.0 while memory holds the whole 1, so the cycle has to see a
    // difference in kind alone as a change. AttackDamage is a real by its fixed kind and stays
    // 10.0.
    tick();
    EXPECT_EQ(*value("HeroData.cfg", "Hero", "data1").find("DefenseValue"), eng::Value(1));
    EXPECT_EQ(*value("HeroData.cfg", "Hero", "data1").find("AttackDamage"), eng::Value(10.0));
}

TEST_F(Saves, CycleWritesWhatChangedWithinHalfASecond) {
    AutoSave& a = start();
    tick();
    state->HeroData.金石 = 40;
    state->Wup.物品数量[5] = 3;
    game::grant(state->Wup.物品背包, Icon::item(5));
    // The tick above ended exactly on a cycle, so 29 frames stop one short of the next and the
    // single frame after them completes it.
    frames(29);
    EXPECT_EQ(value("Rambs.cfg", "ramb", "j"), eng::Value(100)) << "not yet: the next cycle is a frame away";
    frames(1);
    EXPECT_EQ(value("Rambs.cfg", "ramb", "j"), eng::Value(40));
    EXPECT_EQ(value("wupdata.cfg", "wup", "icon"), icons({"item:5"}));
    EXPECT_EQ(value("wupdata.cfg", "wup", "num").as<eng::Array>()[5], eng::Value(3));

    // A cycle with nothing changed leaves every file as it is.
    const auto before = a.folder().stats();
    tick();
    EXPECT_EQ(a.folder().stats().written, before.written);
    // Ten skips, one for each file of Auto's set. No scene with the second set is open here, so
    // nothing else adds to the count.
    EXPECT_EQ(a.folder().stats().skipped, before.skipped + 10);
}

TEST_F(Saves, CycleKeepsGoingAcrossSceneChanges) {
    start();
    tree->registerScene("a", [] { return std::make_unique<eng::Node>("a"); });
    tree->registerScene("b", [] { return std::make_unique<eng::Node>("b"); });
    tree->changeSceneNow("a");
    tree->changeScene("b");
    // changeScene() is carried out by the next frame, unlike changeSceneNow(). With this frame
    // spent, the next cycle falls on the 29th of the 30 frames in tick(), after the new value was
    // set.
    frames(1);
    ASSERT_EQ(tree->currentSceneName(), "b");
    state->HeroData.红宝石数量 = 5;
    tick();
    EXPECT_EQ(value("Rambs.cfg", "ramb", "h"), eng::Value(5));
}

// --- Auto: loading ---

TEST_F(Saves, OneMissingFileIsRecreatedWhileTheOthersAreReadWhenNoBackupHeldIt) {
    start();
    // With a backup present, the missing file could be brought back from it, and the fall back to
    // built-in values would not be seen.
    fs::remove_all(at("backups"));
    state->HeroData.红宝石数量 = 777;
    game::grant(state->HeroLattice.GetHeroIcon, Icon::hero(2));
    state->EnemyState.关卡信息.push_back("幽暗森林（10级）");
    tick();
    // Hand-written, so a rewrite would show.
    put(at("Rambs.cfg"), R"({"ramb":{"h":777,"j":888}})");
    fs::remove(at("level.cfg"));

    start();
    EXPECT_EQ(state->HeroData.红宝石数量, 777);
    // The game never held 888 in memory, so this amount can only have come from the hand-written
    // file.
    EXPECT_EQ(state->HeroData.金石, 888);
    EXPECT_EQ(state->HeroLattice.GetHeroIcon, (std::vector<Icon>{Icon::hero(1), Icon::hero(2)}));
    EXPECT_EQ(slurp(at("Rambs.cfg")), R"({"ramb":{"h":777,"j":888}})") << "read, not rewritten";
    // The third stage was saved in level.cfg alone among Auto's files. With that file gone the
    // list is back to its two built-in names, while rubies and heroes keep their saved state.
    EXPECT_EQ(state->EnemyState.关卡信息, (std::vector<std::string>{"起源之地", "无尽沙海（5级）"}));
    EXPECT_EQ(value("level.cfg", "level", "data"), (eng::Value(eng::Array{"起源之地", "无尽沙海（5级）"})));
}

TEST_F(Saves, RosterHoldsTheLoadedRecords) {
    start();
    state->Hero.托尔斯->set("Lv", Number(7));
    tick();

    game::RecordPtr builtIn;
    // The hook runs before the load, so this catches the record the game was built with, to be
    // compared with the one in place afterwards.
    start([&](GameState& s) { builtIn = s.Hero.托尔斯; });
    // The roster is indexed by hero code, 0 to 13, so 托尔斯 with code 1 sits at index 1.
    ASSERT_EQ(state->Hero.HeroDatas.size(), 14u);
    EXPECT_NE(state->Hero.托尔斯, builtIn) << "the load gives a record of its own";
    EXPECT_EQ(state->Hero.HeroDatas[1], state->Hero.托尔斯);
    EXPECT_TRUE(state->Hero.HeroDatas[1]->num("Lv").sameAs(Number(7)));
    state->Hero.托尔斯->set("Lv", Number(8));  // a level-up through the named field
    EXPECT_TRUE(state->Hero.HeroDatas[1]->num("Lv").sameAs(Number(8)));
    for (int code : {0, 2, 11, 12, 13})
        EXPECT_EQ(state->Hero.HeroDatas[code], *state->Hero.record(code)) << "code " << code;
}

struct ConversionCase {
    const char* key;
    Number saved;
    Number loaded;  // exactly: kind and value
};

TEST_F(Saves, NumbersComeBackInTheirFixedKinds) {
    // Whole-number keys lose their fraction towards zero, so 87.9 gives 87 and -3.7 gives -3, not
    // -4. Real keys go the other way: 45 comes back as 45.0 and -4 as -4.0. MinHp and ExpState
    // show that a real key keeps its fraction.
    const ConversionCase heroKeys[] = {
        {"Hp", Number(87.9), Number(87)},           {"MaxHp", Number(600.5), Number(600)},
        {"SpellDamage", Number(-3.7), Number(-3)},  {"DefenseValue", Number(20.2), Number(20)},
        {"Lv", Number(15.0), Number(15)},           {"MaxLV", Number(15), Number(15)},
        {"ExpMaxValue", Number(20.9), Number(20)},  {"AttackDamage", Number(45), Number(45.0)},
        {"AttackSpeed", Number(-4), Number(-4.0)},  {"Critical_Strike", Number(0), Number(0.0)},
        {"MinHp", Number(0.5), Number(0.5)},        {"ExpState", Number(3.5), Number(3.5)},
    };
    start();
    for (auto& c : heroKeys) state->Hero.光神->set(c.key, c.saved);
    game::ShouhunGlobal& s = state->Shouhundata;
    // The same rule for the soul totals: the first two come back whole, 30.5 as 30 and 12.7 as 12.
    // The other three are reals, so 2.5 stays and the whole 3 and 4 return as 3.0 and 4.0.
    s.兽魂的伤害总和 = 30.5;
    s.兽魂的最大血量加成总和 = 12.7;
    s.兽魂的防御值加成总和 = 2.5;
    s.兽魂的法术伤害加成总和 = 3;
    s.兽魂的暴击加成总和 = 4;
    tick();
    // The conversion belongs to loading, not saving: the fraction is still in the file and is
    // dropped by the next start.
    EXPECT_EQ(value("cwdata.cgf", "cw", "data1"), eng::Value(30.5)) << "saved as held";

    start();
    for (auto& c : heroKeys)
        EXPECT_TRUE(state->Hero.光神->num(c.key).sameAs(c.loaded))
            << c.key << ": got " << format(state->Hero.光神->num(c.key));
    const game::ShouhunGlobal& t = state->Shouhundata;
    EXPECT_TRUE(t.兽魂的伤害总和.sameAs(Number(30)));
    EXPECT_TRUE(t.兽魂的最大血量加成总和.sameAs(Number(12)));
    EXPECT_TRUE(t.兽魂的防御值加成总和.sameAs(Number(2.5)));
    EXPECT_TRUE(t.兽魂的法术伤害加成总和.sameAs(Number(3.0)));
    EXPECT_TRUE(t.兽魂的暴击加成总和.sameAs(Number(4.0)));
    // The four records of the heroes no file holds are left alone.
    EXPECT_TRUE(state->Hero.赤焰龙皇->num("DefenseValue").sameAs(Number(1.0)));
}

TEST_F(Saves, StarLevelsFileMissingKeysKeepsThoseLevels) {
    eng::SettingsFile f;
    // The number in a key is not the soul's index: key3 belongs to souls[0] and key1 to souls[5].
    // Matching the two by position would give levels to the wrong souls.
    f.set("shouhundata", "key3", 4);  // 白鹰
    f.set("shouhundata", "key1", 2);  // 冰火石灵
    ASSERT_TRUE(f.save(at("shatasup.cfg")));
    // A level of 3 set before the load tells a level that was kept from one reset to the built-in
    // 0.
    start([](GameState& s) { s.Shouhundata.souls[4].星等 = 3; });  // 暗鹰, key5: absent
    EXPECT_EQ(state->Shouhundata.souls[0].星等, 4);
    EXPECT_EQ(state->Shouhundata.souls[5].星等, 2);
    EXPECT_EQ(state->Shouhundata.souls[4].星等, 3);
    EXPECT_EQ(state->Shouhundata.souls[1].星等, 0);
    tick();
    const eng::SettingsFile stars = file("shatasup.cfg");
    const eng::Dict* keys = stars.section("shouhundata");
    ASSERT_NE(keys, nullptr);
    ASSERT_EQ(keys->size(), 17u);
    // Although the file began with two keys in reverse order, the cycle writes all 17 in their
    // fixed order. The fifth entry is therefore key5, with the level that was kept in memory.
    EXPECT_EQ((*keys)[4], (std::pair<std::string, eng::Value>{"key5", 3}));
    EXPECT_FALSE(fs::exists(at("shatasup.cfg.bad"))) << "missing keys are no damage";
}

TEST_F(Saves, MembershipIsReadButNeverWritten) {
    eng::SettingsFile f;
    f.set("huiys", "datas", true);
    ASSERT_TRUE(f.save(at("huiydatas.cfg")));
    const std::string before = slurp(at("huiydatas.cfg"));
    start();
    EXPECT_TRUE(state->HeroData.开通会员);
    // Memory now disagrees with the file, so a cycle that did write the membership would change
    // its bytes and be caught below.
    state->HeroData.开通会员 = false;
    tick();
    EXPECT_EQ(slurp(at("huiydatas.cfg")), before);
}

// --- Damaged files ---

struct DamageCase {
    const char* what;
    const char* file;
    std::string text;
    // Runs twice for each case, after the damaged file was read and again after a restart from the
    // rewritten one, so it may test only values that survive a save.
    std::function<void(const GameState&)> check;  // what the objects hold after the start
    bool loads;  // loads, parts used: rewritten by the next cycle; else rewritten at once
};

TEST_F(Saves, DamagedFileKeepsWhatCanBeReadAndIsKeptAsideBeforeItIsReplaced) {
    // An empty file counts as damage, unlike a missing one. In the truncated text the rubies are
    // legible, yet nothing is taken from a file that does not parse. The binary case passes its
    // length of 10 because the text begins with a zero byte, which would otherwise end it at once.
    const DamageCase cases[] = {
        {"empty", "Rambs.cfg", "", [](auto& s) { EXPECT_EQ(s.HeroData.金石, 100); }, false},
        {"truncated", "Rambs.cfg", R"({"ramb":{"h":5,"j":)", [](auto& s) { EXPECT_EQ(s.HeroData.红宝石数量, 100); },
         false},
        {"binary", "HeroData.cfg", std::string("\x00\xff\x10garbage", 10),
         [](auto& s) { EXPECT_EQ(s.HeroLattice.GetHeroIcon, std::vector<Icon>{Icon::hero(1)}); }, false},
        {"not sections", "level.cfg", R"(["起源之地"])",
         [](auto& s) { EXPECT_EQ(s.EnemyState.关卡信息.size(), 2u); }, false},
        {"a text where a number belongs", "Rambs.cfg", R"({"ramb":{"h":"500","j":777}})",
         [](auto& s) {
             // The text "500" is not turned into a number, so the rubies keep their built-in 100.
             // The sound value beside it is still taken: damage is judged key by key.
             EXPECT_EQ(s.HeroData.红宝石数量, 100);
             EXPECT_EQ(s.HeroData.金石, 777);
         },
         true},
        {"a real where a whole number belongs", "Rambs.cfg", R"({"ramb":{"h":5.0,"j":6}})",
         [](auto& s) { EXPECT_EQ(s.HeroData.红宝石数量, 100); }, true},
        {"icons with strays", "HeroData.cfg",
         R"({"Hero":{"icon":[{"$icon":"hero:1"},"hero:2",{"$icon":"item:3"},{"$icon":"hero:99"},{"$icon":"hero:12"}]}})",
         [](auto& s) { EXPECT_EQ(s.HeroLattice.GetHeroIcon, (std::vector<Icon>{Icon::hero(1), Icon::hero(12)})); },
         true},
        {"record with a text for a number and a key missing", "ywcd.cfg",
         R"({"heros":{"yw":{"Name":"影王","Lv":"9","MaxHp":250,"Extra":[1]}}})",
         [](auto& s) {
             const game::Record& r = *s.Hero.影王;
             // Lv is a text in the file and keeps its built-in 1, while MaxHp is usable and
             // becomes 250. Extra is no key of the record, so it is dropped and the size stays 14.
             EXPECT_TRUE(r.num("Lv").sameAs(Number(1)));
             EXPECT_TRUE(r.num("MaxHp").sameAs(Number(250)));
             EXPECT_TRUE(r.num("ExpMaxValue").sameAs(Number(100))) << "absent: kept";
             EXPECT_FALSE(r.has("Extra"));
             EXPECT_EQ(r.size(), 14u);
         },
         true},
        {"a record that is not one", "hljz.cfg", R"({"heros":{"yw":[1,2]}})",
         [](auto& s) { EXPECT_EQ(s.Hero.幻灵剑主->text("Name"), "幻灵剑主"); }, true},
        {"counts of the wrong length and kind", "wupdata.cfg", R"({"wup":{"num":[4,"x",6]}})",
         [](auto& s) {
             // Three entries are read into a list that must keep its 25 places. The stray text
             // leaves a 0 in its own place and does not shift the 6 after it.
             EXPECT_EQ(s.Wup.物品数量.size(), 25u);
             EXPECT_EQ(s.Wup.物品数量[0], 4);
             EXPECT_EQ(s.Wup.物品数量[1], 0);
             EXPECT_EQ(s.Wup.物品数量[2], 6);
         },
         true},
        {"star levels out of range", "shatasup.cfg", R"({"shouhundata":{"key3":9,"key4":-2,"key2":1.5}})",
         [](auto& s) {
             // Levels are held between 0 and 5, so 9 becomes 5 and -2 becomes 0. The 1.5 is of the
             // wrong kind and is ignored, not cut down to 1.
             EXPECT_EQ(s.Shouhundata.souls[0].星等, 5);
             EXPECT_EQ(s.Shouhundata.souls[1].星等, 0);
             EXPECT_EQ(s.Shouhundata.souls[3].星等, 0);
         },
         true},
        {"stage names with a number among them", "level.cfg", R"({"level":{"data":["起源之地",5,"无尽沙海（5级）"]}})",
         [](auto& s) { EXPECT_EQ(s.EnemyState.关卡信息, (std::vector<std::string>{"起源之地", "无尽沙海（5级）"})); },
         true},
    };
    for (const DamageCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case gets an emptied directory, so no backup or kept-aside file from the case
        // before can influence it.
        fs::remove_all(dir);
        fs::create_directories(dir);
        const std::string& text = c.text;
        put(at(c.file), text);
        start();
        c.check(*state);
        const fs::path aside = at(std::string(c.file) + ".bad");
        EXPECT_TRUE(fs::exists(aside)) << "kept aside at the start, as it was";
        tick();
        ASSERT_TRUE(fs::exists(aside));
        // The cycle has just replaced the damaged file, and the copy must still hold the original
        // bytes, not the repaired content.
        EXPECT_EQ(slurp(aside), text) << "kept aside as it was";
        eng::SettingsFile f;
        EXPECT_TRUE(f.load(at(c.file))) << "replaced by a whole file";
        // The next start reads the rewritten file without finding damage.
        fs::remove(aside);
        // With the old copy deleted, a new .bad file could only mean that the rewritten file was
        // judged damaged too. Checking the values again shows that the repaired state is what was
        // saved.
        start();
        c.check(*state);
        tick();
        EXPECT_FALSE(fs::exists(aside));
    }
    // Each damaged file is named once, on its own line, with what became of it; nothing else is said.
    std::istringstream said(err.str());
    for (std::string line; std::getline(said, line);)
        EXPECT_TRUE(line.find("cannot be read and no backup holds a whole save with it") != std::string::npos ||
                    line.find("cannot use and no backup holds a whole save with it; what can be read") != std::string::npos)
            << line;
}

TEST_F(Saves, OnlyTheLatestUnreadableFileIsKeptAside) {
    put(at("Rambs.cfg"), "first {");
    start();
    // The first start has already replaced the damaged file with a whole one, so it is damaged
    // anew to make a second copy compete for the same .bad name.
    put(at("Rambs.cfg"), "second {");
    start();
    EXPECT_EQ(slurp(at("Rambs.cfg.bad")), "second {");
    int asides = 0;
    // Matches .bad anywhere in the name, so numbered copies would be counted as well.
    for (auto& e : fs::directory_iterator(dir)) asides += e.path().filename().string().find(".bad") != std::string::npos;
    EXPECT_EQ(asides, 1);
}

// --- Writing fails ---

TEST_F(Saves, FailedWriteIsTriedAgainAndReportedOnce) {
    AutoSave& a = start();
    tick();
    bool full = true;  // the disk refuses every write of the file
    // Only this one file is refused, and the flag is captured by reference, so clearing it later
    // lets writes through without changing the hook.
    a.folder().refuseWrite = [&](std::string_view name) { return full && name == "Rambs.cfg"; };
    state->HeroData.金石 = 1;
    tick();
    state->HeroData.金石 = 2;
    tick();
    // Two cycles with different amounts give at least two refused writes, yet the next check
    // allows a single line of report.
    EXPECT_GE(a.folder().stats().failed, 2u);
    EXPECT_EQ(lines(err.str()), 1) << err.str();
    EXPECT_NE(err.str().find("Rambs.cfg"), std::string::npos);

    full = false;
    tick();  // nothing changed since the failed write: it is written all the same
    // The file held 100 until now. If a refused write were remembered as done, this cycle would
    // skip the unchanged 2 and the 100 would stay.
    EXPECT_EQ(value("Rambs.cfg", "ramb", "j"), eng::Value(2));
}

TEST_F(Saves, UnwritableDataDirectoryPlaysOnAndSaysSoOnce) {
    put(dir / "not-a-directory", "");
    // A plain file stands where a parent directory is needed, so the directory cannot be created
    // whatever rights the user has. Removing write permission would not stop a test run as root.
    dir = dir / "not-a-directory" / "data";
    start();
    EXPECT_EQ(state->HeroData.金石, 100);
    state->HeroData.金石 = 3;
    tick();
    tick();
    // The start and two cycles all fail for the whole set of files, but the player is told once,
    // not once per file or per cycle.
    EXPECT_EQ(lines(err.str()), 1) << err.str();
    // Two steps up from not-a-directory/data leads back to the directory the test made, which
    // TearDown() then removes.
    dir = dir.parent_path().parent_path();
}

TEST_F(Saves, WithoutADataDirectoryNothingTouchesTheDisk) {
    const fs::path cwd = fs::current_path();
    fs::current_path(dir);  // where files with bare names would land
    const fs::path real = dir;
    dir.clear();
    start();
    state->HeroData.金石 = 9;
    tick();
    EXPECT_EQ(state->HeroData.金石, 9);
    dir = real;
    // The process must leave the directory before TearDown() deletes it, and later tests need the
    // old working directory back.
    fs::current_path(cwd);
    EXPECT_TRUE(fs::is_empty(dir));
    EXPECT_TRUE(err.str().empty()) << err.str();
}

// --- Stopping at any moment ---

// Changes something in every file of both sets, so each cycle rewrites them all.
void changeEverything(GameState& s, int n) {
    s.HeroData.红宝石数量 = n;
    s.HeroData.金石 = n * 2;
    s.HeroData.锁定淬炼 = n % 2;
    s.HeroData.光神羁绊 = n % 3 == 0;
    s.Hero.托尔斯->set("ExpState", Number(n));
    s.Hero.影王->set("ExpState", Number(n));
    s.Hero.幻灵剑主->set("ExpState", Number(n));
    s.Wup.物品数量[0] = n;
    s.Wup.物品背包 = n % 2 ? std::vector<Icon>{Icon::item(0)} : std::vector<Icon>{};
    s.EnemyState.关卡信息.resize(2 + n % 5, "幽暗森林（10级）");
    s.Shouhundata.兽魂的背包大小 = n;
    s.Shouhundata.souls[0].星等 = n % 6;
    s.Shouhundata.souls[12].星等 = (n + 1) % 6;
    s.Shouhundata.可装备的兽魂数量 = n % 8;
    s.Shouhundata.ImageIcon = n % 2 ? std::vector<Icon>{Icon::soul(3)} : std::vector<Icon>{};
    s.HeroLattice.GetHeroIcon = n % 2 ? std::vector<Icon>{Icon::hero(1), Icon::hero(0)} : std::vector<Icon>{Icon::hero(1)};
    s.AddHp.加血百分比 = (n % 100) / 100.0;
}

TEST_F(Saves, KillingTheGameMidCycleNeverLeavesAFileThatFailsToLoad) {
    // On a memory file system where there is one: syncs cost nothing there, and the order of the
    // writes and renames is what is tested.
    if (fs::is_directory("/dev/shm")) {
        fs::remove_all(dir);
        // The member itself is changed, so at() and TearDown() follow to the new place. The first
        // directory was removed just above, as nothing would clean it up later.
        dir = fs::path("/dev/shm") / dir.filename();
        fs::create_directories(dir);
    }
    // A fixed seed gives the same series of delays on each run, though the exact point where a
    // kill lands still depends on scheduling.
    std::mt19937 rng(5);
    for (int round = 0; round < 60; ++round) {
        // The child sends one byte through this pipe after its first full round of saves. Without
        // that signal it could be killed before all files exist, and a missing file would look
        // like a broken one.
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(ready[0]);
            GameState s;
            std::ostringstream quiet;
            AutoSave autoSave(s, dir, &quiet);
            game::SecondSave second(s, autoSave.folder());
            // Never ends, so the child cannot fall through into the parent's checks or TearDown().
            // Each round counts from its own base, round 3 from 300000, so a new child's values
            // differ from those left on disk by the last.
            for (int n = round * 100000;; ++n) {
                changeEverything(s, n);
                // Both sets are saved by direct calls, without a tree or countdown, so the child
                // is writing nearly all the time and a kill is likely to hit a write.
                autoSave.开始存档();
                second.saveAll();
                if (n == round * 100000) (void)!::write(ready[1], "x", 1);
            }
        }
        ::close(ready[1]);
        char c;
        // Waits for the child's first full save. The parent has closed its own writing end, so a
        // child that dies early makes this return 0 and fail the test instead of hanging it.
        ASSERT_EQ(::read(ready[0], &c, 1), 1);
        ::close(ready[0]);
        // Waits from 0 to 5999 microseconds, so the kills fall at different points of the writes
        // and renames.
        std::this_thread::sleep_for(std::chrono::microseconds(rng() % 6000));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        // The child is gone by now and no longer touches the files. Ending by a signal also shows
        // that it was still saving when it was stopped and had not exited by itself.
        ASSERT_TRUE(WIFSIGNALED(status));

        // A file must load and also give every field without damage; text that parses but lacks
        // sound values would fail here. The directory is not cleared between rounds, so later
        // children also write over what a killed one left.
        auto check = [&](const game::SaveFile& f) {
            eng::SettingsFile loaded;
            ASSERT_TRUE(loaded.load(at(std::string(f.name)))) << "round " << round << ": " << f.name;
            GameState fresh;
            game::FieldReader in(loaded);
            f.read(fresh, in);
            EXPECT_FALSE(in.damaged()) << "round " << round << ": " << f.name;
        };
        for (const auto& f : game::autoSaveFiles()) check(f);
        for (const auto& f : game::secondSaveFiles()) check(f);
        // An ASSERT inside the lambda leaves only the lambda. This stops the remaining rounds,
        // which would overwrite the files that show the failure.
        if (HasFatalFailure()) return;
    }
}

// --- The second save set ---

class SecondSet : public Saves {
protected:
    // Enters a scene that holds the second save element, as the main game scene does.
    game::SecondSave& enterScene() {
        // The scene is built anew on every entry, and with it a new second set that uses Auto's
        // folder, so both sets write through the same one. It is looked up when the scene is
        // built, so Auto must already be in the tree.
        tree->registerScene("主游戏场景", [this] {
            auto scene = std::make_unique<eng::Node>("主游戏场景");
            scene->add(std::make_unique<game::SecondSave>(*state, game::findAutoSave(*tree)->folder()));
            return scene;
        });
        tree->changeSceneNow("主游戏场景");
        return *static_cast<game::SecondSave*>(tree->currentScene()->child("保存对象数据"));
    }
};

TEST_F(SecondSet, FirstEntryWritesTheNineFilesWithTheSameValues) {
    start();
    // Set after Auto's load and before the entry, so finding 321 in the file proves that the entry
    // writes what memory holds and not the built-in 100.
    state->HeroData.红宝石数量 = 321;
    game::SecondSave& s = enterScene();
    for (const char* name : kSecondFiles) EXPECT_TRUE(fs::is_regular_file(at(name))) << name;
    EXPECT_EQ(value("herolattice.cfg", "herolattice", "icon"), icons({"hero:1"}));
    EXPECT_EQ(value("herobaos.cfg", "baos", "num1"), eng::Value(321));
    EXPECT_EQ(value("herobaos.cfg", "baos2", "num2"), eng::Value(100));
    EXPECT_EQ(value("save_gq.cfg", "gq", "names"), (eng::Value(eng::Array{"起源之地", "无尽沙海（5级）"})));
    EXPECT_EQ(value("allwup.cfg", "wupdata", "num"), eng::Value(eng::Array(25, eng::Value(0))));
    EXPECT_EQ(value("shouhunssj.cfg", "add", "hp"), eng::Value(0.0));
    EXPECT_EQ(value("shouhunj.cfg", "data", "huli").find("Name")->as<std::string>(), "九尾灵狐");
    EXPECT_EQ(value("shouhunj.cfg", "data", "huli3").find("Name")->as<std::string>(), "白羽空灵使");
    EXPECT_EQ(file("herobaos.cfg").sections(), (std::vector<std::string>{"baos", "baos2"}));

    ASSERT_NE(s.countdown(), nullptr);
    EXPECT_FALSE(s.countdown()->isStopped());
    EXPECT_FALSE(s.countdown()->oneShot);
    state->AddHp.加血百分比 = 0.25;
    frames(60);
    EXPECT_EQ(value("shouhunssj.cfg", "add", "hp"), eng::Value(0.25));
}

TEST_F(SecondSet, EntryLoadsItsFilesOverTheObjects) {
    start();
    enterScene();
    state->HeroData.红宝石数量 = 50;
    state->HeroData.金石 = 60;
    frames(60);  // both sets write the same values
    eng::SettingsFile counts;
    // Three counts for 25 places, one of them negative, to test a short list and a bad count
    // together.
    counts.set("wupdata", "num", eng::Array{7, -3, eng::Value(0)});
    ASSERT_TRUE(counts.save(at("allwup.cfg")));
    eng::SettingsFile money;
    money.set("baos", "num1", 9);
    money.set("baos2", "num2", 10);
    ASSERT_TRUE(money.save(at("herobaos.cfg")));

    // No frame has run since the files were written by hand, so no cycle has replaced them. Auto's
    // own files still hold the old amounts, which the scene entry then has to override.
    start();  // reads 50 and 60 from Rambs.cfg
    ASSERT_EQ(state->HeroData.红宝石数量, 50);
    // Index 4 lies past the three counts in the file, so this checks that a negative number
    // already in memory is gone after the entry as well.
    state->Wup.物品数量[4] = -2;  // what some rule left behind
    enterScene();
    EXPECT_EQ(state->HeroData.红宝石数量, 9) << "the file's rubies, not those in memory";
    EXPECT_EQ(state->HeroData.金石, 10);
    EXPECT_EQ(state->Wup.物品数量[0], 7);
    EXPECT_EQ(state->Wup.物品数量[1], 0) << "a negative count read becomes 0";
    EXPECT_EQ(state->Wup.物品数量[4], 0);
}

TEST_F(SecondSet, StageListLoadedByAutoStands) {
    start();
    state->EnemyState.关卡信息 = {"起源之地", "无尽沙海（5级）", "幽暗森林（10级）", "冰封雪原（15级）"};
    enterScene();  // save_gq.cfg now holds the longer list
    state->EnemyState.关卡信息 = {"起源之地", "无尽沙海（5级）", "幽暗森林（10级）"};
    tick();  // level.cfg holds the shorter one

    start();
    enterScene();
    const std::vector<std::string> want{"起源之地", "无尽沙海（5级）", "幽暗森林（10级）"};
    EXPECT_EQ(state->EnemyState.关卡信息, want);
    eng::Array names;
    for (auto& n : want) names.emplace_back(n);
    // No frame has run since the entry, so the entry itself must have brought this file into line
    // with Auto's list.
    EXPECT_EQ(value("save_gq.cfg", "gq", "names"), eng::Value(names));
}

TEST_F(SecondSet, SoulRecordsAreReplacedAndTheListRebuilt) {
    start();
    game::ShouhunGlobal& h = state->Shouhundata;
    h.souls[12].星等 = 2;
    // Called after the level is set, to bring the soul's record into line with it; the checks
    // below expect the two-star name and its bonus of 40.0.
    h.更新九尾灵狐的属性();
    h.souls[2].星等 = 1;
    h.更新白羽空灵使的属性();
    // No frame runs between this entry and the restart, so the entry alone has to put the soul
    // records on disk.
    enterScene();

    start();
    // Taken after Auto's load but before the entry, which puts a new record in its place. A list
    // still holding this pointer would show outdated figures, which is why it is rebuilt.
    const game::RecordPtr before = state->Shouhundata.souls[12].当前;
    enterScene();
    const game::ShouhunGlobal& t = state->Shouhundata;
    EXPECT_NE(t.souls[12].当前, before);
    EXPECT_EQ(t.souls[12].星等, 2);
    EXPECT_EQ(t.souls[12].当前->text("Name"), "2星九尾灵狐");
    EXPECT_TRUE(t.souls[12].当前->num("物理伤害加成").sameAs(Number(40.0)));
    EXPECT_EQ(t.souls[2].星等, 1);
    EXPECT_EQ(t.souls[2].当前->text("Name"), "1星白羽空灵使");
    ASSERT_EQ(t.所有兽魂的属性.size(), 19u);
    for (int i = 0; i < 19; ++i) EXPECT_EQ(t.所有兽魂的属性[i], t.souls[i].当前) << "soul " << i;

    enterScene();  // every entry empties the list before filling it
    // Filling the list without emptying it first would give 38 entries here.
    EXPECT_EQ(state->Shouhundata.所有兽魂的属性.size(), 19u);
}

TEST_F(SecondSet, DamagedFileOfTheSecondSetIsKeptAside) {
    start();
    // Placed after Auto's start and before the entry, so it is the second set that meets the
    // damage: a text for a bonus and a star level above the limit.
    put(at("shouhunj.cfg"), R"({"data":{"huli":{"Name":"九尾灵狐","物理伤害加成":"a lot"},"huli2":7}})");
    enterScene();
    const game::ShouhunGlobal& t = state->Shouhundata;
    // The 7 in the file is held to the highest level, 5, while the unusable bonus text leaves the
    // record's own 30 in place.
    EXPECT_EQ(t.souls[12].星等, 5);
    EXPECT_TRUE(t.souls[12].当前->num("物理伤害加成").sameAs(Number(30)));
    EXPECT_EQ(t.所有兽魂的属性.size(), 19u);
    frames(60);
    EXPECT_TRUE(fs::exists(at("shouhunj.cfg.bad")));
    EXPECT_EQ(value("shouhunj.cfg", "data", "huli2"), eng::Value(5));
}

}  // namespace
