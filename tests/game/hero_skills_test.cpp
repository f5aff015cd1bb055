// The skills of 光神 and 幻灵剑主 on a small headless field, with real actors and enemies, and the
// defence bonus across restarts of the game on one data directory.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/scene_tree.h"
#include "engine/settings/settings_file.h"
#include "game/battle/enemy_actor.h"
#include "game/battle/enemy_table.h"
#include "game/battle/hero_actor.h"
#include "game/battle/hero_skills.h"
#include "game/save/auto_save.h"
#include "game/save/save_folder.h"
#include "game/shell/game.h"
#include "game/state/game_state.h"
#include "tests/game/support.h"

namespace {

namespace fs = std::filesystem;
using game::DefenceSkill;
using game::EnemyActor;
using game::HeroActor;
using game::LightSkill;
using game::Number;
using game::SkillLauncher;
using game::SwordSkill;

constexpr int k托尔斯 = 1, k幻灵剑主 = 11, k光神 = 12;
// Any stage but 起源之地 would do, because the skills stay idle on that home stage.
constexpr const char* kStage = "无尽沙海（5级）";

fs::path freshDir() { return game::test::freshDataDir("hero_skills_test"); }

// The bonus ywcdww.cfg notes, or nothing when it is missing or holds no whole number. Read through
// the folder, which has what it was asked to write on disk before it loads.
std::optional<int64_t> notedBonus(game::SaveFolder& folder) {
    // A failed load and a missing or unfit key both give nothing, so callers can tell "no note"
    // from a note of 0.
    eng::SettingsFile f;
    if (!folder.load(game::kDefenceBonusFile, f)) return std::nullopt;
    return f.get<int64_t>("heros", "yw");
}
// For a directory without a running Field to ask: it opens a folder just for this one read.
std::optional<int64_t> notedBonus(const fs::path& dir) {
    game::SaveFolder folder(dir, &std::cerr);
    return notedBonus(folder);
}

// One running game on a data directory, with a field laid out as the main scene lays it out.
struct Field {
    // The markers exist only after the scene change, so the two slot pointers are looked up last.
    // Enemy positions in the tests are offsets from (550, 700).
    explicit Field(const fs::path& dir) : g(tree, {dir}) {
        tree.registerScene("战场", [] {
            auto s = std::make_unique<eng::Node>("战场");
            s->make<eng::Node>("角色位置")->position = {150, 700};
            s->make<eng::Node>("敌人位置")->position = {550, 700};
            return s;
        });
        tree.changeSceneNow("战场");
        heroSlots = tree.currentScene()->child("角色位置");
        enemySlots = tree.currentScene()->child("敌人位置");
    }

    // The typed pointer is taken before the node is moved into the tree. The marker owns the hero
    // from then on, and the result is only borrowed.
    HeroActor* deploy(int code) {
        auto node = st.HeroData.HeroScene[size_t(code)]();
        // The name is the number of markers so far, giving "0", "1" and so on. The next line sets
        // each hero 200 below the one before, so they do not overlap.
        auto* marker = heroSlots->make<eng::Node>(std::to_string(heroSlots->children().size()));
        marker->position = {0, float(200 * marker->indexInParent())};
        auto* hero = dynamic_cast<HeroActor*>(node.get());
        marker->addChild(std::move(node));
        return hero;
    }
    // An enemy that never hurts, at `at` from the enemy marker.
    EnemyActor* spawn(int64_t hp = 100000, eng::Vec2 at = {}) {
        game::EnemyStats s;
        s.Hp = hp;
        s.Lv = "5";
        s.AttackDamage = 0;
        // Each enemy gets its own marker, and the order of the spawn calls matters: projectiles
        // aim at the enemy listed last.
        auto* marker = enemySlots->make<eng::Node>(std::to_string(enemySlots->children().size()));
        marker->position = at;
        return marker->add(game::makeEnemy(st, *game::findEnemyKind("夜蝙蝠"), s));
    }
    void frames(int n = 1) {
        for (int i = 0; i < n; ++i) tree.frame();
    }
    // Turns seconds into frames at 60 per second, rounded to the nearest: 3.02 seconds is 181.2,
    // so 181 frames run.
    void seconds(double s) { frames(int(s * 60 + 0.5)); }
    // Reads the hero's record and not the actor, because the record is what gets saved and what
    // the bonus is added to.
    Number defence(int code) { return (**st.Hero.record(code)).num("DefenseValue"); }
    std::optional<int64_t> noted() { return notedBonus(game::findAutoSave(tree)->folder()); }

    // The tree comes before the game that is built on it, and the game before the state taken from
    // it. Leaving the scope therefore ends the game first.
    eng::SceneTree tree;
    game::Game g;
    game::GameState& st = g.state();
    eng::Node* heroSlots = nullptr;
    eng::Node* enemySlots = nullptr;
};

// Holds only the directory. Every test builds its own Field, which lets one test stop the game and
// start it again on the same data. A local Field is gone before TearDown deletes the files.
class HeroSkills : public ::testing::Test {
protected:
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir = freshDir();
};

template <class T>
std::vector<T*> childrenOf(const eng::Node* n) {
    // Looks at direct children only and keeps their order, so back() is the one added last.
    std::vector<T*> out;
    for (const auto& c : n->children())
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
}

// --- Parts ---

TEST_F(HeroSkills, OnlyTheTwoSkillHeroesCarryLaunchersAndOnlyTheSwordMasterADefenceSkill) {
    Field f(dir);
    for (int code : {0, k托尔斯, 2, k幻灵剑主, k光神, 13}) {
        // The hero is built but never enters the tree, so the parts checked here must come from
        // the template itself and not from entering play.
        auto node = f.st.HeroData.HeroScene[size_t(code)]();
        const bool carries = code == k幻灵剑主 || code == k光神;
        EXPECT_EQ(node->child("技能发射位置") != nullptr, carries) << code;
        EXPECT_EQ(node->child("触发防御技能") != nullptr, code == k幻灵剑主) << code;
    }
}

// --- Launchers ---

TEST_F(HeroSkills, LaunchersFireOnlyInBattleOffTheHomeStageWhileTheirOwnBondHolds) {
    struct Case {
        const char* what;
        int hero;
        const char* stage;
        bool enemy;
        bool swordBond, lightBond;
        bool fires;
    };
    // Two rows have everything on. Each of the others takes away one condition, and the last two
    // also switch on the other hero's bond, to show that it does not count.
    const Case cases[] = {
        {"light, all on", k光神, kStage, true, false, true, true},
        {"sword, all on", k幻灵剑主, kStage, true, true, false, true},
        {"light on the home stage", k光神, "起源之地", true, false, true, false},
        {"sword on the home stage", k幻灵剑主, "起源之地", true, true, true, false},
        {"light with no battle", k光神, kStage, false, true, true, false},
        {"light with only the other bond", k光神, kStage, true, true, false, false},
        {"sword with only the other bond", k幻灵剑主, kStage, true, false, true, false},
    };
    for (const Case& c : cases) {
        fs::path d = freshDir();
        {
            // The inner block ends the game before the directory is removed below.
            Field f(d);
            // Stage and bonds are set before the hero is deployed, so the launcher finds them in
            // place from its first frame.
            f.st.EnemyState.当前关卡 = c.stage;
            f.st.HeroData.幻灵剑主羁绊 = c.swordBond;
            f.st.HeroData.光神羁绊 = c.lightBond;
            HeroActor* hero = f.deploy(c.hero);
            // Far off, so a projectile cannot reach it before it is counted.
            if (c.enemy) f.spawn(100000, {2000, 0});
            f.seconds(3.2);  // past one period of either launcher
            auto* launcher = hero->findAs<SkillLauncher>("技能发射位置");
            ASSERT_NE(launcher, nullptr) << c.what;
            // Shots are children of the launcher that fired them. Looking for the shared base type
            // finds either kind.
            EXPECT_EQ(!childrenOf<game::HomingSkill>(launcher).empty(), c.fires) << c.what;
        }
        fs::remove_all(d);
    }
}

TEST_F(HeroSkills, EachLauncherFiresItsOwnHerosProjectileFromWhereItStands) {
    Field f(dir);
    f.st.EnemyState.当前关卡 = kStage;
    // Both bonds are on at once, so the only thing that separates the two kinds of shot is which
    // hero carries the launcher.
    f.st.HeroData.幻灵剑主羁绊 = f.st.HeroData.光神羁绊 = true;
    HeroActor* light = f.deploy(k光神);
    HeroActor* sword = f.deploy(k幻灵剑主);
    f.spawn(100000, {3000, 0});
    // Just past three seconds, so the newest sword shot has had only a few frames to move away.
    f.seconds(3.02);
    auto lights = childrenOf<LightSkill>(light->child("技能发射位置"));
    auto swords = childrenOf<SwordSkill>(sword->child("技能发射位置"));
    ASSERT_FALSE(lights.empty());
    ASSERT_FALSE(swords.empty());
    EXPECT_TRUE(childrenOf<SwordSkill>(light->child("技能发射位置")).empty());
    EXPECT_TRUE(childrenOf<LightSkill>(sword->child("技能发射位置")).empty());
    // The newest sword projectile is a few frames old: still next to its launcher.
    const eng::Vec2 off = swords.back()->globalPosition() - sword->child("技能发射位置")->globalPosition();
    EXPECT_LT(std::abs(off.x) + std::abs(off.y), 30.f);
}

// --- Flight and hits ---

TEST_F(HeroSkills, AProjectileHomesOnTheLastEnemyAndFliesRightWithoutOne) {
    Field f(dir);
    auto* p = f.tree.currentScene()->add(std::make_unique<LightSkill>(f.st));
    p->position = {100, 300};
    f.frames(30);
    // 30 frames are half a second, so the shot goes from x 100 to x 250. The enemies below stand
    // at x 250 too, which makes the expected direction exactly vertical.
    EXPECT_NEAR(p->position.x, 100 + 300 * 0.5, 1.0) << "straight right at 300 per second";
    EXPECT_NEAR(p->position.y, 300, 1e-3);
    EXPECT_FALSE(p->目标.alive());

    // An enemy enters play: the projectile turns toward the last one listed.
    f.spawn(100000, {-300, -600});  // at (250, 100)
    EnemyActor* last = f.spawn(100000, {-300, 300});  // at (250, 1000)
    f.frames(1);
    EXPECT_EQ(p->目标.get(), last);
    // The direction has length one. From about (250, 300) to (250, 1000) it is (0, 1), as y grows
    // downward.
    EXPECT_NEAR(p->目标位置距离.x, 0, 0.05);
    EXPECT_NEAR(p->目标位置距离.y, 1, 0.05);

    // The target leaves play, and the list, as its death handling does.
    std::erase_if(f.st.EnemyState.敌人对象, [last](const auto& e) { return e.node() == last; });
    last->queueFree();
    f.frames(2);
    // Losing the target must not end the homing: within two frames the shot picks the enemy that
    // is now last in the list.
    ASSERT_TRUE(p->目标.alive());
    EXPECT_LT(p->目标位置距离.y, 0) << "heads back up toward the first enemy";
}

TEST_F(HeroSkills, ALightProjectileHurtsTheEnemyItTouchesOnceAndIsGone) {
    Field f(dir);
    EnemyActor* touched = f.spawn(1000, {0, 0});     // at (550, 700)
    EnemyActor* target = f.spawn(1000, {0, -500});  // the last listed: the target
    auto* p = f.tree.currentScene()->add(std::make_unique<LightSkill>(f.st));
    // Placed 30 above one enemy while aiming at another much higher up, so the test can tell who
    // is hurt: the one touched or the one aimed at.
    p->setGlobalPosition(touched->globalPosition() + eng::Vec2{0, -30});
    // A raw pointer would dangle once the shot is deleted, while this reference turns null and can
    // be tested.
    eng::Ref<eng::Node> alive(p);
    f.frames(2);
    EXPECT_EQ(touched->Hp.value(), 1000 - LightSkill::kDamage);
    EXPECT_EQ(target->Hp.value(), 1000);
    EXPECT_EQ(alive.get(), nullptr);
    // Ten more frames would reveal a second hit from the same shot.
    f.frames(10);
    EXPECT_EQ(touched->Hp.value(), 1000 - LightSkill::kDamage);
}

TEST_F(HeroSkills, ALightProjectileIgnoresAreasOutsideTheEnemyGroup) {
    Field f(dir);
    // The area reaches 40 to each side of the shot's start. With no enemy the shot flies right,
    // only 15 in three frames, so it stays inside the area throughout.
    auto* other = f.tree.currentScene()->add(std::make_unique<eng::Area>("别的区域", eng::Rect{-40, -40, 80, 80}));
    other->position = {300, 300};
    auto* p = f.tree.currentScene()->add(std::make_unique<LightSkill>(f.st));
    p->position = {300, 300};
    eng::Ref<eng::Node> alive(p);
    f.frames(3);
    EXPECT_NE(alive.get(), nullptr);
}

TEST_F(HeroSkills, ASwordProjectileStrikesItsTargetAfterContactUntilItVanishes) {
    Field f(dir);
    EnemyActor* touched = f.spawn(100000, {0, 0});
    EnemyActor* target = f.spawn(100000, {0, -400});
    auto* p = f.tree.currentScene()->add(std::make_unique<SwordSkill>(f.st));
    p->setGlobalPosition(touched->globalPosition() + eng::Vec2{0, -30});
    eng::Ref<eng::Node> alive(p);
    f.frames(2);
    // Contact only arms the shot. From then on it strikes its target at intervals, however far
    // away that target is.
    EXPECT_TRUE(p->触发伤害);
    f.seconds(SwordSkill::kLifetime);
    EXPECT_EQ(alive.get(), nullptr) << "gone once 消失时间 ran out";
    EXPECT_EQ(touched->Hp.value(), 100000) << "the touched enemy is not the target";
    const int64_t lost = 100000 - target->Hp.value();
    // The loss must be a whole number of strikes, which rules out damage from any other source or
    // of another size.
    EXPECT_EQ(lost % SwordSkill::kDamage, 0);
    const int strikes = int(lost / SwordSkill::kDamage);
    // The exact number depends on when contact falls between two intervals and on the last strike
    // racing the end of the lifetime, so up to two may be missing, but none may be extra.
    EXPECT_GE(strikes, int(SwordSkill::kLifetime / SwordSkill::kInterval) - 2);
    EXPECT_LE(strikes, int(SwordSkill::kLifetime / SwordSkill::kInterval));
    f.seconds(2);
    EXPECT_EQ(target->Hp.value(), 100000 - lost) << "nothing after it vanished";
}

TEST_F(HeroSkills, ASwordProjectileThatNeverTouchesAnEnemyHurtsNoneAndVanishes) {
    Field f(dir);
    EnemyActor* far = f.spawn(100000, {5000, 0});
    auto* p = f.tree.currentScene()->add(std::make_unique<SwordSkill>(f.st));
    p->position = {100, 100};
    eng::Ref<eng::Node> alive(p);
    // Checked half a second before and half a second after the lifetime, so frame rounding cannot
    // decide the result.
    f.seconds(SwordSkill::kLifetime - 0.5);
    EXPECT_NE(alive.get(), nullptr);
    f.seconds(1);
    EXPECT_EQ(alive.get(), nullptr);
    EXPECT_EQ(far->Hp.value(), 100000);
}

TEST_F(HeroSkills, ASwordProjectileWhoseTargetIsGoneStrikesNothing) {
    Field f(dir);
    EnemyActor* only = f.spawn(100000, {0, 0});
    auto* p = f.tree.currentScene()->add(std::make_unique<SwordSkill>(f.st));
    p->setGlobalPosition(only->globalPosition() + eng::Vec2{0, -30});
    f.frames(2);
    ASSERT_TRUE(p->触发伤害);
    // The shot is already armed here, so strikes fall due while the target is gone. It has to cope
    // with a dead target at each of them.
    only->queueFree();
    f.seconds(2);  // several intervals with no enemy at all
    EXPECT_FALSE(p->目标.alive());
}

// --- Defence skill ---

TEST_F(HeroSkills, TheDefenceSkillCyclesInBattleAddingFiveHundredWhileOn) {
    Field f(dir);
    f.st.EnemyState.当前关卡 = kStage;
    // Read before the hero is deployed, so it is the figure without any bonus.
    const Number base = f.defence(k幻灵剑主);
    HeroActor* hero = f.deploy(k幻灵剑主);
    auto* skill = hero->findAs<DefenceSkill>("触发防御技能");
    ASSERT_NE(skill, nullptr);
    EXPECT_EQ(f.noted(), 0) << "written on entry";
    f.frames(5);
    EXPECT_FALSE(skill->技能状态) << "no battle yet";
    f.spawn(100000, {2000, 0});
    f.frames(3);
    // Two separate signs: 技能状态 means the countdown runs because there is a battle, and visible
    // means the bonus is on.
    EXPECT_TRUE(skill->技能状态);
    EXPECT_FALSE(skill->visible);

    f.seconds(DefenceSkill::kTriggerWait + 0.1);
    EXPECT_TRUE(skill->visible);
    EXPECT_EQ(skill->初始化的防御值, 500);
    // The record and the note in the file must change together. The next start subtracts what the
    // note says, so a mismatch would leave the bonus in or take off too much.
    EXPECT_EQ(f.defence(k幻灵剑主), base + Number(500));
    EXPECT_EQ(f.noted(), 500);

    f.seconds(DefenceSkill::kDuration);
    EXPECT_FALSE(skill->visible);
    EXPECT_EQ(skill->初始化的防御值, 0);
    EXPECT_EQ(f.defence(k幻灵剑主), base);
    EXPECT_EQ(f.noted(), 0);
    EXPECT_FALSE(skill->触发技能->isStopped()) << "waiting for the next trigger";

    // The end of the duration began the trigger countdown again; the next trigger adds the bonus
    // once, not twice.
    f.seconds(DefenceSkill::kTriggerWait + 0.2);
    EXPECT_TRUE(skill->visible);
    EXPECT_EQ(f.defence(k幻灵剑主), base + Number(500));
}

TEST_F(HeroSkills, TheDefenceSkillStaysIdleOnTheHomeStage) {
    Field f(dir);
    f.st.EnemyState.当前关卡 = "起源之地";
    const Number base = f.defence(k幻灵剑主);
    HeroActor* hero = f.deploy(k幻灵剑主);
    f.spawn(100000, {2000, 0});
    // Long enough for a full cycle and a second more, so a skill that had started would have shown
    // itself.
    f.seconds(DefenceSkill::kTriggerWait + DefenceSkill::kDuration + 1);
    auto* skill = hero->findAs<DefenceSkill>("触发防御技能");
    EXPECT_FALSE(skill->技能状态);
    EXPECT_TRUE(skill->触发技能->isStopped());
    EXPECT_EQ(f.defence(k幻灵剑主), base);
}

TEST_F(HeroSkills, ABonusLeftOnWhenTheGameStopsIsTakenOffOnceAtTheNextStart) {
    // Declared outside the blocks because the figure from the first run is compared with the two
    // later ones.
    Number base;
    {
        Field f(dir);
        f.st.EnemyState.当前关卡 = kStage;
        base = f.defence(k幻灵剑主);
        f.deploy(k幻灵剑主);
        f.spawn(100000, {2000, 0});
        f.seconds(DefenceSkill::kTriggerWait + 0.5);
        ASSERT_EQ(f.defence(k幻灵剑主), base + Number(500));
        // Stopped right after the trigger: the record on disk must already hold the bonus.
    }
    // No game is running at this point, so this is what really reached the disk.
    EXPECT_EQ(notedBonus(dir), 500);
    {
        Field f(dir);
        EXPECT_EQ(f.defence(k幻灵剑主), base) << "taken off at start";
        // The note goes back to 0 along with the subtraction, which is what keeps the third start
        // from taking off another 500.
        EXPECT_EQ(f.noted(), 0);
        f.deploy(k幻灵剑主);
        f.frames(2);
        EXPECT_EQ(f.defence(k幻灵剑主), base) << "entry finds nothing left to take off";
        f.seconds(1);  // the autosave writes the record
    }
    {
        Field f(dir);
        EXPECT_EQ(f.defence(k幻灵剑主), base) << "not taken off twice";
    }
}

TEST_F(HeroSkills, TheTakeOffStepReadsOnlyABonusThisGameCouldHaveWritten) {
    struct Case {
        const char* what;
        std::optional<std::string> file;  // nothing: no file at all
        int64_t takenOff;
        bool keptAside;
    };
    // Only a whole number from 0 to 500 in the right place counts, and 500.0 passes as whole.
    // Anything else takes off nothing: 99999 is refused outright, not cut down to 500. An unusable
    // file is kept under a .bad name, but a missing one leaves nothing to keep.
    const Case cases[] = {
        {"no file", std::nullopt, 0, false},
        {"nothing pending", R"({"heros":{"yw":0}})", 0, false},
        {"pending", R"({"heros":{"yw":500}})", 500, false},
        {"pending as a real", R"({"heros":{"yw":500.0}})", 500, false},
        {"not JSON", "yw=500", 0, true},
        {"a string", R"({"heros":{"yw":"500"}})", 0, true},
        {"no key", R"({"heros":{}})", 0, true},
        {"more than the bonus", R"({"heros":{"yw":99999}})", 0, true},
        {"negative", R"({"heros":{"yw":-500}})", 0, true},
    };
    Field f(dir);
    for (const Case& c : cases) {
        fs::path d = freshDir();
        // The stream is a temporary that closes at the end of the statement, so the text is on
        // disk before the folder opens.
        if (c.file) std::ofstream(d / game::kDefenceBonusFile) << *c.file;
        game::SaveFolder folder(d, &std::cerr);
        const Number before = f.defence(k幻灵剑主);
        EXPECT_EQ(game::takeOffDefenceBonus(f.st, &folder), c.takenOff) << c.what;
        EXPECT_EQ(f.defence(k幻灵剑主), before - Number(c.takenOff)) << c.what;
        // Every case ends with a readable note of 0, even the one that began without a file, so a
        // second call would take nothing off.
        EXPECT_EQ(notedBonus(d), 0) << c.what << ": written anew with 0";
        EXPECT_EQ(fs::exists(d / (std::string(game::kDefenceBonusFile) + ".bad")), c.keptAside) << c.what;
        (**f.st.Hero.record(k幻灵剑主)).set("DefenseValue", before);
        fs::remove_all(d);
    }
}

}  // namespace
