// The two bonds, the night-god strike, the thunder-blade projectile with its launcher, and the
// bond view, on a small headless tree with real enemies.
#include "game/battle/soul_skills.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/scene_tree.h"
#include "game/battle/bonds.h"
#include "game/battle/enemy_actor.h"
#include "game/battle/enemy_table.h"
#include "game/panels/bond_view.h"
#include "game/state/battle_flag.h"
#include "game/state/game_state.h"

namespace game {
namespace {

// Tiny frames with the real animation names, so nothing paints and a strike lasts a known time.
eng::SpriteFramesPtr quickFrames(int frames = 3, double fps = 20) {
    auto f = std::make_shared<eng::SpriteFrames>();
    auto img = std::make_shared<eng::Image>(4, 4, eng::Color{255, 255, 255, 255});
    auto anim = [&](int n, double rate, bool loop) {
        return eng::Animation{std::vector<eng::ImagePtr>(n, img), rate, loop};
    };
    for (const char* name : {"idle", "attack1", "attack2", "over", "0"}) f->animations[name] = anim(2, 10, true);
    f->animations["default"] = anim(frames, fps, false);
    return f;
}

constexpr const char* kStage = "无尽沙海（5级）";

class SoulSkillField : public ::testing::Test {
protected:
    void SetUp() override {
        tree.random().reseed(7);
        auto& root = tree.root();
        root.make<BattleFlagRule>(state);
        bonds = root.add(build羁绊管理(state));
        night = root.add(std::make_unique<NightGodSkill>(state));
        night->frames = quickFrames();
        launcher = root.add(std::make_unique<ThunderBladeLauncher>(state));
        launcher->粉翼雷刃使技能 = [this] {
            auto b = make粉翼雷刃使技能(state);
            b->动画->frames = quickFrames();
            return b;
        };
        markers = root.make<eng::Node>("敌人位置");
        state.Hero.战斗信息.connect(
            [this](const std::string& t, const BattleValue& v) { log.push_back(t + format(v)); });
    }

    void deploy(int code) { state.UpHero.ImageIcon.push_back(state.HeroData.HeroIcon[size_t(code)]); }
    void enchant(int soul) { state.Shouhundata.已上架的兽魂.push_back(state.Shouhundata.图标源文件[size_t(soul)]); }
    // Both bonds whole, away from home.
    void bothBonds() {
        deploy(11);
        deploy(12);
        enchant(17);
        enchant(18);
        state.EnemyState.当前关卡 = kStage;
    }

    // A sturdy enemy whose feet stand at `at` (it never dies here).
    EnemyActor& spawn(eng::Vec2 at, int64_t hp = 1'000'000) {
        auto e = makeEnemy(state, *findEnemyKind("夜蝙蝠"), EnemyStats{hp, "5", 0, 1000.0});
        e->Body->frames = quickFrames();
        e->受击特效->frames = quickFrames();
        auto* marker = markers->make<eng::Node>(std::to_string(markers->children().size()));
        marker->position = at;
        return *marker->add(std::move(e));
    }

    ThunderBlade& blade(eng::Vec2 at) {
        auto b = launcher->粉翼雷刃使技能();
        b->position = at;
        return *launcher->add(std::move(b));
    }
    std::vector<ThunderBlade*> blades() {
        std::vector<ThunderBlade*> out;
        for (auto& c : launcher->children())
            if (auto* b = dynamic_cast<ThunderBlade*>(c.get()); b && !b->isQueuedForRemoval()) out.push_back(b);
        return out;
    }

    void frames(int n = 1) {
        for (int i = 0; i < n; ++i) tree.frame();
    }

    GameState state;  // outlives the tree
    eng::SceneTree tree;
    BondRule* bonds = nullptr;
    NightGodSkill* night = nullptr;
    ThunderBladeLauncher* launcher = nullptr;
    eng::Node* markers = nullptr;
    std::vector<std::string> log;
};

TEST_F(SoulSkillField, BondFlagsFollowDeploymentAndEnchantingEveryFrame) {
    struct Case {
        std::vector<int> heroes;
        std::vector<int> souls;
        bool sword, light;
    } cases[] = {
        {{11}, {}, false, false},      // the hero alone
        {{}, {17, 18}, false, false},  // the souls alone
        {{11}, {17}, true, false},    {{12}, {18}, false, true},
        {{11}, {18}, false, false},  // each hero needs its own soul
        {{12}, {17}, false, false},   {{1, 12, 11}, {3, 18, 17}, true, true},
    };
    for (const Case& c : cases) {
        state.UpHero.ImageIcon.clear();
        state.Shouhundata.已上架的兽魂.clear();
        // A restored flag that no longer holds must not survive the first frame.
        state.HeroData.幻灵剑主羁绊 = state.HeroData.光神羁绊 = true;
        for (int h : c.heroes) deploy(h);
        for (int s : c.souls) enchant(s);
        frames();
        EXPECT_EQ(state.HeroData.幻灵剑主羁绊, c.sword) << c.heroes.size() << "/" << c.souls.size();
        EXPECT_EQ(state.HeroData.光神羁绊, c.light) << c.heroes.size() << "/" << c.souls.size();
    }
}

TEST_F(SoulSkillField, TimersRunOnlyWithTheSoulAwayFromHomeAndStartWithBattleAndBond) {
    struct Case {
        const char* what;
        bool hero, soul, home, enemy;
        bool running;
    } cases[] = {
        {"all on", true, true, false, true, true},         {"home stage", true, true, true, true, false},
        {"soul missing", true, false, false, true, false}, {"hero missing (no bond)", false, true, false, true, false},
        {"no battle", true, true, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        state.UpHero.ImageIcon.clear();
        state.Shouhundata.已上架的兽魂.clear();
        night->Timer->stop();
        launcher->Timer->stop();
        if (c.hero) deploy(11), deploy(12);
        if (c.soul) enchant(17), enchant(18);
        state.EnemyState.当前关卡 = c.home ? kHomeStage : kStage;
        eng::Ref<EnemyActor> e;
        if (c.enemy) e = &spawn({600, 500});
        frames(2);  // the bond and the battle flag settle on the first frame
        EXPECT_EQ(!night->Timer->isStopped(), c.running);
        EXPECT_EQ(!launcher->Timer->isStopped(), c.running);
        if (e) e->queueFree();
        state.EnemyState.敌人对象.clear();  // a freed enemy is not taken off the list by itself
        frames();
    }
}

TEST_F(SoulSkillField, ARunningTimerStopsOnTheFrameAfterTheSoulIsTakenOffOrTheStageGoesHome) {
    bothBonds();
    spawn({600, 500});
    frames(2);
    ASSERT_FALSE(night->Timer->isStopped());
    ASSERT_FALSE(launcher->Timer->isStopped());

    state.Shouhundata.已上架的兽魂.clear();  // as the clear button of the soul panel does
    frames();
    EXPECT_TRUE(night->Timer->isStopped());
    EXPECT_TRUE(launcher->Timer->isStopped());
    EXPECT_FALSE(state.HeroData.幻灵剑主羁绊);

    enchant(17);
    enchant(18);
    frames();
    ASSERT_FALSE(night->Timer->isStopped());
    state.EnemyState.当前关卡 = kHomeStage;
    frames();
    EXPECT_TRUE(night->Timer->isStopped());
    EXPECT_TRUE(launcher->Timer->isStopped());
    EXPECT_TRUE(state.HeroData.幻灵剑主羁绊) << "the bond holds on the home stage";
}

TEST_F(SoulSkillField, NightGodStrikesEveryLiveEnemyOnEveryFrameOfItsAnimation) {
    bothBonds();
    launcher->粉翼雷刃使技能 = nullptr;  // only the strike hurts here
    night->frames = quickFrames(3, 20);  // 0.15 s: 9 frames
    EnemyActor* enemies[] = {&spawn({480, 545}), &spawn({625, 455}), &spawn({630, 635})};
    const int64_t full = enemies[0]->Hp.value();

    // Nothing until the timer runs out.
    int waited = 0;
    while (!night->启动伤害 && waited < 60 * int(NightGodSkill::kPeriod) + 10) frames(), ++waited;
    ASSERT_TRUE(night->启动伤害) << "no strike within the period";
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(enemies[1]->Hp.value(), full);

    int strikeFrames = 0;
    while (night->启动伤害 && strikeFrames < 100) {
        frames();
        ++strikeFrames;
        EXPECT_TRUE(night->visible || !night->启动伤害);
    }
    ASSERT_FALSE(night->启动伤害) << "the strike never ended";
    EXPECT_GT(strikeFrames, 1);
    for (EnemyActor* e : enemies) EXPECT_EQ(e->Hp.value(), full - 100 * strikeFrames);
    EXPECT_EQ(log, std::vector<std::string>(size_t(3 * strikeFrames), "暗夜神王发动暗夜神技伤害值:100"));
    EXPECT_EQ(state.ShowSkillHurt.暗夜神技伤害, Number(-100));

    // Each enemy showed one skill text for the whole strike, with all it lost to it, and one red
    // number beside it; and cleared its flag.
    frames();
    const std::string lost = "-" + std::to_string(100 * strikeFrames);
    for (EnemyActor* e : enemies) {
        EXPECT_FALSE(e->暗夜神技);
        std::vector<std::string> shown;
        for (auto& c : e->UILayer->children())
            if (auto* l = dynamic_cast<eng::Label*>(c.get()); l && !c->isQueuedForRemoval()) shown.push_back(l->text);
        EXPECT_EQ(shown, (std::vector<std::string>{lost, "暗夜神技" + lost}));
    }
    EXPECT_FALSE(night->visible);

    // The one-shot timer started again while battle and bond still hold: another strike follows.
    EXPECT_FALSE(night->Timer->isStopped());
}

TEST_F(SoulSkillField, NightGodPaintsItsFramesOnlyOnceItsTimerRunsAndStrikesWithThem) {
    night->frames = nullptr;  // the game's own frames, not the fixture's
    launcher->粉翼雷刃使技能 = nullptr;
    for (int i = 0; i < 5; ++i) frames();
    EXPECT_FALSE(tree.images().has("fx/暗夜神王技能/0")) << "not enchanted: nothing painted";
    EXPECT_EQ(tree.images().pending(), 0u);

    bothBonds();
    spawn({480, 545});
    int waited = 0;
    while (!night->启动伤害 && waited < 60 * int(NightGodSkill::kPeriod) + 10) frames(), ++waited;
    ASSERT_TRUE(night->启动伤害) << "no strike within the period";
    ASSERT_TRUE(night->frames && night->frames->has("default"));
    EXPECT_EQ(night->frames->animations.at("default").frames.size(), 6u);
    EXPECT_TRUE(tree.images().has("fx/暗夜神王技能/5"));
    int strikeFrames = 0;
    while (night->启动伤害 && strikeFrames < 100) frames(), ++strikeFrames;
    EXPECT_FALSE(night->启动伤害) << "the strike never ended";
}

TEST_F(SoulSkillField, NightGodKeepsHurtingAnEnemyBelowZeroUntilItLeavesTheList) {
    bothBonds();
    launcher->粉翼雷刃使技能 = nullptr;
    EnemyActor& weak = spawn({480, 545}, 150);
    frames(2);
    night->_on_timer_timeout();
    frames(2);
    // 150 - 200: below zero, yet hurt on the second frame too.
    EXPECT_EQ(weak.Hp.value(), -50);
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(SoulSkillField, ProjectileHeadsForTheLastEnemyAndHurtsItWhicheverEnemyItTouches) {
    // The path to the third enemy runs straight through the first.
    EnemyActor& first = spawn({200, 300});
    EnemyActor& second = spawn({200, 700});
    EnemyActor& third = spawn({420, 300});
    const int64_t full = first.Hp.value();
    eng::Ref<ThunderBlade> b(&blade({0, 300}));
    frames();
    ASSERT_TRUE(b);
    EXPECT_EQ(b->目标.node(), &third);
    EXPECT_FLOAT_EQ(b->目标位置距离.x, 1);
    EXPECT_FLOAT_EQ(b->目标位置距离.y, 0);
    for (int i = 0; i < 120 && b; ++i) frames();
    ASSERT_FALSE(b) << "the projectile should have hit and removed itself";
    EXPECT_EQ(third.Hp.value(), full - ThunderBlade::kDamage);
    EXPECT_EQ(first.Hp.value(), full);
    EXPECT_EQ(second.Hp.value(), full);
}

TEST_F(SoulSkillField, ProjectileFliesRightWithoutEnemiesAndTurnsWhenOneArrives) {
    ThunderBlade& b = blade({100, 200});
    frames(30);
    EXPECT_FALSE(b.目标.alive());
    EXPECT_NEAR(b.position.x, 100 + 300 * 0.5, 0.5);  // 300 px/s for half a second
    EXPECT_FLOAT_EQ(b.position.y, 200);

    EnemyActor& e = spawn({b.position.x, 500});  // straight below
    frames();
    EXPECT_EQ(b.目标.node(), &e);
    EXPECT_NEAR(b.目标位置距离.x, 0, 1e-3);
    EXPECT_NEAR(b.目标位置距离.y, 1, 1e-3);
    const float y = b.position.y;
    frames(10);
    EXPECT_NEAR(b.position.y, y + 50, 0.5);
}

TEST_F(SoulSkillField, ProjectileTakesANewTargetWhenItsTargetLeavesPlay) {
    EnemyActor& stays = spawn({600, 200});
    EnemyActor& leaves = spawn({600, 600});
    ThunderBlade& b = blade({0, 400});
    frames();
    ASSERT_EQ(b.目标.node(), &leaves);
    leaves.queueFree();
    frames(2);  // gone at the end of the first frame; the second one's fixed update retargets
    EXPECT_EQ(b.目标.node(), &stays);
    EXPECT_LT(b.目标位置距离.y, 0) << "now heading up towards the enemy that stayed";
}

TEST_F(SoulSkillField, ProjectileIgnoresAreasOutsideTheEnemyGroup) {
    auto* other = tree.root().make<eng::Area>("障碍", eng::Rect{-40, -40, 80, 80});
    other->position = {60, 300};
    EnemyActor& e = spawn({400, 300});
    eng::Ref<ThunderBlade> b(&blade({0, 300}));
    frames(30);  // through the obstacle, not yet at the enemy
    ASSERT_TRUE(b);
    EXPECT_GT(b->position.x, 100);
    for (int i = 0; i < 120 && b; ++i) frames();
    EXPECT_FALSE(b);
    EXPECT_EQ(e.Hp.value(), 1'000'000 - ThunderBlade::kDamage);
}

TEST_F(SoulSkillField, LauncherPlacesEachProjectileAtItsLaunchPointWhileTheBondHolds) {
    bothBonds();
    int launched = 0;
    launcher->粉翼雷刃使技能 = [this, &launched] {
        ++launched;
        auto b = make粉翼雷刃使技能(state);
        b->动画->frames = quickFrames();
        return b;
    };
    launcher->位置->position = {320, 500};
    spawn({600, 500});
    const int period = int(60 * ThunderBladeLauncher::kPeriod);
    for (int i = 0; i < period + 5 && blades().empty(); ++i) frames();
    ASSERT_EQ(blades().size(), 1u);
    EXPECT_EQ(blades()[0]->position.x, 320);
    EXPECT_EQ(blades()[0]->position.y, 500);
    frames();
    EXPECT_FALSE(launcher->Timer->isStopped()) << "started again for the next launch";

    // 光神 withdrawn: the launch already counting down still comes, then the timer stays stopped.
    state.UpHero.ImageIcon.clear();
    frames(3 * period);
    EXPECT_EQ(launched, 2);
    EXPECT_TRUE(launcher->Timer->isStopped());
}

TEST_F(SoulSkillField, BondViewIsASnapshotOfTheFlagsWhenItOpens) {
    deploy(12);
    enchant(18);
    frames();
    ASSERT_TRUE(state.HeroData.光神羁绊);
    eng::Ref<BondView> view(tree.root().add(build羁绊查看(state)));
    auto status = [&](const char* card) { return view->findAs<eng::Label>(std::string(card) + "/激活状态")->text; };
    EXPECT_EQ(status("羁绊1"), "激活状态：未激活");
    EXPECT_EQ(status("羁绊2"), "激活状态：已激活");

    state.UpHero.ImageIcon.clear();  // 光神 withdrawn while the view is open
    frames(3);
    EXPECT_FALSE(state.HeroData.光神羁绊);
    EXPECT_EQ(status("羁绊2"), "激活状态：已激活");

    view->close->pressed.emit();
    frames();
    EXPECT_FALSE(view);
}

}  // namespace
}  // namespace game
