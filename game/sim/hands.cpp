/*
 * Resolves a path to a single node of the wanted type and passes the input on to it. The four
 * input methods keep one order: a failed lookup counts as a miss, a hidden or disabled control
 * counts as a refusal, and only then is the control touched. The const queries share the lookup
 * but count nothing.
 */
#include "game/sim/hands.h"

#include "engine/driver/node_path.h"

namespace game::sim {

template <class T>
T* Hands::one(std::string_view path, bool (*keep)(T&)) const {
    auto segments = eng::parsePath(path, tree_.root());
    if (segments.empty()) return nullptr;
    // Type and keep are tested inside the search, so a node of another type on the same path does
    // not make it ambiguous. Two nodes that both pass still give nullptr.
    auto found = eng::nodesAtPath(tree_.root(), segments, [keep](eng::Node& n) {
        auto* t = dynamic_cast<T*>(&n);
        return t && (!keep || keep(*t));
    });
    return found.size() == 1 ? dynamic_cast<T*>(found.front()) : nullptr;
}

void Hands::missed(std::string_view path) const {
    ++misses_;
    lastMiss_ = std::string(path);
}

bool Hands::refusedHere(const eng::Control& c, std::string_view path) {
    if (c.visibleInTree() && !c.disabled) return false;
    ++refusals_;
    tree_.report("refused", std::string(path));
    return true;
}

bool Hands::press(std::string_view path) {
    auto* c = one<eng::Control>(path, [](eng::Control& c) { return c.pressable(); });
    if (!c) {
        missed(path);
        return false;
    }
    if (refusedHere(*c, path)) return false;
    c->press();
    return true;
}

bool Hands::select(std::string_view path, int index) {
    auto* m = one<eng::MenuButton>(path, nullptr);
    // An index outside the entries is a miss, not a refusal: with three items, 0 to 2 pass.
    if (!m || index < 0 || size_t(index) >= m->items.size()) {
        missed(path);
        return false;
    }
    if (refusedHere(*m, path)) return false;
    m->pick(index);
    return true;
}

bool Hands::value(std::string_view path, double v) {
    auto* r = one<eng::Range>(path, [](eng::Range& r) {
        // Some other kind of Range at the path does not match and counts as a miss.
        return dynamic_cast<eng::Slider*>(&r) != nullptr || dynamic_cast<eng::SpinBox*>(&r) != nullptr;
    });
    if (!r) {
        missed(path);
        return false;
    }
    if (refusedHere(*r, path)) return false;
    r->setValueByUser(v);
    return true;
}

bool Hands::type(std::string_view path, std::string_view text) {
    auto* e = one<eng::TextEntry>(path, nullptr);
    if (!e) {
        missed(path);
        return false;
    }
    if (refusedHere(*e, path)) return false;
    e->setTextByUser(std::string(text));
    return true;
}

bool Hands::canPress(std::string_view path) const {
    auto* c = one<eng::Control>(path, [](eng::Control& c) { return c.pressable(); });
    return c && c->visibleInTree() && !c->disabled;
}

eng::Panel* Hands::panel(std::string_view path) const { return one<eng::Panel>(path, nullptr); }

std::string Hands::text(std::string_view path) const {
    // Nodes without shown text are filtered out here, which is why the optional can be read below.
    auto* n = one<eng::Node>(path, [](eng::Node& n) { return n.shownText().has_value(); });
    return n ? *n->shownText() : std::string();
}

}  // namespace game::sim
