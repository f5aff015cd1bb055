#pragma once
// Nodes and weak references. A node owns its children; everything else refers to nodes through
// Ref<T>, which reads as none once the node has been removed.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/fields.h"
#include "engine/core/signal.h"
#include "engine/gfx/geometry.h"

namespace eng {

class SceneTree;
class Renderer;
class Control;
class Area;

class Node {
public:
    explicit Node(std::string name = "Node");
    virtual ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }
    Node* parent() const { return parent_; }
    const std::vector<std::unique_ptr<Node>>& children() const { return children_; }
    size_t indexInParent() const;

    // Adding to a node that is in play makes the subtree enter play inside this call.
    Node* addChild(std::unique_ptr<Node> child);
    template <class T>
    T* add(std::unique_ptr<T> child) {
        T* raw = child.get();
        addChild(std::unique_ptr<Node>(std::move(child)));
        return raw;
    }
    template <class T, class... A>
    T* make(A&&... args) {
        return add(std::make_unique<T>(std::forward<A>(args)...));
    }
    void moveChild(Node* child, size_t index);

    // Direct child by name, or a relative path "a/b/c".
    Node* child(std::string_view name) const;
    Node* find(std::string_view path) const;
    template <class T>
    T* findAs(std::string_view path) const { return dynamic_cast<T*>(find(path)); }

    // Removal takes effect at the end of the frame (or at once when not in play and no tree).
    void queueFree();
    bool isQueuedForRemoval() const { return queued_; }
    // Takes the node out of its parent now; it leaves play. Only for the tree's own end-of-frame work
    // and for nodes not in a walk.
    std::unique_ptr<Node> detach();

    bool inTree() const { return tree_ != nullptr; }
    SceneTree* tree() const { return tree_; }

    void addToGroup(std::string g);
    void removeFromGroup(std::string_view g);
    bool inGroup(std::string_view g) const;
    const std::vector<std::string>& groups() const { return groups_; }

    bool visible = true;
    bool visibleInTree() const;
    Vec2 position;
    Vec2 globalPosition() const;
    void setGlobalPosition(Vec2 p);

    const LifeToken& life() const { return life_; }
    std::string path() const;  // from the root, names joined by '/'

    // What the script driver and the tree printer see.
    virtual const char* typeName() const { return "Node"; }
    // Layout and hit tests ask this of every child each frame; cheaper than a dynamic_cast.
    virtual Control* asControl() { return nullptr; }
    virtual const Control* asControl() const { return nullptr; }
    // The tree asks this of every node that enters or leaves play; a failing dynamic_cast walks
    // the type's bases, and in the browser's build compares their names.
    virtual Area* asArea() { return nullptr; }
    virtual std::optional<std::string> shownText() const { return std::nullopt; }
    // Where a node enters its fields. Readers use fieldsIfAny(), which holds the described ones too.
    FieldTable& fields();
    // The fields as the driver reads them (none: the node has none): those entered so far and,
    // from the first read on, the ones describeFields enters.
    const FieldTable* fieldsIfAny() const;

    // Hooks. The tree visits only nodes that have per-frame work: a node whose update, fixed update
    // or timer tick reaches these empty bodies is known to have none and is skipped from then on,
    // so an override must not call them.
    virtual void onEnter() {}
    virtual void onExit() {}
    virtual void update(double) { setHasWork(kUpdateWork, false); }
    virtual void fixedUpdate(double) { setHasWork(kFixedWork, false); }
    virtual void tickTimer(double, bool fixedPhase) { setHasWork(timerWork(fixedPhase), false); }
    virtual void draw(Renderer& r) {}
    // Scroll areas clip their content; nodes that clip say where.
    virtual std::optional<Rect> childClip() const { return std::nullopt; }
    // Overlay layers draw above the rest of the scene, by their layer number.
    virtual std::optional<int> overlayLayer() const { return std::nullopt; }

    // Kinds of per-frame work; a subtree without a kind is not walked for it.
    // Timers count in one of the two passes, so each pass has its own kind.
    enum Work : unsigned { kUpdateWork = 0, kFixedWork = 1, kFrameTimerWork = 2, kFixedTimerWork = 3, kWorkKinds = 4 };
    static Work timerWork(bool fixedPhase) { return fixedPhase ? kFixedTimerWork : kFrameTimerWork; }
    bool hasWork(Work w) const { return (ownWork_ >> w) & 1u; }
    uint32_t subtreeWork(Work w) const { return subtreeWork_[w]; }
    // Brings a node that left the per-frame walk back into it: its update runs again from the
    // walk that next reaches it (this frame's, when that walk has not passed it yet).
    void requestUpdate() { setHasWork(kUpdateWork, true); }

protected:
    // A node says whether it has work of a kind (a timer: while it runs).
    void setHasWork(Work w, bool on);
    // A child was added, taken out or moved (after the change).
    virtual void childrenChanged() {}
    // Enters fields on their first read instead of at construction: a node made by the dozen a
    // minute (an enemy, a damage figure) is seldom read, and making its getters and setters was
    // a good part of making it. An override enters its base's first, as a constructor would.
    virtual void describeFields() {}

private:
    friend class SceneTree;
    void addSubtreeWork(const uint32_t (&delta)[kWorkKinds], int sign);
    void enterTree(SceneTree* t);
    void markTree(SceneTree* t);
    void runEnter();
    void exitTree();

    // What the per-frame walks read first, beside the object's start, so a visit touches one line.
    uint32_t subtreeWork_[kWorkKinds] = {1, 1, 1, 1};  // own work and the children's, per kind
    uint8_t ownWork_ = 0b1111;  // every hook may have work until it is seen to have none
    bool queued_ = false;
    std::vector<std::unique_ptr<Node>> children_;
    Node* parent_ = nullptr;
    SceneTree* tree_ = nullptr;
    std::string name_;
    std::vector<std::string> groups_;
    LifeToken life_;
    std::unique_ptr<FieldTable> fields_;
    mutable bool described_ = false;
    uint32_t listed_[kWorkKinds] = {};  // the tree's work list this node is in, per kind (none: 0)
};

// A reference that never owns: none once the node is gone.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* node) : ptr_(node), life_(node ? WeakLife(node->life()) : WeakLife()) {}
    template <class U>
    Ref(const Ref<U>& o) : ptr_(o.get()), life_(o.get() ? WeakLife(o.get()->life()) : WeakLife()) {}

    T* get() const { return ptr_ && !life_.expired() ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    void reset() { ptr_ = nullptr; life_.reset(); }

private:
    T* ptr_ = nullptr;
    WeakLife life_;
};

}  // namespace eng
