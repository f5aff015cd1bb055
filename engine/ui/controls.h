#pragma once
// The controls the game builds its screens from.
#include <functional>
#include <string>
#include <vector>

#include "engine/gfx/image.h"
#include "engine/gfx/renderer.h"
#include "engine/ui/control.h"

namespace eng {

class Label : public Control {
public:
    explicit Label(std::string name = "Label", std::string text = "");
    std::string text;
    int fontSize = 0;  // 0: the theme's
    Color color = theme().text;
    Align align = Align::Left;
    bool wrap = false;
    bool vcenter = true;
    Color outline = {0, 0, 0, 0};  // a drop shadow when not transparent

    const char* typeName() const override { return "Label"; }
    std::optional<std::string> shownText() const override { return text; }
    void draw(Renderer& r) override;
};

class ImageRect : public Control {
public:
    explicit ImageRect(std::string name = "Image", ImagePtr img = nullptr);
    ImagePtr image;
    Color tint;
    bool flipH = false;
    bool keepAspect = true;
    const char* typeName() const override { return "Image"; }
    void draw(Renderer& r) override;
};

// A plain rectangle with an optional frame, for panels and backdrops.
class Panel : public Control {
public:
    explicit Panel(std::string name = "Panel", Vec2 size = {}) : Control(std::move(name), size) {}
    Color fill = theme().panel;
    Color border = theme().frame;
    float borderWidth = 2;
    const char* typeName() const override { return "Panel"; }
    void draw(Renderer& r) override;
};

class Button : public Control {
public:
    explicit Button(std::string name = "Button", std::string text = "");
    std::string text;
    int fontSize = 0;
    Color textColor = theme().text;
    Signal<> pressed;

    bool pressable() const override { return true; }
    void press() override;
    void pointer(const PointerEvent& e) override;
    const char* typeName() const override { return "Button"; }
    std::optional<std::string> shownText() const override {
        return text.empty() ? std::nullopt : std::optional<std::string>(text);
    }
    void draw(Renderer& r) override;

protected:
    void drawFace(Renderer& r, Color normal);
    void drawCaption(Renderer& r);
};

// A button drawn with pictures for its looks (normal, pressed, disabled), text optional.
class ImageButton : public Button {
public:
    explicit ImageButton(std::string name = "ImageButton", ImagePtr normal = nullptr);
    ImagePtr normal, pressedImage, disabledImage;
    const char* typeName() const override { return "ImageButton"; }
    void draw(Renderer& r) override;
};

// Value within [min, max], rounded to step (step 0: any value).
class Range : public Control {
public:
    using Control::Control;
    double minValue = 0, maxValue = 100, step = 1;
    double value() const { return value_; }
    void setValue(double v);  // kept within range and on the step
    // Sets as a player would: the change event fires when the value changes.
    void setValueByUser(double v);
    Signal<double> valueChanged;
    double ratio() const;

protected:
    double value_ = 0;
};

class ProgressBar : public Range {
public:
    explicit ProgressBar(std::string name = "ProgressBar", Vec2 size = {200, 24});
    Color fill = theme().barFill;
    Color back = theme().barBack;
    bool showPercent = false;
    const char* typeName() const override { return "ProgressBar"; }
    void draw(Renderer& r) override;
};

class Slider : public Range {
public:
    explicit Slider(std::string name = "Slider", Vec2 size = {300, 40});
    bool pressable() const override { return false; }
    void pointer(const PointerEvent& e) override;
    const char* typeName() const override { return "Slider"; }
    void draw(Renderer& r) override;
};

class SpinBox : public Range {
public:
    explicit SpinBox(std::string name = "SpinBox", Vec2 size = {220, 56});
    std::string suffix;
    void pointer(const PointerEvent& e) override;  // taps on the − and + ends
    const char* typeName() const override { return "SpinBox"; }
    std::optional<std::string> shownText() const override;
    void draw(Renderer& r) override;
};

class TextEntry : public Control {
public:
    explicit TextEntry(std::string name = "TextEntry", Vec2 size = {400, 60});
    std::string text;
    std::string placeholder;
    size_t maxLength = 64;  // in characters
    Signal<const std::string&> textChanged;
    bool focused() const;
    void setTextByUser(const std::string& t);  // as typing would: the change event fires
    void insertText(const std::string& utf8);
    void backspace();
    void pointer(const PointerEvent& e) override;
    const char* typeName() const override { return "TextEntry"; }
    std::optional<std::string> shownText() const override { return text; }
    void draw(Renderer& r) override;
};

// A button that opens a list; picking an entry reports its index.
class MenuButton : public Button {
public:
    explicit MenuButton(std::string name = "MenuButton", std::string text = "");
    std::vector<std::string> items;
    void addItem(std::string s) { items.push_back(std::move(s)); }
    bool isOpen() const { return open_; }
    void open();
    void close();
    int focusedIndex() const { return open_ ? focus_ : -1; }  // the entry under focus while open
    void focus(int index);
    // Opens (a press), focuses `index`, and closes with a pick, as a player's two taps do.
    void pick(int index);
    Signal<int> itemPicked;

    void press() override;  // toggles the list
    void pointer(const PointerEvent& e) override;
    const char* typeName() const override { return "MenuButton"; }
    void draw(Renderer& r) override;
    void drawList(Renderer& r);  // the open list, drawn above everything
    Rect listRect() const;
    float itemHeight = 56;

private:
    bool open_ = false;
    int focus_ = -1;
};

// Lays out its control children in rows of `columns`.
class Grid : public Control {
public:
    explicit Grid(std::string name = "Grid", int columns = 4);
    int columns;
    Vec2 separation = {8, 8};
    void layout();
    Vec2 contentSize() const;
    const char* typeName() const override { return "Grid"; }
    void update(double) override { layout(); }
    void onEnter() override { layout(); }
};

// Shows a window onto larger content; scroll positions stay within 0 and content less view.
class ScrollArea : public Control {
public:
    explicit ScrollArea(std::string name = "ScrollArea", Vec2 size = {});
    Vec2 scroll() const { return scroll_; }
    void setScroll(Vec2 s);
    void scrollBy(Vec2 d) { setScroll(scroll_ + d); }
    Vec2 contentSize() const;  // from the children's extents
    Vec2 maxScroll() const;
    std::optional<Rect> childClip() const override { return globalRect(); }
    const char* typeName() const override { return "ScrollArea"; }
    void update(double) override;
    void draw(Renderer& r) override;
    Color back = {0, 0, 0, 0};

private:
    Vec2 scroll_;
    Vec2 applied_;  // offset currently applied to the children
};

// A text area that grows line by line.
class RichTextLog : public Control {
public:
    explicit RichTextLog(std::string name = "RichTextLog", Vec2 size = {});
    void appendText(const std::string& s);
    void clear();
    const std::string& text() const { return text_; }
    size_t characterCount() const { return chars_; }  // shown characters, line breaks included
    bool followNewest = true;
    int fontSize = 22;
    Color color = theme().text;
    const char* typeName() const override { return "RichTextLog"; }
    std::optional<std::string> shownText() const override { return text_; }
    void draw(Renderer& r) override;

private:
    std::string text_;
    size_t chars_ = 0;
};

// Draws its subtree above the scene, ordered by layer.
class OverlayLayer : public Node {
public:
    explicit OverlayLayer(std::string name = "OverlayLayer", int layer = 1) : Node(std::move(name)), layer(layer) {}
    int layer;
    std::optional<int> overlayLayer() const override { return layer; }
    const char* typeName() const override { return "OverlayLayer"; }
};

size_t utf8Length(std::string_view s);

}  // namespace eng
