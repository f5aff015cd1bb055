#pragma once
// What the bag grids (heroes, items, souls) share: finding their slots when they enter play, and
// wiring each slot's press to the grid exactly once.
#include <functional>
#include <utility>
#include <vector>

#include "engine/core/node.h"
#include "engine/ui/controls.h"

namespace game {

template <class T>
T* firstChildOf(const eng::Node* n) {
    if (!n) return nullptr;
    for (const auto& c : n->children())
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

// Each slot is an image button holding its picture; the picture holds one more part (a glow, a
// count). Parts that are missing read as null.
template <class Part>
struct Slots {
    std::vector<eng::ImageButton*> buttons;
    std::vector<eng::ImageRect*> pictures;
    std::vector<Part*> parts;
};

template <class Part>
Slots<Part> findSlots(const eng::Node& grid) {
    Slots<Part> s;
    for (const auto& child : grid.children()) {
        auto* button = dynamic_cast<eng::ImageButton*>(child.get());
        if (!button) continue;
        auto* picture = firstChildOf<eng::ImageRect>(button);
        s.buttons.push_back(button);
        s.pictures.push_back(picture);
        s.parts.push_back(firstChildOf<Part>(picture));
    }
    return s;
}

// Connects slot i's press to onPress(i), first dropping what an earlier entry into play connected,
// so a press never opens two panels.
class SlotPresses {
public:
    void connect(const std::vector<eng::ImageButton*>& buttons, const eng::LifeToken& owner,
                 const std::function<void(int)>& onPress) {
        for (auto& [button, id] : connections_)
            if (button) button->pressed.disconnect(id);
        connections_.clear();
        for (size_t i = 0; i < buttons.size(); ++i) {
            const int index = int(i);
            connections_.emplace_back(buttons[i], buttons[i]->pressed.connect(owner, [onPress, index] { onPress(index); }));
        }
    }

private:
    std::vector<std::pair<eng::Ref<eng::ImageButton>, int>> connections_;
};

}  // namespace game
