// The family-A hero on a small headless field: real hero templates, real enemies.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/scene_tree.h"
#include "engine/driver/script_driver.h"
#include "game/battle/enemy_actor.h"
#include "game/battle/enemy_table.h"
#include "game/battle/hero_actor.h"
#include "game/shell/game.h"
#include "game/state/game_state.h"
#include "tests/game/support.h"

namespace {

using game::BattleValue;
using game::EnemyActor;
using game::GameState;
using game::HeroActor;
using game::Number;
using game::Record;

// Codes index the templates, the names and the records alike. The family holds 0 to 2 and 11 to
// 13; the codes between them have no template in this fixture.
constexpr int k赛博夜影 = 0, k托尔斯 = 1, k影王 = 2, k幻灵剑主 = 11, k光神 = 12, k虎圣 = 13;

std::filesystem::path freshDataDir() { return game::test::freshDataDir("hero_actor_test"); }

// A field with the hero positions on the left and the enemy positions on the right, as the main
// scene lays them out.
class HeroField : public ::testing::Test {
protected:
    // The game object serves for its state only; its own scenes are not opened. The small scene
    // has to be current before the two slot nodes can be looked up, and the templates have to be
    // installed before deploy() calls one.
    void SetUp() override {
        game::installHeroTemplates(st);
        tree.registerScene("战场", [] {
            auto s = std::make_unique<eng::Node>("战场");
            s->make<eng::Node>("角色位置")->position = {150, 700};
            s->make<eng::Node>("敌人位置")->position = {550, 700};
            return s;
        });
        tree.changeSceneNow("战场");
        heroSlots = tree.currentScene()->child("角色位置");
        enemySlots = tree.currentScene()->child("敌人位置");
        // Text and value are joined as the log shows them, so a test can compare whole lines such
        // as 物理攻击对敌人造成57.
        st.Hero.战斗信息.connect(
            [this](const std::string& text, const BattleValue& v) { lines.push_back(text + game::format(v)); });
    }
    void TearDown() override { std::filesystem::remove_all(dataDir); }

    // The marker already hangs in the tree when the hero is added, so the hero's entry runs inside
    // addChild and its results can be read without a frame. The marker then owns the hero; the
    // returned pointer is good only while that node lives.
    HeroActor* deploy(int code) {
        auto node = st.HeroData.HeroScene[size_t(code)]();
        // The count is taken before the marker is made, so the first is named "0", the next "1".
        // Driver paths such as 角色位置/0/托尔斯 rest on this.
        auto* marker = heroSlots->make<eng::Node>(std::to_string(heroSlots->children().size()));
        marker->position = {0, float(200 * marker->indexInParent())};
        auto* hero = dynamic_cast<HeroActor*>(node.get());
        marker->addChild(std::move(node));
        return hero;
    }
    // An enemy that never hurts (attack 0) unless a test says otherwise.
    EnemyActor* spawn(int64_t hp = 100, Number attack = 0) {
        // Stats not set here keep their defaults. The enemy is added to a live marker and owned by
        // it, as with deploy().
        game::EnemyStats s;
        s.Hp = hp;
        s.Lv = "5";
        s.AttackDamage = attack;
        auto* marker = enemySlots->make<eng::Node>(std::to_string(enemySlots->children().size()));
        return marker->add(game::makeEnemy(st, *game::findEnemyKind("夜蝙蝠"), s));
    }
    void frames(int n = 1) {
        // Tests count updates exactly, because a hero spreads its work over them: a target is
        // taken in one update, its timer starts in the next.
        for (int i = 0; i < n; ++i) tree.frame();
    }
    // Gives the record itself, not a copy, so a value written here is what the hero reads in its
    // next update.
    Record& rec(int code) { return **st.Hero.record(code); }
    // The texts of the floating numbers over a hero, oldest first.
    static std::vector<std::string> floating(const HeroActor* h) {
        // Lists only the numbers still hanging in the layer; other children are passed over.
        std::vector<std::string> out;
        for (const auto& c : h->UI图层->children())
            if (auto* t = dynamic_cast<const game::FloatingText*>(c.get())) out.push_back(t->num);
        return out;
    }
    static std::vector<std::string> floating(const EnemyActor* e) {
        std::vector<std::string> out;
        for (const auto& c : e->UILayer->children())
            if (auto* t = dynamic_cast<const game::FloatingText*>(c.get())) out.push_back(t->num);
        return out;
    }

    // Members are built in this order and destroyed in reverse: the game needs the directory and
    // the tree, st refers into the game, and the game goes before the tree.
    std::filesystem::path dataDir = freshDataDir();
    eng::SceneTree tree;
    game::Game g{tree, {dataDir}};
    GameState& st = g.state();
    eng::Node* heroSlots = nullptr;
    eng::Node* enemySlots = nullptr;
    std::vector<std::string> lines;  // every battle-log event, as the log writes it
};

// --- The templates and entry ---

TEST_F(HeroField, EachFamilyAHeroHasATemplateMakingItsActor) {
    for (int code = 0; code < 14; ++code) {
        const bool familyA = code <= 2 || code >= 11;
        // Codes 3 to 10 have to be empty here; they are skipped below instead of being called.
        ASSERT_EQ(bool(st.HeroData.HeroScene[size_t(code)]), familyA) << code;
        if (!familyA) continue;
        auto node = st.HeroData.HeroScene[size_t(code)]();
        auto* hero = dynamic_cast<HeroActor*>(node.get());
        ASSERT_NE(hero, nullptr) << code;
        EXPECT_EQ(hero->name(), st.Hero.Name[size_t(code)]);
        for (const char* part : {"身体动画", "血量条", "经验条", "攻击速度", "显示等级", "UI图层", "字体生成位置",
                                 "升级特效动画", "英雄受击特效动画", "加血动画"})
            EXPECT_NE(hero->child(part), nullptr) << hero->name() << " " << part;
        // The shield exists for two members only, so code that plays it has to test the pointer
        // first.
        EXPECT_EQ(hero->child("绝对防御") != nullptr, code == k光神 || code == k幻灵剑主) << hero->name();
        for (const char* anim : {"idle", "attack1", "attack2", "attack3", "over"})
            EXPECT_TRUE(hero->身体动画->frames->has(anim)) << hero->name() << " " << anim;
    }
}

TEST_F(HeroField, PicturesAreMadeOncePerHeroAndGame) {
    auto a = st.HeroData.HeroScene[k托尔斯]();
    auto b = st.HeroData.HeroScene[k托尔斯]();
    auto c = st.HeroData.HeroScene[k影王]();
    // Returns the frames pointer, so the comparisons below ask whether two actors share one set of
    // pictures, not whether the pictures look alike. The actors need not enter the tree for this.
    auto body = [](const std::unique_ptr<eng::Node>& n) { return static_cast<HeroActor*>(n.get())->身体动画->frames; };
    EXPECT_EQ(body(a), body(b));
    EXPECT_NE(body(a), body(c));

    eng::SceneTree otherTree;
    // A second game in the same process gets templates of its own, which shows that the sharing
    // stops at the game.
    game::Game other{otherTree, {dataDir}};
    game::installHeroTemplates(other.state());
    EXPECT_NE(body(other.state().HeroData.HeroScene[k托尔斯]()), body(a)) << "each game keeps its own";
}

TEST_F(HeroField, EntryStartsAtFullHealthAndJoinsTheLists) {
    // A leftover of an earlier life, which entry has to replace: 100 from the record plus 25 from
    // the souls gives 125. Both values are set before deploy() because entry reads them, and no
    // frame runs before the checks.
    rec(k托尔斯).set("Hp", Number(3));
    st.Shouhundata.兽魂的最大血量加成总和 = Number(25.0);
    HeroActor* h = deploy(k托尔斯);
    EXPECT_EQ(rec(k托尔斯).num("Hp"), 125);
    EXPECT_EQ(h->血量条->maxValue, 125);
    EXPECT_EQ(h->血量条->value(), 125);
    EXPECT_EQ(h->StateHp, 125);
    EXPECT_EQ(h->显示等级->text, "托尔斯Lv1");
    ASSERT_EQ(st.Hero.已上阵的英雄.size(), 1u);
    EXPECT_EQ(st.Hero.已上阵的英雄[0].get(), h);
    EXPECT_EQ(st.Hero.英雄名字, std::vector<std::string>{"托尔斯"});

    rec(k光神).set("Lv", Number(3));
    HeroActor* g2 = deploy(k光神);
    EXPECT_EQ(g2->显示等级->text, "光神Lv3");
    EXPECT_EQ(st.Hero.英雄名字, (std::vector<std::string>{"托尔斯", "光神"}));
}

// --- Damage ---

struct DefenceCase {
    int code;
    // Loses its fraction before the soul total is added: 3.7 with 4.0 gives 7, so an attack of 10
    // costs 3.
    double defenseValue;
    Number defenceTotal;
    Number attack;
    // Zero when the defence covers the whole attack; the text shown is then 完全防御 instead of a
    // number.
    Number hpLoss;
    const char* shown;
};

// The test library finds this by argument type and uses it to name the case in a failure message.
void PrintTo(const DefenceCase& c, std::ostream* os) {
    *os << "hero " << c.code << ", defence " << c.defenseValue << " + " << game::format(c.defenceTotal) << ", attack "
        << game::format(c.attack);
}

class HeroDefence : public HeroField, public ::testing::WithParamInterface<DefenceCase> {};

// The attack is handed over through 敌人的伤害值. The hero's next update takes the defence off it,
// lowers Hp, shows the number and sets the field back to 0, so the same hit is not counted twice.
TEST_P(HeroDefence, WholePartOfDefencePlusSoulsIsTakenOffEachHit) {
    const DefenceCase& c = GetParam();
    HeroActor* h = deploy(c.code);
    rec(c.code).set("DefenseValue", Number(c.defenseValue));
    st.Shouhundata.兽魂的防御值加成总和 = c.defenceTotal;
    // Read after deploy(), which fills the health, so the loss is measured from a known full
    // value.
    const Number before = rec(c.code).num("Hp");
    h->敌人的伤害值 = c.attack;
    frames();
    EXPECT_EQ(before - rec(c.code).num("Hp"), c.hpLoss);
    EXPECT_EQ(floating(h), std::vector<std::string>{c.shown});
    EXPECT_EQ(h->敌人的伤害值, 0);
    EXPECT_TRUE(h->英雄受击特效动画->isPlaying());
    if (h->绝对防御) {
        // The shield plays exactly when nothing gets through.
        EXPECT_EQ(h->绝对防御->isPlaying(), c.hpLoss == 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Hero, HeroDefence,
    ::testing::Values(DefenceCase{k托尔斯, 12.9, 0, 12, 0, "完全防御"},         // 12.9 counts as 12
                      DefenceCase{k托尔斯, 3.7, Number(4.0), 10, 3, "-3"},      // 3 + 4.0
                      DefenceCase{k虎圣, -2.5, 0, 5, 7, "-7"},                  // cut toward zero: -2
                      DefenceCase{k赛博夜影, 5.0, 0, Number(7.5), Number(2.5), "-2.5"},
                      DefenceCase{k影王, 20.0, 0, 3, 0, "完全防御"},            // never a gain
                      DefenceCase{k光神, 6.0, 0, 6, 0, "完全防御"},             // with the shield
                      DefenceCase{k幻灵剑主, 1.0, 0, 6, 5, "-5"}));

TEST_F(HeroField, PendingDamageWaitsWhileTheHeroIsDying) {
    HeroActor* h = deploy(k虎圣);
    spawn();  // with a target held, nothing takes the hero out of "over"
    rec(k虎圣).set("Hp", Number(0));
    frames();
    ASSERT_EQ(h->动画状态标记, "over");
    // Health above zero again does not end the dying: the state decides, not Hp. The 40 would also
    // make a hit visible if one were taken.
    rec(k虎圣).set("Hp", Number(40));
    h->敌人的伤害值 = 20;
    frames();
    EXPECT_EQ(h->敌人的伤害值, 20);
    EXPECT_EQ(rec(k虎圣).num("Hp"), 40);
    EXPECT_TRUE(floating(h).empty());
}

// A hero that has fallen drinks nothing: however low its Hp and full the bag, the bottles stay
// for the heroes still standing, and no heal shows over it.
TEST_F(HeroField, AFallenHeroTakesNoBottle) {
    HeroActor* h = deploy(k托尔斯);
    spawn();  // a target held keeps it in "over"
    rec(k托尔斯).set("Hp", Number(0));
    frames();
    ASSERT_EQ(h->动画状态标记, "over");
    st.AddHp.加血百分比 = 0.5;
    // Slot 5 holds the larger kind, which adds 50 to this hero, and slot 0 the blood bottle, which
    // adds 10.
    st.Wup.物品数量[5] = 2;
    st.Wup.物品数量[0] = 3;
    // Several updates, because a standing hero this low would drink one bottle in each.
    frames(5);
    EXPECT_EQ(st.Wup.物品数量[5], 2);
    EXPECT_EQ(st.Wup.物品数量[0], 3);
    EXPECT_EQ(rec(k托尔斯).num("Hp"), 0);
    EXPECT_TRUE(floating(h).empty());
    EXPECT_FALSE(h->加血动画->isPlaying());
}

TEST_F(HeroField, TwoAttacksBeforeTheHerosUpdateCountOnceTheLastOne) {
    HeroActor* h = deploy(k托尔斯);  // defence 1
    EnemyActor* weak = spawn(100, 30);
    EnemyActor* strong = spawn(100, 50);
    frames();  // both take the only hero as their target
    ASSERT_EQ(weak->HeroTarget.get(), h);
    ASSERT_EQ(strong->HeroTarget.get(), h);

    // The timeouts are called by hand so that both attacks fall between two updates in a known
    // order.
    weak->_on_attack_speed_timeout();
    strong->_on_attack_speed_timeout();
    frames();
    // The hand-over field holds a single number, so the later attack replaces the earlier one: 50
    // less defence 1 costs 49. In the other order 30 is last and costs 29, leaving 22.
    EXPECT_EQ(rec(k托尔斯).num("Hp"), 100 - 49);

    strong->_on_attack_speed_timeout();
    weak->_on_attack_speed_timeout();
    frames();
    EXPECT_EQ(rec(k托尔斯).num("Hp"), 51 - 29);
    // The log tells of each attack, also of the one that was overwritten: two rounds give two
    // lines for each enemy.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "敌人发起了进攻伤害值:30"), 2);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "敌人发起了进攻伤害值:50"), 2);
}

// --- Healing ---

struct HealCase {
    const char* what;
    // A share of the maximum. Healing needs Hp strictly below it, so 50 of 100 at 0.5 drinks
    // nothing, and 0 switches healing off.
    double threshold;
    int64_t hp;  // of 100 (托尔斯, no soul bonus)
    int64_t coagulated, blood;
    int64_t hpAfter, coagulatedAfter, bloodAfter;
    std::vector<std::string> shown;
};

void PrintTo(const HealCase& c, std::ostream* os) { *os << c.what; }

class HeroAutoHeal : public HeroField, public ::testing::WithParamInterface<HealCase> {};

// With both kinds in the bag only the larger one is spent: 40 becomes 90, one of two large bottles
// is left and the three blood bottles stay. The sum is not cut at the maximum, so 99 becomes 149.
TEST_P(HeroAutoHeal, OneBottleAnUpdateTheLargerKindFirst) {
    const HealCase& c = GetParam();
    HeroActor* h = deploy(k托尔斯);
    st.AddHp.加血百分比 = c.threshold;
    st.Wup.物品数量[5] = c.coagulated;
    st.Wup.物品数量[0] = c.blood;
    // Set after deploy(), whose entry would fill the health again.
    rec(k托尔斯).set("Hp", Number(c.hp));
    frames();
    EXPECT_EQ(rec(k托尔斯).num("Hp"), c.hpAfter);
    EXPECT_EQ(st.Wup.物品数量[5], c.coagulatedAfter);
    EXPECT_EQ(st.Wup.物品数量[0], c.bloodAfter);
    EXPECT_EQ(floating(h), c.shown);
    // The heal animation depends on low health alone, not on a bottle being drunk: with an empty
    // bag and 10 of 100 it still plays.
    EXPECT_EQ(h->加血动画->isPlaying(), c.threshold > 0 && c.hp < 100 * c.threshold);
}

INSTANTIATE_TEST_SUITE_P(
    Hero, HeroAutoHeal,
    ::testing::Values(HealCase{"coagulated first", 0.5, 40, 2, 3, 90, 1, 3, {"50"}},
                      HealCase{"then blood", 0.5, 40, 0, 3, 50, 0, 2, {"10"}},
                      HealCase{"not capped", 1.0, 99, 1, 0, 149, 0, 0, {"50"}},
                      HealCase{"at the threshold", 0.5, 50, 1, 1, 50, 1, 1, {}},
                      HealCase{"switched off", 0.0, 1, 1, 1, 1, 1, 1, {}},
                      HealCase{"no bottles", 0.5, 10, 0, 0, 10, 0, 0, {}}),
    [](const auto& info) {
        // Test names may not hold spaces, so "then blood" becomes then_blood. The texts have to
        // stay distinct for the names to be unique.
        std::string s = info.param.what;
        std::replace(s.begin(), s.end(), ' ', '_');
        return s;
    });

TEST_F(HeroField, AHealPastTheMaximumShowsAsAFullBar) {
    HeroActor* h = deploy(k托尔斯);
    st.AddHp.加血百分比 = 1.0;
    st.Wup.物品数量[5] = 1;
    rec(k托尔斯).set("Hp", Number(99));
    // The first update drinks the bottle after the bar was set, the second brings the bar up to
    // the record. The record keeps 149, while the bar stops at its maximum of 100 and StateHp
    // follows the bar.
    frames(2);
    EXPECT_EQ(rec(k托尔斯).num("Hp"), 149);
    EXPECT_EQ(h->血量条->value(), 100);
    EXPECT_EQ(h->StateHp, 100);
}

// A potion from the bag arrives through 血瓶回血量; which members take it at full health and when
// the bar shows it differ by member.
struct PotionCase {
    int code;
    int64_t hp;      // before the potion (the bar maximum is the record's MaxHp)
    int64_t potion;
    int64_t hpAfter;
    // Tells the order of the steps inside one update. A member that sets the bar before taking the
    // potion still shows 50 when its record is already at 60; one that takes the potion first
    // shows 60.
    int64_t barAfterOneUpdate;
};

void PrintTo(const PotionCase& c, std::ostream* os) {
    *os << "hero " << c.code << ", Hp " << c.hp << " + potion " << c.potion;
}

class HeroPotion : public HeroField, public ::testing::WithParamInterface<PotionCase> {};

TEST_P(HeroPotion, HandOff) {
    const PotionCase& c = GetParam();
    HeroActor* h = deploy(c.code);
    rec(c.code).set("Hp", Number(c.hp));
    // The field is emptied in each case, also when the potion is lost: 赛博夜影 at 150 of 150 stays at
    // 150 and the 10 are gone, while 托尔斯 goes from 100 to 110.
    h->血瓶回血量 = c.potion;
    frames();
    EXPECT_EQ(rec(c.code).num("Hp"), c.hpAfter);
    EXPECT_EQ(h->血瓶回血量, 0);
    EXPECT_EQ(h->血量条->value(), double(c.barAfterOneUpdate));
}

INSTANTIATE_TEST_SUITE_P(Hero, HeroPotion,
                         ::testing::Values(PotionCase{k赛博夜影, 150, 10, 150, 150},  // lost at full health
                                           PotionCase{k托尔斯, 100, 10, 110, 100},    // taken at full health
                                           PotionCase{k影王, 200, 50, 200, 200},
                                           PotionCase{k赛博夜影, 50, 10, 60, 60},     // shows at once
                                           PotionCase{k影王, 50, 10, 60, 50},         // shows next update
                                           PotionCase{k幻灵剑主, 50, 10, 60, 50},
                                           PotionCase{k光神, 50, 50, 100, 100},
                                           PotionCase{k托尔斯, 50, 10, 60, 50},
                                           PotionCase{k幻灵剑主, 300, 10, 300, 300},
                                           PotionCase{k光神, 200, 10, 200, 200},
                                           PotionCase{k虎圣, 100, 10, 100, 100},
                                           PotionCase{k虎圣, 50, 10, 60, 60}));

// --- Death ---

struct DeathCase {
    const char* what;
    int code;
    // A real number, since the limit lies between whole points: 0.4 counts as dead on the bar, 0.5
    // does not.
    double hp;
    int64_t potion;
    double healThreshold;  // with coagulated bottles in the bag
    bool dies;
};

void PrintTo(const DeathCase& c, std::ostream* os) { *os << c.what; }

class HeroDeathCheck : public HeroField, public ::testing::WithParamInterface<DeathCase> {};

// Death is decided from the bar as set in this update, so what reaches the record afterwards comes
// too late. An automatic heal from 0 does not save the hero. A potion of 50 saves 赛博夜影, which
// takes it before the bar is set, but not 影王, which takes it after.
TEST_P(HeroDeathCheck, JudgedOnTheBarOfThisUpdatesSync) {
    const DeathCase& c = GetParam();
    HeroActor* h = deploy(c.code);
    st.AddHp.加血百分比 = c.healThreshold;
    // The bag is full in each case; only a threshold above 0 lets a bottle be used.
    st.Wup.物品数量[5] = 5;
    rec(c.code).set("Hp", Number(c.hp));
    h->血瓶回血量 = c.potion;
    frames();
    EXPECT_EQ(h->动画状态标记 == "over", c.dies);
    // The body has to change to the new state's animation in the same update, not one later.
    EXPECT_EQ(h->身体动画->animation(), h->动画状态标记);
}

INSTANTIATE_TEST_SUITE_P(
    Hero, HeroDeathCheck,
    ::testing::Values(DeathCase{"zero", k虎圣, 0, 0, 0, true}, DeathCase{"below zero", k虎圣, -30, 0, 0, true},
                      DeathCase{"under half a point", k虎圣, 0.4, 0, 0, true},
                      DeathCase{"half a point", k虎圣, 0.5, 0, 0, false},
                      DeathCase{"healed in the same update", k虎圣, 0, 0, 0.5, true},
                      DeathCase{"potion before the bar", k赛博夜影, 0, 50, 0, false},
                      DeathCase{"potion after the bar", k影王, 0, 50, 0, true}),
    [](const auto& info) {
        std::string s = info.param.what;
        std::replace(s.begin(), s.end(), ' ', '_');
        return s;
    });

TEST_F(HeroField, ADeadHeroLeavesWhenItsDeathAnimationEndsButKeepsItsName) {
    HeroActor* h = deploy(k虎圣);
    deploy(k托尔斯);
    // Turns false once the node is freed. The plain pointer h cannot tell and must not be used
    // after the loop.
    eng::Ref<HeroActor> ref(h);
    rec(k虎圣).set("Hp", Number(0));
    frames();
    ASSERT_EQ(h->动画状态标记, "over");
    int n = 0;
    // The bound turns an animation that never ends into a failed test instead of an endless loop.
    while (ref && n < 600) {
        // Checked before each frame: as long as the actor exists it stays in the list of deployed
        // heroes, and it leaves both together.
        EXPECT_EQ(st.Hero.已上阵的英雄.size(), 2u) << "still dying at frame " << n;
        frames();
        ++n;
    }
    ASSERT_FALSE(ref) << "the death animation never ended";
    EXPECT_GT(n, 1);
    ASSERT_EQ(st.Hero.已上阵的英雄.size(), 1u);
    EXPECT_EQ(st.Hero.已上阵的英雄[0]->name(), "托尔斯");
    // The name list is not shortened with the list of actors, so the two can differ in length
    // after a death and must not be indexed in step.
    EXPECT_EQ(st.Hero.英雄名字, (std::vector<std::string>{"虎圣", "托尔斯"}));
    EXPECT_EQ(rec(k虎圣).num("Hp"), 0) << "the record outlives the actor";
}

// --- Experience ---

TEST_F(HeroField, LevelUpAppliesTheMembersGainsAndLosesTheSurplus) {
    // Level 2 from the built-in records: MaxHp + ΔHp, AttackDamage + ΔAD, SpellDamage + ΔSD,
    // DefenseValue + ΔDEF, AttackSpeed − 0.3, ExpMaxValue + ΔExp, Critical_Strike set to C.
    struct Row {
        int code;
        int64_t maxHp, ad, sd, expMax;
        double def, speed;
        Number crit;
    };
    const Row rows[] = {
        {k赛博夜影, 150 + 30, 15 + 3, 5 + 1, 100 + 100, 1.0 + 3, 0.3 - 0.3, Number(0.1)},
        {k托尔斯, 100 + 30, 10 + 2, 5 + 1, 20 + 20, 1.0 + 3, 1.0 - 0.3, Number(0.1)},
        {k影王, 200 + 40, 10 + 3, 10 + 1, 100 + 50, 1.0 + 1, 1.0 - 0.3, Number(0.1)},
        {k幻灵剑主, 300 + 40, 60 + 3, 50 + 1, 100 + 50, 1.0 + 1, 1.0 - 0.3, Number(0.1)},
        {k光神, 200 + 60, 55 + 5, 30 + 20, 100 + 150, 1.0 + 6, 1.0 - 0.3, Number(1)},
        {k虎圣, 100 + 35, 10 + 3, 10 + 1, 20 + 50, 1.0 + 3, 1.0 - 0.3, Number(0.1)},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(st.Hero.Name[size_t(r.code)]);
        HeroActor* h = deploy(r.code);
        // Set after deploy(), so the 7 can only come in through the refill at level-up: 托尔斯 ends
        // at 130 + 7 = 137, while its MaxHp stays 130.
        st.Shouhundata.兽魂的最大血量加成总和 = 7;
        Record& x = rec(r.code);
        // Five points more than needed. They do not carry over: the count is 0 after the level-up.
        x.set("ExpState", x.num("ExpMaxValue") + Number(5));
        // Nearly dead, so that the refill to the new maximum shows.
        x.set("Hp", Number(1));
        frames();
        EXPECT_EQ(x.num("Lv"), 2);
        EXPECT_EQ(x.num("ExpState"), 0);
        EXPECT_EQ(x.num("MaxHp"), r.maxHp);
        EXPECT_EQ(x.num("AttackDamage"), r.ad);
        EXPECT_EQ(x.num("SpellDamage"), r.sd);
        EXPECT_EQ(x.num("ExpMaxValue"), r.expMax);
        EXPECT_DOUBLE_EQ(x.num("DefenseValue").toReal(), r.def);
        // Compared with a tolerance because repeated subtraction of reals need not land exactly on
        // 0.
        EXPECT_NEAR(x.num("AttackSpeed").toReal(), r.speed, 1e-12);
        EXPECT_TRUE(x.num("Critical_Strike").sameAs(r.crit));
        EXPECT_EQ(x.num("Hp"), r.maxHp + 7);
        EXPECT_TRUE(h->升级特效动画->isPlaying());
        // The total is shared by the whole field, and the heroes of earlier rows stay on it.
        // Without the reset the next hero would enter with the bonus.
        st.Shouhundata.兽魂的最大血量加成总和 = 0;
    }
}

TEST_F(HeroField, ExperienceIsTakenInOnlyInUpdatesWithoutALevelUp) {
    HeroActor* h = deploy(k托尔斯);
    Record& x = rec(k托尔斯);
    x.set("ExpState", Number(1000));  // one level an update, however much is there
    // Two sources of experience wait beside the record. The first update levels up and touches
    // neither; the second adds both, 10 + 20 = 30, and empties them.
    h->敌人经验值 = 10;
    h->StateExp = 20;
    frames();
    EXPECT_EQ(x.num("Lv"), 2);
    EXPECT_EQ(x.num("ExpState"), 0);
    EXPECT_EQ(h->敌人经验值, 10);
    EXPECT_EQ(h->StateExp, 20);
    frames();
    EXPECT_EQ(x.num("Lv"), 2);
    EXPECT_EQ(x.num("ExpState"), 30);
    EXPECT_EQ(h->敌人经验值, 0);
    EXPECT_EQ(h->StateExp, 0);
    // The level-up raised the need from 20 to 40, and the bar's maximum already follows. Its value
    // comes an update later, which is why the 30 is read after a third frame.
    EXPECT_EQ(h->经验条->maxValue, 40);
    frames();
    EXPECT_EQ(h->经验条->value(), 30);
}

TEST_F(HeroField, AtTheCapExperienceIsNeverTaken) {
    HeroActor* h = deploy(k光神);
    Record& x = rec(k光神);
    x.set("Lv", x.num("MaxLV"));
    x.set("ExpState", Number(500));  // over the bar, but capped: no level-up either
    h->敌人经验值 = 10;
    h->StateExp = 20;
    // More than one update, to tell a refusal from the delay of one update that a level-up causes.
    frames(5);
    EXPECT_EQ(x.num("Lv"), 10);
    EXPECT_EQ(x.num("ExpState"), 500);
    EXPECT_EQ(h->敌人经验值, 10);
    EXPECT_EQ(h->StateExp, 20);
}

// --- Targeting and the attack timer ---

TEST_F(HeroField, AttackPeriodIsTheRecordsSpeedWithTheMembersFloor) {
    struct Row {
        int code;
        double speed, period;
    };
    // Each member's floor below it, and the record's own speed above it.
    const Row rows[] = {
        {k赛博夜影, 0.1, 0.15}, {k托尔斯, -2.4, 0.2}, {k影王, -2.4, 0.13}, {k幻灵剑主, 0.1, 0.15},
        {k光神, 0.05, 0.15},    {k虎圣, 0.1, 0.15},   {k赛博夜影, 0.3, 0.3}, {k虎圣, 1.0, 1.0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << st.Hero.Name[size_t(r.code)] << " at " << r.speed);
        HeroActor* h = deploy(r.code);
        rec(r.code).set("AttackSpeed", Number(r.speed));
        // One enemy serves all rows; its health is high enough to outlast the heroes that gather
        // on the field.
        if (st.EnemyState.敌人对象.empty()) spawn(1000000);
        frames();
        EXPECT_TRUE(h->攻击速度->isStopped()) << "the timer starts one update after the target is taken";
        frames();
        EXPECT_FALSE(h->攻击速度->isStopped());
        EXPECT_DOUBLE_EQ(h->攻击速度->waitTime, r.period);
    }
}

TEST_F(HeroField, StrikesFollowTheTimerAtItsPeriod) {
    deploy(k赛博夜影);  // 0.3 s
    spawn(1000000);
    // Counts only physical strikes, as other battle events go into the same list.
    auto strikes = [this] {
        return std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.starts_with("物理"); });
    };
    // Two updates to take the target and start the timer, then 180 frames, which are three
    // seconds.
    frames(2 + 60 * 3);
    // 3 s of striking at 0.3 s: ten strikes, give or take the frame a timer lands on.
    EXPECT_GE(strikes(), 9);
    EXPECT_LE(strikes(), 10);
    rec(k赛博夜影).set("AttackSpeed", Number(1.0));  // slower from the next restart on
    lines.clear();
    // The wait already running ends at the old 0.3 s and the following ones take 1 s, so a fourth
    // strike can fall within the three seconds.
    frames(60 * 3);
    EXPECT_GE(strikes(), 3);
    EXPECT_LE(strikes(), 4);
}

TEST_F(HeroField, TargetsTheLastLiveEnemyAndKeepsItUntilItIsGone) {
    HeroActor* h = deploy(k托尔斯);
    EnemyActor* first = spawn();
    EnemyActor* second = spawn();
    EnemyActor* third = spawn();
    frames();
    // The hero looks from the end of the enemy list, so it takes the newest of the three.
    EXPECT_EQ(h->敌人目标对象.get(), third);
    spawn();  // a newer enemy does not draw it away
    frames();
    EXPECT_EQ(h->敌人目标对象.get(), third);

    // Tells when the enemy is really freed, which is later than the moment its health reaches 0.
    eng::Ref<EnemyActor> gone(third);
    third->Hp = 0;  // dies, plays its death, and leaves the list
    int n = 0;
    while (gone && n < 600) {
        EXPECT_EQ(h->敌人目标对象.get(), third) << "a dying enemy stays the target";
        frames();
        ++n;
    }
    ASSERT_FALSE(gone);
    // The hero's own reference dies with the node, so it can be tested but leads nowhere. The next
    // update chooses again from the end of the list, which is now the enemy spawned last.
    EXPECT_FALSE(h->敌人目标对象.alive());
    frames();
    EXPECT_EQ(h->敌人目标对象.node(), st.EnemyState.敌人对象.back().node());
    EXPECT_NE(h->敌人目标对象.get(), first);
    (void)second;
}

TEST_F(HeroField, LosingTheTargetStopsTheTimerAndReturnsToIdle) {
    HeroActor* h = deploy(k虎圣);
    EnemyActor* e = spawn();
    frames(2);
    ASSERT_FALSE(h->攻击速度->isStopped());
    // Put into an attack first, so that the return to idle below is a real change.
    h->动画状态标记 = "attack2";
    // Removes the enemy without its death animation. The list entry goes as well, or the hero
    // could choose the same enemy again.
    std::erase_if(st.EnemyState.敌人对象, [&](const auto& r) { return r.node() == e; });
    e->queueFree();
    // The freeing is only queued, so the hero gets a second update to notice the loss.
    frames(2);
    EXPECT_TRUE(h->攻击速度->isStopped());
    EXPECT_EQ(h->动画状态标记, "idle");
    EXPECT_FALSE(h->敌人目标对象.alive());
}

TEST_F(HeroField, WhileDyingOnlyTorsiLeavesItsTargetAlone) {
    for (int code : {k托尔斯, k赛博夜影, k影王, k幻灵剑主, k光神, k虎圣}) {
        SCOPED_TRACE(st.Hero.Name[size_t(code)]);
        HeroActor* h = deploy(code);
        rec(code).set("Hp", Number(0));
        frames();
        ASSERT_EQ(h->动画状态标记, "over");
        // Enemies of earlier rounds are still there and may already be held. Emptying the field
        // makes sure that a target found after the next update was taken while dying.
        h->敌人目标对象 = nullptr;
        spawn();
        frames();
        EXPECT_EQ(h->敌人目标对象.alive(), code != k托尔斯);
    }
}

// --- The strike ---

TEST_F(HeroField, PhysicalAndSpellStrikesLogTheirDamage) {
    HeroActor* h = deploy(k托尔斯);
    EnemyActor* e = spawn(100);
    frames();
    ASSERT_EQ(h->敌人目标对象.get(), e);
    Record& x = rec(k托尔斯);
    x.set("AttackDamage", Number(57.8));
    x.set("SpellDamage", Number(52.25));
    // Without a critical part both ends of the roll meet, so the damage is exact.
    x.set("Critical_Strike", Number(0.0));

    h->_on_攻击速度_timeout();
    EXPECT_EQ(lines.back(), "物理攻击对敌人造成57");
    // The log cuts the damage, but the enemy loses the full 57.8: 42.2 is left and stored as 42.
    // The spell strike logs its real value, and 47.75 is stored as 47.
    EXPECT_EQ(e->Hp.value(), 42);  // 100 - 57.8 keeps the whole part

    e->Hp = 100;
    // The enemy's type picks the formula, so the same hero now strikes with its spell damage.
    e->Type = 2;
    h->_on_攻击速度_timeout();
    EXPECT_EQ(lines.back(), "法术攻击对敌人造成52.25");
    EXPECT_EQ(e->Hp.value(), 47);

    e->Type = 3;  // no formula for it: the swing happens, nothing is dealt
    const size_t before = lines.size();
    h->_on_攻击速度_timeout();
    EXPECT_EQ(lines.size(), before);
    EXPECT_EQ(e->Hp.value(), 47);
    EXPECT_TRUE(h->动画状态标记.starts_with("attack"));
}

struct RollCase {
    const char* what;
    int64_t type;
    double ad, sd, crit;
    // Totals that must not enter a roll are set to 100, and the unused damage to 999, so that a
    // wrong one would throw the result far outside the range.
    double damageTotal, spellTotal, critTotal;
    // Physical: 10 + 1 = 11 at the bottom, 10 + 4 + 1 + 2 = 17 at the top. Spell: 20 at the
    // bottom, 20 + 3 + 5 = 28 at the top.
    double lo, hi;
};

void PrintTo(const RollCase& c, std::ostream* os) { *os << c.what; }

class HeroRoll : public HeroField, public ::testing::WithParamInterface<RollCase> {};

// Which soul totals enter which end of which roll.
TEST_P(HeroRoll, DamageIsUniformBetweenTheFormulasEnds) {
    const RollCase& c = GetParam();
    HeroActor* h = deploy(k影王);
    // Enough health for 400 strikes, so the target never changes during the test.
    EnemyActor* e = spawn(1000000000);
    frames();
    e->Type = c.type;
    Record& x = rec(k影王);
    x.set("AttackDamage", Number(c.ad));
    x.set("SpellDamage", Number(c.sd));
    x.set("Critical_Strike", Number(c.crit));
    st.Shouhundata.兽魂的伤害总和 = c.damageTotal;
    st.Shouhundata.兽魂的法术伤害加成总和 = c.spellTotal;
    st.Shouhundata.兽魂的暴击加成总和 = c.critTotal;

    std::vector<BattleValue> values;
    // Keeps the values themselves instead of their text, since the kind of number is checked as
    // well.
    st.Hero.战斗信息.connect(h->life(), [&](const std::string&, const BattleValue& v) { values.push_back(v); });
    std::set<std::string> states;
    double lo = 1e18, hi = -1e18;
    // With 400 rolls it is practically certain that some fall into the outer 15 percent at either
    // end, which the checks below ask for.
    for (int i = 0; i < 400; ++i) {
        h->_on_攻击速度_timeout();
        states.insert(h->动画状态标记);
        // One event for each strike; a missing one has to stop the test here, before back() is
        // read.
        ASSERT_EQ(values.size(), size_t(i + 1));
        const Number v = *values.back().number();
        EXPECT_EQ(v.isInteger(), c.type == 1) << "physical logs the whole part, spell the real";
        const double d = v.toReal();
        lo = std::min(lo, d);
        hi = std::max(hi, d);
    }
    // A roll of 11.9 is logged as 11 and one of 16.9 as 16, so the physical ends may lie up to one
    // point lower than rolled.
    const double slack = c.type == 1 ? 1.0 : 0.0;  // the physical log cuts the fraction
    EXPECT_GE(lo, std::floor(c.lo) - 1e-9);
    EXPECT_LE(hi, c.hi + 1e-9);
    EXPECT_LE(lo, c.lo + 0.15 * (c.hi - c.lo) + slack) << "the low end is reached";
    EXPECT_GE(hi, c.hi - 0.15 * (c.hi - c.lo) - slack) << "the high end is reached";
    // The swing is chosen anew for each strike, and all three animations come up.
    EXPECT_EQ(states, (std::set<std::string>{"attack1", "attack2", "attack3"}));
}

INSTANTIATE_TEST_SUITE_P(
    Hero, HeroRoll,
    ::testing::Values(
        // physical: damage total at both ends, critical total at the top, spell total nowhere
        RollCase{"physical", 1, 10, 999, 4, 1, 100, 2, 11, 17},
        // spell: spell total only at the top; damage and critical totals nowhere
        RollCase{"spell", 2, 999, 20, 3, 100, 5, 100, 20, 28},
        RollCase{"spell without spread", 2, 999, 20, 0, 100, 0, 100, 20, 20}),
    [](const auto& info) {
        std::string s = info.param.what;
        std::replace(s.begin(), s.end(), ' ', '_');
        return s;
    });

TEST_F(HeroField, SeveralHitsInOneUpdateShowAsOneNumberOnTheEnemy) {
    HeroActor* a = deploy(k托尔斯);
    HeroActor* b = deploy(k虎圣);
    EnemyActor* e = spawn(100);
    frames();
    rec(k托尔斯).set("AttackDamage", Number(12.7));
    rec(k虎圣).set("AttackDamage", Number(10.2));
    // Both strikes fall between two updates of the enemy. It shows how far its health fell since
    // the last one, 100 - 76 = 24, and not the 12 and 10 that the log gives.
    a->_on_攻击速度_timeout();
    b->_on_攻击速度_timeout();
    frames();
    // 100 - 12.7 leaves 87, 87 - 10.2 leaves 76: one number for both.
    EXPECT_EQ(e->Hp.value(), 76);
    EXPECT_EQ(floating(e), std::vector<std::string>{"-24"});
}

TEST_F(HeroField, AttackAnimationReturnsToIdleWhenItEnds) {
    HeroActor* h = deploy(k光神);
    rec(k光神).set("AttackSpeed", Number(100.0));  // no strike of its own meanwhile
    spawn();
    frames();  // a target held: the target step leaves the state alone
    h->动画状态标记 = "attack3";
    int n = 0;
    // The state is already "attack3", so one frame has to run before the loop may test it.
    do {
        frames();
        ++n;
    } while (h->动画状态标记 == "attack3" && n < 600);
    EXPECT_EQ(h->动画状态标记, "idle");
    EXPECT_GT(n, 2) << "the attack played out first";
}

TEST_F(HeroField, ALossTintsTheBodyRedBriefly) {
    HeroActor* h = deploy(k托尔斯);
    h->敌人的伤害值 = 30;
    // Defence 1 leaves a loss of 29, and the tint is there in the update that takes it.
    frames();
    EXPECT_NE(h->身体动画->modulate, (eng::Color{255, 255, 255, 255}));
    // Half a second later the body has its plain white factor again.
    frames(30);
    EXPECT_EQ(h->身体动画->modulate, (eng::Color{255, 255, 255, 255}));
}

// --- What the driver sees ---

TEST_F(HeroField, DriverReadsTheActorsOwnFields) {
    HeroActor* h = deploy(k托尔斯);
    EnemyActor* e = spawn();
    frames();
    // One whole number and one real, to show that the driver keeps the two kinds apart.
    h->敌人经验值 = 10;
    h->血瓶回血量 = Number(2.5);
    std::istringstream script("props 角色位置/0/托尔斯\n");
    std::ostringstream out, err;
    eng::ScriptDriver driver(tree, out, err);
    ASSERT_EQ(driver.run(script), 0) << err.str();
    // The script has a single command, so the whole output is one JSON text.
    const eng::Json j = eng::Json::parse(out.str());
    // The kind is checked apart from the value, because 100 and 100.0 compare as equal in JSON.
    EXPECT_TRUE(j["Hp"].is_number_integer());
    EXPECT_EQ(j["Hp"], 100);
    EXPECT_EQ(j["敌人的伤害值"], 0);
    EXPECT_TRUE(j["敌人经验值"].is_number_integer());
    EXPECT_EQ(j["敌人经验值"], 10);
    EXPECT_TRUE(j["血瓶回血量"].is_number_float());
    EXPECT_EQ(j["StateExp"], 0);
    EXPECT_TRUE(j["StateHp"].is_number_float());
    EXPECT_EQ(j["StateHp"], 100.0);
    EXPECT_EQ(j["MaxHp"], 100);
    EXPECT_EQ(j["Lv"], 1);
    EXPECT_EQ(j["MaxLV"], 15);
    EXPECT_EQ(j["动画状态标记"], "idle");
    // A reference to a node is written as that node's path, not as its content.
    EXPECT_EQ(j["敌人目标对象"], e->path());
    EXPECT_TRUE(j["最大攻击速度"].is_number_float());
    // The same 0.2 that limits this hero's attack period in the timer test.
    EXPECT_EQ(j["最大攻击速度"], 0.2);
}

}  // namespace
