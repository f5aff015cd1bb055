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
    // The platform's own settings sheet (the page's: the save in the player's hand, the storage
    // the browser keeps); empty where the platform has none.
    std::function<void()> openHostSettings;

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
    // The last thing a frame does, after its scene switch and quit: what it changed is complete.
    Signal<> frameEnded;
    // Async-signal-safe: the next frame quits as the game would (SIGTERM, SIGINT).
    static void requestQuitFromSignal();
    static bool quitSignalled();

    // One frame: input already delivered, then `fixedSteps` fixed steps, per-frame work, and the
    // deferred removals, scene switch and quit. Headless: frame(1/60, 1).
    void frame(double dt, int fixedSteps);
    void frame() { frame(kFixedStep, 1); }
    uint64_t frameCount() const { return frames_; }
    double gameTime() const { return time_; }
    // Game time the tree can go without a frame doing more than count it: the time left on the
    // running timer due first (infinity with none), or 0 when the next frame has work (a node that
    // updates, a removal, scene switch or quit waiting, areas that may meet). A loop on a display
    // may rest that long and then run the frames it skipped (FrameClock::catchUp).
    double idleFor() const { return updating() ? 0 : dueIn(); }
    // The same, leaving out nodes that update each frame: most only show what the state holds,
    // which changes only when something else does (a loop that rests on that, having seen its
    // frames draw the same, wakes now and then for what it cannot know).
    double dueIn() const;
    bool updating() const;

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
    // ...and this, so what passes under a scrolling finger does not stay lit as if pointed at.
    void clearHover();

    TextEntry* focusedEntry() const;
    void focusEntry(TextEntry* e);
    MenuButton* openMenu() const;
    void setOpenMenu(MenuButton* m);

    // Node bookkeeping, called by nodes.
    void queueRemoval(Node* n);
    void nodeEntered(Node* n);
    void nodeExited(Node* n);
    // Which nodes have work of a kind, or where they sit, may have changed.
    void workChanged(Node::Work w) { ++work_[w].version; }
    bool listed(const Node* n, Node::Work w) const {
        return work_[w].builtFor == work_[w].version && n->listed_[w] == work_[w].generation;
    }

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
    // Every node with work of a kind, in tree order, the way a walk of the tree that skips
    // subtrees without that work meets them; children added during the walk are visited in it,
    // as in a full walk. The nodes are kept in a list while nothing moves, so a frame like the
    // last touches only them and not the nodes between; the first change a visit makes hands the
    // rest of the pass to the walk of the tree, from just after that node.
    template <class F>
    void walkWork(Node::Work w, F& f) {
        WorkList& list = work_[w];
        if (list.builtFor != list.version) {
            list.nodes.clear();
            ++list.generation;
            collectWork(root_.get(), w, list.nodes, list.generation);
            list.builtFor = list.version;
        }
        const uint64_t version = list.version;
        for (size_t i = 0; i < list.nodes.size(); ++i) {
            Node* n = list.nodes[i];
            if (!n->hasWork(w)) continue;  // stopped since the list was made
            f(n);
            if (list.version != version) return walkWorkAfter(n, w, f);
        }
    }
    // The rest of a walk of the tree after n's own visit: n's children, then what follows n.
    template <class F>
    void walkWorkAfter(Node* n, Node::Work w, F& f) {
        walkWorkChildren(n, 0, w, f);
        for (Node* c = n; c != root_.get() && c->parent(); c = c->parent())
            walkWorkChildren(c->parent(), c->indexInParent() + 1, w, f);
    }
    template <class F>
    static void walkWorkIn(Node* n, Node::Work w, F& f) {
        if (n->hasWork(w)) f(n);
        walkWorkChildren(n, 0, w, f);
    }
    template <class F>
    static void walkWorkChildren(Node* n, size_t from, Node::Work w, F& f) {
        const auto& kids = n->children();  // read again each step: f may add children
        for (size_t i = from; i < kids.size(); ++i)
            if (Node* c = kids[i].get(); c->subtreeWork(w) != 0) walkWorkIn(c, w, f);
    }
    static void collectWork(Node* n, Node::Work w, std::vector<Node*>& out, uint32_t generation);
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

    struct WorkList {
        std::vector<Node*> nodes;
        uint64_t version = 1, builtFor = 0;
        uint32_t generation = 0;  // of the nodes' listed_ marks
    };
    WorkList work_[Node::kWorkKinds];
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
