#pragma once
// 物品商城: the item shop. Its grid holds one button per item index; a press opens the purchase page
// 购买物品第二页 inside the shop (one at a time), which takes any quantity and charges rubies or gold
// stones by the item's price. The high-grade soul book is shown but not for sale.
//
// Also the shop look the three shops share: a framed panel with a title and a close button.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/gfx/image.h"
#include "engine/ui/controls.h"
#include "game/state/game_state.h"

namespace game {

// --- Prices -------------------------------------------------------------------------------------

struct ItemOffer {
    int index;               // item index
    const char* name;        // the item's name, as the price table keys it
    std::optional<int64_t> price;  // unit price; nothing: not for sale
    Currency currency;
};
// Items 0-5 in index order.
const std::vector<ItemOffer>& itemOffers();
// The offer of item `index`, or none outside 0-5.
const ItemOffer* itemOffer(int index);

// --- The purchase page --------------------------------------------------------------------------

class PurchasePage : public eng::Panel {
public:
    static constexpr int64_t kMaxQuantity = 9999;

    explicit PurchasePage(GameState& state);

    int 物品代码 = 0;         // the item index; set before the page enters play
    int64_t 购买数量 = 1;
    int64_t 总价格 = 0;
    std::vector<std::pair<std::string, int64_t>> 物品价格;  // unit prices by item name

    eng::Label* 花费显示 = nullptr;
    eng::ImageRect* Icons = nullptr;
    eng::Label* 物品名字 = nullptr;
    eng::SpinBox* 数量 = nullptr;
    eng::Button* 购买 = nullptr;
    eng::Button* close = nullptr;
    eng::Button* 最大 = nullptr;  // the quantity the purse pays for, in one press

    // The item's name: its information record's Name, else the price table's.
    std::string itemName() const;
    // Recomputes the total and what the labels show.
    void 刷新();

    void _on_数量_value_changed(double value);
    void _on_购买_pressed();
    void _on_close_pressed() { queueFree(); }
    void _on_最大_pressed();

    const char* typeName() const override { return "购买物品第二页"; }
    void onEnter() override;
    void update(double dt) override;

private:
    const ItemOffer* offer() const;
    GameState& state_;
};

// --- The shop -----------------------------------------------------------------------------------

class ItemShop : public eng::Panel {
public:
    explicit ItemShop(GameState& state);

    eng::Grid* 表格容器 = nullptr;
    std::vector<eng::Button*> 全部按钮;
    std::vector<eng::ImageRect*> 所有纹理;
    eng::Ref<PurchasePage> ui;  // the purchase page opened last, or none
    eng::Button* close = nullptr;

    void 所有按钮信号(const std::string& name);
    void 创建物品第二页(int index);
    void _on_close_pressed() { queueFree(); }  // its page is its child and goes with it

    const char* typeName() const override { return "物品商城"; }
    void onEnter() override;
    void update(double dt) override;

private:
    GameState& state_;
};

std::unique_ptr<ItemShop> build物品商城(GameState& state);
// The page for item `index`, laid out to sit inside the shop.
std::unique_ptr<PurchasePage> build购买物品第二页(GameState& state, int index);

// --- The shops' shared look ---------------------------------------------------------------------

namespace shop_look {
// Turns `panel` into a framed shop box of its size with a centred title; the backdrop is drawn
// first, under everything added later.
void frame(eng::Panel& panel, const std::string& title);
// A framed button of the shops' kind.
eng::ImageButton* button(eng::Node& parent, const std::string& name, const std::string& caption, eng::Rect r,
                         int fontSize, eng::Color face);
eng::Label* label(eng::Node& parent, const std::string& name, eng::Rect r, int fontSize,
                  eng::Align align = eng::Align::Center);
inline constexpr eng::Color kBuy = eng::Color::rgb(0x2f8a4c);
inline constexpr eng::Color kClose = eng::Color::rgb(0x505868);
inline constexpr eng::Color kCell = eng::Color::rgb(0x2e3a56);
}  // namespace shop_look

}  // namespace game
