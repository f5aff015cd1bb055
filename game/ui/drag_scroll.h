#pragma once
// Drag to scroll. Each area watches the input of chosen controls inside it without taking it:
// a press remembers where the finger and the scroll were, a move scrolls by how far the finger
// went (the content follows the finger), a release ends the drag.
//   scroll_container: the grids' area, vertical; it watches every slot of the soul grid and of
//                     the item bag grid, and no other grid's slots.
//   按钮滚动条:       the tab row's area, horizontal; it watches every child of its first child.
#include <string>

#include "engine/ui/controls.h"

namespace game {

class DragScrollArea : public eng::ScrollArea {
public:
    enum class Axis { Vertical, Horizontal };
    // Past this many pixels from where it began, a drag no longer counts as a tap on the control
    // under the finger.
    static constexpr float kTapSlop = 12;

    DragScrollArea(std::string name, Axis axis, eng::Vec2 size);

    const Axis axis;
    bool dragging = false;
    float 按下时指针 = 0;  // pointer position along the axis at the press
    float 按下时滚动 = 0;  // scroll position along the axis at the press

    // Starts watching the input of `c`.
    void watch(eng::Control& c);
    // The handler, for input on any watched control.
    void 拖动(const eng::PointerEvent& e);

    float scrollAlong() const { return axis == Axis::Vertical ? scroll().y : scroll().x; }

private:
    bool tapCancelled_ = false;
};

// scroll_container.
class GridScrollArea : public DragScrollArea {
public:
    explicit GridScrollArea(eng::Vec2 size);
    eng::Ref<eng::Node> 兽魂页面;      // the soul grid
    eng::Ref<eng::Node> 物品背包页面;  // the item bag grid
    void onEnter() override;
};

// 按钮滚动条.
class ButtonRowScrollArea : public DragScrollArea {
public:
    explicit ButtonRowScrollArea(eng::Vec2 size);
    void onEnter() override;
};

}  // namespace game
