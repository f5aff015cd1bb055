/*
 * Runs a node tree frame by frame, draws it and routes input to it. A frame takes the fixed steps,
 * then updates, frame timers, queued removals and a pending scene change, and ends with the quit
 * report, clock and audio. Drawing and hit testing walk the nodes in the same order, overlay
 * layers last, and input reads that list backwards to find the topmost control. Hooks and handlers
 * can destroy nodes, so the tree holds many of them by Ref; areas_ and overlapping_ hold raw
 * pointers, which nodeExited takes out.
 */
#include "engine/core/scene_tree.h"

#include <csignal>

#include <algorithm>
#include <limits>

#include "engine/core/frame_stats.h"
#include "engine/core/timer.h"
#include "engine/gfx/renderer.h"
#include "engine/scene/area.h"
#include "engine/ui/controls.h"

namespace eng {

SceneTree::SceneTree()
    : root_(std::make_unique<Node>("root")),
      clock_(std::make_unique<SystemClock>()),
      audio_(std::make_unique<SilentAudio>()) {
    root_->enterTree(this);
}

SceneTree::~SceneTree() {
    // Leave play in order so exit hooks still find the tree's services.
    if (Node* s = scene_.get()) s->detach();
    while (!root_->children().empty()) root_->children().back()->detach();
}

// The volume carries over to the new output, which must not be null.
void SceneTree::setAudio(std::unique_ptr<AudioOutput> a) {
    double db = audio_ ? audio_->masterDb() : 0;
    audio_ = std::move(a);
    audio_->setMasterDb(db);
}

// addChild puts the autoload after the scene; moveChild then takes the scene out and clamps the
// index to the end, so A, scene, B becomes A, B, scene.
Node* SceneTree::addAutoload(std::unique_ptr<Node> n) {
    Node* raw = n.get();
    root_->addChild(std::move(n));
    // Autoloads stay in front of the scene.
    if (Node* s = scene_.get()) root_->moveChild(s, root_->children().size());
    return raw;
}

void SceneTree::playSound(const std::string& name) {
    auto it = sounds_.find(name);
    if (it != sounds_.end() && it->second) audio_->play(it->second, 0);
}

void SceneTree::registerScene(const std::string& name, std::function<std::unique_ptr<Node>()> build) {
    scenes_[name] = std::move(build);
}

// Just notes the name. frame() switches after the removals, so the last name set before then wins,
// and an empty one asks for nothing.
void SceneTree::changeScene(const std::string& name) { pendingScene_ = name; }

void SceneTree::changeSceneNow(const std::string& name) {
    auto it = scenes_.find(name);
    if (it == scenes_.end()) return;
    if (Node* old = scene_.get()) old->detach();
    flushRemovals();
    pressTarget_.reset();
    pressObservers_.clear();
    hover_.reset();
    focused_.reset();
    openMenu_.reset();
    std::unique_ptr<Node> next = it->second();
    if (!next) return;
    next->setName(name);
    // Set before addChild so entry hooks read the new name; scene_ follows once they have run.
    sceneName_ = name;
    scene_ = root_->addChild(std::move(next));
    report("scene", name);
}

void SceneTree::quit() { quit_ = true; }

namespace {
// A type a signal handler may write. Once set it stays set, for every tree in the process.
volatile std::sig_atomic_t gQuitSignalled = 0;
}  // namespace

void SceneTree::requestQuitFromSignal() { gQuitSignalled = 1; }
bool SceneTree::quitSignalled() { return gQuitSignalled != 0; }

void SceneTree::queueRemoval(Node* n) { removals_.push_back(Ref<Node>(n)); }

void SceneTree::nodeEntered(Node* n) {
    if (Area* a = n->asArea()) areas_.push_back(a);
}

void SceneTree::nodeExited(Node* n) {
    if (Area* a = n->asArea()) {
        std::erase(areas_, a);
        // Dropping the pairs lets an area that comes back raise its entered event again.
        std::erase_if(overlapping_, [a](auto& p) { return p.first == a || p.second == a; });
    }
}

void SceneTree::frame(double dt, int fixedSteps) {
    const double started = stats_ ? FrameStats::nowUs() : 0;
    if (quitSignalled()) quit_ = true;
    for (int i = 0; i < fixedSteps; ++i) fixedStep(kFixedStep);
    auto update = [dt](Node* n) { n->update(dt); };
    walkWork(Node::kUpdateWork, update);
    auto tick = [dt](Node* n) { n->tickTimer(dt, false); };
    walkWork(Node::kFrameTimerWork, tick);
    flushRemovals();
    if (!pendingScene_.empty()) {
        std::string next = std::move(pendingScene_);
        // Cleared before the switch, so a scene asked for by the new scene's hooks waits for the
        // next frame.
        pendingScene_.clear();
        changeSceneNow(next);
    }
    if (quit_ && !quitReported_) {
        quitReported_ = true;
        persistNow();
        report("quit", "");
    }
    frameEnded.emit();
    clock_->advance(dt);
    audio_->advance(dt);
    time_ += dt;
    if (stats_)
        stats_->frameDone(frames_, FrameStats::nowUs() - started);
    ++frames_;
}

bool SceneTree::updating() const { return root_->subtreeWork(Node::kUpdateWork) != 0; }

// How long the tree can wait before a frame is due: 0 for now, infinity for nothing to wait for.
// Update work is left to updating(). Areas make it 0 because each fixed step compares them. Timers
// with 2.5 and 0.4 left give 0.4.
double SceneTree::dueIn() const {
    if (quit_ || quitSignalled() || !pendingScene_.empty() || !removals_.empty() || !areas_.empty()) return 0;
    if (root_->subtreeWork(Node::kFixedWork) != 0) return 0;
    double next = std::numeric_limits<double>::infinity();
    auto soonest = [&next](Node* n) {
        const auto* t = dynamic_cast<const Timer*>(n);
        next = std::min(next, t ? t->timeLeft() : 0.0);  // work of another kind: due now
    };
    // Only the subtrees that hold running timers.
    for (Node::Work w : {Node::kFrameTimerWork, Node::kFixedTimerWork}) walkWorkIn(root_.get(), w, soonest);
    return std::max(0.0, next);
}

// Parents come before children. The generation marks which nodes the current list holds, so the
// tree can tell a restart from an addition; 0 means in no list.
void SceneTree::collectWork(Node* n, Node::Work w, std::vector<Node*>& out, uint32_t generation) {
    if (n->subtreeWork(w) == 0) return;
    if (n->hasWork(w)) {
        out.push_back(n);
        n->listed_[w] = generation;
    }
    for (const auto& c : n->children()) collectWork(c.get(), w, out, generation);
}

void SceneTree::fixedStep(double dt) {
    auto tick = [dt](Node* n) { n->tickTimer(dt, true); };
    walkWork(Node::kFixedTimerWork, tick);
    auto fixed = [dt](Node* n) { n->fixedUpdate(dt); };
    walkWork(Node::kFixedWork, fixed);
    testOverlaps();
}

void SceneTree::testOverlaps() {
    // Pairs that overlap now; an entered event only for pairs that did not overlap before. Each
    // area's shape is placed once per step, not once per pair.
    shapes_.clear();
    for (Area* a : areas_) shapes_.push_back(a->globalShape());
    overlapsNow_.clear();
    // Gathered first and emitted after the loops, because a handler may remove areas and so change
    // areas_.
    std::vector<std::pair<Ref<Area>, Ref<Area>>> entered;
    for (size_t i = 0; i < areas_.size(); ++i)
        for (size_t j = i + 1; j < areas_.size(); ++j) {
            if (!shapes_[i].intersects(shapes_[j])) continue;
            Area *a = areas_[i], *b = areas_[j];
            // Smaller address first, so a pair has one key whichever area comes first in areas_.
            auto key = a < b ? std::make_pair((const Area*)a, (const Area*)b) : std::make_pair((const Area*)b, (const Area*)a);
            overlapsNow_.push_back(key);
            if (std::find(overlapping_.begin(), overlapping_.end(), key) == overlapping_.end())
                entered.emplace_back(Ref<Area>(a), Ref<Area>(b));
        }
    // Swapped before the events, so an area that leaves during a handler is erased from the
    // current pairs.
    std::swap(overlapping_, overlapsNow_);
    for (auto& [a, b] : entered) {
        // monitoring is read here, after the pair is recorded: switching it on during an overlap
        // raises no event. Both Refs are tested again below because the first handler may destroy
        // either area.
        if (a && b && a->monitoring) a->areaEntered.emit(b.get());
        if (a && b && b->monitoring) b->areaEntered.emit(a.get());
    }
}

void SceneTree::flushRemovals() {
    while (!removals_.empty()) {
        auto batch = std::move(removals_);
        removals_.clear();
        for (auto& r : batch) {
            Node* n = r.get();
            // None when the node was already destroyed, by an earlier entry or along with an
            // ancestor.
            if (!n || !n->isQueuedForRemoval()) continue;
            if (n == root_.get()) continue;
            std::unique_ptr<Node> owned = n->detach();  // destroyed here, after leaving play
            // owned still keeps the node alive here, so scene_ can be compared.
            if (n == scene_.get()) sceneName_.clear();
        }
    }
}

// --- Drawing ---

namespace {
struct DrawPass {
    Renderer& r;
    std::vector<std::pair<int, Node*>> overlays;

    // overlayRoot marks a layer whose turn has come; without it the layer would be put off again,
    // endlessly.
    void node(Node* n, bool overlayRoot) {
        if (!n->visible) return;
        if (!overlayRoot && n->overlayLayer()) {
            overlays.emplace_back(*n->overlayLayer(), n);
            return;
        }
        // Drawn before the clip is pushed: childClip bounds the children, not the node itself.
        n->draw(r);
        auto clip = n->childClip();
        if (clip) r.pushClip(*clip);
        for (size_t i = 0; i < n->children().size(); ++i) node(n->children()[i].get(), false);
        if (clip) r.popClip();
    }
};
}  // namespace

void SceneTree::draw(Renderer& r) {
    const double started = stats_ ? FrameStats::nowUs() : 0;
    drawScene(r);
    if (stats_) stats_->drawDone(FrameStats::nowUs() - started);
}

void SceneTree::drawScene(Renderer& r) {
    DrawPass pass{r, {}};
    pass.node(root_.get(), true);
    // Overlay layers (and layers within them) by layer number, in tree order within a number.
    while (!pass.overlays.empty()) {
        // Layers found within a layer wait for the next round: 5 and 1 draw as 1, 5, and a layer 0
        // inside 1 comes after both.
        auto layers = std::move(pass.overlays);
        pass.overlays.clear();
        std::stable_sort(layers.begin(), layers.end(), [](auto& a, auto& b) { return a.first < b.first; });
        for (auto& [layer, n] : layers) pass.node(n, true);
    }
    if (MenuButton* m = openMenu()) m->drawList(r);
}

// --- Pointer input ---

namespace {
struct HitEntry {
    Control* control;
    Rect clip;
};

// Must visit nodes in the order DrawPass::node draws them, or taps would land on a control other
// than the one seen on top.
void collectHits(Node* n, Rect clip, std::vector<HitEntry>& out, std::vector<std::pair<int, std::pair<Node*, Rect>>>& overlays,
                 bool overlayRoot) {
    if (!n->visible) return;
    if (!overlayRoot && n->overlayLayer()) {
        overlays.push_back({*n->overlayLayer(), {n, clip}});
        return;
    }
    if (auto* c = n->asControl()) out.push_back({c, clip});
    if (auto cc = n->childClip()) clip = clip.intersection(*cc);
    for (size_t i = 0; i < n->children().size(); ++i) collectHits(n->children()[i].get(), clip, out, overlays, false);
}

std::vector<HitEntry> drawOrderControls(Node* root, Vec2 canvas) {
    std::vector<HitEntry> out;
    std::vector<std::pair<int, std::pair<Node*, Rect>>> overlays;
    collectHits(root, {0, 0, canvas.x, canvas.y}, out, overlays, true);
    while (!overlays.empty()) {
        auto layers = std::move(overlays);
        overlays.clear();
        std::stable_sort(layers.begin(), layers.end(), [](auto& a, auto& b) { return a.first < b.first; });
        for (auto& [layer, nc] : layers) collectHits(nc.first, nc.second, out, overlays, true);
    }
    return out;
}
}  // namespace

// A control set to Ignore lets the point through to what was drawn beneath it.
Control* SceneTree::controlAt(Vec2 p) const {
    auto hits = drawOrderControls(root_.get(), canvasSize());
    for (size_t i = hits.size(); i-- > 0;) {
        Control* c = hits[i].control;
        if (c->mouse == Control::Mouse::Ignore) continue;
        if (hits[i].clip.contains(p) && c->globalRect().contains(p)) return c;
    }
    return nullptr;
}

// The target gets no Up event. pressObservers_ stays as it is, so observers still follow the rest
// of the press.
void SceneTree::cancelPress() {
    if (Control* t = pressTarget_.get()) t->held = false;
    pressTarget_.reset();
}

void SceneTree::clearHover() {
    if (Control* h = hover_.get()) h->hoverChanged(false);
    hover_.reset();
}

// Down picks the receivers; Move and Up go to those same controls wherever the pointer is by then.
void SceneTree::dispatch(PointerEvent e) {
    using K = PointerEvent::Kind;
    if (e.kind == K::Down) {
        // An open list takes the tap: on an entry it picks, elsewhere it just closes.
        if (MenuButton* m = openMenu()) {
            if (m->listRect().contains(e.pos)) {
                pressTarget_ = m;
                m->pointer(e);
            } else {
                m->close();
            }
            return;
        }
        auto hits = drawOrderControls(root_.get(), canvasSize());
        pressObservers_.clear();
        Control* target = nullptr;
        for (size_t i = hits.size(); i-- > 0;) {
            Control* c = hits[i].control;
            if (!hits[i].clip.contains(e.pos) || !c->globalRect().contains(e.pos)) continue;
            // Observers are collected from the whole stack under the pointer, Ignore included,
            // while target keeps the topmost control that accepts the press.
            if (c->observed.receiverCount() > 0) pressObservers_.push_back(c);
            if (!target && c->mouse != Control::Mouse::Ignore) target = c;
        }
        if (TextEntry* f = focusedEntry(); f && f != target) focusEntry(nullptr);
        pressTarget_ = target;
        for (auto& o : pressObservers_)
            if (o) o->observed.emit(e);
        // Read again, since an observer may have called cancelPress. A disabled target still gets
        // the event but is not held.
        if (Control* t = pressTarget_.get()) {
            if (!t->disabled) t->held = true;
            t->pointer(e);
        }
        return;
    }
    for (auto& o : pressObservers_)
        if (o) o->observed.emit(e);
    if (Control* t = pressTarget_.get()) t->pointer(e);
    if (e.kind == K::Up) {
        // Cleared after pointer(), so the control still finds held as it was when it handles the
        // Up.
        if (Control* t = pressTarget_.get()) t->held = false;
        pressTarget_.reset();
        pressObservers_.clear();
    }
}

void SceneTree::pointerDown(Vec2 p) {
    lastPointer_ = p;
    dispatch({PointerEvent::Kind::Down, p, {}});
}

void SceneTree::pointerMove(Vec2 p) {
    Vec2 d = p - lastPointer_;
    lastPointer_ = p;
    Control* over = controlAt(p);
    // The old control is told it lost the hover before the new one is told it gained it.
    if (over != hover_.get()) {
        if (Control* h = hover_.get()) h->hoverChanged(false);
        hover_ = over;
        if (over) over->hoverChanged(true);
    }
    if (MenuButton* m = openMenu(); m && m->listRect().contains(p)) m->pointer({PointerEvent::Kind::Move, p, d});
    if (pressTarget_ || !pressObservers_.empty()) dispatch({PointerEvent::Kind::Move, p, d});
}

void SceneTree::pointerUp(Vec2 p) {
    Vec2 d = p - lastPointer_;
    lastPointer_ = p;
    dispatch({PointerEvent::Kind::Up, p, d});
}

void SceneTree::textInput(const std::string& utf8) {
    if (TextEntry* e = focusedEntry()) e->insertText(utf8);
}

void SceneTree::backspace() {
    if (TextEntry* e = focusedEntry()) e->backspace();
}

// Tells whether the action was used: an open menu closes first, else the topmost enabled,
// pressable control named "close" is pressed.
bool SceneTree::backAction() {
    if (MenuButton* m = openMenu()) {
        m->close();
        return true;
    }
    auto hits = drawOrderControls(root_.get(), canvasSize());
    for (size_t i = hits.size(); i-- > 0;) {
        Control* c = hits[i].control;
        if (c->name() == "close" && c->pressable() && !c->disabled) {
            c->press();
            return true;
        }
    }
    return false;
}

TextEntry* SceneTree::focusedEntry() const { return focused_.get(); }
void SceneTree::focusEntry(TextEntry* e) { focused_ = e; }
// A menu that closed or was hidden reads as none, so openMenu_ needs no reset when that happens.
MenuButton* SceneTree::openMenu() const {
    MenuButton* m = openMenu_.get();
    return m && m->isOpen() && m->visibleInTree() ? m : nullptr;
}
void SceneTree::setOpenMenu(MenuButton* m) { openMenu_ = m; }

}  // namespace eng
