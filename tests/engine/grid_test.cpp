// A grid lays out when its children change and otherwise stays out of the per-frame walk; a node
// that left the walk comes back when asked, in the same pass when the walk has not reached it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/scene_tree.h"
#include "engine/ui/controls.h"

using namespace eng;

namespace {

struct GridTest : ::testing::Test {
    SceneTree tree;
    Node* scene = nullptr;
    Grid* grid = nullptr;
    void SetUp() override {
        tree.registerScene("s", [] { return std::make_unique<Node>("s"); });
        tree.changeSceneNow("s");
        scene = tree.currentScene();
        grid = scene->make<Grid>("g", 2);
        grid->separation = {10, 10};
        for (int i = 0; i < 3; ++i) cell(std::to_string(i));
        grid->layout();
        tree.frame();
    }
    Control* cell(const std::string& name) { return grid->make<Control>(name, Vec2{40, 20}); }
    Vec2 at(const std::string& name) const { return grid->child(name)->position; }
};

TEST_F(GridTest, LaysOutAfterEveryKindOfChangeAndIsIdleBetween) {
    EXPECT_EQ(at("2"), (Vec2{0, 30}));
    EXPECT_EQ(grid->size, (Vec2{90, 50}));
    EXPECT_FALSE(grid->hasWork(Node::kUpdateWork));
    EXPECT_EQ(scene->subtreeWork(Node::kUpdateWork), 0u);

    struct Step {
        const char* what;
        std::function<void(GridTest&)> change;
        std::vector<Vec2> cells;  // positions of the children in child order, after one frame
        Vec2 size;
    };
    const std::vector<Step> steps = {
        {"a child added", [](GridTest& t) { t.cell("3"); }, {{0, 0}, {50, 0}, {0, 30}, {50, 30}}, {90, 50}},
        {"a child moved to the front", [](GridTest& t) { t.grid->moveChild(t.grid->child("3"), 0); },
         {{0, 0}, {50, 0}, {0, 30}, {50, 30}}, {90, 50}},
        {"a child hidden, then relayout()",
         [](GridTest& t) {
             t.grid->child("0")->visible = false;
             t.grid->relayout();
         },
         {{0, 0}, {0, 0}, {50, 0}, {0, 30}}, {90, 50}},
        {"a child grown, then relayout()",
         [](GridTest& t) {
             t.grid->child("3")->asControl()->size = {40, 60};
             t.grid->relayout();
         },
         {{0, 0}, {0, 0}, {50, 0}, {0, 70}}, {90, 90}},
        {"a child taken out", [](GridTest& t) { t.grid->child("1")->queueFree(); }, {{0, 0}, {0, 0}, {50, 0}}, {90, 60}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.change(*this);
        tree.frame();
        tree.frame();  // a removal lands at the end of the first
        ASSERT_EQ(grid->children().size(), s.cells.size());
        for (size_t i = 0; i < s.cells.size(); ++i) {
            if (!grid->children()[i]->visible) continue;
            EXPECT_EQ(grid->children()[i]->position, s.cells[i]) << "child " << grid->children()[i]->name();
        }
        EXPECT_EQ(grid->size, s.size);
        EXPECT_FALSE(grid->hasWork(Node::kUpdateWork));
    }

    // Without a relayout() a change of a child's own fields is not seen: the grid does nothing.
    grid->child("3")->visible = false;
    tree.frame();
    EXPECT_EQ(at("2"), (Vec2{50, 0}));
}

struct Counter : Node {
    using Node::Node;
    int updates = 0;
    std::function<void()> onUpdate;
    void update(double) override {
        ++updates;
        if (onUpdate) onUpdate();
        setHasWork(kUpdateWork, false);  // idle until asked again
    }
};

TEST_F(GridTest, AWakeRequestRunsTheUpdateInTheSamePassWhenTheWalkHasNotPassedIt) {
    auto* early = scene->make<Counter>("early");
    auto* late = scene->make<Counter>("late");
    tree.frame();
    EXPECT_EQ(early->updates, 1);
    EXPECT_EQ(late->updates, 1);
    tree.frame();
    EXPECT_EQ(early->updates, 1);  // out of the walk

    // Woken from before it in tree order: this pass; from after it: the next one.
    early->onUpdate = [&] { late->requestUpdate(); };
    late->onUpdate = [&] { early->requestUpdate(); };
    early->requestUpdate();
    tree.frame();
    EXPECT_EQ(early->updates, 2);
    EXPECT_EQ(late->updates, 2);
    early->onUpdate = nullptr;
    tree.frame();
    EXPECT_EQ(early->updates, 3);
    EXPECT_EQ(late->updates, 2);
    tree.frame();
    EXPECT_EQ(early->updates, 3);
    EXPECT_EQ(scene->subtreeWork(Node::kUpdateWork), 0u);
}

}  // namespace
