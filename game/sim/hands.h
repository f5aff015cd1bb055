#pragma once
// A simulated player's hands: presses, picks, slider values and typing on the controls of the
// tree, found by the same paths the script driver takes, and refused the same way (a hidden or
// disabled control reports `refused PATH` and nothing changes). Nothing here writes game state;
// whatever a press does, the game does.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/scene_tree.h"
#include "engine/ui/controls.h"

namespace game::sim {

class Hands {
public:
    explicit Hands(eng::SceneTree& tree) : tree_(tree) {}

    // Each returns true when the control was there, alone, shown and enabled, and took the input.
    bool press(std::string_view path);
    bool select(std::string_view path, int index);  // an entry of a drop-down menu button
    bool value(std::string_view path, double v);    // a slider or spin box
    bool type(std::string_view path, std::string_view text);

    // Whether a control at the path is there and could take a press now.
    bool canPress(std::string_view path) const;
    // The one panel at the path (a menu's button of the same name is no panel), or nullptr.
    eng::Panel* panel(std::string_view path) const;
    // The text the node at the path shows, or empty.
    std::string text(std::string_view path) const;

    // Inputs that found no control or more than one: a policy written against the wrong screen.
    uint64_t misses() const { return misses_; }
    uint64_t refusals() const { return refusals_; }
    const std::string& lastMiss() const { return lastMiss_; }

private:
    template <class T>
    T* one(std::string_view path, bool (*keep)(T&)) const;
    bool refusedHere(const eng::Control& c, std::string_view path);
    void missed(std::string_view path) const;

    eng::SceneTree& tree_;
    mutable uint64_t misses_ = 0;
    uint64_t refusals_ = 0;
    mutable std::string lastMiss_;
};

}  // namespace game::sim
