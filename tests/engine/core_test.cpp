// The engine pieces the game leans on: removal, references, frame order, signals, timers,
// animations, areas and the controls' kept values.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/scene_tree.h"
#include "engine/core/timer.h"
#include "engine/scene/animated_sprite.h"
#include "engine/scene/area.h"
#include "engine/ui/controls.h"

using namespace eng;

namespace {

// A node that writes what happens to it into a shared journal.
struct Probe : Node {
    std::vector<std::string>* log;
    Probe(std::string n, std::vector<std::string>* l) : Node(std::move(n)), log(l) {}
    void onEnter() override { log->push_back("enter " + name()); }
    void onExit() override { log->push_back("exit " + name()); }
    void update(double) override { log->push_back("frame " + name()); }
    void fixedUpdate(double) override { log->push_back("fixed " + name()); }
};

struct TreeTest : ::testing::Test {
    std::vector<std::string> log;  // outlives the tree: exit hooks write to it
    SceneTree tree;
    Node* scene = nullptr;
    void SetUp() override {
        tree.registerScene("s", [] { return std::make_unique<Node>("s"); });
        tree.changeSceneNow("s");
        scene = tree.currentScene();
    }
};

TEST_F(TreeTest, RemovedNodeStaysUntilTheEndOfItsFrameThenItsReferenceReadsNone) {
    auto* a = scene->make<Probe>("a", &log);
    Ref<Probe> ref(a);
    struct Remover : Node {
        Ref<Node> target;
        int seenAfterFree = 0;
        using Node::Node;
        void update(double) override {
            if (Node* t = target.get()) {
                t->queueFree();
                if (target) ++seenAfterFree;  // still there for the rest of the frame
            }
        }
    };
    auto* rm = scene->make<Remover>("rm");
    rm->target = a;
    tree.frame();
    EXPECT_EQ(rm->seenAfterFree, 1);
    EXPECT_FALSE(ref);
    EXPECT_EQ(scene->child("a"), nullptr);
    EXPECT_EQ(log.back(), "exit a");
}

TEST_F(TreeTest, FixedStepsRunBeforeFrameUpdatesAndSiblingsInChildOrder) {
    scene->make<Probe>("a", &log);
    scene->make<Probe>("b", &log);
    log.clear();
    tree.frame(1.0 / 60, 2);
    EXPECT_EQ(log, (std::vector<std::string>{"fixed a", "fixed b", "fixed a", "fixed b", "frame a", "frame b"}));
}

TEST_F(TreeTest, AddingToATreeInPlayEntersInsideTheAddWithChildrenFirst) {
    auto parent = std::make_unique<Probe>("p", &log);
    parent->make<Probe>("c1", &log);
    parent->make<Probe>("c2", &log);
    EXPECT_TRUE(log.empty());  // not in play yet
    scene->add(std::move(parent));
    EXPECT_EQ(log, (std::vector<std::string>{"enter c1", "enter c2", "enter p"}));
}

TEST_F(TreeTest, SceneChangeIsDeferredToTheEndOfTheFrameAndReported) {
    std::vector<std::string> events;
    tree.events.connect([&](const std::string& k, const std::string& t) { events.push_back(k + " " + t); });
    tree.registerScene("next", [] { return std::make_unique<Node>("x"); });
    Ref<Node> old(scene);
    tree.changeScene("next");
    EXPECT_TRUE(old);
    tree.frame();
    EXPECT_FALSE(old);
    EXPECT_EQ(tree.currentSceneName(), "next");
    EXPECT_EQ(tree.currentScene()->name(), "next");
    EXPECT_EQ(events, std::vector<std::string>{"scene next"});
}

TEST_F(TreeTest, TimersOneShotStopsRepeatingGoesOnAndFixedModeCountsFixedSteps) {
    struct Case {
        bool oneShot;
        Timer::Mode mode;
        int frames;
        int expectedTimeouts;
        bool stoppedAfter;
    };
    // 0.5 s at 60 frames a second: a timeout every 30 frames.
    const Case cases[] = {
        {true, Timer::Mode::Frame, 95, 1, true},
        {false, Timer::Mode::Frame, 95, 3, false},
        {false, Timer::Mode::Fixed, 95, 3, false},
        {false, Timer::Mode::Frame, 29, 0, false},
    };
    for (const Case& c : cases) {
        auto* t = scene->make<Timer>("t", 0.5, c.oneShot, true, c.mode);
        int count = 0;
        t->timeout.connect([&] { ++count; });
        for (int i = 0; i < c.frames; ++i) tree.frame();
        EXPECT_EQ(count, c.expectedTimeouts) << "oneShot " << c.oneShot << " frames " << c.frames;
        EXPECT_EQ(t->isStopped(), c.stoppedAfter);
        t->queueFree();
        tree.frame();
    }
}

TEST_F(TreeTest, FixedTimersFireBeforeFixedUpdatesOfTheSameStep) {
    auto* t = scene->make<Timer>("t", 1.0 / 60, true, true, Timer::Mode::Fixed);
    t->timeout.connect([&] { log.push_back("timeout"); });
    scene->make<Probe>("a", &log);
    log.clear();
    tree.frame();
    EXPECT_EQ(log, (std::vector<std::string>{"timeout", "fixed a", "frame a"}));
}

TEST(SignalTest, ReceiversRunInsideEmitInOrderAndRemovedOwnersAreSkipped) {
    SceneTree tree;
    Signal<int> sig;
    std::vector<std::string> seen;
    auto owner = std::make_unique<Node>("owner");
    sig.connect([&](int v) { seen.push_back("first " + std::to_string(v)); });
    sig.connect(owner->life(), [&](int v) { seen.push_back("owned " + std::to_string(v)); });
    sig.connect([&](int v) { seen.push_back("last " + std::to_string(v)); });
    sig.emit(1);
    EXPECT_EQ(seen, (std::vector<std::string>{"first 1", "owned 1", "last 1"}));
    owner.reset();
    seen.clear();
    sig.emit(2);
    EXPECT_EQ(seen, (std::vector<std::string>{"first 2", "last 2"}));
    EXPECT_EQ(sig.receiverCount(), 2u);
}

// Receivers run where they are stored, so what they do to the signal while it emits must not move
// or destroy them under their own feet: a receiver that disconnects itself keeps running (its
// captures stay alive to the end), one that connects many more (the list would grow and move)
// keeps running, the new ones wait for the next emit, and a nested emit sees the same receivers.
TEST(SignalTest, ReceiversChangingTheSignalDuringEmitKeepRunningAndTakeEffectNextTime) {
    Signal<int> sig;
    std::vector<std::string> seen;
    int selfId = 0;
    auto tag = std::make_shared<std::string>("self");  // only the receiver holds it
    selfId = sig.connect([&, tag](int v) {
        sig.disconnect(selfId);
        seen.push_back(*tag + " " + std::to_string(v));  // after disconnecting: still alive
    });
    std::weak_ptr<std::string> tagAlive = tag;
    tag.reset();
    bool grown = false;
    sig.connect([&](int v) {
        if (v == 1 && !grown) {
            grown = true;
            for (int i = 0; i < 64; ++i) sig.connect([&seen, i](int w) {
                if (i == 63) seen.push_back("late " + std::to_string(w));
            });
        }
        if (v == 1) sig.emit(10);  // nested: neither the late ones nor the gone one
        seen.push_back("grower " + std::to_string(v));
    });
    EXPECT_EQ(sig.receiverCount(), 2u);
    sig.emit(1);
    EXPECT_EQ(seen, (std::vector<std::string>{"self 1", "grower 10", "grower 1"}));
    EXPECT_TRUE(tagAlive.expired()) << "a disconnected receiver goes once the emit is over";
    EXPECT_EQ(sig.receiverCount(), 65u);
    seen.clear();
    sig.emit(2);
    EXPECT_EQ(seen, (std::vector<std::string>{"grower 2", "late 2"}));

    // A receiver that throws ends the emit; the signal works as before afterwards.
    Signal<> thrower;
    int calls = 0;
    thrower.connect([&] {
        ++calls;
        thrower.connect([&] { ++calls; });
        if (calls == 1) throw std::runtime_error("boom");
    });
    EXPECT_THROW(thrower.emit(), std::runtime_error);
    thrower.emit();  // the first receiver (connecting a third) and the one connected while it threw
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(thrower.receiverCount(), 3u);
}

TEST_F(TreeTest, AnimationAskedAgainRunsOnAndAFinishedOneReportsOnce) {
    auto frames = std::make_shared<SpriteFrames>();
    auto img = std::make_shared<Image>(4, 4, Color{255, 0, 0, 255});
    frames->animations["idle"] = {{img, img, img, img}, 10, true};
    frames->animations["attack"] = {{img, img, img}, 10, false};
    auto* s = scene->make<AnimatedSprite>("s", frames);
    s->play("idle");
    for (int i = 0; i < 13; ++i) tree.frame();  // 0.2 s: two frames on
    EXPECT_EQ(s->frame(), 2);
    s->play("idle");
    EXPECT_EQ(s->frame(), 2);

    int finished = 0;
    s->animationFinished.connect([&] { ++finished; });
    s->play("attack");
    for (int i = 0; i < 120; ++i) tree.frame();
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(s->frame(), 2);  // rests on its last frame
}

TEST_F(TreeTest, AreaReportsOverlapWhenItBeginsNotEveryStep) {
    auto* a = scene->make<Area>("a", Rect{-10, -10, 20, 20});
    auto* b = scene->make<Area>("b", Rect{-10, -10, 20, 20});
    b->position = {100, 0};
    int entered = 0;
    a->areaEntered.connect([&](Area* other) {
        EXPECT_EQ(other, b);
        ++entered;
    });
    tree.frame();
    EXPECT_EQ(entered, 0);
    b->position = {5, 0};
    for (int i = 0; i < 10; ++i) tree.frame();
    EXPECT_EQ(entered, 1);
    b->position = {100, 0};
    tree.frame();
    b->position = {0, 0};
    tree.frame();
    EXPECT_EQ(entered, 2);  // a new overlap is a new entry
}

TEST(RangeTest, ProgressBarKeepsItsValueWithinRangeAndOnItsStep) {
    struct Case {
        double min, max, step, set, expected;
    };
    const Case cases[] = {
        {0, 100, 1, 150, 100}, {0, 100, 1, -5, 0}, {0, 100, 1, 42.4, 42}, {0, 100, 1, 42.6, 43},
        {0, 200, 0, 57.25, 57.25}, {10, 20, 5, 13, 15}, {0, 1, 0.1, 0.34, 0.3},
    };
    for (const Case& c : cases) {
        ProgressBar bar;
        bar.minValue = c.min;
        bar.maxValue = c.max;
        bar.step = c.step;
        bar.setValue(c.set);
        EXPECT_NEAR(bar.value(), c.expected, 1e-9) << "set " << c.set;
    }
}

// A held end of a spin box steps once at the press, then repeats after a pause, then ten at a
// time; only the held end looks pressed, and sliding off the end or letting go stops it.
TEST_F(TreeTest, SpinBoxHeldEndRepeatsAndOnlyItLooksPressed) {
    auto* spin = scene->make<SpinBox>("数量", Vec2{352, 88});
    spin->position = {100, 400};
    spin->minValue = 1;
    spin->maxValue = 9999;
    spin->setValue(1);
    int changes = 0;
    spin->valueChanged.connect(spin->life(), [&](double) { ++changes; });
    auto steps = [&] { return changes; };
    auto centre = [](Rect r) { return Vec2{r.x + r.w / 2, r.y + r.h / 2}; };
    auto frames = [&](double seconds) {
        for (int i = 0; i < int(seconds * 60 + 0.5); ++i) tree.frame();
    };

    tree.pointerDown(centre(spin->plusRect()));
    EXPECT_EQ(spin->value(), 2);
    EXPECT_EQ(spin->heldEnd(), 1) << "the + end, and not the − end, looks pressed";
    frames(SpinBox::kRepeatDelay);
    EXPECT_EQ(spin->value(), 2) << "no repeat before the pause is over";
    frames(1);
    EXPECT_NEAR(spin->value(), 2 + SpinBox::kRepeatRate, 1);  // a step either way at the frame's edge
    frames(SpinBox::kFastAfter);  // past kFastAfter: ten a step
    const double fast = spin->value();
    frames(0.5);
    EXPECT_NEAR(spin->value(), fast + 10 * SpinBox::kRepeatRate / 2, 10);
    tree.pointerUp(centre(spin->plusRect()));
    EXPECT_EQ(spin->heldEnd(), 0);
    const double let = spin->value();
    frames(1);
    EXPECT_EQ(spin->value(), let) << "let go, it stops";
    EXPECT_GT(steps(), 12) << "every step is a change the page hears";

    tree.pointerDown(centre(spin->minusRect()));
    EXPECT_EQ(spin->value(), let - 1);
    EXPECT_EQ(spin->heldEnd(), -1);
    tree.pointerMove(centre(spin->plusRect()));  // slid across to the other end
    frames(2);
    EXPECT_EQ(spin->value(), let - 1) << "a finger that left its end no longer steps";
    tree.pointerUp(centre(spin->plusRect()));
}

TEST(ScrollTest, ScrollPositionStaysWithinZeroAndContentLessView) {
    ScrollArea area("area", {300, 400});
    auto* content = area.make<Control>("content", Vec2{300, 1000});
    area.setScroll({0, 250});
    EXPECT_EQ(area.scroll().y, 250);
    EXPECT_EQ(content->position.y, -250);
    area.setScroll({0, 5000});
    EXPECT_EQ(area.scroll().y, 600);
    area.scrollBy({0, -9000});
    EXPECT_EQ(area.scroll().y, 0);
    EXPECT_EQ(content->position.y, 0);
    content->size.y = 200;  // content smaller than the view: nothing to scroll
    area.setScroll({0, 50});
    EXPECT_EQ(area.scroll().y, 0);
}

TEST_F(TreeTest, DropDownReportsTheFocusedEntryOnlyWhileOpen) {
    auto* m = scene->make<MenuButton>("m", "stage");
    m->items = {"a", "b", "c"};
    int picked = -1;
    m->itemPicked.connect([&](int i) { picked = i; });
    EXPECT_EQ(m->focusedIndex(), -1);
    m->open();
    m->focus(2);
    EXPECT_EQ(m->focusedIndex(), 2);
    m->close();
    EXPECT_EQ(m->focusedIndex(), -1);
    m->pick(1);
    EXPECT_EQ(picked, 1);
    EXPECT_FALSE(m->isOpen());
}

TEST(LogTest, RichTextLogCountsShownCharactersWithLineBreaks) {
    RichTextLog log;
    log.appendText("物理攻击对敌人造成57\n");
    EXPECT_EQ(log.characterCount(), 12u);
    log.appendText("abc");
    EXPECT_EQ(log.characterCount(), 15u);
    log.clear();
    EXPECT_EQ(log.characterCount(), 0u);
    EXPECT_EQ(log.text(), "");
}

TEST_F(TreeTest, PressGoesToTheTopmostVisibleControlAndObserversSeeItToo) {
    auto* under = scene->make<Button>("under");
    under->setRect({0, 0, 200, 200});
    auto* over = scene->make<Button>("over");
    over->setRect({50, 50, 100, 100});
    auto* hidden = scene->make<Button>("hidden");
    hidden->setRect({0, 0, 720, 1280});
    hidden->visible = false;
    int u = 0, o = 0, watched = 0;
    under->pressed.connect([&] { ++u; });
    over->pressed.connect([&] { ++o; });
    under->observed.connect([&](const PointerEvent&) { ++watched; });
    tree.pointerDown({60, 60});
    tree.pointerUp({60, 60});
    EXPECT_EQ(o, 1);
    EXPECT_EQ(u, 0);
    EXPECT_EQ(watched, 2);  // down and up, without taking the press
    tree.pointerDown({10, 10});
    tree.pointerUp({10, 10});
    EXPECT_EQ(u, 1);
    // Released somewhere else: not a tap.
    tree.pointerDown({60, 60});
    tree.pointerUp({400, 400});
    EXPECT_EQ(o, 1);
}

TEST(RandomTest, DrawsAreInclusiveAndTheSameForTheSameSeed) {
    Random a(7), b(7);
    bool sawLo = false, sawHi = false;
    for (int i = 0; i < 2000; ++i) {
        int64_t v = a.range(0, 3);
        EXPECT_EQ(v, b.range(0, 3));
        ASSERT_GE(v, 0);
        ASSERT_LE(v, 3);
        sawLo |= v == 0;
        sawHi |= v == 3;
        double r = a.real(0.5, 1.5);
        EXPECT_EQ(r, b.real(0.5, 1.5));
        ASSERT_GE(r, 0.5);
        ASSERT_LE(r, 1.5);
    }
    EXPECT_TRUE(sawLo && sawHi);
}

TEST(FieldsTest, DescribedFieldsAreMadeAtTheFirstReadOnceAfterTheEnteredOnes) {
    struct Base : Node {
        int described = 0;
        long long a = 1, b = 2;
        Base() : Node("base") { fields().bind("a", a); }
        void describeFields() override {
            ++described;
            fields().bind("b", b);
        }
    };
    struct Derived : Base {
        long long c = 3;
        void describeFields() override {
            Base::describeFields();
            fields().bind("c", c);
        }
    };
    Derived d;
    EXPECT_EQ(d.described, 0);  // nothing is made for a node nobody reads
    ASSERT_NE(d.fieldsIfAny(), nullptr);
    EXPECT_EQ(d.fieldsIfAny()->toJson().dump(), R"({"a":1,"b":2,"c":3})");
    EXPECT_EQ(d.described, 1);

    struct Bare : Node {
        Bare() : Node("bare") {}
    };
    EXPECT_EQ(Bare().fieldsIfAny(), nullptr);
}

}  // namespace
