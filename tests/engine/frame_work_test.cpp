// The tree walks only subtrees that have work, and must do exactly what a walk of every node did:
// tree order, nodes added during a walk, timers started or stopped inside one, sprites that stop
// and play again. And the per-frame timing lines of --stats.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/frame_clock.h"
#include "engine/core/frame_stats.h"
#include "engine/core/scene_tree.h"
#include "engine/core/timer.h"
#include "engine/scene/animated_sprite.h"

using namespace eng;

namespace {

struct Journal : Node {
    std::vector<std::string>* log;
    std::function<void()> onFixed;
    Journal(std::string n, std::vector<std::string>* l) : Node(std::move(n)), log(l) {}
    void fixedUpdate(double) override {
        log->push_back("fixed " + name());
        if (auto f = std::move(onFixed)) f();
    }
    void update(double) override { log->push_back("frame " + name()); }
};

struct WorkTest : ::testing::Test {
    std::vector<std::string> log;
    SceneTree tree;
    Node* scene = nullptr;
    void SetUp() override {
        tree.registerScene("s", [] { return std::make_unique<Node>("s"); });
        tree.changeSceneNow("s");
        scene = tree.currentScene();
    }
    std::vector<std::string> take() { return std::exchange(log, {}); }
};

TEST_F(WorkTest, IdleSubtreesAreSkippedYetNodesAddedAnywhereRunInTreeOrder) {
    // Two deep branches of plain nodes; after one frame they are known to have no work.
    Node* left = scene->make<Node>("left")->make<Node>("l1")->make<Node>("l2");
    Node* right = scene->make<Node>("right")->make<Node>("r1");
    tree.frame();
    EXPECT_EQ(scene->subtreeWork(Node::kUpdateWork), 0u);
    EXPECT_EQ(scene->subtreeWork(Node::kFixedWork), 0u);

    // A node with work deep in an idle branch is found; one added by it during the fixed pass
    // later in tree order runs in that same pass, one added earlier runs from the next step.
    auto* a = right->make<Journal>("a", &log);
    a->onFixed = [&] {
        right->make<Journal>("later", &log);
        left->make<Journal>("earlier", &log);
    };
    tree.frame();
    EXPECT_EQ(take(), (std::vector<std::string>{"fixed a", "fixed later", "frame earlier", "frame a", "frame later"}));

    // Moving a branch in front changes the order at once.
    scene->moveChild(scene->child("right"), 0);
    tree.frame();
    EXPECT_EQ(take(), (std::vector<std::string>{"fixed a", "fixed later", "fixed earlier", "frame a", "frame later",
                                                "frame earlier"}));

    // Removed nodes take their work with them; the branches are idle again.
    a->queueFree();
    right->child("later")->queueFree();
    left->child("earlier")->queueFree();
    tree.frame();
    take();
    EXPECT_EQ(scene->subtreeWork(Node::kFixedWork), 0u);
    EXPECT_EQ(tree.root().subtreeWork(Node::kUpdateWork), 0u);
    // A branch detached with work in it and added back elsewhere brings it along.
    auto branch = std::make_unique<Node>("branch");
    branch->make<Node>("inner")->make<Journal>("deep", &log);
    EXPECT_GT(branch->subtreeWork(Node::kFixedWork), 0u);
    left->add(std::move(branch));
    tree.frame();
    EXPECT_EQ(take(), (std::vector<std::string>{"fixed deep", "frame deep"}));
}

// Frames that change nothing reuse the tree's list of nodes with work; a change made during a
// pass hands the rest of it to the walk of the tree, which must go on from just after the node
// that made it, and the next frame's list must hold what was added.
TEST_F(WorkTest, AKeptListGoesOnFromTheNodeThatChangedIt) {
    using Log = std::vector<std::string>;
    auto* a = scene->make<Journal>("a", &log);
    auto* b = scene->make<Node>("mid")->make<Journal>("b", &log);
    scene->make<Journal>("c", &log);
    tree.frame();
    tree.frame();
    take();
    tree.frame();
    EXPECT_EQ(take(), (Log{"fixed a", "fixed b", "fixed c", "frame a", "frame b", "frame c"}));
    b->onFixed = [&] {
        b->make<Journal>("b1", &log);  // after b: in this pass
        a->make<Journal>("a1", &log);  // before b: from the next pass
    };
    tree.frame();
    EXPECT_EQ(take(), (Log{"fixed a", "fixed b", "fixed b1", "fixed c", "frame a", "frame a1", "frame b", "frame b1",
                           "frame c"}));
    tree.frame();
    EXPECT_EQ(take(), (Log{"fixed a", "fixed a1", "fixed b", "fixed b1", "fixed c", "frame a", "frame a1", "frame b",
                           "frame b1", "frame c"}));
    // Taken out between frames: gone from the list, and nothing of it is visited.
    scene->child("mid")->queueFree();
    tree.frame();
    take();
    tree.frame();
    EXPECT_EQ(take(), (Log{"fixed a", "fixed a1", "fixed c", "frame a", "frame a1", "frame c"}));
}

TEST_F(WorkTest, TimersCountOnlyWhileRunningAndOneStartedInsideAPassTicksInIt) {
    tree.frame();  // the scene node itself is seen to have no work
    auto* first = scene->make<Timer>("first", 1.0 / 60, /*oneShot=*/true, /*autostart=*/true);
    auto* second = scene->make<Timer>("second", 0.5, /*oneShot=*/true);
    auto* fixed = scene->make<Timer>("fixed", 0.5, false, false, Timer::Mode::Fixed);
    int firstFired = 0;
    first->timeout.connect([&] {
        ++firstFired;
        second->start();  // later in tree order: ticked in this same pass, as before
    });
    EXPECT_EQ(scene->subtreeWork(Node::kFrameTimerWork), 1u);
    EXPECT_EQ(scene->subtreeWork(Node::kFixedTimerWork), 0u);
    tree.frame();
    EXPECT_EQ(firstFired, 1);
    EXPECT_TRUE(first->isStopped());
    EXPECT_NEAR(second->timeLeft(), 0.5 - 1.0 / 60, 1e-9);
    EXPECT_EQ(scene->subtreeWork(Node::kFrameTimerWork), 1u);  // only the second runs now

    // A fixed-mode timer counts in the fixed steps only, however many a frame has.
    fixed->start();
    EXPECT_EQ(scene->subtreeWork(Node::kFixedTimerWork), 1u);
    tree.frame(3.0 / 60, 3);
    EXPECT_NEAR(fixed->timeLeft(), 0.5 - 3.0 / 60, 1e-9);
    EXPECT_NEAR(second->timeLeft(), 0.5 - 4.0 / 60, 1e-9);
    fixed->stop();
    second->stop();
    EXPECT_EQ(scene->subtreeWork(Node::kFrameTimerWork), 0u);
    EXPECT_EQ(scene->subtreeWork(Node::kFixedTimerWork), 0u);
    tree.frame();
    EXPECT_EQ(fixed->timeLeft(), 0.0);
}

TEST_F(WorkTest, SpriteThatStopsIsSkippedUntilItPlaysAndFollowsANewFrameSet) {
    auto makeSet = [](std::vector<std::string> names, int frames, bool loop) {
        auto f = std::make_shared<SpriteFrames>();
        for (auto& n : names) f->animations[n] = Animation{std::vector<ImagePtr>(size_t(frames)), 60, loop};
        return f;
    };
    auto set = makeSet({"walk"}, 3, false);
    auto* s = scene->make<AnimatedSprite>("s", set);
    int finished = 0;
    s->animationFinished.connect([&] { ++finished; });
    s->play("walk");
    for (int i = 0; i < 5; ++i) tree.frame();
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(s->isPlaying());
    tree.frame();
    EXPECT_EQ(scene->subtreeWork(Node::kUpdateWork), 0u);

    // Played again it runs on where it stood in a new set of the same name, which is the one that
    // plays (the old set ended at its frame 2).
    s->frames = makeSet({"walk"}, 5, true);
    s->play("walk");
    EXPECT_EQ(scene->subtreeWork(Node::kUpdateWork), 1u);
    tree.frame();
    tree.frame();
    EXPECT_EQ(s->frame(), 4);
    EXPECT_TRUE(s->isPlaying());

    // An animation missing from the set plays once it is added to it.
    auto growing = makeSet({}, 0, true);
    s->frames = growing;
    s->play("jump");
    tree.frame();
    EXPECT_EQ(s->frame(), 0);
    growing->animations["jump"] = Animation{std::vector<ImagePtr>(4), 60, true};
    tree.frame();
    tree.frame();
    EXPECT_EQ(s->frame(), 2);
}

std::string readAll(std::FILE* f) {
    std::fflush(f);
    std::rewind(f);
    std::string out;
    char buf[256];
    while (size_t n = std::fread(buf, 1, sizeof buf, f)) out.append(buf, n);
    return out;
}

TEST_F(WorkTest, StatsWriteALinePerFrameWithTheDrawsThatFollowedIt) {
    std::FILE* f = std::tmpfile();
    ASSERT_NE(f, nullptr);
    {
        FrameStats stats(f);
        stats.drawDone(5);  // before any frame: no line to go on
        stats.frameDone(7, 1.5);
        stats.frameDone(8, 2.25);
        stats.drawDone(10);
        stats.drawDone(0.5);  // two draws after one frame add up
        stats.frameDone(9, 3);
    }
    EXPECT_EQ(readAll(f), "7 1.50\n8 2.25 10.50\n9 3.00\n");
    std::fclose(f);

    // The tree numbers its lines as the driver numbers events.
    f = std::tmpfile();
    {
        FrameStats stats(f);
        tree.setStats(&stats);
        const uint64_t at = tree.frameCount();
        tree.frame();
        tree.frame();
        tree.setStats(nullptr);
        stats.flush();
        std::string text = readAll(f);
        unsigned long long a = 0, b = 0;
        double wa = -1, wb = -1;
        ASSERT_EQ(std::sscanf(text.c_str(), "%llu %lf\n%llu %lf\n", &a, &wa, &b, &wb), 4) << text;
        EXPECT_EQ(a, at);
        EXPECT_EQ(b, at + 1);
        EXPECT_GE(wa, 0);
        EXPECT_GE(wb, 0);
    }
    std::fclose(f);
}

// The stats write their figures themselves, not through printf: they must read as "%.2f" does,
// for everything a time can be and beyond, and lines gathered past the buffer's size must all get
// out, in order.
TEST_F(WorkTest, StatsFiguresReadAsPrintfWritesThem) {
    const double figures[] = {0,         0.004,   0.005,  0.125,     0.375,      1.005,  2.675,     9.995,
                              12.5,      99.999,  1e6 / 3, 123456.784, 1e14 + 0.25, 1e15,   1e300,     -0.5,
                              -1234.5,   std::numeric_limits<double>::infinity()};
    std::string want;
    std::FILE* f = std::tmpfile();
    ASSERT_NE(f, nullptr);
    {
        FrameStats stats(f);
        uint64_t frame = 0;
        std::vector<double> all(std::begin(figures), std::end(figures));
        for (int k = 0; k < 20000; ++k) all.push_back(k / 1000.0);  // every thousandth: each half
        for (int round = 0; round < 3; ++round)  // several times the buffer
            for (double v : all) {
                char line[1024];
                const double draw = std::fabs(v) / 7;  // a draw's time is never negative
                std::snprintf(line, sizeof line, "%llu %.2f %.2f\n", (unsigned long long)frame, v, draw);
                want += line;
                stats.frameDone(frame++, v);
                stats.drawDone(draw);
            }
    }
    EXPECT_EQ(readAll(f), want);
    std::fclose(f);
}

}  // namespace

namespace {

// A screen with nothing moving but timers: one repeating per frame, one one-shot per fixed step,
// their timeouts logged with the frame they fall on.
struct IdleScreen {
    std::vector<std::string> log;
    SceneTree tree;
    Node* scene = nullptr;
    Timer* tick = nullptr;
    Timer* once = nullptr;
    IdleScreen() {
        tree.registerScene("s", [] { return std::make_unique<Node>("s"); });
        tree.changeSceneNow("s");
        scene = tree.currentScene();
    }
    void build() {
        tick = scene->make<Timer>("tick", 0.75, /*oneShot=*/false, /*autostart=*/true);
        once = scene->make<Timer>("once", 2.0, /*oneShot=*/true, /*autostart=*/true, Timer::Mode::Fixed);
        tick->timeout.connect([this] { log.push_back("tick @" + std::to_string(tree.frameCount())); });
        once->timeout.connect([this] { log.push_back("once @" + std::to_string(tree.frameCount())); });
    }
};

TEST(IdleRest, TheTreeSaysHowLongNothingIsDueAndNotWhileANodeHasWork) {
    IdleScreen s;
    SceneTree& tree = s.tree;
    EXPECT_EQ(tree.idleFor(), 0) << "the scene has not had its first frame";
    tree.frame();
    EXPECT_EQ(tree.idleFor(), std::numeric_limits<double>::infinity());
    s.build();
    EXPECT_EQ(tree.idleFor(), 0) << "new nodes have not had their first frame";
    tree.frame();
    EXPECT_NEAR(tree.idleFor(), 0.75 - 1.0 / 60, 1e-9) << "the repeating timer is due first";
    s.once->start(0.5);
    EXPECT_NEAR(tree.idleFor(), 0.5, 1e-9);
    // Work of any kind: a node that updates each frame (which dueIn leaves out), one with fixed
    // updates, a removal, a scene switch.
    struct Poll : Node {
        using Node::Node;
        void update(double) override {}
    };
    auto* poll = s.scene->make<Poll>("poll");
    tree.frame();
    EXPECT_EQ(tree.idleFor(), 0);
    EXPECT_TRUE(tree.updating());
    EXPECT_NEAR(tree.dueIn(), 0.5 - 1.0 / 60, 1e-9);
    poll->queueFree();
    EXPECT_EQ(tree.dueIn(), 0);
    tree.frame();
    EXPECT_FALSE(tree.updating());
    auto* j = s.scene->make<Journal>("j", &s.log);
    tree.frame();
    EXPECT_EQ(tree.dueIn(), 0);
    j->queueFree();
    EXPECT_EQ(tree.idleFor(), 0);
    tree.frame();
    EXPECT_GT(tree.idleFor(), 0);
    tree.changeScene("s");
    EXPECT_EQ(tree.idleFor(), 0);
}

// The same screen run both ways: every frame one by one, and rests as long as the tree allows,
// each woken `late` seconds after the first timer is due and caught up with the rest's time.
std::vector<std::string> timeouts(double late, bool rest) {
    IdleScreen s;
    s.build();
    FrameClock clock;
    while (s.tree.frameCount() < 300) {
        s.tree.frame();
        const double idle = s.tree.idleFor();
        if (rest && idle >= 0.1) clock.catchUp(s.tree, idle + late);
    }
    std::erase_if(s.log, [](const std::string& l) { return std::stoi(l.substr(l.find('@') + 1)) >= 300; });
    return s.log;
}

TEST(IdleRest, FramesCaughtUpAfterARestComeOutAsFramesRunOneByOne) {
    const std::vector<std::string> want = timeouts(0, false);
    ASSERT_EQ(want, (std::vector<std::string>{"tick @44", "tick @89", "once @119", "tick @134", "tick @179",
                                              "tick @224", "tick @269"}));
    for (double late : {-1.0 / 60, 0.0, 0.004, 0.03}) EXPECT_EQ(timeouts(late, true), want) << "woken " << late << " s late";
}

}  // namespace
