#pragma once
// 底部按钮: the bottom bar. Each press makes a new panel of its button's kind on 面板父节点; the
// bar keeps no record of what it opened, so a second press opens a second panel.
#include <memory>
#include <string>

#include "engine/ui/controls.h"
#include "game/panels/menu_panel.h"
#include "game/state/game_state.h"

namespace game {

class BottomBar : public eng::Control {
public:
    BottomBar(PanelFactories panels);

    eng::Ref<eng::Node> 面板父节点;  // the layer that receives the panels, set by the scene

    // A press on the bar's button of that name.
    void 打开(const std::string& button);
    // The opaque colour the bar stands on, when the scene knows it: with it, the bar's own picture
    // is drawn once and kept.
    eng::Color ground{0, 0, 0, 0};

    void onEnter() override;
    void draw(eng::Renderer& r) override;

private:
    void paintBack(eng::Renderer& r, eng::Rect g) const;
    PanelFactories panels_;
    eng::ImagePtr back_;
    eng::LayerId layer_;
};

// The bar's buttons and their panels, as the game has them now.
PanelFactories bottomBarFactories(GameState& state);

// The bar as the main scene places it, along the bottom edge.
std::unique_ptr<BottomBar> build底部按钮(GameState& state);
// Its pictures (the back, the buttons' faces), made into the store ahead of it.
void prepareBottomBarArt(eng::ImageStore& store);
std::unique_ptr<BottomBar> build底部按钮(PanelFactories panels);

}  // namespace game
