/*
 * Puts a full-screen menu over the game and turns each button press into a panel on the scene's UI
 * layer. The builder makes one button per factory entry; a press hands its name to 打开, which finds
 * the factory, and create_res runs it. The reference in `ui` is the shared state: it blocks a
 * second panel, and through covered() it hides the menu's box and shade while the opened panel
 * lives.
 */
#include "game/panels/menu_panel.h"

#include "engine/core/scene_tree.h"
#include "game/art/ui.h"
#include "game/panels/bond_view.h"
#include "game/panels/daily_welfare.h"
#include "game/panels/hero_shop.h"
#include "game/panels/item_shop.h"
#include "game/panels/offline_idle.h"
#include "game/panels/settings_panels.h"
#include "game/panels/soul_shop.h"
#include "game/ui/frame_art.h"

namespace game {

MenuPanel::MenuPanel(GameState& state, PanelFactories panels)
    : eng::Control("菜单面板", {720, 1280}), state_(state), panels_(std::move(panels)) {
    // Full-screen, so a tap beside the box does not reach the screen under the menu.
    fields().add("ui", [this] { return ui ? eng::Json(ui->path()) : eng::Json(nullptr); });
}

// The checks run before the factory does, so no panel is built without a place to go. The
// empty-factory test is needed because calling an empty std::function throws.
void MenuPanel::create_res(const PanelFactory& factory) {
    if (ui) return;  // the panel opened last is still there
    if (!factory) return;
    eng::Node* layer = state_.Hero.SceneUI.get();
    if (!layer) return;  // nowhere to show it
    std::unique_ptr<eng::Node> panel = factory();
    if (!panel) return;
    // The layer owns the panel and `ui` only refers to it, which is why the panel outlives a
    // closed menu.
    ui = layer->addChild(std::move(panel));
}

// The first entry of that name wins, so names must be unique; an unknown name does nothing.
void MenuPanel::打开(const std::string& button) {
    for (auto& [name, factory] : panels_)
        if (name == button) return create_res(factory);
}

void MenuPanel::onEnter() {
    if (eng::SceneTree* t = tree()) t->report("panel", name());
}

void MenuPanel::draw(eng::Renderer& r) {
    if (!covered()) r.fillRect(globalRect(), eng::Color::rgb(0x05070c, 150));  // else the cover shades
}

// An empty rectangle clips the box and buttons away entirely; nullopt leaves them unclipped.
std::optional<eng::Rect> MenuPanel::childClip() const {
    if (covered()) return eng::Rect{0, 0, 0, 0};
    return std::nullopt;
}

// The factories hold `state` by reference, so it must outlive the menu that keeps them. They run
// at the press, not here.
PanelFactories menuPanelFactories(GameState& state) {
    (void)state;  // the panels below will need it
    // One entry a line: each panel's own work fills its line.
    return {
        {"下线挂机", []() -> std::unique_ptr<eng::Node> { return build下线挂机(); }},
        {"每日福利", [&state]() -> std::unique_ptr<eng::Node> { return build每日福利(state); }},
        {"兽魂商城", [&state]() -> std::unique_ptr<eng::Node> { return build兽魂商城(state); }},
        {"辅助", [&state]() -> std::unique_ptr<eng::Node> { return build辅助功能(state); }},
        {"物品商城", [&state]() -> std::unique_ptr<eng::Node> { return build物品商城(state); }},
        {"羁绊查看", [&state]() -> std::unique_ptr<eng::Node> { return build羁绊查看(state); }},
        {"英雄商城", [&state]() -> std::unique_ptr<eng::Node> { return build英雄商城(state); }},
        {"好评支持", {}},  // the press has no effect
    };
}

std::unique_ptr<MenuPanel> build菜单面板(GameState& state) { return build菜单面板(state, menuPanelFactories(state)); }

namespace {
constexpr eng::Rect kBox{70, 330, 580, 540};  // the menu's box, centred on the screen
constexpr eng::Vec2 kButton{240, 88};
}  // namespace

// The menu gets its own copy of `panels`, since the loop below still reads this one.
std::unique_ptr<MenuPanel> build菜单面板(GameState& state, PanelFactories panels) {
    auto menu = std::make_unique<MenuPanel>(state, panels);

    menu->add(std::make_unique<ArtImage>("底框", "frame/menu-box", [] {
        return art::makePanel(int(kBox.w), int(kBox.h), eng::Color::rgb(0x1e2740), kGoldTrim);
    }))->setRect(kBox);
    auto* title = menu->make<eng::Label>("标题", "菜单");
    title->setRect({kBox.x, kBox.y + 18, kBox.w, 72});
    title->align = eng::Align::Center;
    title->fontSize = 40;
    title->color = eng::theme().accent;
    title->outline = eng::Color::rgb(0x000000, 160);

    MenuPanel* self = menu.get();
    // Centres two columns with a gap of 20: 70 + (580 - 480 - 20) / 2 = 110, so the columns start
    // at x 110 and 370.
    const float left = kBox.x + (kBox.w - 2 * kButton.x - 20) / 2;
    for (size_t i = 0; i < panels.size(); ++i) {
        const std::string& name = panels[i].first;
        auto* b = menu->add(std::make_unique<ArtButton>(name, name, kButton, eng::Color::rgb(0x35507e)));
        // Entries fill row by row: entry 3 lands in column 1, row 1, at (370, 534).
        b->position = {left + float(i % 2) * (kButton.x + 20), kBox.y + 104 + float(i / 2) * 100};
        b->fontSize = 30;
        // `name` is captured by copy, because the vector it refers to dies when this function
        // returns.
        b->pressed.connect(self->life(), [self, name] { self->打开(name); });
        if (name == "每日福利") b->add(makeWelfareDot(state));
    }

    auto* close = addCloseButton(*menu, kBox.w);
    // The button was placed as if the box began at 0,0; the menu's origin is the screen's corner,
    // so the box's offset is added.
    close->position += eng::Vec2{kBox.x, kBox.y};
    close->pressed.connect(self->life(), [self] { self->_on_close_pressed(); });
    return menu;
}

}  // namespace game
