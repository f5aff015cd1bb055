/*
 * Turns pointer events from watched child controls into a scroll offset along one axis. The
 * subclasses connect the children in onEnter, and from then on those controls feed the same
 * handler, 拖动. A press stores the starting pointer and scroll positions, moves are measured
 * against that start, and a release ends the drag. The press state is held once per area, so a
 * later press on another watched child overwrites it.
 */
#include "game/ui/drag_scroll.h"

#include <cmath>

#include "engine/core/scene_tree.h"

namespace game {

namespace {

eng::Json pathOf(const eng::Ref<eng::Node>& r) {
    if (eng::Node* n = r.get()) return n->path();
    return nullptr;
}

void watchChildren(DragScrollArea& area, eng::Node* parent) {
    if (!parent) return;
    for (auto& c : parent->children())
        if (auto* ctl = dynamic_cast<eng::Control*>(c.get())) area.watch(*ctl);
}

}  // namespace

DragScrollArea::DragScrollArea(std::string name, Axis axis, eng::Vec2 size)
    : eng::ScrollArea(std::move(name), size), axis(axis) {
    auto& f = fields();
    f.bind("dragging", dragging);
    f.add("按下时指针", [this] { return eng::Json(double(按下时指针)); });
    f.add("按下时滚动", [this] { return eng::Json(double(按下时滚动)); });
    f.add("scroll", [this] { return eng::Json(double(scrollAlong())); });
}

void DragScrollArea::watch(eng::Control& c) {
    // The handler is not told which control sent the event; it reads just the event's kind and
    // position.
    c.observed.connect(life(), [this](const eng::PointerEvent& e) { 拖动(e); });
}

void DragScrollArea::拖动(const eng::PointerEvent& e) {
    using K = eng::PointerEvent::Kind;
    const bool vertical = axis == Axis::Vertical;
    const float along = vertical ? e.pos.y : e.pos.x;
    switch (e.kind) {
        case K::Down:
            dragging = true;
            tapCancelled_ = false;
            按下时指针 = along;
            按下时滚动 = scrollAlong();
            break;
        case K::Up:
            dragging = false;
            if (tapCancelled_ && tree()) tree()->clearHover();
            break;
        case K::Move: {
            if (!dragging) break;
            const float moved = along - 按下时指针;
            // Computed from the press, not the previous move, so rounding does not build up.
            // Pressed at 300 with scroll 100, a pointer at 260 gives moved = -40 and a target of
            // 140.
            const float to = std::trunc(按下时滚动 - moved);
            eng::Vec2 s = scroll();
            (vertical ? s.y : s.x) = to;
            setScroll(s);  // kept within 0 and the content less the view
            // A finger that travelled is scrolling, not tapping what it started on.
            if (!tapCancelled_ && std::fabs(moved) > kTapSlop && tree()) {
                // Runs once per press: the flag stays set until the next Down, even if the finger
                // comes back within the slop.
                tree()->cancelPress();
                tapCancelled_ = true;
            }
            if (tapCancelled_ && tree()) tree()->clearHover();
            break;
        }
    }
}

GridScrollArea::GridScrollArea(eng::Vec2 size) : DragScrollArea("scroll_container", Axis::Vertical, size) {
    fields().add("兽魂页面", [this] { return pathOf(兽魂页面); });
    fields().add("物品背包页面", [this] { return pathOf(物品背包页面); });
}

void GridScrollArea::onEnter() {
    // Connects the children present at this moment, so the page refs must be set and filled before
    // the area enters. An unset ref is skipped.
    watchChildren(*this, 兽魂页面.get());
    watchChildren(*this, 物品背包页面.get());
}

ButtonRowScrollArea::ButtonRowScrollArea(eng::Vec2 size) : DragScrollArea("按钮滚动条", Axis::Horizontal, size) {}

void ButtonRowScrollArea::onEnter() {
    if (!children().empty()) watchChildren(*this, children().front().get());
}

}  // namespace game
