// Toasts and floating texts on a small headless tree.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/scene_tree.h"
#include "game/ui/toast.h"

namespace {

// A tree without a window, with one layer for texts under its root. Time passes only through
// frames(), at 60 frames to the second, so positions and lifetimes can be checked to the frame.
// The toasts vector is filled from the tree's events and not from the nodes, so a test can tell an
// announced toast from one that is on the layer.
class Texts : public ::testing::Test {
protected:
    void SetUp() override {
        layer = tree.root().make<eng::OverlayLayer>("UI图层");
        tree.events.connect([this](const std::string& kind, const std::string& text) {
            if (kind == "toast") toasts.push_back(text);
        });
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) tree.frame();
    }
    // Gives null unless the layer holds exactly one child and it is a label of this name. A
    // non-null result thus also shows that nothing else is left on the layer.
    eng::Label* only(const char* name) {
        if (layer->children().size() != 1) return nullptr;
        auto* l = dynamic_cast<eng::Label*>(layer->children()[0].get());
        return l && l->name() == name ? l : nullptr;
    }

    eng::SceneTree tree;
    eng::Node* layer = nullptr;
    std::vector<std::string> toasts;
    game::CreateTipsService tips;
    game::ShowSkillHurtService skill;
};

TEST_F(Texts, ToastRisesTogetherAndRemovesItselfWhenItsAnimationEnds) {
    tips.创建提示框(layer, "上阵成功");
    tips.创建提示框(layer, "金石不足");
    EXPECT_EQ(toasts, (std::vector<std::string>{"上阵成功", "金石不足"}));
    ASSERT_EQ(layer->children().size(), 2u);
    auto* a = dynamic_cast<game::Toast*>(layer->children()[0].get());
    auto* b = dynamic_cast<game::Toast*>(layer->children()[1].get());
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->name(), "提示框");
    EXPECT_EQ(a->text, "上阵成功");
    const float y0 = a->position.y;

    frames(30);  // half a second
    // 30 frames are 0.5 s, so 60 pixels means a rise of 120 pixels a second.
    EXPECT_NEAR(a->position.y, y0 - 60, 0.01);
    EXPECT_EQ(a->position, b->position);
    EXPECT_EQ(a->mouse, eng::Control::Mouse::Ignore);

    // Adding 0.5 rounds to the nearest frame, where a bare cast could drop one if the product
    // falls just under a whole number. Here 2.5 s gives 150 frames.
    const int animationFrames = static_cast<int>(game::Toast::lifeFor("上阵成功") * 60 + 0.5);
    // 30 frames have run already, so 119 more make 149, one short of the end. The two frames after
    // that reach 151, which leaves one frame of slack on either side.
    frames(animationFrames - 31);
    EXPECT_EQ(layer->children().size(), 2u) << "still playing";
    frames(2);
    EXPECT_TRUE(layer->children().empty());
}

// A toast lives long enough to be read: never under two and a half seconds, a beat longer per
// character (spaces not counted), and no longer than its rise keeps it inside the field.
TEST_F(Texts, AToastLivesAsLongAsItsTextTakesToRead) {
    struct Case {
        const char* text;
        double life;
    };
    // The expected lives fit one second plus 0.15 s a character, held between 2.5 and 4.2. Nine
    // characters would give 2.35 and are raised to 2.5, 14 give 3.1, 18 give 3.7, and 23 would
    // give 4.45 and are cut to 4.2.
    const Case cases[] = {
        {"上阵成功", 2.5},
        {"金石不足", 2.5},
        {"上阵已满，上阵失败", 2.5},
        {"已经拥有 兽魂天马使者 购买失败", 3.1},
        {"已经拥有 灵蛇兽魂 自动转换经验瓶 * 10", 3.7},
        {"兑换成功 获得英雄赛博夜影 血瓶*10 经验瓶*30", 4.2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_NEAR(game::Toast::lifeFor(c.text), c.life, 1e-9);
        tips.创建提示框(layer, c.text);
        const int frames60 = static_cast<int>(c.life * 60 + 0.5);
        // Stops one frame before the end. The size check that follows also relies on the previous
        // row's toast having gone.
        frames(frames60 - 1);
        ASSERT_EQ(layer->children().size(), 1u) << "still playing";
        EXPECT_GT(dynamic_cast<game::Toast*>(layer->children()[0].get())->shownAlpha(), 0.f);
        frames(2);
        EXPECT_TRUE(layer->children().empty());
    }
    // Its plate is gone before its rise would take it over the row of 探索 and 停止探索.
    EXPECT_GE(game::Toast::kStartTop - game::Toast::kRiseSpeed * game::Toast::kLongest, game::Toast::kFadeTop - 1);
}

TEST_F(Texts, ToastWithoutAParentIsNotMade) {
    // With no parent there is no event either, so nothing claims that a toast was shown.
    tips.创建提示框(nullptr, "上阵成功");
    EXPECT_TRUE(toasts.empty());
}

TEST_F(Texts, SkillTextReadsNameThenDamageInItsColour) {
    skill.创建提示("暗夜神技", game::Number(-100), "青色", {40, 300}, layer);
    auto* t = dynamic_cast<game::SkillText*>(only("技能通用颜色字体"));
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->text, "暗夜神技-100");
    EXPECT_EQ(t->color, eng::Color::fromFloat(0.777, 0.988, 0.023, 1));
    EXPECT_EQ(t->position, (eng::Vec2{40, 300}));

    frames(6);  // 200 px/s upward in fixed updates
    // Six frames are 0.1 s, which at 200 pixels a second is 20 pixels up; x must not drift.
    EXPECT_NEAR(t->position.y, 300 - 20, 0.01);
    EXPECT_NEAR(t->position.x, 40, 0.01);

    eng::Json props = t->fieldsIfAny()->toJson();
    EXPECT_EQ(props["num"], "-100");
    EXPECT_EQ(props["技能名字"], "暗夜神技");
    EXPECT_EQ(props["Speed"], 200);
    // Checked apart from the value, because a JSON comparison with 200 would also accept 200.0.
    EXPECT_TRUE(props["Speed"].is_number_integer());
    EXPECT_EQ(props["字体颜色文件"]["青色"][1], 0.988);
}

TEST_F(Texts, SkillTextWithAnUnknownColourKeepsItsLettering) {
    // The default colour is taken from a newly made label, so this test follows the lettering if
    // its colour is changed.
    const eng::Color plain = game::make技能通用颜色字体()->color;
    skill.创建提示("暗夜神技", game::Number(-100), "紫色", {0, 0}, layer);
    auto* t = only("技能通用颜色字体");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->color, plain);
    EXPECT_EQ(t->text, "暗夜神技-100");
}

TEST_F(Texts, FloatingNumbersShowTheirNumAndRemoveThemselves) {
    struct Case {
        std::unique_ptr<game::FloatingText> (*make)();
        const char* name;
        game::Number shown;
        const char* text;
    };
    // Between them the rows cover a positive number, a fraction, and a whole negative that must
    // print without a decimal part.
    const Case cases[] = {
        {game::make绿色飘浮字体, "绿色飘浮字体", game::Number(50), "50"},
        {game::make红色飘浮字体, "红色飘浮字体", -game::Number(7.5), "-7.5"},
        {game::make红色飘浮字体, "红色飘浮字体", -game::Number(7), "-7"},
    };
    for (const auto& c : cases) {
        auto made = c.make();
        made->num = game::format(c.shown);
        made->position = {100, 500};
        layer->add(std::move(made));
        auto* t = only(c.name);
        ASSERT_NE(t, nullptr) << c.name;
        EXPECT_EQ(t->text, c.text);
        frames(3);
        // Three frames are 0.05 s, so 10 pixels is again 200 pixels a second.
        EXPECT_NEAR(t->position.y, 490, 0.01);
        const int life = static_cast<int>(game::FloatingText::kLifetime * 60 + 0.5);
        // With the three frames above this makes life - 1, the last frame count at which the text
        // must still be there. Two more take it past its end.
        frames(life - 4);
        EXPECT_NE(only(c.name), nullptr) << "removed too early";
        frames(2);
        EXPECT_TRUE(layer->children().empty()) << c.name;
    }
}

}  // namespace
