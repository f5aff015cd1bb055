// From launch into the main game scene: the login gate and the store stand-in, the main scene's
// elements on entry (set-up, second save set, closed-beta grant, music), and the loader.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <sstream>

#include "engine/core/scene_tree.h"
#include "engine/driver/script_driver.h"
#include "game/audio/music_element.h"
#include "game/save/auto_save.h"
#include "game/shell/game.h"
#include "game/shell/login.h"
#include "game/shell/main_scene.h"
#include "game/shell/startup.h"
#include "game/shell/store_commands.h"
#include "game/stages/loader.h"
#include "game/store/store.h"

namespace fs = std::filesystem;
using game::GameState;
using game::Icon;
using game::Store;

namespace {

// The folder name joins suite, test and process id, so tests running side by side don't share
// files. It is emptied first in case an earlier process with the same id left something there.
fs::path freshDir() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    fs::path dir = fs::temp_directory_path() / ("canglan-startup-" + std::string(info->test_suite_name()) + "-" +
                                                info->name() + "-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

// One reported event with the number of the frame it came in. The kind is a word such as scene,
// store or panel, and the text says which one.
struct Event {
    uint64_t frame;
    std::string kind, text;
};

// A tree with the pieces the shell hangs on it, and every event it reports.
class Shell : public ::testing::Test {
protected:
    void SetUp() override {
        dir = freshDir();
        folder = std::make_unique<game::SaveFolder>(dir, &err);
        tree = std::make_unique<eng::SceneTree>();
        // Connected before the store and the scenes are set up, so that events from the first
        // scene change on are recorded.
        tree->events.connect([this](const std::string& k, const std::string& t) {
            events.push_back({tree->frameCount(), k, t});
        });
        store = static_cast<Store*>(tree->addAutoload(std::make_unique<Store>()));
        // In this mode a login call stays open until the test answers it with deliver; no sheet is
        // shown.
        store->mode = Store::Mode::Scripted;
        tree->registerScene("tap登录", [this] { return game::buildLoginScreen(*folder, *store); });
        // The builder reads options each time the scene is built, so a test may change them up to
        // the moment it changes scene. The null is the music library, which the music test
        // replaces.
        tree->registerScene("主游戏场景", [this] { return game::build主游戏场景(state, *folder, nullptr, options); });
    }
    // The tree goes first, while the folder its scenes were built on still exists, and the files
    // are removed after that.
    void TearDown() override {
        tree.reset();
        fs::remove_all(dir);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) tree->frame();
    }
    // Both kind and text must match in full, and events are counted over the whole test, not since
    // the last look.
    int count(const std::string& kind, const std::string& text) const {
        int n = 0;
        for (auto& e : events) n += e.kind == kind && e.text == text;
        return n;
    }
    // Writes the flag as an earlier session would have left it: true while the login is still
    // owed, false once it has been passed.
    void putFlag(bool first) {
        eng::SettingsFile f;
        f.set("taptap", "dl", first);
        ASSERT_TRUE(f.save(dir / "tapdlu.cfg"));
    }
    // Reads the file afresh at each call. No value means that the file couldn't be loaded, so a
    // comparison with true or false also proves that it is on disk.
    std::optional<bool> flag() const {
        eng::SettingsFile f;
        if (!f.load(dir / "tapdlu.cfg")) return std::nullopt;
        return f.get<bool>("taptap", "dl");
    }
    // Null when another scene is current, since the cast then fails.
    game::LoginScreen* login() const { return dynamic_cast<game::LoginScreen*>(tree->currentScene()); }

    fs::path dir;
    std::ostringstream err;
    GameState state;
    // The grant is off by default here, so that its gifts don't disturb the amounts other tests
    // check.
    game::MainSceneOptions options{.closedBetaGrant = false};
    std::unique_ptr<game::SaveFolder> folder;
    std::unique_ptr<eng::SceneTree> tree;  // after the state: its scene reaches the state
    Store* store = nullptr;
    std::vector<Event> events;
};

// --- The login gate ---

TEST_F(Shell, FirstLaunchAsksAfterTheCountdownAndPassesOnSuccess) {
    tree->changeSceneNow("tap登录");
    ASSERT_NE(login(), nullptr);
    // No frame has run yet, so the flag is written while the screen is being set up and not by the
    // countdown.
    EXPECT_EQ(flag(), true) << "a first launch writes the flag at once";
    // The countdown lasts 60 frames, and the test stops one short of it to catch a call that comes
    // early.
    frames(59);
    EXPECT_EQ(count("store", "login"), 0) << "not before the countdown ends";
    frames(1);
    EXPECT_EQ(count("store", "login"), 1);
    // Two more countdowns' worth of frames: an open call must hold back the next one.
    frames(120);
    EXPECT_EQ(count("store", "login"), 1) << "one call until it is answered";

    ASSERT_TRUE(store->deliver(store->loginCall, 200));
    EXPECT_EQ(flag(), false) << "written at once";
    EXPECT_EQ(tree->currentSceneName(), "tap登录") << "the switch waits for the next frame";
    frames(1);
    EXPECT_EQ(tree->currentSceneName(), "主游戏场景");
    EXPECT_EQ(count("scene", "主游戏场景"), 1);
}

TEST_F(Shell, FailedLoginIsRetriedAfterEveryCountdown) {
    tree->changeSceneNow("tap登录");
    frames(60);
    int calls = 1;
    // The codes are near misses of 200 as well as plain failures: 201, and 2000, which starts with
    // the same digits. Only an exact 200 may pass.
    for (int code : {0, 499, 201, 403, -1, 2000}) {
        SCOPED_TRACE(code);
        ASSERT_TRUE(store->deliver(store->loginCall, code));
        // Each refusal starts a full new countdown: 59 quiet frames, then the call on the 60th.
        // The total goes from 1 to 7 over the six codes.
        frames(59);
        EXPECT_EQ(count("store", "login"), calls);
        frames(1);
        EXPECT_EQ(count("store", "login"), ++calls);
        EXPECT_EQ(tree->currentSceneName(), "tap登录");
        // A refused login must leave the flag at true, or the next launch would let the player
        // through.
        EXPECT_EQ(flag(), true);
    }
    store->deliver(store->loginCall, 200);
    frames(1);
    EXPECT_EQ(tree->currentSceneName(), "主游戏场景");
}

TEST_F(Shell, ReturningPlayerPassesAtTheFirstFrameWithoutACall) {
    putFlag(false);
    tree->changeSceneNow("tap登录");
    frames(1);
    EXPECT_EQ(tree->currentSceneName(), "主游戏场景");
    // Three countdowns long, to show that no login call follows later from the main scene either.
    frames(180);
    EXPECT_EQ(count("store", "login"), 0);
    EXPECT_EQ(flag(), false);
}

TEST_F(Shell, UnreadableFlagCountsAsAFirstLoginAndIsKeptAside) {
    { std::ofstream(dir / "tapdlu.cfg") << "{\"taptap\": {\"dl\": fal"; }
    // The stream in the block above is closed by now, so the cut-off text is on disk before the
    // screen reads it.
    tree->changeSceneNow("tap登录");
    EXPECT_EQ(flag(), true);
    // The damaged file is kept under a new name while a good one takes its place, so nothing the
    // player had is thrown away.
    EXPECT_TRUE(fs::exists(dir / "tapdlu.cfg.bad"));
    frames(60);
    EXPECT_EQ(count("store", "login"), 1);
}

TEST_F(Shell, SignInSheetAnswersForThePlayer) {
    store->mode = Store::Mode::Sheet;
    tree->changeSceneNow("tap登录");
    frames(60);
    auto* sheet = tree->currentScene()->find("登录页");
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(count("panel", "登录页"), 1);
    auto* cancel = dynamic_cast<eng::Button*>(sheet->child("取消"));
    ASSERT_NE(cancel, nullptr);
    // Cancelling answers the call as a refusal. The sheet goes within one frame and the login
    // screen stays.
    cancel->press();
    frames(1);
    EXPECT_EQ(tree->currentScene()->find("登录页"), nullptr);
    EXPECT_EQ(tree->currentSceneName(), "tap登录");

    // With the frame already run after the cancel this makes 60, so the new countdown began when
    // the sheet was cancelled.
    frames(59);  // cancelled: the screen asks again after its countdown
    EXPECT_EQ(count("panel", "登录页"), 2);
    // Looked up anew, because the first sheet is gone and its buttons with it.
    auto* agree = dynamic_cast<eng::Button*>(tree->currentScene()->find("登录页/同意"));
    ASSERT_NE(agree, nullptr);
    agree->press();
    frames(1);
    EXPECT_EQ(tree->currentSceneName(), "主游戏场景");
    EXPECT_EQ(flag(), false);
}

struct ScriptCase {
    const char* what;
    const char* script;
    int exit;
    const char* error;  // part of the error text, or empty
};

TEST_F(Shell, ScriptAnswersTheLoginCall) {
    // In the second case code 7 refuses, one second lets the countdown run out again, and two
    // store login events are expected before 200 lets the player in. A command that can't be
    // carried out ends the script with exit code 2.
    const ScriptCase cases[] = {
        {"answered", "frames 60\nexpect-event store login\nlogin 200\nframes 1\nexpect-event scene 主游戏场景\n", 0, ""},
        {"refused, then answered",
         "frames 60\nlogin 7\nseconds 1\nexpect-event store login\nexpect-event store login\nlogin 200\nframes 1\n"
         "expect-event scene 主游戏场景\n",
         0, ""},
        {"no call waiting", "frames 10\nlogin 200\n", 2, "no login call is waiting"},
        {"answered twice", "frames 60\nlogin 200\nlogin 200\n", 2, "no login call is waiting"},
        {"not a code", "frames 60\nlogin yes\n", 2, "login takes one result code"},
        {"no code", "frames 60\nlogin\n", 2, "login takes one result code"},
        {"a code and more", "frames 60\nlogin 200 1\n", 2, "login takes one result code"},
    };
    for (const ScriptCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one tree and one folder. Without the flag file each of them begins as a
        // first launch.
        fs::remove(dir / "tapdlu.cfg");
        // Drops a call the case before may have left open, as the ones with a malformed code do.
        // Otherwise a later login command could answer a call from another case.
        store->loginCall.waiting = false;
        std::ostringstream out, errs;
        eng::ScriptDriver driver(*tree, out, errs);
        game::addStoreCommands(*store, driver);
        tree->changeSceneNow("tap登录");
        std::istringstream script(c.script);
        EXPECT_EQ(driver.run(script), c.exit) << out.str() << errs.str();
        EXPECT_NE(errs.str().find(c.error), std::string::npos) << errs.str();
    }
}

// --- The main game scene ---

TEST_F(Shell, MainSceneHoldsItsElementsInTheOrderTheyMustAct) {
    // Replaces the fixture's options, which turn the grant off, with the defaults.
    options = game::MainSceneOptions{};  // as this build ships it
    tree->changeSceneNow("主游戏场景");
    std::vector<std::string> names;
    for (auto& c : tree->currentScene()->children()) names.push_back(c->name());
    // Gives the number of elements when the name isn't found, so a position below names.size()
    // means that the element is there.
    auto pos = [&](const char* n) { return std::find(names.begin(), names.end(), n) - names.begin(); };
    ASSERT_FALSE(names.empty());
    // 初始化 clears what the last battle left and 保存对象数据 loads, so both have to come before the
    // elements that show or use the state.
    EXPECT_EQ(names[0], "初始化");
    EXPECT_EQ(names[1], "保存对象数据");
    EXPECT_LT(pos("音乐"), pos("rich_text_label"));
    EXPECT_LT(pos("rich_text_label"), static_cast<long>(names.size()));
    EXPECT_LT(pos("显示战斗状态"), static_cast<long>(names.size()));
    EXPECT_EQ(pos("内测节点") < static_cast<long>(names.size()), game::kClosedBetaBuild)
        << "the grant is for closed-beta builds only";
    if (game::kClosedBetaBuild) {
        EXPECT_GT(pos("内测节点"), pos("保存对象数据")) << "granted after the load";
    }
}

TEST_F(Shell, EveryEntryStartsWithNothingDeployedAndNoBattle) {
    tree->changeSceneNow("主游戏场景");
    // Fills the state as if a battle were under way, together with an owned roster and some money.
    // The resized lists hold empty entries, which makes anything left over easy to tell from what
    // the new scene puts in.
    auto deploy = [&] {
        state.UpHero.ImageIcon = {Icon::hero(1), Icon::hero(0), Icon::hero(2)};
        state.UpHero.StateSize = 3;
        state.UpHero.all_image.resize(3);
        state.Hero.英雄名字 = {"托尔斯", "赛博夜影", "影王"};
        state.Hero.已上阵的英雄.resize(2);
        state.EnemyState.敌人对象.resize(4);
        state.Hero.战斗状态 = true;
        state.HeroLattice.GetHeroIcon = {Icon::hero(1), Icon::hero(0), Icon::hero(2)};
        state.HeroData.金石 = 1234;
    };
    deploy();
    frames(70);  // the second set writes what is owned

    // Back in through the loader, as after a defeat.
    auto* layer = tree->currentScene()->make<eng::OverlayLayer>("加载层");
    eng::Node* before = tree->currentScene();
    // The loader names the scene that is already current, so this checks that going to the same
    // scene really rebuilds it.
    layer->add(game::make加载器("主游戏场景"));
    EXPECT_EQ(tree->currentScene(), before) << "the switch comes at the end of the frame";
    frames(1);
    ASSERT_NE(tree->currentScene(), nullptr);
    // The layer was added to the old scene by hand and no builder makes it, so its absence proves
    // that the scene is a new one even though the name is the same.
    EXPECT_EQ(tree->currentScene()->find("加载层"), nullptr) << "built afresh";
    EXPECT_EQ(count("scene", "主游戏场景"), 2);

    EXPECT_TRUE(state.UpHero.ImageIcon.empty());
    // The new lineup view lists its own pictures again; none of the old scene's is left.
    EXPECT_LE(state.UpHero.all_image.size(), 3u);
    // The new view adds real pictures, while deploy left empty ones, so an empty entry here would
    // be a leftover.
    for (auto& picture : state.UpHero.all_image) EXPECT_TRUE(picture) << "a picture of the old scene";
    EXPECT_EQ(state.UpHero.StateSize, 0);
    EXPECT_TRUE(state.Hero.英雄名字.empty());
    EXPECT_TRUE(state.Hero.已上阵的英雄.empty());
    EXPECT_TRUE(state.EnemyState.敌人对象.empty());
    EXPECT_FALSE(state.Hero.战斗状态);
    // Owned heroes and money must survive, unlike the lineup and the battle state, which are
    // cleared.
    EXPECT_EQ(state.HeroLattice.GetHeroIcon.size(), 3u) << "what is owned stays";
    EXPECT_EQ(state.HeroData.金石, 1234);
}

// With no scene name the loader must not ask for a switch. Comparing the pointer also rules out a
// rebuild of the same scene.
TEST_F(Shell, LoaderWithoutATargetStaysPut) {
    tree->changeSceneNow("主游戏场景");
    eng::Node* scene = tree->currentScene();
    scene->add(game::make加载器(""));
    frames(1);
    EXPECT_EQ(tree->currentScene(), scene);
}

TEST_F(Shell, ClosedBetaGrantGivesAtEveryEntryAfterTheLoad) {
    // Set before the scene change, because the scene's builder reads it.
    options.closedBetaGrant = true;
    {
        eng::SettingsFile money;  // what an earlier session saved
        money.set("baos", "num1", 7);
        // num1 comes back as 红宝石数量 and num2 as 金石. With 500000 granted on top, 7 becomes 500007
        // and 1000 becomes 501000. A grant that ran before the load would be lost.
        money.set("baos2", "num2", 1000);
        ASSERT_TRUE(money.save(dir / "herobaos.cfg"));
    }
    tree->changeSceneNow("主游戏场景");
    EXPECT_EQ(state.HeroData.金石, 501000) << "granted over the loaded value, not replaced by it";
    EXPECT_EQ(state.HeroData.红宝石数量, 500007);
    EXPECT_EQ(state.Wup.物品数量[0], 100);
    EXPECT_EQ(state.Wup.物品数量[1], 100100);
    // The second entry loads from disk again, so the granted amounts must have been saved by then
    // to be built upon.
    frames(60);  // saved
    tree->changeSceneNow("主游戏场景");

    const std::vector<Icon> heroes{Icon::hero(1), Icon::hero(0), Icon::hero(11), Icon::hero(12), Icon::hero(13),
                                   Icon::hero(2)};
    const std::vector<Icon> souls{Icon::soul(0), Icon::soul(2), Icon::soul(3), Icon::soul(12), Icon::soul(17),
                                  Icon::soul(18)};
    EXPECT_EQ(state.HeroLattice.GetHeroIcon, heroes) << "icons are never held twice";
    EXPECT_EQ(state.Shouhundata.ImageIcon, souls);
    EXPECT_EQ(state.Wup.物品背包, (std::vector<Icon>{Icon::item(0), Icon::item(1)}));
    // The second grant adds to the first: 501000 + 500000. Counts grow at each entry, while the
    // icon lists above stay free of duplicates.
    EXPECT_EQ(state.HeroData.金石, 1001000);
    EXPECT_EQ(state.HeroData.红宝石数量, 1000007);
    EXPECT_EQ(state.Wup.物品数量[0], 200);
    EXPECT_EQ(state.Wup.物品数量[1], 200200);
}

TEST_F(Shell, MusicListsItsTracksAndPlaysTheHomeStageOnEntry) {
    std::vector<int> made;
    // The maker notes which track it was asked for, so the test can tell when a track is made and
    // how often. The streams are silent, as nothing is listened to.
    auto* library = static_cast<game::MusicLibrary*>(tree->addAutoload(std::make_unique<game::MusicLibrary>([&](int i) {
        made.push_back(i);
        auto s = std::make_shared<eng::AudioStream>();
        s->name = "track" + std::to_string(i);
        s->samples.assign(44100, 0);
        s->loop = true;
        return eng::StreamPtr(s);
    })));
    // Registers the scene again under the same name, this time with the library, in place of the
    // builder from SetUp.
    tree->registerScene("主游戏场景", [&] { return game::build主游戏场景(state, *folder, library, options); });
    for (int entry = 0; entry < 2; ++entry) {
        SCOPED_TRACE(entry);
        tree->changeSceneNow("主游戏场景");
        auto* music = dynamic_cast<game::MusicElement*>(tree->currentScene()->child("音乐"));
        ASSERT_NE(music, nullptr);
        ASSERT_EQ(music->全部音乐.size(), 17u);
        for (int i = 0; i < 17; ++i) {
            ASSERT_TRUE(music->全部音乐[i]);
            EXPECT_EQ(music->全部音乐[i].get(), music->children()[i].get()) << "in child order";
            // On entry track 0 alone plays; the other sixteen players exist but are idle.
            EXPECT_EQ(music->全部音乐[i]->playing(), i == 0);
        }
        EXPECT_EQ(music->全部音乐[0]->stream->name, "track0");
        music->play(5);
        // Starting a track must stop the one before, so exactly one plays.
        for (int i = 0; i < 17; ++i) EXPECT_EQ(music->全部音乐[i]->playing(), i == 5);
        EXPECT_EQ(music->全部音乐[5]->stream->name, "track5");
        music->play(16);
        EXPECT_TRUE(music->全部音乐[16]->playing());
        EXPECT_FALSE(music->全部音乐[5]->playing());
    }
    // The scene was built twice, but the library belongs to the tree and outlives it, so the
    // second entry reuses the tracks. The fourteen that never played were never made.
    EXPECT_EQ(made, (std::vector<int>{0, 5, 16})) << "each track is made once, when it first plays";
    EXPECT_EQ(count("music", "0"), 2);
    EXPECT_EQ(count("music", "5"), 2);
}

TEST_F(Shell, ATrackMadeAheadIsTheOnePlayedAndIsMadeOnce) {
    // The maker can run as a background job, so the list it writes to is guarded, also when the
    // test reads it at the end.
    std::mutex m;
    std::vector<int> made;
    auto* library = static_cast<game::MusicLibrary*>(tree->addAutoload(std::make_unique<game::MusicLibrary>([&](int i) {
        std::lock_guard lock(m);
        made.push_back(i);
        auto s = std::make_shared<eng::AudioStream>();
        s->name = "track" + std::to_string(i);
        return eng::StreamPtr(s);
    })));
    // Tracks run from 0 to 16. One below and one above must be ignored, and the final list shows
    // that neither reached the maker.
    for (int outside : {-1, 17}) library->prepare(outside);
    // The second request follows while the first may still be pending, and must not start another
    // job.
    library->prepare(3);
    library->prepare(3);
    // Waits for the pending jobs, so that the track can be looked at without having been played.
    tree->images().finishAll();
    const eng::StreamPtr ahead = library->made(3);
    ASSERT_TRUE(ahead) << "made before anything plays it";
    library->prepare(3);  // made already: nothing to do
    // The very same stream object, not a second one with equal content.
    EXPECT_EQ(library->track(3), ahead);
    library->prepare(4);
    EXPECT_EQ(library->track(4)->name, "track4") << "asked for at once: the job is finished first, not run twice";
    tree->images().finishAll();
    std::lock_guard lock(m);
    EXPECT_EQ(made, (std::vector<int>{3, 4}));
}

// --- The whole shell on a game ---

TEST(GameShell, LaunchLoginMainSceneAndShutDown) {
    const fs::path dir = freshDir();
    std::vector<std::string> scenes;
    {
        // The nested blocks fix the order of destruction: the game goes first, while the tree
        // still stands, then the tree, and the folder is checked after both.
        eng::SceneTree tree;
        tree.events.connect([&](const std::string& k, const std::string& t) {
            if (k == "scene") scenes.push_back(t);
        });
        {
            game::Game g(tree, {dir});
            game::installSaves(g);
            game::installShell(g);
            // installShell is what puts the store in the tree, so it can be found only from here
            // on. It is switched to scripted answers before the first scene asks anything.
            game::Store* store = game::findStore(tree);
            ASSERT_NE(store, nullptr);
            store->mode = Store::Mode::Scripted;
            tree.changeSceneNow(game::kFirstScene);
            for (int i = 0; i < 60; ++i) tree.frame();
            ASSERT_TRUE(store->deliver(store->loginCall, 200));
            // One frame for the switch and 60 in the main scene, enough for a save.
            for (int i = 0; i < 61; ++i) tree.frame();
            EXPECT_EQ(tree.currentSceneName(), game::kMainScene);
            // Has to run while the game still exists. It takes away the current scene and the auto
            // save, which would otherwise be left in the tree after the game is gone.
            game::shutDownShell(g);
            EXPECT_EQ(tree.currentScene(), nullptr);
            EXPECT_EQ(game::findAutoSave(tree), nullptr);
        }
        tree.frame();  // the game is gone; nothing left in the tree reaches it
    }
    // Two scenes in this order and no more: closing down must not report another scene change.
    EXPECT_EQ(scenes, (std::vector<std::string>{"tap登录", "主游戏场景"}));
    for (const char* name : {"HeroData.cfg", "shatasup.cfg", "herobaos.cfg", "shouhunssj.cfg", "tapdlu.cfg"})
        EXPECT_TRUE(fs::exists(dir / name)) << name;
    fs::remove_all(dir);
}

}  // namespace
