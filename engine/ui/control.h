#pragma once
// The base of every on-screen control: a rectangle that can take pointer input.
#include "engine/core/node.h"
#include "engine/gfx/geometry.h"

namespace eng {

struct PointerEvent {
    enum class Kind { Down, Move, Up } kind = Kind::Down;
    Vec2 pos;    // canvas pixels
    Vec2 delta;  // since the last event of this press
};

// Colours and sizes shared by the controls; the game may restyle them.
struct Theme {
    Color text = Color::rgb(0xF2EEE4);
    Color textDim = Color::rgb(0x9A968C);
    Color panel = Color::rgb(0x1E2330, 235);
    Color frame = Color::rgb(0xC9A45C);
    Color button = Color::rgb(0x3A4660);
    Color buttonHover = Color::rgb(0x4B5B7C);
    Color buttonPressed = Color::rgb(0x2A3348);
    Color buttonDisabled = Color::rgb(0x3A3D44);
    Color accent = Color::rgb(0xE0B050);
    Color barBack = Color::rgb(0x20232A);
    Color barFill = Color::rgb(0x4CC06A);
    Color entry = Color::rgb(0x12151C);
    int fontSize = 26;
};
Theme& theme();

class Control : public Node {
public:
    enum class Mouse { Stop, Pass, Ignore };
    explicit Control(std::string name = "Control", Vec2 size = {}) : Node(std::move(name)), size(size) {}

    Vec2 size;
    Mouse mouse = Mouse::Stop;
    bool disabled = false;

    Rect rect() const { return {position.x, position.y, size.x, size.y}; }
    Rect globalRect() const;
    void setRect(Rect r) {
        position = {r.x, r.y};
        size = {r.w, r.h};
    }

    // Presses that a player's tap (or a script's press) can make.
    virtual bool pressable() const { return false; }
    virtual void press() {}
    // Input that reached this control as the topmost one under the pointer.
    virtual void pointer(const PointerEvent& e) {}
    virtual void hoverChanged(bool on) { hovered = on; }
    bool hovered = false;
    bool held = false;  // a press began here and has not ended

    // Handlers that watch input over this control without taking it (drag to scroll).
    Signal<const PointerEvent&> observed;

    const char* typeName() const override { return "Control"; }
    Control* asControl() override { return this; }
    const Control* asControl() const override { return this; }
};

}  // namespace eng
