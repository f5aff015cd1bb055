// A hero actor remembers where its record's fields stand; a record that a load replaces, or whose
// fields move, must still be read and written by name, never at a stale place.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/scene_tree.h"
#include "game/battle/hero_actor.h"
#include "game/shell/game.h"
#include "game/state/game_state.h"
#include "tests/game/support.h"

namespace {

using game::Number;
using game::Record;

class HeroFields : public ::testing::Test {
protected:
    void SetUp() override {
        game::installHeroTemplates(st);
        tree.registerScene("战场", [] {
            auto s = std::make_unique<eng::Node>("战场");
            s->make<eng::Node>("角色位置");
            s->make<eng::Node>("敌人位置");
            return s;
        });
        tree.changeSceneNow("战场");
        auto node = st.HeroData.HeroScene[size_t(kCode)]();
        hero = dynamic_cast<game::HeroActor*>(node.get());
        tree.currentScene()->child("角色位置")->make<eng::Node>("0")->addChild(std::move(node));
        tree.frame();
    }
    void TearDown() override { std::filesystem::remove_all(dataDir); }
    Record& rec() { return **st.Hero.record(kCode); }

    static constexpr int kCode = 1;
    std::filesystem::path dataDir = game::test::freshDataDir("hero_fields_test");
    eng::SceneTree tree;
    game::Game g{tree, {dataDir}};
    game::GameState& st = g.state();
    game::HeroActor* hero = nullptr;
};

TEST_F(HeroFields, ReplacedOrReorderedRecordIsReadAndWrittenByName) {
    ASSERT_NE(hero, nullptr);
    const std::string name = hero->name();
    // A load hands over a new record with the fields in the opposite order.
    Record reversed;
    const auto& old = rec().entries();
    for (size_t i = old.size(); i-- > 0;) reversed.setValue(old[i].first, old[i].second);
    reversed.set("Lv", Number(7));
    reversed.set("MaxLV", Number(100));
    reversed.set("MaxHp", Number(4321));
    reversed.set("Hp", Number(4321));
    *st.Hero.record(kCode) = game::makeRecord(reversed);
    tree.frame();
    EXPECT_EQ(hero->显示等级->text, name + "Lv7");
    EXPECT_EQ(hero->血量条->maxValue, 4321.0);

    // A field taken out and put back lands at the end; the level-up writes the record in play.
    Number exp = rec().num("ExpMaxValue");
    rec().erase("ExpState");
    rec().set("ExpState", exp);
    tree.frame();
    EXPECT_EQ(rec().num("Lv"), Number(8));
    EXPECT_EQ(reversed.num("Lv"), Number(7)) << "the replaced copy is untouched";
    tree.frame();
    EXPECT_EQ(hero->显示等级->text, name + "Lv8");
}

}  // namespace
