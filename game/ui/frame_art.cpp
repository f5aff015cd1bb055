/*
 * Makes and shares generated pictures through an image store, and holds the widgets that draw
 * them. Keys are built from what shapes the picture, such as size, colours and state, and
 * cachedArt calls the maker when a key is missing. Widgets fetch their pictures in onEnter and
 * draw from the pointers they keep. The prepare functions go through the same key builders
 * beforehand, so a widget with equal arguments finds its picture ready.
 */
#include "game/ui/frame_art.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "game/art/ui.h"

namespace game {

namespace {

std::string hex(eng::Color c) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02x%02x%02x%02x", c.r, c.g, c.b, c.a);
    return buf;
}

// Cuts fractions just as the int casts given to makeButton do, so key and picture agree: 120.7 by
// 88 becomes "120x88".
std::string sizeKey(eng::Vec2 s) { return std::to_string(int(s.x)) + "x" + std::to_string(int(s.y)); }

// Each colour is a fixed eight hex digits with alpha last, so face and trim can be joined without
// a separator. Leaving out an input that changes the picture would make different buttons share
// one entry.
std::string buttonKey(eng::Vec2 size, art::ButtonState state, eng::Color face, eng::Color trim) {
    return "frame/button/" + sizeKey(size) + "/" + hex(face) + hex(trim) + "/" + std::to_string(int(state));
}

eng::ImagePtr buttonArt(eng::ImageStore& store, eng::Vec2 size, art::ButtonState state, eng::Color face,
                        eng::Color trim) {
    return cachedArt(store, buttonKey(size, state, face, trim),
                     [&] { return art::makeButton(int(size.x), int(size.y), state, face, trim); });
}

eng::ImagePtr buttonArt(eng::SceneTree* tree, eng::Vec2 size, art::ButtonState state, eng::Color face,
                        eng::Color trim) {
    // Without a tree there is no store, so each call makes a separate picture.
    if (!tree) return art::makeButton(int(size.x), int(size.y), state, face, trim);
    return buttonArt(tree->images(), size, state, face, trim);
}

// The same three states ArtButton::onEnter asks for. A state missing here would be made when the
// button enters instead of ahead of it.
constexpr art::ButtonState kButtonStates[] = {art::ButtonState::Normal, art::ButtonState::Pressed,
                                              art::ButtonState::Disabled};

constexpr eng::Color kTabFace = eng::Color::rgb(0x2e3a56);
constexpr eng::Color kTabLit = eng::Color::rgb(0xc98a2e);
constexpr eng::Color kTabTrimDim = eng::Color::rgb(0x8c7a52);

}  // namespace

eng::ImagePtr cachedArt(eng::ImageStore& store, const std::string& key, const std::function<eng::ImagePtr()>& make) {
    if (eng::ImagePtr img = store.get(key)) return img;
    store.finish(kMainScreenArtJob);  // it may be making this one right now
    // The job may have stored this key while it was being finished, so look again before making
    // the picture a second time.
    if (eng::ImagePtr img = store.get(key)) return img;
    return store.putNew(key, make());
}

eng::ImagePtr cachedArt(eng::SceneTree* tree, const std::string& key, const std::function<eng::ImagePtr()>& make) {
    return tree ? cachedArt(tree->images(), key, make) : make();
}

eng::ImagePtr framedPanelArt(eng::ImageStore& store, int w, int h, eng::Color base, eng::Color trim) {
    std::string key = "frame/panel/" + std::to_string(w) + "x" + std::to_string(h) + "/" + hex(base) + hex(trim);
    return cachedArt(store, key, [&] { return art::makePanel(w, h, base, trim); });
}

eng::ImagePtr framedPanelArt(eng::SceneTree* tree, int w, int h, eng::Color base, eng::Color trim) {
    return tree ? framedPanelArt(tree->images(), w, h, base, trim) : art::makePanel(w, h, base, trim);
}

FramedPanel::FramedPanel(std::string name, eng::Vec2 size, eng::Color b, eng::Color t)
    : eng::Panel(std::move(name), size), base(b), trim(t) {}

// The size and colours are read once here; changing them later does not make a new picture until
// the panel enters again.
void FramedPanel::onEnter() { back_ = framedPanelArt(tree(), int(size.x), int(size.y), base, trim); }

void FramedPanel::draw(eng::Renderer& r) {
    // Before the picture exists, the plain panel is drawn in its place.
    if (back_) r.drawImage(*back_, globalRect());
    else eng::Panel::draw(r);
}

eng::SpriteFramesPtr glowPulseFrames(eng::ImageStore& store, const GlowPulse& pulse) {
    auto frames = std::make_shared<eng::SpriteFrames>();
    eng::Animation& anim = frames->animations[pulse.animation];
    anim.fps = 8;
    anim.loop = true;
    for (size_t i = 0; i < pulse.strengths.size(); ++i) {
        const float strength = pulse.strengths[i];
        // The key holds the pulse's name and frame index but not its size, colour or strength, so
        // two pulses that look different need different names in one store.
        anim.frames.push_back(cachedArt(store, "glow/" + std::string(pulse.name) + ":" + std::to_string(i), [&] {
            eng::ImagePtr ring = art::makeGlowRing(pulse.ringSize, pulse.colour);
            // Edits a copy, leaving the pixels of the ring from makeGlowRing as they were.
            auto img = std::make_shared<eng::Image>(*ring);
            uint32_t* px = img->pixels();
            for (int n = 0; n < img->width() * img->height(); ++n) {
                // Alpha is the top byte and the lower 24 bits are kept: alpha 200 at strength 0.5
                // becomes 100. Strengths must stay within 0 to 1, since 255 at 1.1 gives 280,
                // which wraps to 24 in the byte.
                uint32_t a = px[n] >> 24;
                px[n] = (px[n] & 0x00ffffffu) | (uint32_t(float(a) * strength) << 24);
            }
            img->touch();
            return eng::ImagePtr(img);
        }));
    }
    return frames;
}

void prepareButtonArt(eng::ImageStore& store, eng::Vec2 faceSize, eng::Color face, eng::Color trim) {
    for (art::ButtonState state : kButtonStates) buttonArt(store, faceSize, state, face, trim);
}

void prepareTabButtonArt(eng::ImageStore& store, eng::Vec2 faceSize) {
    prepareButtonArt(store, faceSize, kTabFace, kTabTrimDim);
    // A tab needs a fourth picture, its lit face. These arguments must match those in
    // TabButton::onEnter, or the prepared picture goes unused.
    buttonArt(store, faceSize, art::ButtonState::Normal, kTabLit, kGoldTrim);
}

// --- ArtButton ---

ArtButton::ArtButton(std::string name, std::string text, eng::Vec2 s, eng::Color face, eng::Color trim)
    : eng::ImageButton(std::move(name)), face(face), trim(trim), faceSize(s) {
    this->text = std::move(text);
    // The touch area grows to the minimum on each axis separately while faceSize keeps the drawn
    // size: a 200 by 60 face gets a 200 by 88 area.
    size = {std::max(s.x, kTouch), std::max(s.y, kTouch)};
    disabledTextColor = kOnGreyFace;
}

eng::Rect ArtButton::faceRect() const {
    eng::Rect g = globalRect();
    // A face larger than the control is cut to it. Otherwise the spare room is halved and rounded
    // to whole pixels: a 60 px face in an 88 px height starts 14 px down.
    float w = std::min(faceSize.x, g.w), h = std::min(faceSize.y, g.h);
    return {g.x + std::round((g.w - w) / 2), g.y + std::round((g.h - h) / 2), w, h};
}

void ArtButton::onEnter() {
    normal = buttonArt(tree(), faceSize, art::ButtonState::Normal, face, trim);
    pressedImage = buttonArt(tree(), faceSize, art::ButtonState::Pressed, face, trim);
    disabledImage = buttonArt(tree(), faceSize, art::ButtonState::Disabled, face, trim);
}

void ArtButton::draw(eng::Renderer& r) {
    eng::Rect f = faceRect();
    eng::ImagePtr img = normal;
    // The disabled look wins over the held one, and a missing picture falls back to the normal
    // face.
    if (looksDisabled() && disabledImage) img = disabledImage;
    else if (held && pressedImage) img = pressedImage;
    // While held and dimmed, the face is drawn 2 px smaller on each side; the caption still uses
    // the full rectangle.
    if (img) r.drawImage(*img, held && dimmed ? eng::Rect{f.x + 2, f.y + 2, f.w - 4, f.h - 4} : f);
    if (hovered && !disabled) r.strokeRect(f, eng::theme().accent, 2);
    drawCaption(r, f);
}

// --- TabButton ---

TabButton::TabButton(std::string name, std::string text, eng::Vec2 size)
    : ArtButton(std::move(name), std::move(text), size, kTabFace, kTabTrimDim) {}

void TabButton::onEnter() {
    ArtButton::onEnter();
    activeImage_ = buttonArt(tree(), faceSize, art::ButtonState::Normal, kTabLit, kGoldTrim);
}

void TabButton::draw(eng::Renderer& r) {
    // The lit face shows just while the tab is idle. Held or disabled, an active tab falls through
    // to ArtButton::draw, so those looks still appear.
    if (active && !held && !disabled && activeImage_) {
        eng::Rect g = faceRect();
        r.drawImage(*activeImage_, g);
        textColor = eng::Color::rgb(0xfff6dc);
        drawCaption(r, g);
        // A bright bar under the lit tab ties it to the page below.
        r.fillRect({g.x + 14, g.y + g.h - 3, g.w - 28, 3}, eng::Color::rgb(0xfff0b0));
        return;
    }
    // Rewritten on each draw, so a text colour set from outside does not last.
    textColor = active ? eng::Color::rgb(0xfff6dc) : eng::Color::rgb(0xb9b4a8);
    ArtButton::draw(r);
}

// --- ArtImage ---

ArtImage::ArtImage(std::string name, std::string key, std::function<eng::ImagePtr()> make)
    : eng::ImageRect(std::move(name)), key_(std::move(key)), make_(std::move(make)) {}

void ArtImage::onEnter() {
    // A picture already set is kept, so entering play again does not go back to the store.
    if (!image && make_) image = cachedArt(tree(), key_, make_);
}

}  // namespace game
