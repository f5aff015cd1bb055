#pragma once
// The main screen's chrome: generated button faces and backdrops, made once per tree and shared
// through its picture store, so rebuilding the scene after a defeat draws nothing anew.
#include <functional>
#include <span>
#include <string>

#include "engine/core/scene_tree.h"
#include "engine/scene/animated_sprite.h"
#include "engine/ui/controls.h"
#include "game/ui/screen_layout.h"

namespace game {

inline constexpr eng::Color kGoldTrim = eng::Color::rgb(0xe8c35a);
// Lettering on a generated face's grey (disabled or spent) look.
inline constexpr eng::Color kOnGreyFace = eng::Color::rgb(0xececea);
// A price the purse cannot meet.
inline constexpr eng::Color kShortPrice = eng::Color::rgb(0xff6a5a);

// The main screen's pictures are made on the picture store's helper while the player signs in,
// in one job of this name; a picture asked for before it is done waits for it (or makes it, when
// the job has not started).
inline constexpr const char* kMainScreenArtJob = "art/main-screen";

// The picture under `key` in the store (the tree's), made by `make` the first time. Without a
// tree it is simply made.
eng::ImagePtr cachedArt(eng::ImageStore& store, const std::string& key, const std::function<eng::ImagePtr()>& make);
eng::ImagePtr cachedArt(eng::SceneTree* tree, const std::string& key, const std::function<eng::ImagePtr()>& make);

// A framed button whose faces (normal, pressed, disabled) are generated for its face size and
// colours when it enters play. The caption is its text. Its touch area (its size) is never under a
// thumb's 88 px: a smaller face is drawn centred in it.
class ArtButton : public eng::ImageButton {
public:
    ArtButton(std::string name, std::string text, eng::Vec2 faceSize, eng::Color face, eng::Color trim = kGoldTrim);
    eng::Color face, trim;
    eng::Vec2 faceSize;
    eng::Rect faceRect() const;  // where the face is drawn, in canvas pixels
    void onEnter() override;
    void draw(eng::Renderer& r) override;
};

// A tab of a row of tabs: a framed button that looks lit while its page is the one shown.
class TabButton : public ArtButton {
public:
    TabButton(std::string name, std::string text, eng::Vec2 size);
    bool active = false;
    void onEnter() override;
    void draw(eng::Renderer& r) override;

private:
    eng::ImagePtr activeImage_;
};

// The bags' cells: one that holds something, and an empty one.
inline constexpr eng::Color kCellBase = eng::Color::rgb(0x1e2740);
inline constexpr eng::Color kEmptyCellBase = eng::Color::rgb(0x161a24);
inline constexpr eng::Color kEmptyCellTrim = eng::Color::rgb(0x5a5e68);

// A generated framed panel picture of the given size (the look every panel of the frame shares).
eng::ImagePtr framedPanelArt(eng::SceneTree* tree, int w, int h, eng::Color base, eng::Color trim = kGoldTrim);
eng::ImagePtr framedPanelArt(eng::ImageStore& store, int w, int h, eng::Color base, eng::Color trim = kGoldTrim);

// A panel drawn as a framed panel picture of its size, made when it enters play.
class FramedPanel : public eng::Panel {
public:
    FramedPanel(std::string name, eng::Vec2 size, eng::Color base, eng::Color trim = kGoldTrim);
    eng::Color base, trim;
    void onEnter() override;
    void draw(eng::Renderer& r) override;

private:
    eng::ImagePtr back_;
};

// A cell's glow: a ring of that size and colour at each strength (alpha scaled), looping at 8 frames
// a second as animation `animation`; frame i is kept under "glow/<name>:<i>".
struct GlowPulse {
    const char* name;
    int ringSize;
    eng::Color colour;
    std::span<const float> strengths;
    const char* animation;
};
eng::SpriteFramesPtr glowPulseFrames(eng::ImageStore& store, const GlowPulse& pulse);

// The faces an ArtButton (or a TabButton) of that face size and those colours takes, made into
// the store ahead of it.
void prepareButtonArt(eng::ImageStore& store, eng::Vec2 faceSize, eng::Color face, eng::Color trim = kGoldTrim);
void prepareTabButtonArt(eng::ImageStore& store, eng::Vec2 faceSize);

// An image that takes its picture from the store when it enters play.
class ArtImage : public eng::ImageRect {
public:
    ArtImage(std::string name, std::string key, std::function<eng::ImagePtr()> make);
    void onEnter() override;

private:
    std::string key_;
    std::function<eng::ImagePtr()> make_;
};

}  // namespace game
