#pragma once
// The player's two settings and the guide: 辅助功能 sets the auto-heal threshold 加血百分比 of
// AddHp, 音效调节 the master bus volume in decibels (and 音效数值 of HeroData), 攻略 shows how
// to play. Also the small framed box these panels and the offline panels share.
#include <memory>
#include <string>

#include "engine/ui/controls.h"
#include "game/state/game_state.h"
#include "game/ui/frame_art.h"

namespace game {

// Lays `panel` out as a modal framed box of `size`, centred on the 720×1280 screen (never above
// the toast band), with `title` across its top and a `close` button in its top right corner, which
// the function returns.
ArtButton* dressSmallPanel(eng::Panel& panel, eng::Vec2 size, const std::string& title);
// Where a panel of `size` goes: centred, and below the toast band.
eng::Rect panelBox(eng::Vec2 size);
// A panel's close button, at the top right corner of a panel `panelWidth` wide: 112×64 on an
// 88 px tall touch area.
ArtButton* addCloseButton(eng::Node& panel, float panelWidth, const std::string& caption = "关闭");

// "%0.1f" of the threshold, read back, times 100, as a plain number: 0.3 → "30", 1 → "100".
std::string healPercentText(double threshold);

class AssistPanel : public eng::Panel {
public:
    static constexpr double kStep = 0.1;  // the label shows tenths, so the slider moves in them

    explicit AssistPanel(GameState& state);
    eng::Slider* 滑块 = nullptr;
    eng::Label* 百分比 = nullptr;
    eng::Button* close = nullptr;

    void _on_滑块_value_changed(double value);
    void _on_close_pressed() { queueFree(); }
    const char* typeName() const override { return "辅助功能"; }
    void onEnter() override;

private:
    GameState& state_;
};
std::unique_ptr<AssistPanel> build辅助功能(GameState& state);

class VolumePanel : public eng::Panel {
public:
    // The mixer has 128 steps: below about −48 dB the master volume rounds to silence, so the
    // slider stops at −40 dB and its whole travel can be heard.
    static constexpr double kMinDb = -40, kMaxDb = 0, kStepDb = 0.5;
    // How far along the slider `db` lies, 0 to 1: what the label shows in percent.
    static double travel(double db);

    explicit VolumePanel(GameState& state);
    eng::Slider* 滑块 = nullptr;
    eng::Label* 数值 = nullptr;  // how far up the slider is, in percent
    eng::Button* close = nullptr;
    // Opens the platform's settings sheet; there only where the platform has one.
    eng::Button* 存档 = nullptr;

    void _on_滑块_value_changed(double value);
    void _on_close_pressed() { queueFree(); }
    const char* typeName() const override { return "音效调节"; }
    void onEnter() override;

private:
    void show(double value);
    GameState& state_;
};
std::unique_ptr<VolumePanel> build音效调节(GameState& state);

// The guide's text: how to play, in the game's words.
const std::string& guideText();

class GuidePanel : public eng::Panel {
public:
    GuidePanel();
    eng::Label* 内容 = nullptr;
    eng::Button* close = nullptr;

    void _on_close_pressed() { queueFree(); }
    const char* typeName() const override { return "攻略"; }
    void onEnter() override;
};
std::unique_ptr<GuidePanel> build攻略();

}  // namespace game
