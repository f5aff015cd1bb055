// Progress that is never lost, doubled or left behind: the writer keeps only the newest content
// of each file, a commit of several files survives a kill whole or not at all, interrupted
// commits are finished or dropped at the next start, and a file that cannot be loaded comes back
// from a backup.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <thread>

#include "engine/core/scene_tree.h"
#include "game/panels/daily_welfare.h"
#include "game/save/auto_save.h"
#include "game/save/second_save.h"
#include "game/state/game_state.h"
#include "game/store/store.h"
#include "support.h"

namespace {

namespace fs = std::filesystem;
using game::AutoSave;
using game::GameState;
using game::SaveFolder;

void put(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }
std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}
eng::SettingsFile gold(int64_t g) {
    eng::SettingsFile f;
    f.set("ramb", "j", g);
    return f;
}
int64_t goldIn(const fs::path& p) {
    eng::SettingsFile f;
    return f.load(p) ? f.get<int64_t>("ramb", "j").value_or(-1) : -1;
}
std::vector<std::string> namesIn(const fs::path& dir) {
    std::vector<std::string> out;
    for (auto& e : fs::directory_iterator(dir)) out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}
std::string fileText(int64_t g) { return gold(g).saveToString().value() + "\n"; }

// A data directory where fsync costs nothing (a memory file system when there is one), for the
// tests that write thousands of commits: the rename order is what they test, not the disk.
fs::path quickDir(const std::string& tag) {
    if (fs::is_directory("/dev/shm")) {
        fs::path d = fs::path("/dev/shm") / (tag + "_" + std::to_string(::getpid()));
        fs::remove_all(d);
        fs::create_directories(d);
        return d;
    }
    return game::test::freshDataDir(tag);
}

// A main scene that holds only the second save set, entered at once (and again at each rebuild).
void enterSecondSetScene(eng::SceneTree& tree, GameState& s, SaveFolder& folder) {
    tree.registerScene("主游戏场景", [&] {
        auto scene = std::make_unique<eng::Node>("主游戏场景");
        scene->add(std::make_unique<game::SecondSave>(s, folder));
        return scene;
    });
    tree.changeSceneNow("主游戏场景");
}

// --- The writer -------------------------------------------------------------------------------------

TEST(Writer, KeepsOnlyTheNewestContentOfEachFileAndWritesACommitAsOneBatch) {
    const fs::path dir = game::test::freshDataDir("writer_newest");
    {
        SaveFolder folder(dir, nullptr, /*background=*/true);
        for (int64_t g = 1; g <= 3000; ++g) {
            std::vector<SaveFolder::Entry> c;
            c.push_back({"Rambs.cfg", gold(g), {}});
            c.push_back({"herobaos.cfg", gold(g), {}});
            folder.commit(std::move(c));
        }
        eng::SettingsFile seen;
        ASSERT_TRUE(folder.load("herobaos.cfg", seen));
        EXPECT_EQ(seen.get<int64_t>("ramb", "j"), 3000) << "a load sees the newest content handed over";
        const SaveFolder::Stats s = folder.stats();
        EXPECT_LT(s.written, 2u * 3000) << "copies of one file waiting together are merged";
        EXPECT_EQ(s.written, 2 * s.batches) << "both files of every commit in one batch";
    }
    EXPECT_EQ(goldIn(dir / "Rambs.cfg"), 3000);
    EXPECT_EQ(goldIn(dir / "herobaos.cfg"), 3000);
    EXPECT_EQ(namesIn(dir), (std::vector<std::string>{"Rambs.cfg", "herobaos.cfg"})) << "no record, no temporary";
    fs::remove_all(dir);
}

TEST(Writer, StartUpFinishesACompleteCommitAndDropsEverythingElse) {
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> files;  // name, content before the start
        int64_t wantA, wantB;                                     // gold in a.cfg and b.cfg after it
    };
    const std::string rec = std::string(SaveFolder::kCommitRecord);
    const Case cases[] = {
        {"complete record, nothing renamed yet",
         {{"a.cfg", fileText(1)}, {"b.cfg", fileText(1)}, {"a.cfg.tmp.7.0", fileText(2)}, {"b.cfg.tmp.7.1", fileText(2)},
          {rec, "canglan-commit 1\na.cfg.tmp.7.0\nb.cfg.tmp.7.1\nend\n"}},
         2, 2},
        {"complete record, one already renamed",
         {{"a.cfg", fileText(2)}, {"b.cfg", fileText(1)}, {"b.cfg.tmp.7.1", fileText(2)},
          {rec, "canglan-commit 1\na.cfg.tmp.7.0\nb.cfg.tmp.7.1\nend\n"}},
         2, 2},
        {"record cut short",
         {{"a.cfg", fileText(1)}, {"b.cfg", fileText(1)}, {"a.cfg.tmp.7.0", fileText(2)}, {"b.cfg.tmp.7.1", fileText(2)},
          {rec, "canglan-commit 1\na.cfg.tmp.7.0\nb.cfg.tm"}},
         1, 1},
        {"temporaries without a record",
         {{"a.cfg", fileText(1)}, {"b.cfg", fileText(1)}, {"a.cfg.tmp.7.0", fileText(2)}, {"b.cfg.tmp.9.3", "{"}},
         1, 1},
        {"a record naming files outside the folder or not ours",
         {{"a.cfg", fileText(1)}, {"b.cfg", fileText(1)}, {"x.tmp.1.1", fileText(2)},
          {rec, "canglan-commit 1\n../a.cfg.tmp.1.1\nx.tmp.1.1\nend\n"}},
         1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path dir = game::test::freshDataDir("writer_recover");
        for (const auto& [name, text] : c.files) put(dir / name, text);
        SaveFolder folder(dir);
        EXPECT_EQ(goldIn(dir / "a.cfg"), c.wantA);
        EXPECT_EQ(goldIn(dir / "b.cfg"), c.wantB);
        EXPECT_EQ(namesIn(dir), (std::vector<std::string>{"a.cfg", "b.cfg"}));
        fs::remove_all(dir);
    }
}

// A restore's record also names the files to keep aside and to remove: rolled forward at the next
// start, a kill after the record leaves the restored save, the damaged file kept, the file the
// backup did not hold gone; a directory in a file's place is set aside by the write that replaces it.
TEST(Writer, ARestoresRecordIsRolledForwardWithWhatItKeepsAsideAndRemoves) {
    const fs::path dir = game::test::freshDataDir("writer_restore_record");
    put(dir / "a.cfg", "{ cut");
    put(dir / "b.cfg", fileText(9));
    put(dir / "c.cfg", fileText(1));
    put(dir / "a.cfg.tmp.7.0", fileText(2));
    put(dir / std::string(SaveFolder::kCommitRecord), "canglan-commit 1\na.cfg.tmp.7.0\naside a.cfg\ngone b.cfg\nend\n");
    {
        SaveFolder folder(dir);
        EXPECT_EQ(goldIn(dir / "a.cfg"), 2);
        EXPECT_EQ(slurp(dir / "a.cfg.bad"), "{ cut");
        EXPECT_EQ(namesIn(dir), (std::vector<std::string>{"a.cfg", "a.cfg.bad", "c.cfg"}));
        fs::create_directories(dir / "save_gq.cfg" / "x");
        EXPECT_TRUE(folder.write("save_gq.cfg", gold(3)));
    }
    EXPECT_EQ(goldIn(dir / "save_gq.cfg"), 3);
    EXPECT_TRUE(fs::is_directory(dir / "save_gq.cfg.bad"));
    fs::remove_all(dir);
}

// Many processes killed at random moments while they grant a reward with its marker, commit
// both save sets and take their next start from what the last one left: every file loads, every
// reward has its marker and every marker its reward, in both sets, and progress never goes back.
TEST(Writer, KillsAtAnyMomentNeverSplitACommitNorLoseProgress) {
    const fs::path dir = quickDir("writer_kills");
    constexpr int kRounds = 500;
    std::mt19937 rng(11);
    int64_t lastClaims = 0;
    int roundsWithProgress = 0;
    for (int round = 0; round < kRounds; ++round) {
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(ready[0]);
            GameState s;
            eng::SceneTree tree;
            std::ostringstream quiet;
            auto* a = static_cast<AutoSave*>(tree.addAutoload(std::make_unique<AutoSave>(s, dir, &quiet, true)));
            s.enterPlay();
            enterSecondSetScene(tree, s, a->folder());
            eng::SettingsFile f;
            int64_t claims = a->folder().load(game::kClaimsFile, f) ? f.get<int64_t>("datanum", "num").value_or(0) : 0;
            bool first = true;
            for (;;) {
                // A reward and its marker, as the welfare grant commits them.
                ++claims;
                s.HeroData.金石 += 7;
                eng::SettingsFile marker;
                marker.set("datanum", "num", claims);
                std::vector<SaveFolder::Entry> files;
                files.push_back({game::kClaimsFile, std::move(marker), {}});
                game::commitWithState(&tree, a->folder(), std::move(files));
                s.HeroData.红宝石数量 = claims;  // changes only through the timers' saves
                tree.frame();
                if (first) {
                    // Kills begin once a first commit is on the disk, however slow the machine.
                    a->folder().flush();
                    (void)!::write(ready[1], "x", 1);
                    first = false;
                }
            }
        }
        ::close(ready[1]);
        char c;
        ASSERT_EQ(::read(ready[0], &c, 1), 1);
        ::close(ready[0]);
        std::this_thread::sleep_for(std::chrono::microseconds(rng() % 4000));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));

        SaveFolder after(dir);  // the next start's recovery
        auto number = [&](const char* name, const char* section, const char* key) -> int64_t {
            eng::SettingsFile f;
            if (!f.load(dir / name)) {
                ADD_FAILURE() << "round " << round << ": " << name << " does not load";
                return -1;
            }
            return f.get<int64_t>(section, key).value_or(-1);
        };
        const int64_t claims = fs::exists(dir / game::kClaimsFile) ? number(game::kClaimsFile, "datanum", "num") : 0;
        const int64_t want = 100 + 7 * claims;
        EXPECT_EQ(number("Rambs.cfg", "ramb", "j"), want) << "round " << round << ": claims " << claims;
        EXPECT_EQ(number("herobaos.cfg", "baos2", "num2"), want) << "round " << round << ": claims " << claims;
        EXPECT_GE(claims, lastClaims) << "round " << round << ": progress went back";
        roundsWithProgress += claims > lastClaims;
        lastClaims = claims;
        for (auto& e : fs::directory_iterator(dir))
            if (e.path().extension() == ".cfg" || e.path().extension() == ".cgf") {
                eng::SettingsFile f;
                EXPECT_TRUE(f.load(e.path())) << "round " << round << ": " << e.path().filename();
            }
        if (HasFailure()) break;
    }
    EXPECT_EQ(roundsWithProgress, kRounds) << "every process commits before it is killed";
    fs::remove_all(dir);
}

// Whatever a frame changed goes out in one commit with both sets, also after the main scene was
// entered again (each set's timer then runs at its own phase): after every frame the disk holds
// both sets' shared fields at one value.
TEST(Writer, BothSetsLandInTheFramesCommitAfterTheSceneIsEnteredAgain) {
    const fs::path dir = quickDir("writer_frames");
    {
        GameState s;
        eng::SceneTree tree;
        std::ostringstream quiet;
        auto* a = static_cast<AutoSave*>(tree.addAutoload(std::make_unique<AutoSave>(s, dir, &quiet, true)));
        s.enterPlay();
        enterSecondSetScene(tree, s, a->folder());
        for (int f = 0; f < 13; ++f) tree.frame();
        tree.changeScene("主游戏场景");  // stop exploring, a defeat: the scene is built again
        int differing = 0, moved = 0;
        int64_t last = -1;
        for (int f = 0; f < 120; ++f) {
            if (f % 7 == 0) s.HeroData.金石 += 5;  // between frames, as a tap is
            if (f % 11 == 0) s.HeroData.红宝石数量 += 1;
            tree.frame();
            a->folder().flush();
            const int64_t first = goldIn(dir / "Rambs.cfg");
            eng::SettingsFile f2;
            ASSERT_TRUE(f2.load(dir / "herobaos.cfg"));
            differing += first != f2.get<int64_t>("baos2", "num2").value_or(-1);
            moved += first != last;
            last = first;
        }
        EXPECT_EQ(differing, 0);
        EXPECT_GT(moved, 2) << "the gold reached the disk as it changed";
    }
    fs::remove_all(dir);
}

// --- Loading --------------------------------------------------------------------------------------

class Launches : public ::testing::Test {
protected:
    void SetUp() override { dir = game::test::freshDataDir("launches"); }
    void TearDown() override {
        stop();
        fs::remove_all(dir);
    }
    AutoSave& start() {
        stop();
        state = std::make_unique<GameState>();
        tree = std::make_unique<eng::SceneTree>();
        auto* a = static_cast<AutoSave*>(tree->addAutoload(std::make_unique<AutoSave>(*state, dir, &err)));
        state->enterPlay();
        return *a;
    }
    void stop() {
        if (tree)
            if (AutoSave* a = game::findAutoSave(*tree)) a->persist();
        tree.reset();
        state.reset();
    }
    int lines() const {
        const std::string said = err.str();
        return int(std::count(said.begin(), said.end(), '\n'));
    }

    fs::path dir;
    std::ostringstream err;
    std::unique_ptr<GameState> state;
    std::unique_ptr<eng::SceneTree> tree;
};

TEST_F(Launches, ADamagedFileComesBackFromTheNewestBackupThatLoads) {
    start();
    state->Hero.托尔斯->set("Lv", game::Number(7));
    start();  // its start-up snapshot holds level 7
    ASSERT_EQ(state->Hero.托尔斯->num("Lv"), game::Number(7));
    const std::string whole = slurp(dir / "HeroData.cfg");
    put(dir / "HeroData.cfg", whole.substr(0, whole.size() / 2));  // cut short, as a crashed editor would

    start();
    EXPECT_EQ(state->Hero.托尔斯->num("Lv"), game::Number(7));
    EXPECT_EQ(slurp(dir / "HeroData.cfg.bad"), whole.substr(0, whole.size() / 2));
    EXPECT_EQ(slurp(dir / "HeroData.cfg"), whole) << "written back at once";
    EXPECT_EQ(lines(), 1) << err.str();
    EXPECT_NE(err.str().find("went back to backup"), std::string::npos) << err.str();
}

// A file that is deleted, holds what the game cannot use or was cut short never comes back alone
// from an older backup: the whole save goes back to the newest backup that stands whole, so a
// code spent after it is unspent together with its reward gone, and what was there before is
// the newest backup.
TEST_F(Launches, AFileThatCannotStandBringsTheWholeSaveBackToOneMoment) {
    struct Case {
        const char* what;
        const char* file;
        std::function<void(const fs::path&)> damage;
        bool keptAside;
    };
    const Case cases[] = {
        {"the gift-code list deleted", "duihuanmcd.cfg", [](const fs::path& p) { fs::remove(p); }, false},
        {"gold as a text", "Rambs.cfg", [](const fs::path& p) { put(p, R"({"ramb":{"h":"5","j":"900"}})"); }, true},
        {"the items cut short", "wupdata.cfg",
         [](const fs::path& p) {
             const std::string whole = slurp(p);
             put(p, whole.substr(0, whole.size() / 2));
         },
         true},
    };
    auto codes = [](int n) {
        eng::Array list;
        for (int i = 0; i < n; ++i) list.emplace_back("code" + std::to_string(i));
        eng::SettingsFile f;
        f.set("duihuanm", "key", std::move(list));
        std::vector<SaveFolder::Entry> files;
        files.push_back({"duihuanmcd.cfg", std::move(f), {}});
        return files;
    };
    auto codesLeft = [&] {
        eng::SettingsFile f;
        auto list = f.load(dir / "duihuanmcd.cfg") ? f.get<eng::Array>("duihuanm", "key") : std::nullopt;
        return list ? int(list->size()) : -1;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        stop();
        fs::remove_all(dir);
        fs::create_directories(dir);
        {
            AutoSave& a = start();
            state->HeroData.金石 = 500;  // a code's reward with its code spent
            game::commitWithState(tree.get(), a.folder(), codes(30));
        }
        {
            AutoSave& a = start();  // its start-up backup holds 500 gold and 30 codes
            state->HeroData.金石 = 800;
            game::commitWithState(tree.get(), a.folder(), codes(29));
        }
        stop();
        c.damage(dir / c.file);
        err.str("");

        start();
        EXPECT_EQ(state->HeroData.金石, 500);
        EXPECT_EQ(codesLeft(), 30) << "the code spent after the backup is unspent with its reward";
        EXPECT_EQ(fs::exists(dir / (std::string(c.file) + ".bad")), c.keptAside);
        EXPECT_EQ(lines(), 1) << err.str();
        EXPECT_NE(err.str().find(c.file), std::string::npos) << err.str();
        const auto all = game::findAutoSave(*tree)->folder().backups();
        ASSERT_FALSE(all.empty());
        EXPECT_EQ(goldIn(all[1].dir / "Rambs.cfg"), c.keptAside && std::string(c.file) == "Rambs.cfg" ? -1 : 800)
            << "the files as they were: the backup before this start's own";
    }
}

TEST_F(Launches, ANonRegularFileInAFilesPlaceIsSetAsideWithoutWaitingOnIt) {
    ASSERT_EQ(::mkfifo((dir / "Rambs.cfg").c_str(), 0600), 0);  // opened blocking, it would hang the start
    fs::create_directories(dir / "level.cfg");
    start();
    EXPECT_EQ(state->HeroData.金石, 100);
    tree->frame();
    game::findAutoSave(*tree)->folder().flush();
    EXPECT_TRUE(fs::is_regular_file(dir / "Rambs.cfg"));
    EXPECT_EQ(fs::status(dir / "Rambs.cfg.bad").type(), fs::file_type::fifo);
    EXPECT_TRUE(fs::is_regular_file(dir / "level.cfg"));
    EXPECT_TRUE(fs::is_directory(dir / "level.cfg.bad"));
}

TEST_F(Launches, BackupsKeepTheNewestFiveAndOneCanBePutBackByHand) {
    for (int64_t g = 1; g <= 7; ++g) {
        start();
        state->HeroData.金石 = g * 1000;
    }
    stop();
    SaveFolder folder(dir);
    const auto all = folder.backups();
    ASSERT_EQ(all.size(), size_t(SaveFolder::kKeptBackups));
    EXPECT_EQ(goldIn(all[0].dir / "Rambs.cfg"), 6000) << "the newest, taken at the seventh start";
    EXPECT_EQ(goldIn(all[4].dir / "Rambs.cfg"), 2000);

    std::string error;
    EXPECT_FALSE(folder.restoreBackup(6, error));
    EXPECT_NE(error.find("no backup 6"), std::string::npos) << error;
    ASSERT_TRUE(folder.restoreBackup(3, error)) << error;
    EXPECT_EQ(goldIn(dir / "Rambs.cfg"), 4000);
    EXPECT_EQ(goldIn(folder.backups()[0].dir / "Rambs.cfg"), 7000) << "what it replaced is kept";
}

// A folder written when each set had its own commits: at the next start the newer of a first-set
// file and its second-set mirror stands, never the older one loaded over it.
TEST_F(Launches, TheNewerOfTwoSetsThatDisagreeStandsAtTheStart) {
    start();
    enterSecondSetScene(*tree, *state, game::findAutoSave(*tree)->folder());
    stop();
    const auto now = fs::file_time_type::clock::now();
    struct Case {
        const char* what;
        int64_t first, second, want;
        bool firstNewer;
    };
    for (const Case& c : {Case{"the first set newer", 500, 300, 500, true}, Case{"the second set newer", 500, 700, 700, false}}) {
        SCOPED_TRACE(c.what);
        put(dir / "Rambs.cfg", R"({"ramb":{"h":100,"j":)" + std::to_string(c.first) + "}}");
        put(dir / "herobaos.cfg", R"({"baos":{"num1":100},"baos2":{"num2":)" + std::to_string(c.second) + "}}");
        fs::last_write_time(dir / (c.firstNewer ? "herobaos.cfg" : "Rambs.cfg"), now - std::chrono::seconds(100));
        fs::last_write_time(dir / (c.firstNewer ? "Rambs.cfg" : "herobaos.cfg"), now);
        start();
        enterSecondSetScene(*tree, *state, game::findAutoSave(*tree)->folder());
        EXPECT_EQ(state->HeroData.金石, c.want);
        stop();
        EXPECT_EQ(goldIn(dir / "Rambs.cfg"), c.want);
    }
}

// Every file set aside gets its NAME.bad and one line, whichever reads it and whenever: the
// membership and the welfare counter too, though nothing rewrites them soon.
TEST_F(Launches, EveryDamagedFileIsSetAsideWithItsLineAtTheStart) {
    const std::pair<const char*, const char*> files[] = {
        {"huiydatas.cfg", "{\"huiys\": {\"datas\": tr"},
        {"data_num.cfg", R"({"datanum":{"num":"三"}})"},
        {"gametimer.cfg", "not json"},
    };
    start();
    stop();
    fs::remove_all(dir / "backups");
    for (const auto& [name, text] : files) put(dir / name, text);
    err.str("");
    start();
    for (const auto& [name, text] : files) {
        EXPECT_EQ(slurp(dir / (std::string(name) + ".bad")), text) << name;
        EXPECT_NE(err.str().find(std::string(name) + " in "), std::string::npos) << name;
    }
    EXPECT_EQ(lines(), 3) << err.str();
}

// A data folder on a disk that five backups would fill: each session's progress is kept, the
// oldest backups giving way when a save needs their room.
TEST_F(Launches, FiveSessionsOnASmallDiskKeepEveryOnesProgress) {
    const fs::path home = dir;
    const fs::path small = dir / "small";
    fs::create_directories(small);
    if (::mount("tmpfs", small.c_str(), "tmpfs", 0, "size=320k") != 0) GTEST_SKIP() << "mounting a small disk needs root";
    struct Unmount {
        fs::path at;
        ~Unmount() { ::umount2(at.c_str(), MNT_DETACH); }
    } unmount{small};
    dir = small;
    int64_t last = 100;
    uint64_t failed = 0;
    for (int session = 1; session <= 5; ++session) {
        SCOPED_TRACE(session);
        AutoSave& a = start();
        enterSecondSetScene(*tree, *state, a.folder());  // both sets: twenty files, five pages of the disk each
        EXPECT_EQ(state->HeroData.金石, last) << "the last session's progress";
        for (int k = 0; k < 3; ++k) {
            state->HeroData.金石 += 1000;  // ten minutes of play, and their backup
            state->Hero.托尔斯->set("Lv", game::Number(session + 1));
            tree->frame();
            a.folder().snapshot();
        }
        last = state->HeroData.金石;
        stop();
        eng::SettingsFile f;
        EXPECT_TRUE(f.load(dir / "Rambs.cfg"));
        EXPECT_EQ(goldIn(dir / "Rambs.cfg"), last);
    }
    start();
    EXPECT_EQ(state->HeroData.金石, last);
    EXPECT_EQ(state->Hero.托尔斯->num("Lv"), game::Number(6));
    failed = game::findAutoSave(*tree)->folder().stats().failed;
    EXPECT_EQ(failed, 0u);
    stop();
    dir = home;
}

// Backups that cannot go on say so once, and the saves go on: a file where the backups folder
// should be, and numbers that ran out (numbered again from 1).
TEST_F(Launches, BackupsThatCannotGoOnSaySoAndTheSavesGoOn) {
    put(dir / "backups", "not a folder");
    start();
    state->HeroData.金石 = 4321;
    stop();
    EXPECT_EQ(goldIn(dir / "Rambs.cfg"), 4321);
    EXPECT_EQ(lines(), 1) << err.str();
    EXPECT_NE(err.str().find("it is not a folder"), std::string::npos) << err.str();

    fs::remove(dir / "backups");
    fs::create_directories(dir / "backups" / "2147483647");
    put(dir / "backups" / "2147483647" / "Rambs.cfg", fileText(1));
    err.str("");
    start();
    stop();
    SaveFolder folder(dir);
    const auto all = folder.backups();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].dir.filename(), "2");
    EXPECT_EQ(goldIn(all[1].dir / "Rambs.cfg"), 1) << "the old one kept, numbered 1";
    EXPECT_NE(err.str().find("numbered again from 1"), std::string::npos) << err.str();
}

// --- No panel trusts its own copy ------------------------------------------------------------------

TEST_F(Launches, TwoWelfarePanelsShareOneCounter) {
    start();
    state->HeroData.开通会员 = true;  // claims at once, no advert
    tree->registerScene("s", [] { return std::make_unique<eng::Node>("s"); });
    tree->changeSceneNow("s");
    auto* first = tree->currentScene()->add(game::build每日福利(*state));
    auto* second = tree->currentScene()->add(game::build每日福利(*state));
    first->_on_领取_pressed();
    tree->frame();
    EXPECT_EQ(second->num, 1) << "the other panel shows the shared count";
    second->_on_领取_pressed();
    first->_on_领取_pressed();
    tree->frame();
    EXPECT_EQ(first->num, 3);
    EXPECT_EQ(second->num, 3);
    stop();
    eng::SettingsFile f;
    ASSERT_TRUE(f.load(dir / game::kClaimsFile));
    EXPECT_EQ(f.get<int64_t>("datanum", "num"), 3);
}

TEST_F(Launches, OneAdvertPaysOnlyThePanelThatAskedForItLast) {
    start();
    auto* store = static_cast<game::Store*>(tree->addAutoload(std::make_unique<game::Store>()));
    store->mode = game::Store::Mode::Scripted;
    tree->registerScene("s", [] { return std::make_unique<eng::Node>("s"); });
    tree->changeSceneNow("s");
    auto* first = tree->currentScene()->add(game::build每日福利(*state));
    auto* second = tree->currentScene()->add(game::build每日福利(*state));
    first->_on_领取_pressed();
    second->_on_领取_pressed();  // a second video replaces the first
    ASSERT_TRUE(store->deliver(store->advertCall, game::Store::kRewardEarned));
    tree->frame();
    EXPECT_EQ(first->num, 1);
    EXPECT_EQ(second->num, 1);
    EXPECT_FALSE(store->deliver(store->advertCall, game::Store::kRewardEarned)) << "no call is waiting any more";
    first->_on_领取_pressed();
    ASSERT_TRUE(store->deliver(store->advertCall, 0));  // closed early: nothing, and nobody else pays
    tree->frame();
    EXPECT_EQ(second->num, 1);
}

}  // namespace
