#pragma once
// 菜单面板: the menu opened from the bottom bar. Its buttons open the other panels on SceneUI of
// Hero, one at a time: while the panel it opened last is still there, its buttons do nothing.
// Closing the menu leaves that panel open; a menu opened anew starts with none.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/ui/controls.h"
#include "game/state/game_state.h"

namespace game {

// Makes a panel. An empty factory is a button whose panel the game does not have yet: it does
// nothing.
using PanelFactory = std::function<std::unique_ptr<eng::Node>()>;
// Button name, then the panel it opens, in the buttons' order.
using PanelFactories = std::vector<std::pair<std::string, PanelFactory>>;

class MenuPanel : public eng::Control {
public:
    MenuPanel(GameState& state, PanelFactories panels);

    eng::Ref<eng::Node> ui;  // the panel this menu opened last, or none

    // Opens the factory's panel on SceneUI, unless the panel in `ui` is still there.
    void create_res(const PanelFactory& factory);
    // A press on the menu's button of that name.
    void 打开(const std::string& button);
    void _on_close_pressed() { queueFree(); }

    void onEnter() override;
    void draw(eng::Renderer& r) override;
    // While the panel it opened is open, that panel covers the menu: the menu's box is not drawn
    // and cannot be touched, so only one 关闭 shows.
    bool covered() const { return bool(ui); }
    std::optional<eng::Rect> childClip() const override;

private:
    GameState& state_;
    PanelFactories panels_;
};

// The menu's buttons and their panels, as the game has them now.
PanelFactories menuPanelFactories(GameState& state);

// The menu panel's template: full-screen, its box centred.
std::unique_ptr<MenuPanel> build菜单面板(GameState& state);
std::unique_ptr<MenuPanel> build菜单面板(GameState& state, PanelFactories panels);

}  // namespace game
