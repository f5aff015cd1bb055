#pragma once
// The scene tree: the root, the scene in play, the frame order, and the services every node
// reaches through its tree (random, clock, audio, pictures, the driver's field registry).
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/clock.h"
#include "engine/core/fields.h"
#include "engine/core/node.h"
#include "engine/core/random.h"
#include "engine/gfx/image.h"
#include "engine/ui/control.h"

namespace eng {

class Area;
class Renderer;
class TextEntry;
class MenuButton;
class FrameStats;

// Whatever the application hangs on the tree for its nodes to find (the game's state).
class Context {
public:
    virtual ~Context() = default;
};

class SceneTree {
public:
    static constexpr double kFixedStep = 1.0 / 60.0;

    SceneTree();
    ~SceneTree();

    Node& root() { return *root_; }
    Vec2 canvasSize() const { return {720, 1280}; }

    // Services.
    Random& random() { return random_; }
    Clock& clock() { return *clock_; }
    void setClock(std::unique_ptr<Clock> c) { clock_ = std::move(c); }
    AudioOutput& audio() { return *audio_; }
    void setAudio(std::unique_ptr<AudioOutput> a);
    ImageStore& images() { return images_; }
    FieldTable& stateFields() { return stateFields_; }  // global objects, for dump and set
    void setContext(Context* c) { context_ = c; }
    Context* context() const { return context_; }
    // Short sounds by name ("button" plays at every press of a button); unknown names are silent.
    void registerSound(const std::string& name, StreamPtr stream) { sounds_[name] = std::move(stream); }
    void playSound(const std::string& name);

    // Events a player would notice (toasts, scenes, panels...), for the script driver.
    Signal<const std::string&, const std::string&> events;
    void report(const std::string& kind, const std::string& text) { events.emit(kind, text); }

    // Nodes that stay across scene changes, before the scene in the root's children.
    Node* addAutoload(std::unique_ptr<Node> n);
    // Scenes by name; switching happens at the end of the frame.
    void registerScene(const std::string& name, std::function<std::unique_ptr<Node>()> build);
    bool hasScene(const std::string& name) const { return scenes_.count(name) != 0; }
    void changeScene(const std::string& name);
    void changeSceneNow(const std::string& name);  // outside a frame (start-up, tests)
    Node* currentScene() const { return scene_.get(); }
    const std::string& currentSceneName() const { return sceneName_; }
    void quit();
    bool quitRequested() const { return quit_; }

    // The process may end or be suspended soon (it quits, loses focus, goes to the background):
    // whoever holds state that must outlive it writes it now and waits until it is written.
    // Emitted by persistNow() and by the frame that carries out a quit.
    Signal<> persist;
    void persistNow() { persist.emit(); }
    // Async-signal-safe: the next frame quits as the game would (SIGTERM, SIGINT).
    static void requestQuitFromSignal();
    static bool quitSignalled();

    // One frame: input already delivered, then `fixedSteps` fixed steps, per-frame work, and the
    // deferred removals, scene switch and quit. Headless: frame(1/60, 1).
    void frame(double dt, int fixedSteps);
    void frame() { frame(kFixedStep, 1); }
    uint64_t frameCount() const { return frames_; }
    double gameTime() const { return time_; }

    void draw(Renderer& r);

    // Pointer input in canvas pixels, from mouse or touch as one primary pointer.
    void pointerDown(Vec2 p);
    void pointerMove(Vec2 p);
    void pointerUp(Vec2 p);
    void textInput(const std::string& utf8);
    void backspace();
    // Escape / the back action: presses the close button of the topmost panel that has one.
    bool backAction();
    Control* controlAt(Vec2 p) const;  // topmost control that takes input there
    // A drag handler calls this so the press under the pointer does not also count as a tap.
    void cancelPress();

    TextEntry* focusedEntry() const;
    void focusEntry(TextEntry* e);
    MenuButton* openMenu() const;
    void setOpenMenu(MenuButton* m);

    // Node bookkeeping, called by nodes.
    void queueRemoval(Node* n);
    void nodeEntered(Node* n);
    void nodeExited(Node* n);

    // Visit every node under `from` in tree order.
    template <class F>
    static void walk(Node* from, F&& f) {
        f(from);
        for (size_t i = 0; i < from->children().size(); ++i) walk(from->children()[i].get(), f);
    }

    // Per-frame timing for --stats (none: not timed). The tree does not own it.
    void setStats(FrameStats* s) { stats_ = s; }

private:
    void fixedStep(double dt);
    void drawScene(Renderer& r);
    // Tree order, skipping subtrees with no work of that kind; children added during the walk
    // are visited in it, as a full walk would.
    template <class F>
    static void walkWork(Node* n, Node::Work w, F& f) {
        if (n->subtreeWork(w) != 0) walkWorkIn(n, w, f);
    }
    template <class F>
    static void walkWorkIn(Node* n, Node::Work w, F& f) {
        if (n->hasWork(w)) f(n);
        const auto& kids = n->children();  // read again each step: f may add children
        for (size_t i = 0; i < kids.size(); ++i)
            if (Node* c = kids[i].get(); c->subtreeWork(w) != 0) walkWorkIn(c, w, f);
    }
    void flushRemovals();
    void testOverlaps();
    void dispatch(PointerEvent e);
    void collectDrawOrder(Node* n, std::vector<Node*>& main, std::vector<std::pair<int, Node*>>& overlays) const;

    std::unique_ptr<Node> root_;
    Ref<Node> scene_;
    std::string sceneName_;
    std::map<std::string, std::function<std::unique_ptr<Node>()>> scenes_;
    std::string pendingScene_;
    bool quit_ = false;
    bool quitReported_ = false;

    Random random_;
    std::unique_ptr<Clock> clock_;
    std::unique_ptr<AudioOutput> audio_;
    ImageStore images_;
    FieldTable stateFields_;
    std::map<std::string, StreamPtr> sounds_;
    Context* context_ = nullptr;

    std::vector<Ref<Node>> removals_;
    std::vector<Area*> areas_;
    std::vector<std::pair<const Area*, const Area*>> overlapping_;
    std::vector<std::pair<const Area*, const Area*>> overlapsNow_;  // kept to spare an allocation a step
    std::vector<Rect> shapes_;
    uint64_t frames_ = 0;
    double time_ = 0;
    FrameStats* stats_ = nullptr;

    Ref<Control> pressTarget_;
    std::vector<Ref<Control>> pressObservers_;
    Ref<Control> hover_;
    Vec2 lastPointer_;
    Ref<TextEntry> focused_;
    Ref<MenuButton> openMenu_;
};

}  // namespace eng
