/*
 * Builds the bottom bar from a list of button names and panel factories, and opens panels from it.
 * The builder lays out one button per entry and connects its press to 打开(), which looks the name
 * up in the bar's own copy of the list and adds the new panel to 面板父节点. The back is fetched on
 * entry and painted either directly or through a cached layer.
 */
#include "game/shell/bottom_bar.h"

#include "game/panels/daily_welfare.h"

#include "game/panels/gift_codes.h"
#include "game/panels/settings_panels.h"
#include "game/ui/frame_art.h"
#include "game/ui/screen_layout.h"

namespace game {

namespace {
constexpr eng::Vec2 kBarSize{720, 1280 - kBottomBarTop};
constexpr eng::Vec2 kButton{156, kTouch};
constexpr eng::Color kBarBase = eng::Color::rgb(0x2a2116);
constexpr eng::Color kButtonFace = eng::Color::rgb(0xa8402c);
}  // namespace

BottomBar::BottomBar(PanelFactories panels)
    : eng::Control("底部按钮", kBarSize), panels_(std::move(panels)) {
    mouse = Mouse::Ignore;
    fields().add("面板父节点", [this] { return 面板父节点 ? eng::Json(面板父节点->path()) : eng::Json(nullptr); });
}

void BottomBar::打开(const std::string& button) {
    // Without a parent layer, or with an empty factory for the name, a press does nothing.
    eng::Node* parent = 面板父节点.get();
    if (!parent) return;
    for (auto& [name, factory] : panels_) {
        if (name != button) continue;
        if (!factory) return;
        if (std::unique_ptr<eng::Node> panel = factory()) parent->addChild(std::move(panel));
        return;
    }
}

void BottomBar::onEnter() { back_ = framedPanelArt(tree(), int(size.x), int(size.y), kBarBase); }

void BottomBar::draw(eng::Renderer& r) {
    const eng::Rect g = globalRect();
    // Only a fully opaque ground allows the cached layer; the default alpha of 0 paints the back
    // afresh on each draw.
    if (ground.a != 255) return paintBack(r, g);
    r.drawCached(layer_, back_ ? back_->version() : 0, g, ground, [this, g](eng::Renderer& to) { paintBack(to, g); });
}

void BottomBar::paintBack(eng::Renderer& r, eng::Rect g) const {
    if (back_)
        r.drawImage(*back_, g);
    else
        r.fillRect(g, kBarBase);
    r.fillRect({g.x, g.y, g.w, 3}, kGoldTrim);  // the gold edge along the top
}

PanelFactories bottomBarFactories(GameState& state) {
    return {
        {"菜单", [&state]() -> std::unique_ptr<eng::Node> { return build菜单面板(state); }},
        {"兑换码", [&state]() -> std::unique_ptr<eng::Node> { return build兑换码(state); }},
        {"音效调节", [&state]() -> std::unique_ptr<eng::Node> { return build音效调节(state); }},
        {"攻略", []() -> std::unique_ptr<eng::Node> { return build攻略(); }},
    };
}

std::unique_ptr<BottomBar> build底部按钮(GameState& state) {
    auto bar = build底部按钮(bottomBarFactories(state));
    // Buttons carry their factory's name as node name, which is how this one is found.
    if (eng::Node* menu = bar->child("菜单")) menu->add(makeWelfareDot(state));  // 每日福利 is behind it
    return bar;
}

// Sizes and colours must match those used by onEnter() and the builder, or the pictures made ahead
// are not the ones drawn.
void prepareBottomBarArt(eng::ImageStore& store) {
    framedPanelArt(store, int(kBarSize.x), int(kBarSize.y), kBarBase);
    prepareButtonArt(store, kButton, kButtonFace);
}

std::unique_ptr<BottomBar> build底部按钮(PanelFactories panels) {
    // Passes a copy, since the loop below still needs the list.
    auto bar = std::make_unique<BottomBar>(panels);
    bar->position = {0, kBottomBarTop};
    BottomBar* self = bar.get();
    // Equal gaps before, between and after the buttons: four give (720 - 624) / 5 = 19.2, so they
    // start at 19.2, 194.4, 369.6 and 544.8. Five would give -10 and overlap.
    const float gap = (bar->size.x - float(panels.size()) * kButton.x) / float(panels.size() + 1);
    float x = gap;
    for (auto& [name, factory] : panels) {
        auto* b = bar->add(std::make_unique<ArtButton>(name, name, kButton, kButtonFace));
        b->position = {x, (bar->size.y - kButton.y) / 2};
        b->fontSize = 28;
        // The handler needs its own string, because name refers into the parameter, which is gone
        // once the bar is returned.
        std::string n = name;
        b->pressed.connect(self->life(), [self, n] { self->打开(n); });
        x += kButton.x + gap;
    }
    return bar;
}

}  // namespace game
