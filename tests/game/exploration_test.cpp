// The way into and out of the stages on a small headless scene: the stage menu's choice rule with
// its refusals, the background map and title, the stop-exploring panel and the defeat watch.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/scene_tree.h"
#include "game/audio/music_element.h"
#include "game/battle/boss_table.h"
#include "game/battle/enemy_actor.h"
#include "game/battle/enemy_table.h"
#include "game/battle/hero_actor.h"
#include "game/battle/hero_table.h"
#include "game/stages/background_map.h"
#include "game/stages/exploration.h"
#include "game/stages/spawner.h"
#include "game/stages/stage_menu.h"
#include "game/state/battle_flag.h"
#include "game/state/game_state.h"
#include "game/state/stage_table.h"
#include "game/ui/ui_root.h"

namespace game {
namespace {

// Small stand-in frames under the names the looks are kept by: no art, a death in 0.3 s.
void quickLooks(eng::SceneTree& tree) {
    // One image object is shared by every key below, since only the presence of a frame counts
    // here, not its pixels.
    auto img = std::make_shared<eng::Image>(4, 4, eng::Color{255, 255, 255, 255});
    auto put = [&](const std::string& look, const char* anim, int n) {
        // Frames are numbered from 0 without gaps, so a call with look "X", "idle" and 3 fills
        // looks/X/idle/0 to looks/X/idle/2.
        for (int i = 0; i < n; ++i) tree.images().put("looks/" + look + "/" + anim + "/" + std::to_string(i), img);
    };
    // Names are taken from the tables themselves, so a kind added there gets its frames without a
    // change here.
    for (const EnemyKind& k : enemyKinds())
        for (const char* a : {"idle", "attack1", "attack2", "over"}) put(k.name, a, 3);
    for (const BossKind& b : bossKinds())
        for (const char* a : {"idle", "attack1", "attack2", "over"}) put(b.name, a, 3);
    for (int size : {128, 192}) put("受击特效" + std::to_string(size), "0", 2);
    put("Boos的体下特效192", "idle", 2);
}

// The stage elements in the order the main scene holds them, with a music element and the UI
// root, registered as 主游戏场景 so the stop panel and the defeat watch can rebuild it.
class Exploration : public ::testing::Test {
protected:
    // The order matters: looks and level records have to be in place before the scene is built
    // from them, and the listener is connected before the scene is built, so events sent during
    // the build land in the lists too. The fixed seed makes the random draws repeat from run to
    // run.
    void SetUp() override {
        tree.random().reseed(11);
        quickLooks(tree);
        fillLevelRecords(state.EnemyState);
        tree.events.connect([this](const std::string& kind, const std::string& text) {
            if (kind == "toast") toasts.push_back(text);
            if (kind == "music") music.push_back(text);
            if (kind == "panel") panels.push_back(text);
        });
        // This builder runs again on every change to the scene. The elements are new each time but
        // share the one GameState, so whatever a scene wrote there is what the next one starts
        // from.
        tree.registerScene("主游戏场景", [this] {
            auto scene = std::make_unique<eng::Node>("主游戏场景");
            // The scene owns the music element; the raw pointer only lets the stage elements reach
            // it.
            auto* m = scene->add(std::make_unique<MusicElement>(nullptr));
            StageElements e = buildStageElements(state, m);
            scene->add(std::move(e.背景地图));
            scene->add(std::move(e.敌人位置));
            scene->add(std::make_unique<UiRoot>(state));
            scene->add(std::move(e.显示标题));
            scene->add(std::move(e.探索));
            scene->add(std::move(e.停止探索));
            scene->add(std::move(e.战斗失败));
            return scene;
        });
        freshScene();
    }
    // The cached element pointers belong to one scene, so a change of scene has to be followed by
    // a new lookup.
    void freshScene() {
        tree.changeSceneNow("主游戏场景");
        find();
    }
    // Call this after anything that replaces the scene, else the pointers lead to deleted
    // elements. It also halts the new spawner's timer, which has to happen once per scene because
    // each scene brings its own spawner.
    void find() {
        eng::Node* s = tree.currentScene();
        menu = s->findAs<StageMenu>("探索");
        spawner = s->findAs<EnemySpawner>("敌人位置");
        map = s->findAs<BackgroundMap>("背景地图");
        title = s->findAs<StageTitle>("显示标题");
        stop = s->findAs<StopExploringButton>("停止探索");
        watch = s->findAs<DefeatWatch>("战斗失败");
        ui = s->child("ui_down");
        spawner->创建敌人的时间->stop();  // ticks by hand
    }
    void frames(int n = 1) {
        for (int i = 0; i < n; ++i) tree.frame();
    }
    // A hero that counts as deployed without being in play.
    void deploy() {
        // The fixture owns the actor and the state only gets a reference to it, so clearing the
        // lineup in a test does not delete the hero.
        heroes.push_back(std::make_unique<HeroActor>(state, *heroMember(1)));
        state.Hero.已上阵的英雄.emplace_back(heroes.back().get());
    }
    // A player's tap on the menu button, then on entry `index`.
    void choose(int index) {
        // Both calls only leave a pending index in `code`. The menu takes or refuses it during a
        // later frame, so a test has to run frames() before it looks at the result.
        menu->press();
        menu->pick(index);
    }
    // An entry of the live list that counts as an enemy for the rules that only ask whether the
    // list is empty.
    void fakeEnemy() {
        fakes.push_back(std::make_unique<eng::Node>("敌人"));
        state.EnemyState.敌人对象.emplace_back(fakes.back().get());
    }
    // Zero Hp only starts the death; entries leave the list after their death frames have played.
    // The loop stops at 300 frames so that an enemy that never leaves fails the assertion instead
    // of hanging the test. Entries that give no EnemyActor are skipped.
    void killAll() {
        for (auto& e : state.EnemyState.敌人对象)
            if (EnemyActor* a = e.get()) a->Hp = 0;
        for (int i = 0; i < 300 && !state.EnemyState.敌人对象.empty(); ++i) frames();
        ASSERT_TRUE(state.EnemyState.敌人对象.empty());
    }
    // Returns every visible background rather than the first, so a test also notices an old one
    // left showing beside the new one.
    std::vector<std::string> shownBackgrounds() const {
        std::vector<std::string> out;
        for (auto& bg : map->SceneBackgrounds)
            if (bg && bg->visible) out.push_back(bg->name());
        return out;
    }

    // Members are destroyed in reverse order of declaration, so this has to stay above the tree
    // and the actors built on it.
    GameState state;  // outlives the tree
    eng::SceneTree tree;
    std::vector<std::unique_ptr<HeroActor>> heroes;
    std::vector<std::unique_ptr<eng::Node>> fakes;
    std::vector<std::string> toasts, music, panels;
    StageMenu* menu = nullptr;
    EnemySpawner* spawner = nullptr;
    BackgroundMap* map = nullptr;
    StageTitle* title = nullptr;
    StopExploringButton* stop = nullptr;
    DefeatWatch* watch = nullptr;
    eng::Node* ui = nullptr;
};

TEST_F(Exploration, TheMenuListsTheUnlockedStagesAndAddsWhatABossUnlocks) {
    EXPECT_EQ(menu->items, (std::vector<std::string>{"起源之地", "无尽沙海（5级）"}));
    EXPECT_EQ(menu->item_text, "");
    EXPECT_EQ(menu->code, -1);
    EXPECT_TRUE(menu->tis);
    // An unlock reaches the menu as a signal. The menu's own list and the one in the state have to
    // grow together, because a rebuilt scene fills its menu from the state.
    menu->add_items.emit("无尽沙海（10级）");
    EXPECT_EQ(menu->items, (std::vector<std::string>{"起源之地", "无尽沙海（5级）", "无尽沙海（10级）"}));
    EXPECT_EQ(state.EnemyState.关卡信息, menu->items);
}

TEST_F(Exploration, AnAcceptedChoiceSwitchesTitleBackgroundStageMusicAndRestartsTheWaves) {
    deploy();
    // Non-zero values are planted so that the zeros expected below can only come from a reset.
    spawner->Enemy_State_Num = 2;
    spawner->当前波次 = 7;
    EXPECT_EQ(shownBackgrounds(), std::vector<std::string>{"起源之地"});
    EXPECT_EQ(title->text, "起源之地");
    // Drops what building the scene may have sent, so the comparison below sees the choice's music
    // alone.
    music.clear();

    choose(1);
    EXPECT_FALSE(menu->tis);
    EXPECT_EQ(menu->code, 1);
    frames(2);  // the menu takes it; the background follows by the next frame
    EXPECT_EQ(menu->item_text, "无尽沙海（5级）");
    EXPECT_EQ(menu->code, -1);
    // The music event carries the index of the entry as text: "1" here and "0" for the home stage
    // further down.
    EXPECT_EQ(music, std::vector<std::string>{"1"});
    EXPECT_EQ(spawner->Enemy_State_Num, 0);
    EXPECT_EQ(spawner->当前波次, 0);
    EXPECT_EQ(shownBackgrounds(), std::vector<std::string>{"无尽沙海（5级）"});
    EXPECT_EQ(state.EnemyState.当前关卡, "无尽沙海（5级）");
    EXPECT_EQ(title->text, "无尽沙海（5级）");
    EXPECT_TRUE(toasts.empty());

    // With the timer halted, a direct call stands for one tick. The level "5" checked below
    // matches the （5级） of the stage just chosen.
    spawner->创建敌人();  // the first enemy comes at the next tick
    ASSERT_EQ(state.EnemyState.敌人对象.size(), 1u);
    EXPECT_EQ(state.EnemyState.敌人对象[0].get()->Lv, "5");

    // Going home is a choice like any other.
    killAll();
    // The field had to be emptied first, as a living enemy leaves a choice pending instead of
    // letting it be taken.
    choose(0);
    frames(2);
    EXPECT_EQ(state.EnemyState.当前关卡, "起源之地");
    EXPECT_EQ(shownBackgrounds(), std::vector<std::string>{"起源之地"});
    EXPECT_EQ(music.back(), "0");
}

TEST_F(Exploration, WhileTheListIsOpenThePendingChoiceFollowsTheFocus) {
    deploy();
    // A third entry gives the focus two places to move between besides the first.
    menu->add_item("无尽沙海（10级）");
    // Opening the list and closing it again, the focus untouched, chooses nothing.
    fakeEnemy();
    // With a battle on and an enemy present, a choice made by mistake would be refused with a
    // toast, so the empty toast list proves that none was made.
    state.Hero.战斗状态 = true;
    menu->press();
    frames(3);
    menu->press();
    frames(2);
    EXPECT_EQ(menu->code, -1);
    EXPECT_TRUE(toasts.empty());
    state.EnemyState.敌人对象.clear();
    state.Hero.战斗状态 = false;

    menu->press();
    ASSERT_TRUE(menu->isOpen());
    frames();
    // Opening alone leaves -1, meaning no choice. Only a move of the focus writes an index, and
    // each later move overwrites it: 2, then 1. Closing releases the last one, so entry 1 is taken
    // in the next frame.
    EXPECT_EQ(menu->code, -1);
    menu->focus(2);
    frames();
    EXPECT_EQ(menu->code, 2);
    menu->focus(1);
    frames();
    EXPECT_EQ(menu->code, 1);
    EXPECT_EQ(menu->item_text, "") << "nothing is handled while the list is open";
    menu->close();
    frames();
    EXPECT_EQ(menu->item_text, "无尽沙海（5级）");
    EXPECT_EQ(menu->code, -1);
}

TEST_F(Exploration, OpeningTheListMakesWhatItsNewestStagesShowBeforeOneIsChosen) {
    menu->add_item("无尽沙海（10级）");
    // Finishing the outstanding images before asking makes a false answer mean "never requested"
    // rather than "not ready yet".
    auto made = [this](const std::string& entry) {
        tree.images().finishAll();
        return tree.images().has("backgrounds/" + entry);
    };
    frames();
    EXPECT_FALSE(made("无尽沙海（10级）")) << "nothing before the list opens";
    menu->press();
    frames();
    EXPECT_TRUE(made("无尽沙海（10级）"));
    EXPECT_TRUE(made("无尽沙海（5级）"));
    EXPECT_FALSE(made("起源之地")) << "only the newest two";
}

// Each row sets the battle flag, the lineup and the field by hand. A codeAfter of -1 means the
// choice was dropped together with its toast; 1 means it stays pending without one. An enemy on
// the field while the flag is still off blocks the choice silently, and so does a battle when no
// press has come since the last toast.
TEST_F(Exploration, ARefusedChoiceToastsAtMostOncePerPressTheBattleFirst) {
    struct Case {
        const char* what;
        bool battle, hero, enemy, press;
        std::vector<std::string> toasts;
        int64_t codeAfter;
    } cases[] = {
        {"in battle", true, true, true, true, {kBattleRefusal}, -1},
        {"nobody deployed", false, false, false, true, {kNoHeroRefusal}, -1},
        {"in battle and nobody deployed", true, false, true, true, {kBattleRefusal}, -1},
        {"the flag not caught up yet", false, true, true, true, {}, 1},
        {"no press since the last toast", true, true, true, false, {}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each row on a scene of its own. "In battle and nobody deployed" is a defeat too: its watch
        // may clear the field but not rebuild the scene under the menu this row reads.
        freshScene();
        watch->加载器 = nullptr;
        state.Hero.已上阵的英雄.clear();
        state.EnemyState.敌人对象.clear();
        if (c.hero) deploy();
        if (c.enemy) fakeEnemy();
        state.Hero.战斗状态 = c.battle;
        // True stands for "already told since the last press", so only the press inside pick() can
        // open the way for a toast in this row.
        menu->tis = true;
        menu->code = -1;
        menu->item_text.clear();
        toasts.clear();

        if (c.press)
            menu->pick(1);  // opening the list is a press; the tap on entry 1 chooses it
        else
            menu->code = 1;  // a choice still pending from before
        frames();
        EXPECT_EQ(toasts, c.toasts);
        EXPECT_EQ(menu->code, c.codeAfter);
        EXPECT_EQ(menu->item_text, "") << "a refused choice changes nothing";
        // The same choice again without a new press of the button shows nothing more.
        menu->code = 1;
        frames();
        EXPECT_EQ(toasts, c.toasts);
    }
    // A pending choice is taken once nothing stands in its way.
    state.EnemyState.敌人对象.clear();
    state.Hero.战斗状态 = false;
    frames();
    EXPECT_EQ(menu->item_text, "无尽沙海（5级）");
}

TEST_F(Exploration, BetweenTwoWavesAChoiceIsTakenAndTheNextTickUsesTheNewStage) {
    // Here the flag is kept by the real rule from what is on the field, unlike the tests that set
    // it by hand, so frames have to pass before it follows.
    tree.addAutoload(std::make_unique<BattleFlagRule>(state));
    deploy();
    menu->add_item("无尽沙海（10级）");
    choose(1);
    frames();
    for (int i = 0; i < 3; ++i) spawner->创建敌人();
    frames();
    ASSERT_TRUE(state.Hero.战斗状态);

    choose(2);  // in battle: refused
    frames();
    EXPECT_EQ(toasts, std::vector<std::string>{kBattleRefusal});
    // item_text holds the last accepted entry, so a refusal leaves the earlier stage in it.
    EXPECT_EQ(menu->item_text, "无尽沙海（5级）");

    killAll();
    // One frame more lets the flag rule see the empty field; until the flag drops, the next choice
    // would be refused.
    frames();
    ASSERT_FALSE(state.Hero.战斗状态);
    choose(2);
    frames();
    EXPECT_EQ(menu->item_text, "无尽沙海（10级）");
    EXPECT_EQ(spawner->当前波次, 0);
    spawner->创建敌人();
    ASSERT_EQ(state.EnemyState.敌人对象.size(), 1u);
    EnemyActor& e = *state.EnemyState.敌人对象[0].get();
    EXPECT_EQ(e.Lv, "10");
    EXPECT_EQ(e.Hp.value(), 200);
    EXPECT_EQ(state.EnemyState.关卡引用, 1);
}

TEST_F(Exploration, EveryMenuEntryHasItsOwnBackgroundAndAnUnknownEntryHidesThemAll) {
    const std::vector<std::string> entries = allMenuEntries();
    // Backgrounds and menu entries are matched by position as well as by name, so both have to
    // keep the same order and length.
    ASSERT_EQ(map->SceneBackgrounds.size(), entries.size());
    std::set<std::vector<uint32_t>> looks;
    for (size_t i = 0; i < entries.size(); ++i) {
        eng::ImageRect* bg = map->SceneBackgrounds[i].get();
        ASSERT_TRUE(bg);
        EXPECT_EQ(bg->name(), entries[i]);
        const art::BackgroundRecipe& r = static_cast<StageBackdrop*>(bg)->recipe();
        EXPECT_EQ(r.width, 720);
        EXPECT_EQ(r.height, 520);
        // Two sky colours, the seed and the number of layers make up the look. Equal keys collapse
        // in the set, so its size falls below the number of entries when two entries share all of
        // them.
        std::vector<uint32_t> key{r.skyTop.r, r.skyTop.g, r.skyTop.b, r.skyBottom.r, r.skyBottom.g, r.skyBottom.b,
                                  r.seed, static_cast<uint32_t>(r.layers.size())};
        looks.insert(key);
    }
    EXPECT_EQ(looks.size(), entries.size()) << "two entries look alike";

    state.EnemyState.当前关卡 = "无尽沙海（5级）";
    // Writing the text directly goes round the menu's choice rule. The map finds no background of
    // that name, hides them all and leaves the current stage alone, while the title shows whatever
    // text it is given.
    menu->item_text = "不存在的地方";
    frames();
    EXPECT_TRUE(shownBackgrounds().empty());
    EXPECT_EQ(state.EnemyState.当前关卡, "无尽沙海（5级）");
    EXPECT_EQ(title->text, "不存在的地方");
}

TEST_F(Exploration, TheStopButtonOpensOnePanelAtATimeAndConfirmGoesHomeInAFreshScene) {
    // The second press finds the first panel still open and adds nothing, not even a panel event.
    stop->press();
    stop->press();
    ASSERT_EQ(ui->children().size(), 1u);
    EXPECT_EQ(panels, std::vector<std::string>{"停止探索面板"});
    auto* panel = dynamic_cast<StopExploringPanel*>(ui->children()[0].get());
    ASSERT_TRUE(panel);
    panel->close->press();
    frames();
    EXPECT_TRUE(ui->children().empty());
    // The button's reference empties once the closed panel is deleted at the end of the frame,
    // which is what lets the next press open another.
    EXPECT_FALSE(stop->Nodes);

    stop->press();
    ASSERT_EQ(ui->children().size(), 1u);
    EXPECT_EQ(panels.size(), 2u);

    // Confirm works in battle too.
    deploy();
    choose(1);
    frames();
    spawner->创建敌人();
    spawner->当前波次 = 4;
    // The reference turns empty when its node is deleted, which is how the tests tell a replaced
    // scene from one that was kept.
    eng::Ref<eng::Node> old(tree.currentScene());
    // Confirming writes the home stage at once, but the scene is exchanged only in the frame that
    // follows. The old map still exists in between, hence the second check of the stage
    // afterwards.
    static_cast<StopExploringPanel*>(ui->children()[0].get())->确定->press();
    EXPECT_EQ(state.EnemyState.当前关卡, "起源之地");
    frames();
    ASSERT_FALSE(old) << "a fresh scene";
    EXPECT_EQ(state.EnemyState.当前关卡, "起源之地") << "the old background map's last frame does not undo it";
    find();
    EXPECT_EQ(menu->item_text, "");
    EXPECT_EQ(spawner->当前波次, 0);
    EXPECT_EQ(spawner->Enemy_State_Num, 0);
    EXPECT_FALSE(spawner->遇到Boos的进度条->visible);
}

// Only the row without a hero, with an enemy and in battle is a defeat. It comes first, so the
// other rows run in the rebuilt scene and also show that its new watch stays quiet when one of the
// conditions is missing.
TEST_F(Exploration, DefeatComesOnlyWhenEveryHeroHasFallenWhileEnemiesLiveInBattle) {
    struct Case {
        bool hero, enemy, battle, defeat;
    } cases[] = {
        {false, true, true, true},  {true, true, true, false},   {false, false, true, false},
        {false, true, false, false}, {false, false, false, false},
    };
    // An extra unlocked stage shows at the end that defeat rebuilds the scene without taking
    // unlocks away.
    state.EnemyState.关卡信息.push_back("无尽沙海（10级）");
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.hero << c.enemy << c.battle);
        state.Hero.已上阵的英雄.clear();
        state.EnemyState.敌人对象.clear();
        if (c.hero) deploy();
        if (c.enemy) fakeEnemy();
        state.Hero.战斗状态 = c.battle;
        // Lineup data is planted in every row: a defeat has to wipe it, and the other rows have to
        // leave it as it was.
        state.UpHero.ImageIcon = {Icon::hero(1)};
        state.UpHero.StateSize = 1;
        state.EnemyState.当前关卡 = "无尽沙海（5级）";
        eng::Ref<eng::Node> old(tree.currentScene());
        eng::Ref<DefeatWatch> oldWatch(watch);
        frames();
        EXPECT_EQ(!old, c.defeat);
        if (!c.defeat) {
            EXPECT_EQ(state.UpHero.StateSize, 1);
            EXPECT_EQ(state.EnemyState.当前关卡, "无尽沙海（5级）");
            continue;
        }
        EXPECT_FALSE(oldWatch) << "the old scene's watch is gone with it";
        EXPECT_TRUE(state.UpHero.ImageIcon.empty());
        EXPECT_EQ(state.UpHero.StateSize, 0);
        EXPECT_TRUE(state.UpHero.all_image.empty());
        EXPECT_TRUE(state.EnemyState.敌人对象.empty());
        EXPECT_FALSE(state.Hero.战斗状态);
        EXPECT_EQ(state.EnemyState.当前关卡, "起源之地");
        // Later rows read `watch`, so it has to point into the new scene before the loop goes on.
        find();
        EXPECT_TRUE(watch->watching());
        EXPECT_EQ(menu->items, state.EnemyState.关卡信息);
    }
}

TEST_F(Exploration, TheDefeatWatchActsOnceAndWithoutALayerStillLoads) {
    watch->Ui = nullptr;
    state.Hero.SceneUI = nullptr;
    fakeEnemy();
    state.Hero.战斗状态 = true;
    eng::Ref<eng::Node> old(tree.currentScene());
    // Calling the watch directly, outside a frame, leaves the requested scene change waiting. That
    // opens the gap in which the second call can be tried on the same watch.
    watch->update(0);
    EXPECT_FALSE(watch->watching());
    // Whatever happens before the switch, it does not act again.
    fakeEnemy();
    // The first call cleared the field and the flag, so the defeat conditions are set up again.
    // The StateSize of 2 is a marker: acting a second time would reset it to 0.
    state.Hero.战斗状态 = true;
    state.UpHero.StateSize = 2;
    watch->update(0);
    EXPECT_EQ(state.UpHero.StateSize, 2);
    frames();
    EXPECT_FALSE(old) << "a fresh scene";
}

}  // namespace
}  // namespace game
