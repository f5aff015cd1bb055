/*
 * Shows a two-column grid of heroes in which a press does not sell anything but raises a tip
 * saying how that hero is obtained. One static table drives it all: the builder makes a button per
 * entry, onEnter finds the buttons again by name to add portraits, and a press looks its tip up by
 * the same name.
 */
#include "game/panels/hero_shop.h"

#include "engine/core/scene_tree.h"
#include "game/battle/hero_looks.h"
#include "game/panels/item_shop.h"
#include "game/panels/settings_panels.h"

namespace game {

const std::vector<HeroShopEntry>& heroShopEntries() {
    // The button text serves as node name, caption and lookup key, so it must be unique; the
    // number picks the portrait.
    static const std::vector<HeroShopEntry> entries{
        {"虎圣", 13, "获取途径 10级地图掉落"},
        {"赛博夜影", 0, "获取途径 论坛兑换码"},
        {"光神", 12, "获取途径 40级已上地图掉落"},
        {"影王", 2, "获取途径 40级已上地图掉落"},
    };
    return entries;
}

HeroShop::HeroShop(GameState& state) : eng::Panel("英雄商城"), state_(state) {}

void HeroShop::onEnter() {
    if (!tree()) return;
    // Each button's first child shows the hero's portrait.
    for (const HeroShopEntry& e : heroShopEntries()) {
        auto* b = dynamic_cast<eng::Button*>(child(e.button));
        if (!b || b->children().empty()) continue;
        if (auto* img = dynamic_cast<eng::ImageRect*>(b->children().front().get()); img && !img->image)
            img->image = heroPicture(tree()->images(), Icon::hero(e.heroCode));
    }
    tree()->report("panel", name());
}

// The first matching entry wins, and an unknown name does nothing.
void HeroShop::获取途径(const std::string& button) {
    for (const HeroShopEntry& e : heroShopEntries())
        if (button == e.button) return state_.CreateTips.创建提示框(parent(), e.toast);
}

std::unique_ptr<HeroShop> build英雄商城(GameState& state) {
    using namespace shop_look;
    auto shop = std::make_unique<HeroShop>(state);
    HeroShop& s = *shop;
    s.setRect({70, 280, 580, 730});
    frame(s, "英雄商城");
    s.close = addCloseButton(s, s.size.x);

    HeroShop* self = shop.get();
    constexpr eng::Vec2 kCellSize{240, 260};
    const auto& entries = heroShopEntries();
    for (size_t i = 0; i < entries.size(); ++i) {
        const HeroShopEntry& e = entries[i];
        // Integer division gives the row and the remainder the column: entry 3 lands at x = 36 +
        // 268 = 304, y = 110 + 284 = 394, ending at 654, just above the hint at 664. A fifth entry
        // would run into it.
        const float x = 36 + float(i % 2) * (kCellSize.x + 28), y = 110 + float(i / 2) * (kCellSize.y + 24);
        auto* b = button(s, e.button, "", {x, y, kCellSize.x, kCellSize.y}, 28, kCell);
        auto* img = b->make<eng::ImageRect>("头像");  // first child: the portrait
        img->setRect({40, 16, 160, 160});
        // Lets a press on the portrait reach the button beneath.
        img->mouse = eng::Control::Mouse::Ignore;
        auto* n = label(*b, "名字", {6, 186, kCellSize.x - 12, 56}, 32);
        n->text = e.button;
        n->fit = true;
        std::string name = e.button;
        b->pressed.connect(self->life(), [self, name] { self->获取途径(name); });
    }
    auto* hint = label(s, "提示", {0, 664, 580, 40}, 24);
    hint->text = "点击英雄查看获取途径";
    hint->color = eng::theme().textDim;
    s.close->pressed.connect(self->life(), [self] { self->_on_close_pressed(); });
    return shop;
}

}  // namespace game
