/*
 * Draws the on-screen controls and turns pointer events into value changes, picks and signals.
 * Taps go through press(), and drags on ranges through setValueByUser(), so scripted input can
 * take the same path as a player's. Colours and default type size come from the shared theme(),
 * and text placement from drawAligned(). Which text entry has the focus and which menu is open are
 * held by the scene tree, not here. Grid and ScrollArea work by writing their children's
 * positions, and finish or correct that work in update().
 */
#include "engine/ui/controls.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/scene_tree.h"
#include "engine/gfx/renderer.h"

namespace eng {

// The static is built on first call, so the member defaults in the headers that read theme() work
// however early a control is made. Those defaults copy the colour: restyling later changes what
// draw code reads from theme(), but not a colour already copied into a control.
Theme& theme() {
    static Theme t;
    return t;
}

// Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx). "é" is C3 A9, so it counts
// one; a combining mark counts as a character of its own.
size_t utf8Length(std::string_view s) {
    size_t n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

Rect Control::globalRect() const {
    Vec2 g = globalPosition();
    return {g.x, g.y, size.x, size.y};
}

namespace {
// Zero or a negative size means the theme's size, looked up at each call so that a restyled theme
// takes effect.
int sizeOr(int s) { return s > 0 ? s : theme().fontSize; }

// Aligns the measured text as one block. In a box at x 100 and 200 wide, text 120 wide starts at
// 140 when centred and at 180 when right-aligned. Text wider than its box is not cut here:
// centred, it spills equally on both sides, so callers that need it inside push a clip.
void drawAligned(Renderer& r, const std::string& text, const Rect& box, int size, Color c, Align a, bool wrap,
                 bool vcenter) {
    if (text.empty()) return;
    float wrapW = wrap ? box.w : 0;
    Vec2 m = r.measureText(text, size, wrapW);
    float x = box.x;
    if (a == Align::Center) x = box.x + (box.w - m.x) / 2;
    if (a == Align::Right) x = box.x + box.w - m.x;
    float y = vcenter ? box.y + (box.h - m.y) / 2 : box.y;
    r.drawText(text, {std::round(x), std::round(y)}, size, c, wrapW);
}

// The clamp comes before the cast because a float outside 0 to 255 has no defined conversion to
// uint8_t: 230 * 1.25 is 287.5 and becomes 255. Alpha is left as it was.
Color shade(Color c, float k) {
    auto f = [k](uint8_t v) { return uint8_t(std::clamp(v * k, 0.f, 255.f)); };
    return {f(c.r), f(c.g), f(c.b), c.a};
}
}  // namespace

// --- Label, image, panel ---

Label::Label(std::string name, std::string t) : Control(std::move(name)), text(std::move(t)) { mouse = Mouse::Ignore; }

namespace {
bool hangsAtLineEnd(std::string_view unit) {
    static constexpr std::string_view closing[] = {"，", "。", "、", "；", "：", "？", "！", "）", "」", "』", "》",
                                                   ",",  ".",  ";",  ":",  "?",  "!",  ")"};
    for (std::string_view c : closing)
        if (unit == c) return true;
    return false;
}
}  // namespace

// Breaks the text at font size `at` and keeps the result per size, since fittedFontSize() may try
// several sizes and draw() then asks for the chosen one again. The reference points into `text` or
// the cache; a later call that adds a size or resets the cache can invalidate it.
const std::string& Label::shownLines(Renderer& r, int at) const {
    if (!breaksOwnLines()) return text;
    // The stored lines hold for one text and one width; a change of either drops the sizes kept so
    // far.
    if (brokenText_ != text || brokenWidth_ != size.x) {
        brokenText_ = text;
        brokenWidth_ = size.x;
        broken_.clear();
    }
    for (const Broken& b : broken_)
        if (b.size == at) return b.lines;
    // Units: a kept word whole, else one character.
    std::vector<std::string> units;
    // At each position the longest kept word wins: with "Ann" and "Anna" both listed, "Anna" is
    // taken as one unit of four bytes. Empty words are skipped, as they would match anywhere with
    // no length.
    for (size_t i = 0; i < text.size();) {
        size_t len = 0;
        for (const std::string& w : keepWhole)
            if (!w.empty() && text.compare(i, w.size(), w) == 0) len = std::max(len, w.size());
        if (!len) {
            unsigned char c = text[i];
            // The UTF-8 lead byte gives the length: below 0x80 one byte, below 0xE0 two, below
            // 0xF0 three, otherwise four. Cutting at any other place would hand half a character
            // to the renderer.
            len = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        }
        units.push_back(text.substr(i, len));
        i += len;
    }
    std::string out, line;
    auto flush = [&] {
        while (!line.empty() && line.back() == ' ') line.pop_back();
        if (!out.empty()) out += '\n';
        out += line;
        line.clear();
    };
    for (const std::string& u : units) {
        if (u == "\n") {
            flush();
            continue;
        }
        // A space is not carried to the start of a line, where it would show as an indent.
        if (line.empty() && u == " ") continue;
        // The first unit of a line is taken even when it is wider than the box, so a long kept
        // word still gets placed. Closing punctuation stays on its line too, running past the edge
        // rather than opening the next line. The half pixel absorbs rounding in the measured
        // width.
        if (line.empty() || hangsAtLineEnd(u) || r.measureText(line + u, at).x <= size.x + 0.5f) {
            line += u;
            continue;
        }
        // Past the width: at the line's last space when it has one, else before this unit.
        const size_t space = line.rfind(' ');
        std::string rest;
        if (space != std::string::npos && space > 0) {
            rest = line.substr(space + 1);
            line.resize(space);
        }
        flush();
        line = rest + (u == " " ? "" : u);
    }
    if (!line.empty()) flush();
    broken_.push_back({at, std::move(out)});
    return broken_.back().lines;
}

// Tries the full size first, then steps down one at a time from a guess and returns the first size
// that fits. The floor is returned without being measured, so the caller must still expect an
// overflow; draw() clips for that case.
int Label::fittedFontSize(Renderer& r) const {
    int s = sizeOr(fontSize);
    if (!fit || text.empty() || size.x <= 0) return s;
    const int least = std::min(4, s);
    const bool own = breaksOwnLines();
    // A label that breaks its own lines already has the breaks in its text, so it is measured
    // without a wrap width; passing one could break the lines a second time.
    auto measure = [&](int at) { return own ? r.measureText(shownLines(r, at), at) : r.measureText(text, at, wrap ? size.x : 0); };
    auto fits = [&](int at) {
        Vec2 m = measure(at);
        // Height counts only for wrapped text. A single line is shrunk for its width alone.
        return m.x <= size.x + 0.5f && (!wrap || m.y <= size.y + 0.5f);
    };
    if (fits(s)) return s;
    // Width is close to proportional to the size: start from that guess, then step down.
    Vec2 m = measure(s);
    // At size 26, text 325 wide in a box of 200 gives 26 * 200 / 325 = 16, which saves trying 25
    // down to 17. Wrapped text has no such proportion, because the breaks move with the size, so
    // it starts one below.
    int guess = wrap ? s - 1 : int(float(s) * size.x / std::max(1.f, m.x));
    for (int at = std::clamp(guess, least, s - 1); at > least; --at)
        if (fits(at)) return at;
    return least;
}

void Label::draw(Renderer& r) {
    Rect g = globalRect();
    // The size has to be settled before the lines are fetched, because where they break depends on
    // it.
    const int at = fittedFontSize(r);
    if (fit) r.pushClip({g.x - 2, g.y - 2, g.w + 4, g.h + 4});  // what still cannot fit stays inside
    const std::string& shown = shownLines(r, at);
    const bool wrapHere = wrap && !breaksOwnLines();
    // The shadow is the same text drawn two pixels right and down, first, so that the real text
    // covers it. The clip above is two pixels wider on each side and leaves room for it.
    if (outline.a) {
        Rect s = g;
        s.x += 2;
        s.y += 2;
        drawAligned(r, shown, s, at, outline, align, wrapHere, vcenter);
    }
    drawAligned(r, shown, g, at, color, align, wrapHere, vcenter);
    if (fit) r.popClip();
}

// The control takes the picture's own size; without a picture it keeps an empty size until one is
// set.
ImageRect::ImageRect(std::string name, ImagePtr img) : Control(std::move(name)), image(std::move(img)) {
    mouse = Mouse::Ignore;
    if (image) size = {float(image->width()), float(image->height())};
}

void ImageRect::draw(Renderer& r) {
    if (!image || image->empty()) return;
    Rect g = globalRect();
    // Scales by the tighter side and centres the rest: a 200 x 100 picture in a 300 x 300 box gets
    // scale 1.5, is drawn 300 x 150, and starts 75 below the top.
    if (keepAspect && image->width() > 0 && image->height() > 0) {
        float s = std::min(g.w / image->width(), g.h / image->height());
        float w = image->width() * s, h = image->height() * s;
        g = {g.x + (g.w - w) / 2, g.y + (g.h - h) / 2, w, h};
    }
    r.drawImage(*image, g, tint, flipH);
}

namespace {
// Finds the shade only as the first child. Putting another child in front of it makes the panel
// count as not modal.
const ModalShade* shadeOf(const Node& n) {
    if (n.children().empty()) return nullptr;
    return dynamic_cast<const ModalShade*>(n.children().front().get());
}
// Outside a tree there is no canvas to ask, so a 720 x 1280 one is assumed.
Vec2 canvasOf(const Node& n) { return n.tree() ? n.tree()->canvasSize() : Vec2{720, 1280}; }
}  // namespace

// A second call does nothing, and keeps the first shade's colour. The new shade is moved to the
// front because shadeOf() looks only there, and so that it lies under the panel's other contents.
void Panel::makeModal(Color c) {
    if (shadeOf(*this)) return;
    auto* s = make<ModalShade>(c);
    moveChild(s, 0);
}

// Fills from the canvas origin, not from the panel's corner. Hiding the shade or giving it a zero
// alpha turns the dimming off.
void Panel::drawShade(Renderer& r) const {
    if (const ModalShade* s = shadeOf(*this); s && s->visible && s->shade.a) {
        Vec2 c = canvasOf(*this);
        r.fillRect({0, 0, c.x, c.y}, s->shade);
    }
}

void Panel::draw(Renderer& r) {
    Rect g = globalRect();
    drawShade(r);  // under the panel's own face, not over it
    if (fill.a) r.fillRect(g, fill);
    if (border.a && borderWidth > 0) r.strokeRect(g, border, borderWidth);
}

ModalShade::ModalShade(Color c) : Control(kName), shade(c) {}

// Cancels the parent's offset: under a panel at (60, 200) the shade sits at (-60, -200), which
// lands on the canvas origin. It runs on entering and again in update(), so the shade follows a
// panel that moves or a canvas that changes size.
void ModalShade::cover() {
    Vec2 at = parent() ? parent()->globalPosition() : Vec2{};
    position = {-at.x, -at.y};
    size = canvasOf(*this);
}

void ModalShade::draw(Renderer& r) {
    if (dynamic_cast<const Panel*>(parent())) return;  // the panel drew it under its face
    if (shade.a) r.fillRect(globalRect(), shade);
}

// --- Buttons ---

Button::Button(std::string name, std::string t) : Control(std::move(name), {160, 64}), text(std::move(t)) {}

// The checks are here rather than in pointer(), so a scripted press obeys them too. `dimmed` is
// not among them, and such a button still emits. The emit comes last: nothing here touches the
// button after its handlers have run.
void Button::press() {
    if (disabled || !visibleInTree()) return;
    if (tree()) tree()->playSound("button");
    pressed.emit();
}

// `held` must still be set when the Up event arrives; clearing it before delivery would lose the
// tap.
void Button::pointer(const PointerEvent& e) {
    // A tap: pressed down here and let go over the same control.
    if (e.kind == PointerEvent::Kind::Up && held && globalRect().contains(e.pos)) press();
}

// Disabled looks win over held, and held over hovered. The variants are shaded from the colour
// passed in, so a caller with its own face colour gets matching ones.
void Button::drawFace(Renderer& r, Color normal) {
    Rect g = globalRect();
    Color c = normal;
    if (looksDisabled())
        c = theme().buttonDisabled;
    else if (held)
        c = shade(normal, 0.7f);
    else if (hovered)
        c = shade(normal, 1.25f);
    r.fillRect(g, c);
    r.strokeRect(g, held ? theme().accent : (looksDisabled() ? theme().textDim : theme().frame), 2);
}

void Button::drawCaption(Renderer& r) { drawCaption(r, globalRect()); }

void Button::drawCaption(Renderer& r, Rect g) {
    if (held) g.y += 2;  // the caption sinks with the press
    drawAligned(r, text, g, sizeOr(fontSize), looksDisabled() ? disabledTextColor : textColor, Align::Center, false, true);
}

void Button::draw(Renderer& r) {
    drawFace(r, theme().button);
    drawCaption(r);
}

ImageButton::ImageButton(std::string name, ImagePtr img) : Button(std::move(name)), normal(std::move(img)) {
    if (normal) size = {float(normal->width()), float(normal->height())};
}

void ImageButton::draw(Renderer& r) {
    Rect g = globalRect();
    ImagePtr img = normal;
    // A state with a picture of its own uses it; a state without one falls back to the normal
    // picture, darkened by the tint below.
    if (looksDisabled() && disabledImage) img = disabledImage;
    else if (held && pressedImage) img = pressedImage;
    if (img) {
        Color tint;
        if (looksDisabled() && !disabledImage) tint = {120, 120, 120, 255};
        else if (held && !pressedImage) tint = {190, 190, 190, 255};
        else if (hovered) tint = {255, 255, 255, 255};
        Rect d = g;
        // While held, the picture shrinks by two pixels on each side, but the hit area stays the
        // same.
        if (held) d = {g.x + 2, g.y + 2, g.w - 4, g.h - 4};
        r.drawImage(*img, d, tint);
        if (hovered && !disabled) r.strokeRect(g, theme().accent, 2);
    } else {
        drawFace(r, theme().button);
    }
    drawCaption(r);
}

// --- Ranges ---

void Range::setValue(double v) {
    // NaN compares false with both limits, so the clamp would let it through and it would be
    // stored.
    if (std::isnan(v)) return;
    // std::clamp needs its limits in order, and a range may be set up with minValue above
    // maxValue.
    double lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    // Steps are counted from the lower limit, not from zero: with 5 to 20 and step 4, 12 becomes 5
    // + 2 * 4 = 13. The second clamp matters at the top, where 20 would round to 21; it stays 20,
    // so the maximum can be reached even off the step.
    if (step > 0) v = std::clamp(lo + std::round((v - lo) / step) * step, lo, hi);
    value_ = v;
}

// Compares the stored values, after rounding, so a drag that stays within one step emits nothing.
void Range::setValueByUser(double v) {
    double before = value_;
    setValue(v);
    if (value_ != before) valueChanged.emit(value_);
}

// The signed span makes a reversed range work: from 100 to 0, the value 75 gives -25 / -100 =
// 0.25. The clamp covers limits that were changed after the value was set, and an empty span gives
// 0 instead of a division by zero.
double Range::ratio() const {
    double span = maxValue - minValue;
    return span != 0 ? std::clamp((value_ - minValue) / span, 0.0, 1.0) : 0.0;
}

ProgressBar::ProgressBar(std::string name, Vec2 s) : Range(std::move(name), s) { mouse = Mouse::Ignore; }

void ProgressBar::draw(Renderer& r) {
    Rect g = globalRect();
    r.fillRect(g, back);
    Rect f = g;
    // ratio() lies within 0 to 1, so the fill stays inside the bar and the percentage below has at
    // most three digits.
    f.w = float(g.w * ratio());
    if (f.w > 0) r.fillRect(f, fill);
    r.strokeRect(g, Color{0, 0, 0, 160}, 1);
    if (showPercent) {
        char buf[16];
        std::snprintf(buf, sizeof buf, "%d%%", int(std::round(ratio() * 100)));
        drawAligned(r, buf, g, std::max(12, int(g.h * 0.7f)), theme().text, Align::Center, false, true);
    }
}

Slider::Slider(std::string name, Vec2 s) : Range(std::move(name), s) {}

// At most a third of the width, so there is room to travel, and at least 8 pixels even when the
// slider is smaller; pointer() and draw() therefore both guard against negative travel.
float Slider::knobSize() const { return std::max(8.f, std::min({kMaxKnob, size.y, size.x / 3})); }

void Slider::pointer(const PointerEvent& e) {
    if (disabled) return;
    // The release sets nothing; the value from the last Down or Move stands.
    if (e.kind == PointerEvent::Kind::Up) return;
    Rect g = globalRect();
    // The knob's centre travels between half a knob from either end.
    float k = knobSize(), travel = g.w - k;
    if (travel <= 0) return;
    // On a slider 300 wide and 40 high the knob is 40 and the travel 260, so a touch 150 from the
    // left gives (150 - 20) / 260 = 0.5. Touches in the outer half knob clamp to the ends.
    double t = std::clamp((e.pos.x - g.x - k / 2) / travel, 0.f, 1.f);
    setValueByUser(minValue + t * (maxValue - minValue));
}

void Slider::draw(Renderer& r) {
    Rect g = globalRect();
    float cy = g.y + g.h / 2, k = knobSize();
    // The track spans just the path of the knob's centre, the same mapping pointer() uses, so the
    // filled part ends under the middle of the knob.
    float x0 = g.x + k / 2, travel = std::max(0.f, g.w - k);
    float track = std::max(8.f, std::round(k / 4));
    r.fillRect({x0, cy - track / 2, travel, track}, Color::rgb(0x080a10));
    r.fillRect({x0, cy - track / 2, float(travel * ratio()), track}, disabled ? theme().textDim : theme().accent);
    r.strokeRect({x0 - 1, cy - track / 2 - 1, travel + 2, track + 2}, theme().frame.withAlpha(170), 1);
    float kx = x0 + float(travel * ratio());
    Rect knob{kx - k / 2, cy - k / 2, k, k};
    r.fillRect(knob, held ? theme().accent : theme().text);
    r.strokeRect(knob, theme().frame, 3);
    // Grip lines, so it reads as a thing to take hold of.
    for (int i = -1; i <= 1; ++i)
        r.fillRect({kx + i * k / 6 - 1, cy - k / 4, 2, k / 2}, held ? theme().text : theme().textDim);
}

SpinBox::SpinBox(std::string name, Vec2 s) : Range(std::move(name), s) {}

Rect SpinBox::minusRect() const {
    Rect g = globalRect();
    // The default 220 x 56 box gives ends 55 wide, which leaves half the width for the number.
    float side = std::min(g.w / 4, g.h);
    return {g.x, g.y, side, g.h};
}

Rect SpinBox::plusRect() const {
    Rect g = globalRect();
    float side = std::min(g.w / 4, g.h);
    return {g.x + g.w - side, g.y, side, g.h};
}

// With step 0 any value is allowed and there is no step to move by, so the ends move by 1.
void SpinBox::stepBy(int end, double times) { setValueByUser(value_ + end * times * (step > 0 ? step : 1)); }

// The first step happens at once on Down; update() makes the later ones. Sliding off an end clears
// heldEnd_, and sliding back does not resume: only a new Down sets it again.
void SpinBox::pointer(const PointerEvent& e) {
    if (disabled) return;
    const int end = minusRect().contains(e.pos) ? -1 : plusRect().contains(e.pos) ? 1 : 0;
    if (e.kind == PointerEvent::Kind::Down) {
        heldEnd_ = end;
        heldFor_ = repeats_ = 0;
        if (end) stepBy(end, 1);
    } else if (e.kind == PointerEvent::Kind::Up || end != heldEnd_) {
        heldEnd_ = 0;  // let go, or slid off the end: the repeats stop
    }
}

void SpinBox::update(double dt) {
    // Clears the end as well as returning, so a box disabled in mid-hold does not go on stepping
    // once it is enabled again.
    if (!heldEnd() || disabled) {
        heldEnd_ = 0;
        return;
    }
    heldFor_ += dt;
    // Repeats due by now, counted from the delay, so the rate does not depend on the frame rate.
    const double due = std::floor(std::max(0.0, heldFor_ - kRepeatDelay) * kRepeatRate);
    // After 0.7 s, 0.3 s past the delay at 12 a second gives 3 repeats due, and the loop makes
    // those not made yet. A long frame thus catches up in one update, and past kFastAfter each
    // repeat counts for ten steps.
    for (; repeats_ < due; repeats_ += 1) stepBy(heldEnd_, heldFor_ >= kFastAfter ? 10 : 1);
}

std::optional<std::string> SpinBox::shownText() const {
    char buf[64];
    // Whole steps, and step 0, show a rounded integer. Fractional steps use %g, which drops
    // trailing zeros: 1.50 reads 1.5.
    if (step >= 1 || step == 0)
        std::snprintf(buf, sizeof buf, "%lld", (long long)std::llround(value_));
    else
        std::snprintf(buf, sizeof buf, "%g", value_);
    return std::string(buf) + suffix;
}

void SpinBox::draw(Renderer& r) {
    Rect g = globalRect();
    Rect minus = minusRect(), plus = plusRect();
    r.fillRect(g, theme().entry);
    r.strokeRect(g, theme().frame, 2);
    r.fillRect(minus, heldEnd() < 0 ? theme().buttonPressed : theme().button);
    r.fillRect(plus, heldEnd() > 0 ? theme().buttonPressed : theme().button);
    r.strokeRect(minus, theme().frame, 2);
    r.strokeRect(plus, theme().frame, 2);
    int fs = fontSize > 0 ? fontSize : std::max(14, int(g.h * 0.5f));
    // The signs are drawn as bars, so they are as big as the ends whatever the font.
    auto sign = [&](Rect b, bool vertical) {
        // An end of 55 x 56 gets bars 22 long and 4 thick; the thickness does not go below 4, so
        // the signs stay visible on small boxes.
        float len = std::round(std::min(b.w, b.h) * 0.4f), th = std::max(4.f, std::round(len / 6));
        float cx = b.x + b.w / 2, cy = b.y + b.h / 2;
        Color c = disabled ? theme().textDim : theme().text;
        r.fillRect({std::round(cx - len / 2), std::round(cy - th / 2), len, th}, c);
        if (vertical) r.fillRect({std::round(cx - th / 2), std::round(cy - len / 2), th, len}, c);
    };
    sign(minus, false);
    sign(plus, true);
    drawAligned(r, *shownText(), {minus.x + minus.w, g.y, plus.x - minus.x - minus.w, g.h}, fs, theme().text,
                Align::Center, false, true);
}

// --- Text entry ---

TextEntry::TextEntry(std::string name, Vec2 s) : Control(std::move(name), s) {}

bool TextEntry::focused() const { return tree() && tree()->focusedEntry() == this; }

// Emits even when the text is the same, and checks neither maxLength nor `disabled`; insertText()
// and backspace() do their own checks first.
void TextEntry::setTextByUser(const std::string& t) {
    text = t;
    textChanged.emit(text);
}

// Adds whole characters until maxLength is reached, dropping control characters such as line
// breaks. With 62 of 64 used, pasting five letters adds two. The result is set once, so a paste
// emits one change, and none when nothing was added.
void TextEntry::insertText(const std::string& utf8) {
    if (disabled) return;
    std::string next = text;
    for (size_t i = 0; i < utf8.size();) {
        unsigned char c = utf8[i];
        size_t len = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        if (utf8Length(next) >= maxLength) break;
        if (c >= 0x20) next += utf8.substr(i, len);
        i += len;
    }
    if (next != text) setTextByUser(next);
}

void TextEntry::backspace() {
    if (text.empty() || disabled) return;
    // Steps back over continuation bytes to the lead byte, so a whole character goes: "aé" (61 C3
    // A9) moves from A9 to C3 and leaves "a".
    size_t i = text.size() - 1;
    while (i > 0 && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) --i;
    setTextByUser(text.substr(0, i));
}

void TextEntry::pointer(const PointerEvent& e) {
    if (e.kind == PointerEvent::Kind::Down && tree() && !disabled) tree()->focusEntry(this);
}

void TextEntry::draw(Renderer& r) {
    Rect g = globalRect();
    r.fillRect(g, theme().entry);
    r.strokeRect(g, focused() ? theme().accent : theme().frame, 2);
    int fs = sizeOr(0);
    Rect inner{g.x + 12, g.y, g.w - 24, g.h};
    r.pushClip(g);
    if (text.empty() && !placeholder.empty())
        drawAligned(r, placeholder, inner, fs, theme().textDim, Align::Left, false, true);
    else
        drawAligned(r, text, inner, fs, theme().text, Align::Left, false, true);
    // The caret shows for 30 frames and hides for 30, so its pace follows the frame rate.
    if (focused() && tree() && (tree()->frameCount() / 30) % 2 == 0) {
        float w = text.empty() ? 0 : r.measureText(text, fs).x;
        r.fillRect({inner.x + w + 2, g.y + g.h * 0.2f, 2, g.h * 0.6f}, theme().text);
    }
    r.popClip();
}

// --- Drop-down menu ---

MenuButton::MenuButton(std::string name, std::string t) : Button(std::move(name), std::move(t)) {}

void MenuButton::open() {
    if (disabled) return;
    open_ = true;
    // The last focus is kept between openings. The items may have changed since, so an index that
    // no longer exists falls back to the first entry, or to -1 for an empty list.
    if (focus_ < 0 || focus_ >= int(items.size())) focus_ = items.empty() ? -1 : 0;
    if (tree()) tree()->setOpenMenu(this);
}

void MenuButton::close() {
    open_ = false;
    // Clears the tree's open menu only when it is this one, so a late close() does not drop
    // another menu that has opened since.
    if (tree() && tree()->openMenu() == this) tree()->setOpenMenu(nullptr);
}

void MenuButton::focus(int index) {
    if (index >= 0 && index < int(items.size())) focus_ = index;
}

void MenuButton::pick(int index) {
    if (disabled || index < 0 || index >= int(items.size())) return;
    // Opening the list is a press of the button, as a player's first tap is.
    if (!open_) {
        open();
        pressed.emit();
    }
    // The list is closed before the signal goes out, so a handler sees a closed menu and may open
    // it again.
    focus(index);
    close();
    itemPicked.emit(index);
}

// Emits `pressed` on closing as well as on opening; a handler that needs to tell them apart can
// ask isOpen(), which is already up to date.
void MenuButton::press() {
    if (disabled || !visibleInTree()) return;
    if (tree()) tree()->playSound("button");
    open_ ? close() : open();
    pressed.emit();
}

namespace {
struct ListShape {
    Rect box;
    int columns = 1, rows = 0;
};

// Prefers one column below the button, then one above, then several columns. drawing and hit
// testing both go through this shape, so they agree on where the entries are.
ListShape listShape(const MenuButton& m) {
    Rect g = m.globalRect();
    Vec2 canvas = m.tree() ? m.tree()->canvasSize() : Vec2{720, 1280};
    const int n = int(m.items.size());
    const float ih = std::max(1.f, m.itemHeight);
    const float w = std::max(g.w, 240.f);
    float below = canvas.y - (g.y + g.h), above = g.y;
    ListShape s;
    s.rows = n;
    if (n * ih <= below) {
        s.box = {g.x, g.y + g.h, w, n * ih};
    } else if (n * ih <= above) {
        s.box = {g.x, g.y - n * ih, w, n * ih};  // open upward near the bottom
    } else {
        // Too long for one column on either side: columns across the canvas, on the roomier side,
        // filled top to bottom.
        const float room = std::max(below, above);
        // For 30 entries of 56 on a 1280 high canvas, with the button from 600 to 664, there is
        // 616 below and 600 above. That gives 11 per column, 3 columns, and then 10 rows to even
        // them out: a box 560 high below the button.
        const int perColumn = std::max(1, int(room / ih));
        s.columns = std::max(1, (n + perColumn - 1) / perColumn);
        s.rows = (n + s.columns - 1) / s.columns;
        const float margin = 10, h = s.rows * ih;
        s.box = {margin, below >= above ? g.y + g.h : g.y - h, canvas.x - 2 * margin, h};
    }
    return s;
}
}  // namespace

Rect MenuButton::listRect() const { return listShape(*this).box; }

Rect MenuButton::itemRect(int index) const {
    ListShape s = listShape(*this);
    // The check on rows also keeps the division below away from zero. An index outside the list
    // gives an empty rectangle.
    if (index < 0 || index >= int(items.size()) || s.rows <= 0) return {};
    float colW = s.box.w / float(s.columns);
    // Entries run down a column before starting the next: with 10 rows, index 23 is column 2, row
    // 3.
    int col = index / s.rows, row = index % s.rows;
    return {s.box.x + col * colW, s.box.y + row * itemHeight, colW, itemHeight};
}

int MenuButton::itemAt(Vec2 p) const {
    for (int i = 0; i < int(items.size()); ++i)
        if (itemRect(i).contains(p)) return i;
    return -1;
}

void MenuButton::pointer(const PointerEvent& e) {
    // Taps on the open list arrive here too (the tree routes them while the list is open).
    Rect l = listRect();
    if (open_ && l.contains(e.pos)) {
        int idx = itemAt(e.pos);
        if (idx < 0) return;  // the empty end of the last column
        if (e.kind == PointerEvent::Kind::Move || e.kind == PointerEvent::Kind::Down) focus(idx);
        // A release picks the entry it lands on without looking at where the press began, so a
        // finger may slide along the list before choosing.
        if (e.kind == PointerEvent::Kind::Up) {
            focus(idx);
            close();
            itemPicked.emit(idx);
        }
        return;
    }
    if (e.kind == PointerEvent::Kind::Up && held && globalRect().contains(e.pos)) press();
}

void MenuButton::draw(Renderer& r) {
    drawFace(r, theme().button);
    drawCaption(r);
    Rect g = globalRect();
    // A small arrow tells it opens.
    float ax = g.x + g.w - 22, ay = g.y + g.h / 2;
    // Six one-pixel rows, 12 wide down to 2, each a pixel further in and down, form a triangle
    // pointing down.
    for (int i = 0; i < 6; ++i) r.fillRect({ax - 6 + i, ay - 3 + i, float(12 - 2 * i), 1}, theme().accent);
}

void MenuButton::drawList(Renderer& r) {
    if (!open_) return;
    Rect l = listRect();
    r.fillRect(l, theme().panel.withAlpha(250));
    r.strokeRect(l, theme().frame, 2);
    for (size_t i = 0; i < items.size(); ++i) {
        Rect row = itemRect(int(i));
        if (int(i) == focus_) r.fillRect(row, theme().buttonHover);
        // The top entry of each column gets no line, as it would lie against the list's frame.
        if (row.y > l.y + 1) r.fillRect({row.x + 10, row.y, row.w - 20, 1}, theme().frame.withAlpha(70));
        drawAligned(r, items[i], {row.x + 14, row.y, row.w - 28, row.h}, sizeOr(fontSize), theme().text, Align::Left,
                    false, true);
    }
}

// --- Grid ---

Grid::Grid(std::string name, int cols) : Control(std::move(name)), columns(std::max(1, cols)) { mouse = Mouse::Pass; }

// Only marks the work and asks for an update, so several changes before that update cost one
// layout.
void Grid::relayout() {
    layoutPending_ = true;
    requestUpdate();
}

void Grid::update(double) {
    if (layoutPending_) layout();
    // Takes the grid off the per-frame walk; the next relayout() puts it back through
    // requestUpdate().
    setHasWork(kUpdateWork, false);
}

// Hidden children and nodes that are not controls take no cell. With 4 columns, gaps of 8 and
// cells of 100 x 50, the row starts are 0, 108, 216 and 324, and the fifth cell goes to (0, 58). A
// row is as high as its tallest cell.
void Grid::layout() {
    layoutPending_ = false;
    int col = 0;
    float x = 0, y = 0, rowH = 0;
    for (auto& c : children()) {
        auto* ctl = c->asControl();
        if (!ctl || !ctl->visible) continue;
        ctl->position = {x, y};
        rowH = std::max(rowH, ctl->size.y);
        x += ctl->size.x + separation.x;
        if (++col >= columns) {
            col = 0;
            x = 0;
            y += rowH + separation.y;
            rowH = 0;
        }
    }
    Vec2 c = contentSize();
    // The width does not drop below what it was before, while the height follows the content both
    // ways.
    size = {std::max(size.x, c.x), c.y};
}

Vec2 Grid::contentSize() const {
    float w = 0, h = 0;
    for (auto& c : children()) {
        auto* ctl = c->asControl();
        if (!ctl || !ctl->visible) continue;
        w = std::max(w, ctl->position.x + ctl->size.x);
        h = std::max(h, ctl->position.y + ctl->size.y);
    }
    return {w, h};
}

// --- Scroll area ---

ScrollArea::ScrollArea(std::string name, Vec2 s) : Control(std::move(name), s) { mouse = Mouse::Pass; }

// Scrolling really moves the children, so applied_ is added back to get their unscrolled places;
// otherwise the content would seem to shrink as the view moves down.
Vec2 ScrollArea::contentSize() const {
    float w = 0, h = 0;
    for (auto& c : children()) {
        auto* ctl = c->asControl();
        if (!ctl || !ctl->visible) continue;
        w = std::max(w, ctl->position.x + applied_.x + ctl->size.x);
        h = std::max(h, ctl->position.y + applied_.y + ctl->size.y);
    }
    return {w, h};
}

Vec2 ScrollArea::maxScroll() const {
    Vec2 c = contentSize();
    return {std::max(0.f, c.x - size.x), std::max(0.f, c.y - size.y)};
}

// Moves the children by the difference from the offset they already have: from 40 to 100 shifts
// them by -60. applied_ must match what was last applied, or the error stays in their positions. A
// child added while the area is scrolled therefore needs that offset already taken off its
// position.
void ScrollArea::setScroll(Vec2 s) {
    Vec2 m = maxScroll();
    scroll_ = {std::clamp(s.x, 0.f, m.x), std::clamp(s.y, 0.f, m.y)};
    Vec2 d = applied_ - scroll_;
    if (d.x != 0 || d.y != 0)
        for (auto& c : children()) c->position += d;
    applied_ = scroll_;
}

void ScrollArea::update(double) {
    // Content may have shrunk under the view; at the top-left it cannot be under it, and nothing
    // need be measured (most areas, most frames).
    if (scroll_.x == 0 && scroll_.y == 0 && applied_.x == 0 && applied_.y == 0) return;
    // Setting the same scroll again clamps it to the present maximum: at 300, with content now
    // only 100 longer than the view, it becomes 100 and the children move down by 200.
    setScroll(scroll_);
}

void ScrollArea::draw(Renderer& r) {
    if (back.a) r.fillRect(globalRect(), back);
    Vec2 m = maxScroll();
    if (m.y > 0 && barWidth > 0) {  // a bar tells there is more, and where the view is
        Rect g = globalRect();
        // The bar's share of the height is the view's share of the content: a view of 600 with 300
        // more gives 400, and at scroll 150 it sits 100 down. It keeps at least 24 pixels so it
        // stays visible over very long content.
        float h = std::max(24.f, g.h * g.h / (g.h + m.y));
        float y = g.y + (g.h - h) * (scroll_.y / m.y);
        float x = g.x + g.w - barWidth - 1;
        if (barTrack.a) r.fillRect({x, g.y, barWidth, g.h}, barTrack);
        r.fillRect({x, y, barWidth, h}, barColor);
    }
}

// --- Rich-text log ---

RichTextLog::RichTextLog(std::string name, Vec2 s) : Control(std::move(name), s) { mouse = Mouse::Pass; }

// No line break is added; the caller supplies it. chars_ is a running count, so code that changes
// text_ must change it too.
void RichTextLog::appendText(const std::string& s) {
    text_ += s;
    chars_ += utf8Length(s);
}

void RichTextLog::clear() {
    text_.clear();
    chars_ = 0;
}

int RichTextLog::visibleLines() const {
    float lineH = lineHeight > 0 ? lineHeight : fontSize * 1.3f;
    // The hundredth of a pixel keeps float rounding from losing a line when the box is an exact
    // multiple of the line height, such as 286 at 28.6.
    return lineH > 0 ? std::max(0, int((size.y + 0.01f) / lineH)) : 0;
}

void RichTextLog::draw(Renderer& r) {
    Rect g = globalRect();
    r.pushClip(g);
    std::vector<std::string_view> lines;
    std::string_view all = text_;
    size_t start = 0;
    // A break at the very end adds no empty line: "a\nb\n" gives two lines, so the newest text
    // sits on the last row. Breaks in the middle do keep their empty lines.
    while (start < all.size()) {
        size_t nl = all.find('\n', start);
        if (nl == std::string_view::npos) nl = all.size();
        lines.push_back(all.substr(start, nl - start));
        start = nl + 1;
    }
    // Whole lines only: a line cut through at the top edge reads as noise.
    const float lineH = lineHeight > 0 ? lineHeight : fontSize * 1.3f;
    const size_t rows = size_t(visibleLines());
    const size_t shown = std::min(rows, lines.size());
    const size_t first = followNewest ? lines.size() - shown : 0;
    // Centres the type in its row, counting it as 1.2 times the font size: at size 22 and the
    // default 28.6 line, that is 1.1 pixels. A tighter line height gets no padding rather than a
    // negative one.
    const float pad = std::max(0.f, (lineH - float(fontSize) * 1.2f) / 2);
    for (size_t i = 0; i < shown; ++i)
        r.drawText(lines[first + i], {g.x + 6, g.y + float(i) * lineH + pad}, fontSize, color);
    r.popClip();
}

}  // namespace eng
