/*
 * Checks the way from SDL events to the scene tree, and the window loop that drives both. Window
 * points are first mapped through the letterbox to the 720×1280 canvas; InputRouter then turns
 * hand-made events into presses, text, keys, audio pauses and a quit request. These tests need no
 * window, as the window size is passed along with each event. The last two run the real loop on a
 * Platform and end it by pushing SDL_QUIT from inside a frame, with maxFrames as the limit should
 * that fail.
 */
#include "platform/window.h"

#include <SDL.h>

#include <cmath>
#include <memory>
#include <gtest/gtest.h>

#include "engine/core/scene_tree.h"
#include "engine/core/timer.h"
#include "engine/ui/controls.h"
#include "platform/input.h"
#include "test_support.h"

namespace plat {
namespace {

// One point given in window coordinates and again in canvas coordinates. Points on a bar are not
// clamped: they map outside the canvas, as x = 100 in a 1920×1080 window does to (100 - 656.25) /
// 0.84375, about -659.
struct MapCase {
    const char* what;
    eng::Vec2 window, point, canvas;
};

TEST(Letterbox, MapsWindowPointsToCanvasPixels) {
    const MapCase cases[] = {
        {"540x960 exact: centre", {540, 960}, {270, 480}, {360, 640}},
        {"540x960 exact: corner", {540, 960}, {0, 0}, {0, 0}},
        {"540x960 exact: far corner", {540, 960}, {540, 960}, {720, 1280}},
        {"720x1280 one to one", {720, 1280}, {123, 456}, {123, 456}},
        // 1920×1080: scale 1080/1280 = 0.84375, canvas 607.5 wide, bars of 656.25 left and right.
        {"wide: centre", {1920, 1080}, {960, 540}, {360, 640}},
        {"wide: left edge of the canvas", {1920, 1080}, {656.25f, 0}, {0, 0}},
        {"wide: on the left bar", {1920, 1080}, {100, 540}, {(100 - 656.25f) / 0.84375f, 640}},
        // 540×1440: scale 0.75, canvas 960 high, bars of 240 above and below.
        {"tall: centre", {540, 1440}, {270, 720}, {360, 640}},
        {"tall: top of the canvas", {540, 1440}, {0, 240}, {0, 0}},
        {"tall: on the bottom bar", {540, 1440}, {270, 1300}, {360, (1300 - 240) / 0.75f}},
        {"odd size", {1000, 1000}, {500, 500}, {360, 640}},
    };
    for (const auto& c : cases) {
        eng::Vec2 got = mapToCanvas(c.point, c.window);
        EXPECT_NEAR(got.x, c.canvas.x, 0.01) << c.what;
        EXPECT_NEAR(got.y, c.canvas.y, 0.01) << c.what;
        // The way back must give the starting point again, on the bars too, which holds only while
        // neither direction clamps.
        eng::Vec2 back = mapToWindow(got, c.window);
        EXPECT_NEAR(back.x, c.point.x, 0.01) << c.what;
        EXPECT_NEAR(back.y, c.point.y, 0.01) << c.what;
    }
    // Bars appear on one axis at a time; the other offset is exactly zero.
    Letterbox wide = letterbox({1920, 1080});
    EXPECT_NEAR(wide.x, 656.25, 0.01);
    EXPECT_EQ(wide.y, 0);
    Letterbox tall = letterbox({540, 1440});
    EXPECT_EQ(tall.x, 0);
    EXPECT_NEAR(tall.y, 240, 0.01);
}

// A left button event at a window position. The default `which` of 0 stands for an ordinary mouse;
// passing SDL_TOUCH_MOUSEID marks the event as SDL's echo of a touch.
SDL_Event mouseButton(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.which = which;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    return e;
}

// Finger positions are fractions of the window, from 0 to 1, unlike the pixels of a mouse event:
// 0.5, 0.5 in a 1920×1080 window is the point 960, 540. The id tells one finger from another.
SDL_Event finger(Uint32 type, float x, float y, SDL_FingerID id = 1) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 7;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// A tree with one button that counts its presses. The tree owns the button and the fixture keeps a
// plain pointer to it. GoogleTest builds a new fixture for each test, so the count starts at zero.
struct Press : ::testing::Test {
    eng::SceneTree tree;
    eng::Button* button = nullptr;
    int presses = 0;
    void SetUp() override {
        // 200×100 at canvas (260, 590): its centre is the canvas centre.
        button = tree.root().make<eng::Button>("出战", "出战");
        button->setRect({260, 590, 200, 100});
        button->pressed.connect([this] { ++presses; });
    }
};

TEST_F(Press, AClickAtWindowCoordinatesPressesTheButtonUnderItAfterScaling) {
    // The button covers 260 to 460 across and 590 to 690 down on the canvas. The points off it map
    // to y = 400 in the first row, x of about 526 in the second and y of about -187 in the third.
    struct Case {
        eng::Vec2 window, onButton, offButton;
    } cases[] = {
        {{540, 960}, {270, 480}, {270, 300}},
        {{1920, 1080}, {960, 540}, {1100, 540}},  // 1100 is right of the button in canvas space
        {{540, 1440}, {270, 720}, {270, 100}},    // 100 is on the top bar
    };
    InputRouter in;
    for (auto& c : cases) {
        // The count runs on through the rows, so each row compares with its own start.
        int before = presses;
        in.handle(tree, mouseButton(SDL_MOUSEBUTTONDOWN, int(c.onButton.x), int(c.onButton.y)), c.window);
        // The press itself is counted only at the release; until then the button is just held.
        EXPECT_TRUE(button->held);
        in.handle(tree, mouseButton(SDL_MOUSEBUTTONUP, int(c.onButton.x), int(c.onButton.y)), c.window);
        EXPECT_EQ(presses, before + 1) << c.window.x << "x" << c.window.y;
        in.handle(tree, mouseButton(SDL_MOUSEBUTTONDOWN, int(c.offButton.x), int(c.offButton.y)), c.window);
        in.handle(tree, mouseButton(SDL_MOUSEBUTTONUP, int(c.offButton.x), int(c.offButton.y)), c.window);
        EXPECT_EQ(presses, before + 1) << "off the button";
        // The mapped point itself, straight to the tree.
        eng::Vec2 p = mapToCanvas(c.onButton, c.window);
        // Mapping by hand and skipping the router must press the same button, which ties the
        // router's scaling to mapToCanvas.
        tree.pointerDown(p);
        tree.pointerUp(p);
        EXPECT_EQ(presses, before + 2);
    }
}

TEST_F(Press, TouchIsThePrimaryPointerAndItsSyntheticMouseEventsAreIgnored) {
    InputRouter in;
    eng::Vec2 win{1920, 1080};
    in.handle(tree, finger(SDL_FINGERDOWN, 0.5f, 0.5f), win);
    // SDL's mouse echo of the touch, and a second finger: both ignored.
    in.handle(tree, mouseButton(SDL_MOUSEBUTTONDOWN, 960, 540, SDL_TOUCH_MOUSEID), win);
    in.handle(tree, mouseButton(SDL_MOUSEBUTTONUP, 960, 540, SDL_TOUCH_MOUSEID), win);
    // Finger 2 goes down and up while finger 1 still holds the button. Its release must not count
    // as the release of the first.
    in.handle(tree, finger(SDL_FINGERDOWN, 0.1f, 0.1f, 2), win);
    in.handle(tree, finger(SDL_FINGERUP, 0.1f, 0.1f, 2), win);
    EXPECT_EQ(presses, 0);
    in.handle(tree, finger(SDL_FINGERUP, 0.5f, 0.5f), win);
    EXPECT_EQ(presses, 1);
    // A drag off the button is no tap.
    in.handle(tree, finger(SDL_FINGERDOWN, 0.5f, 0.5f), win);
    // The finger moves to y = 0.1, which is 108 window pixels or 128 on the canvas, far above the
    // button's top at 590. The release there leaves the count at 1.
    in.handle(tree, finger(SDL_FINGERMOTION, 0.5f, 0.1f), win);
    in.handle(tree, finger(SDL_FINGERUP, 0.5f, 0.1f), win);
    EXPECT_EQ(presses, 1);
}

TEST_F(Press, KeysAndTextReachTheTree) {
    auto* entry = tree.root().make<eng::TextEntry>("礼包码");
    entry->setRect({100, 100, 400, 60});
    // The panel starts at y = 600, well below the entry, so it cannot take the click meant for the
    // entry.
    auto* panel = tree.root().make<eng::Panel>("面板", eng::Vec2{300, 300});
    panel->position = {0, 600};
    auto* close = panel->make<eng::Button>("close", "关闭");
    int closes = 0;
    close->pressed.connect([&] { ++closes; });
    InputRouter in;
    // A window of the canvas's own size: window and canvas coordinates are the same here.
    eng::Vec2 win{720, 1280};
    // Text goes to the focused entry, so a click inside it has to come before any typing.
    in.handle(tree, mouseButton(SDL_MOUSEBUTTONDOWN, 150, 130), win);
    in.handle(tree, mouseButton(SDL_MOUSEBUTTONUP, 150, 130), win);
    ASSERT_EQ(tree.focusedEntry(), entry);
    SDL_Event t{};
    t.type = SDL_TEXTINPUT;
    // The text sits in a fixed array inside the event, hence a bounded copy and not a pointer.
    SDL_strlcpy(t.text.text, "礼包A", sizeof t.text.text);
    in.handle(tree, t, win);
    EXPECT_EQ(entry->text, "礼包A");
    SDL_Event k{};
    k.type = SDL_KEYDOWN;
    // Backspace takes off one character at the end, here the A, and leaves the two Chinese ones
    // whole.
    k.key.keysym.sym = SDLK_BACKSPACE;
    in.handle(tree, k, win);
    EXPECT_EQ(entry->text, "礼包");
    // Escape goes to the panel's close button even though the entry was the last thing clicked.
    k.key.keysym.sym = SDLK_ESCAPE;
    in.handle(tree, k, win);
    EXPECT_EQ(closes, 1);
    // The back key of a phone does the same as Escape. The handler only counts, so the panel is
    // still there for this second close.
    k.key.keysym.sym = SDLK_AC_BACK;
    k.key.keysym.scancode = SDL_SCANCODE_AC_BACK;
    in.handle(tree, k, win);
    EXPECT_EQ(closes, 2);
    SDL_Event q{};
    q.type = SDL_QUIT;
    in.handle(tree, q, win);
    EXPECT_TRUE(tree.quitRequested());
}

// Hears only whether the game told it to be silent.
struct PauseAudio : eng::SilentAudio {
    // Holds the last value it was told. A step that leads to no call thus keeps the state of the
    // step before.
    bool paused = false;
    void setPaused(bool p) override { paused = p; }
};

// The steps run in order on one tree and one router, and some depend on those before: losing the
// focus stays silent only because the window was minimised just before, while the same event after
// "shown" plays on.
TEST(WindowAudio, FallsSilentOutOfSightAndComesBackWithTheWindow) {
    auto window = [](Uint8 event) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = event;
        return e;
    };
    auto app = [](Uint32 type) {
        SDL_Event e{};
        e.type = type;
        return e;
    };
    struct Step {
        const char* what;
        SDL_Event event;
        bool paused;
    } steps[] = {
        {"a phone's move to the background", app(SDL_APP_WILLENTERBACKGROUND), true},
        {"back in front", app(SDL_APP_DIDENTERFOREGROUND), false},
        {"minimised", window(SDL_WINDOWEVENT_MINIMIZED), true},
        {"focus lost while minimised keeps it silent", window(SDL_WINDOWEVENT_FOCUS_LOST), true},
        {"restored", window(SDL_WINDOWEVENT_RESTORED), false},
        {"hidden", window(SDL_WINDOWEVENT_HIDDEN), true},
        {"shown", window(SDL_WINDOWEVENT_SHOWN), false},
        {"focus lost alone plays on", window(SDL_WINDOWEVENT_FOCUS_LOST), false},
    };
    eng::SceneTree tree;
    auto audio = std::make_unique<PauseAudio>();
    // The tree takes ownership on the next line, so the plain pointer is taken first. It is good
    // for as long as the tree keeps this audio.
    PauseAudio* heard = audio.get();
    tree.setAudio(std::move(audio));
    InputRouter in;
    for (const Step& s : steps) {
        in.handle(tree, s.event, {720, 1280});
        EXPECT_EQ(heard->paused, s.paused) << s.what;
    }
}

// The driver's own name for its renderer decides. Upper and lower case must not matter, as SWRAST
// shows; the word LLVM alone is not enough, since a GPU driver can name it too; and an empty name
// counts as no software renderer.
TEST(Window, TellsARasteriserOnTheProcessorFromAGpu) {
    struct Row {
        const char* glRenderer;
        bool software;
    } rows[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Software Rasterizer", true},
        {"Mesa X11 SWRAST", true},
        {"Google SwiftShader", true},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"NVIDIA GeForce RTX 3060/PCIe/SSE2", false},
        {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0-18-amd64)", false},  // LLVM, yet a GPU
        {"", false},
    };
    for (const Row& r : rows) EXPECT_EQ(softwareRasterizer(r.glRenderer), r.software) << r.glRenderer;
}

// Pushes a quit after a few frames, as closing the window would.
struct Closer : eng::Node {
    // Updates seen so far. The quit is pushed in the third, after that frame's events were taken,
    // so the loop meets it in the fourth.
    int frames = 0;
    void update(double) override {
        if (++frames == 3) {
            SDL_Event q{};
            q.type = SDL_QUIT;
            // SDL copies the event into its queue, so a local variable will do.
            SDL_PushEvent(&q);
        }
    }
};

TEST(Window, RunsOnSdlsDummyDriverAndExitsWhenClosed) {
    auto p = testing::makePlatform();
    ASSERT_TRUE(p);
    EXPECT_FALSE(p->displayAvailable()) << "the dummy driver is no display";
    eng::SceneTree tree;
    // The tree owns the node; the pointer is kept to read its count after the loop, while the tree
    // still lives.
    auto* closer = tree.root().add(std::make_unique<Closer>());
    tree.root().make<eng::Label>("标签", "苍岚盟誓")->setRect({0, 0, 300, 60});
    std::vector<std::string> events;
    // Collects the kinds of event the tree reports, to show that closing reports one quit and
    // nothing else.
    tree.events.connect([&](const std::string& kind, const std::string&) { events.push_back(kind); });
    WindowOptions o;
    o.maxFrames = 600;  // a safety net: the quit comes long before
    EXPECT_EQ(p->runWindow(tree, o), 0);
    EXPECT_TRUE(tree.quitRequested());
    EXPECT_EQ(closer->frames, 4) << "the frame that reports the quit runs, then the loop ends";
    EXPECT_EQ(events, std::vector<std::string>{"quit"});
}

// Counts the frames that draw it.
struct Drawn : eng::Node {
    int draws = 0;
    void draw(eng::Renderer&) override { ++draws; }
};

// A tree with nothing but a timer gives the loop reason to rest. Game time must still advance by
// the fixed steps of the skipped frames, while drawing happens far less often.
TEST(Window, RestsBetweenTimersAndRunsTheFramesItSkipped) {
    auto p = testing::makePlatform();
    ASSERT_TRUE(p);
    eng::SceneTree tree;
    auto* drawn = tree.root().add(std::make_unique<Drawn>());
    auto* timer = tree.root().make<eng::Timer>("节拍", 0.25, /*oneShot=*/false, /*autostart=*/true, eng::Timer::Mode::Fixed);
    std::vector<uint64_t> at;  // the game time of each timeout, in fixed steps
    int drawsBefore = 0;       // by the first: SDL's dummy driver does not wait for a vertical blank
    timer->timeout.connect([&] {
        // At 60 steps a second, 0.25 seconds are 15 steps. Rounding removes the small error of a
        // time held as a real number.
        at.push_back(uint64_t(std::lround(tree.gameTime() * 60)));
        // The first timeout is the starting line: draws before it are left out of the count.
        if (at.size() == 1) drawsBefore = drawn->draws;
        // Four timeouts span three intervals, which is 45 steps. Drawing each of them would give
        // about 45 draws, against the 8 allowed below.
        if (at.size() == 4) {
            SDL_Event q{};
            q.type = SDL_QUIT;
            SDL_PushEvent(&q);
        }
    });
    WindowOptions o;
    o.maxFrames = 600;  // a safety net
    EXPECT_EQ(p->runWindow(tree, o), 0);
    // Every timeout 15 steps after the last, as when every frame runs, though few were drawn.
    ASSERT_EQ(at.size(), 4u);
    for (size_t i = 1; i < at.size(); ++i) EXPECT_EQ(at[i] - at[i - 1], 15u) << i;
    EXPECT_LE(drawn->draws - drawsBefore, 8) << "three quarters of a second, " << tree.frameCount() << " frames run";
}

}  // namespace
}  // namespace plat
