#pragma once
// 转场: the soft cut when the main scene is built again. Stopping exploring or a defeat replaces
// the scene at the end of the frame; the fresh scene then comes out of a dark veil instead of
// appearing at once, and after a defeat a short banner says what happened. It stays across scene
// changes (an autoload, above every layer) and only draws: the switch itself keeps its frame.
#include <string>

#include "engine/core/scene_tree.h"
#include "engine/ui/controls.h"

namespace game {

class SceneVeil : public eng::OverlayLayer {
public:
    enum class Cut { None, Stop, Defeat };

    static constexpr int kLayer = 50;
    static constexpr double kFade = 0.45;         // seconds from dark to the fresh scene
    static constexpr double kBannerTime = 2.4;    // seconds the defeat banner shows
    static constexpr const char* kDefeatTitle = "战斗失败";
    static constexpr const char* kDefeatLine = "英雄全部倒下，已返回起源之地";

    SceneVeil();
    // The scene is about to be replaced this way: the next frames fade in from it.
    void cover(Cut cut);
    Cut cut() const { return cut_; }
    // 0 (none) .. 1 (dark) and the banner's 0 .. 1, at game time `now`.
    float darkness(double now) const;
    float bannerAlpha(double now) const;

    // The veil of `tree`, or nullptr when it has none.
    static SceneVeil* of(eng::SceneTree* tree);

    const char* typeName() const override { return "转场"; }
    void draw(eng::Renderer& r) override;

private:
    Cut cut_ = Cut::None;
    double at_ = -1e9;
};

}  // namespace game
