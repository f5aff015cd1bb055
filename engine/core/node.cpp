/*
 * Links nodes into an owning tree and keeps the ancestors' work counts, the tree's per-frame lists
 * and the in-play state in step as links change. addChild and detach update the sibling list and
 * the counts, tell the tree, and run the entry or exit hooks last; setHasWork changes the same
 * counts for one node. subtreeWork_ must equal a node's own work plus its children's, because the
 * walks skip a subtree whose count is zero.
 */
#include "engine/core/node.h"

#include <algorithm>

#include "engine/core/scene_tree.h"

namespace eng {

// Refs watch the life token. It outlasts the destructor's body, so a Ref to this node still reads
// it while the children are destroyed.
Node::Node(std::string name) : name_(std::move(name)), life_(std::make_shared<char>(0)) {}

Node::~Node() {
    // Children go first so that their references to us stay valid while they are destroyed.
    while (!children_.empty()) children_.pop_back();
}

size_t Node::indexInParent() const {
    if (!parent_) return 0;
    auto& sib = parent_->children_;
    for (size_t i = 0; i < sib.size(); ++i)
        if (sib[i].get() == this) return i;
    return 0;
}

Node* Node::addChild(std::unique_ptr<Node> child) {
    if (!child) return nullptr;
    if (child->parent_) child = child->detach();
    Node* raw = child.get();
    raw->parent_ = this;
    addSubtreeWork(raw->subtreeWork_, +1);
    children_.push_back(std::move(child));
    childrenChanged();
    if (tree_) raw->enterTree(tree_);
    return raw;
}

void Node::moveChild(Node* c, size_t index) {
    auto it = std::find_if(children_.begin(), children_.end(), [c](auto& p) { return p.get() == c; });
    if (it == children_.end()) return;
    auto owned = std::move(*it);
    children_.erase(it);
    // The index counts places after the node is taken out: moving A to 1 in A B C gives B A C. A
    // larger index means last.
    index = std::min(index, children_.size());
    children_.insert(children_.begin() + long(index), std::move(owned));
    // The counts are unchanged, but the lists are gathered in tree order and must follow the move.
    if (tree_)
        for (unsigned k = 0; k < kWorkKinds; ++k)
            if (c->subtreeWork_[k] != 0) tree_->workChanged(Work(k));
    childrenChanged();
}

Node* Node::child(std::string_view n) const {
    for (auto& c : children_)
        if (c->name_ == n) return c.get();
    return nullptr;
}

// Empty parts and "." stay put, so "a//b" and "a/b/" both give b, and an empty path gives this
// node. A missing child or a step above the root gives none.
Node* Node::find(std::string_view path) const {
    const Node* cur = this;
    size_t start = 0;
    while (cur && start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string_view part = path.substr(start, slash == std::string_view::npos ? path.npos : slash - start);
        if (part == "..")
            cur = cur->parent_;
        else if (!part.empty() && part != ".")
            cur = cur->child(part);
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return const_cast<Node*>(cur);
}

// Outside a tree this just sets the flag; runEnter queues the node if it enters play later.
void Node::queueFree() {
    if (queued_) return;
    queued_ = true;
    if (tree_) tree_->queueRemoval(this);
}

std::unique_ptr<Node> Node::detach() {
    if (!parent_) return nullptr;
    auto& sib = parent_->children_;
    auto it = std::find_if(sib.begin(), sib.end(), [this](auto& p) { return p.get() == this; });
    if (it == sib.end()) return nullptr;
    std::unique_ptr<Node> owned = std::move(*it);
    sib.erase(it);
    parent_->addSubtreeWork(subtreeWork_, -1);
    // Also a subtree with no work left may hold nodes the tree's lists still keep.
    if (tree_)
        for (unsigned k = 0; k < kWorkKinds; ++k) tree_->workChanged(Work(k));
    parent_->childrenChanged();
    // parent_ is still set here so exit hooks can look upwards, though the parent's child list no
    // longer holds the node.
    if (tree_) exitTree();
    parent_ = nullptr;
    return owned;
}

// The early return keeps a node's own share at 0 or 1 per kind; counting the same start twice
// would leave the ancestors too high. Kind 2 has the bit 0b100.
void Node::setHasWork(Work w, bool on) {
    const uint8_t bit = uint8_t(1u << w);
    if (bool(ownWork_ & bit) == on) return;
    ownWork_ = on ? uint8_t(ownWork_ | bit) : uint8_t(ownWork_ & ~bit);
    for (Node* n = this; n; n = n->parent_) n->subtreeWork_[w] += on ? 1u : uint32_t(-1);
    // The tree's list keeps a node that stops working (a walk skips it), so only one that starts
    // and is not in it changes the list.
    if (on && tree_ && !tree_->listed(this, w)) tree_->workChanged(w);
}

void Node::addSubtreeWork(const uint32_t (&delta)[kWorkKinds], int sign) {
    // Names the four kinds by hand, so it must grow with kWorkKinds.
    if ((delta[0] | delta[1] | delta[2] | delta[3]) == 0) return;
    for (Node* n = this; n; n = n->parent_)
        for (unsigned k = 0; k < kWorkKinds; ++k) n->subtreeWork_[k] += sign > 0 ? delta[k] : uint32_t(-delta[k]);
    if (tree_)
        for (unsigned k = 0; k < kWorkKinds; ++k)
            if (delta[k] != 0) tree_->workChanged(Work(k));
}

void Node::enterTree(SceneTree* t) {
    // Everything is marked in the tree first, so an entry hook can reach any part of the subtree;
    // entry hooks then run children before parents, siblings in order.
    tree_ = t;
    t->nodeEntered(this);
    for (size_t i = 0; i < children_.size(); ++i) children_[i]->markTree(t);
    runEnter();
}

void Node::markTree(SceneTree* t) {
    tree_ = t;
    t->nodeEntered(this);
    for (size_t i = 0; i < children_.size(); ++i) children_[i]->markTree(t);
}

// tree_ is tested again after the children because one of their hooks may have taken this node out
// of play.
void Node::runEnter() {
    for (size_t i = 0; i < children_.size(); ++i) {
        Node* c = children_[i].get();
        if (c->tree_) c->runEnter();
    }
    if (tree_) {
        onEnter();
        if (queued_) tree_->queueRemoval(this);
    }
}

// Children leave before their parent, last to first. tree_ stays set through onExit so the hook
// can still use the tree.
void Node::exitTree() {
    for (size_t i = children_.size(); i-- > 0;) children_[i]->exitTree();
    if (!tree_) return;
    SceneTree* t = tree_;
    onExit();
    t->nodeExited(this);
    tree_ = nullptr;
}

void Node::addToGroup(std::string g) {
    if (!inGroup(g)) groups_.push_back(std::move(g));
}

void Node::removeFromGroup(std::string_view g) {
    std::erase_if(groups_, [g](const std::string& s) { return s == g; });
}

bool Node::inGroup(std::string_view g) const {
    return std::find(groups_.begin(), groups_.end(), g) != groups_.end();
}

bool Node::visibleInTree() const {
    for (const Node* n = this; n; n = n->parent_)
        if (!n->visible) return false;
    return true;
}

Vec2 Node::globalPosition() const {
    Vec2 p = position;
    for (const Node* n = parent_; n; n = n->parent_) p += n->position;
    return p;
}

void Node::setGlobalPosition(Vec2 p) {
    position = parent_ ? p - parent_->globalPosition() : p;
}

std::string Node::path() const {
    std::vector<const Node*> chain;
    for (const Node* n = this; n; n = n->parent_) chain.push_back(n);
    std::string out;
    for (size_t i = chain.size(); i-- > 0;) {
        if (!out.empty()) out += '/';
        out += chain[i]->name_;
    }
    return out;
}

FieldTable& Node::fields() {
    if (!fields_) fields_ = std::make_unique<FieldTable>();
    return *fields_;
}

// described_ is set first so a read from within describeFields does not start it again.
const FieldTable* Node::fieldsIfAny() const {
    if (!described_) {
        described_ = true;
        const_cast<Node*>(this)->describeFields();  // nodes are made non-const; the first read fills in
    }
    return fields_.get();
}

}  // namespace eng
