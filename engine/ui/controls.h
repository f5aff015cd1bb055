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
    // When set, the type shrinks until the text fits the box: a long figure stays whole and inside
    // its frame instead of running out of it. minFontSize is the least size that still reads well
    // for the longest text the game puts there; an absurd text shrinks below it rather than spill.
    bool fit = false;
    int minFontSize = 12;
    // Words a wrapped line never splits (names); with any, the label breaks its own lines, and
    // prefers to break at a space where the line has one.
    std::vector<std::string> keepWhole;

    // The size the text is drawn at: the font size, or less where `fit` has to shrink it.
    int fittedFontSize(Renderer& r) const;
    // The text as drawn at that size: with its breaks put in when the label breaks its own lines.
    const std::string& shownLines(Renderer& r, int size) const;
    bool breaksOwnLines() const { return wrap && !keepWhole.empty(); }  // and draws them unwrapped

    const char* typeName() const override { return "Label"; }
    std::optional<std::string> shownText() const override { return text; }
    void draw(Renderer& r) override;

private:
    struct Broken {
        int size;
        std::string lines;
    };
    mutable std::string brokenText_;
    mutable float brokenWidth_ = -1;
    mutable std::vector<Broken> broken_;  // by size, for brokenText_ at brokenWidth_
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
    // Puts a full-screen shade under the panel's contents (its first child) that dims the screen
    // and takes every tap that misses the panel: while it is open, nothing under it can be touched.
    void makeModal(Color shade = Color{4, 6, 12, 150});
    // Draws the shade of a modal panel (what a panel with a face of its own draws first).
    void drawShade(Renderer& r) const;
    const char* typeName() const override { return "Panel"; }
    void draw(Renderer& r) override;
};

// The shade of a modal panel: the whole canvas, whatever its parent's position.
class ModalShade : public Control {
public:
    static constexpr const char* kName = "遮罩";
    explicit ModalShade(Color shade);
    Color shade;
    void onEnter() override { cover(); }
    void update(double) override { cover(); }
    const char* typeName() const override { return "ModalShade"; }
    void draw(Renderer& r) override;

private:
    void cover();
};

class Button : public Control {
public:
    explicit Button(std::string name = "Button", std::string text = "");
    std::string text;
    int fontSize = 0;
    Color textColor = theme().text;
    // Looks spent (the disabled face) yet still takes presses: for a control whose press only
    // says why it does nothing more.
    bool dimmed = false;
    bool looksDisabled() const { return disabled || dimmed; }
    Color disabledTextColor = theme().textDim;  // the caption on that face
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
    void drawCaption(Renderer& r, Rect box);  // centred in `box` (canvas pixels), sunk while held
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

// The whole rectangle is the touch band; the knob is drawn up to 56 px and travels inside the
// band, so the thumb can reach both ends.
class Slider : public Range {
public:
    static constexpr float kMaxKnob = 56;
    explicit Slider(std::string name = "Slider", Vec2 size = {300, 40});
    bool pressable() const override { return false; }
    void pointer(const PointerEvent& e) override;
    float knobSize() const;
    const char* typeName() const override { return "Slider"; }
    void draw(Renderer& r) override;
};

// A finger held on an end keeps stepping: after kRepeatDelay, kRepeatRate steps a second, and
// after kFastAfter of holding, ten at a time.
class SpinBox : public Range {
public:
    static constexpr double kRepeatDelay = 0.4, kRepeatRate = 12, kFastAfter = 2.0;
    explicit SpinBox(std::string name = "SpinBox", Vec2 size = {220, 56});
    std::string suffix;
    int fontSize = 0;  // 0: half the box's height
    void pointer(const PointerEvent& e) override;  // taps on the − and + ends
    void update(double dt) override;               // the held end's repeats
    int heldEnd() const { return held ? heldEnd_ : 0; }  // −1, +1, or 0 when no end is held
    // The − and + ends: squares as tall as the box, at most a quarter of its width each.
    Rect minusRect() const;
    Rect plusRect() const;
    const char* typeName() const override { return "SpinBox"; }
    std::optional<std::string> shownText() const override;
    void draw(Renderer& r) override;

private:
    void stepBy(int end, double times);
    int heldEnd_ = 0;
    double heldFor_ = 0, repeats_ = 0;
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
    // The open list: one column below (or above) the button, or several side by side across the
    // canvas when one would not fit.
    Rect listRect() const;
    Rect itemRect(int index) const;
    int itemAt(Vec2 p) const;  // -1 off the entries
    float itemHeight = 56;

private:
    bool open_ = false;
    int focus_ = -1;
};

// Lays out its control children in rows of `columns`: when it enters play, and at the next frame
// update after a child was added, taken out or moved, or after relayout(). In between it has no
// per-frame work.
class Grid : public Control {
public:
    explicit Grid(std::string name = "Grid", int columns = 4);
    int columns;
    Vec2 separation = {8, 8};
    void layout();
    // A child's visibility or size changed (or columns, separation): lay out at the next update.
    void relayout();
    bool layoutPending() const { return layoutPending_; }
    Vec2 contentSize() const;
    const char* typeName() const override { return "Grid"; }
    // Lays out if needed and leaves the walk; a grid that refreshes its cells overrides this and
    // calls it.
    void update(double) override;
    void onEnter() override { layout(); }

protected:
    void childrenChanged() override { relayout(); }

private:
    bool layoutPending_ = false;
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
    // The bar at the right edge that shows there is more below, and where the view is.
    float barWidth = 4;
    Color barColor = theme().frame.withAlpha(160);
    Color barTrack = {0, 0, 0, 0};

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
    float lineHeight = 0;  // 0: 1.3 × the font size
    Color color = theme().text;
    // Only whole lines are drawn: as many as the box holds.
    int visibleLines() const;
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
