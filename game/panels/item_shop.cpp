/*
 * Sells items for rubies or gold stones through two panels that share one price table, itemOffers.
 * ItemShop shows a cell per offer; a cell's name is its offer index, which a press turns back into
 * a number to open a PurchasePage as a child of the shop. The page holds a quantity, and 刷新
 * derives the total, the texts and the colours from it, the price and the purse. 购买 runs 刷新 once
 * more, then takes the total from the purse and puts the items in the bag. Outcomes are toasts on
 * SceneUI of Hero.
 */
#include "game/panels/item_shop.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/core/scene_tree.h"
#include "game/panels/item_bag.h"
#include "game/panels/settings_panels.h"
#include "game/state/item_catalogue.h"
#include "game/ui/frame_art.h"
#include "game/ui/screen_layout.h"

namespace game {

// --- Prices and looks ---------------------------------------------------------------------------

const std::vector<ItemOffer>& itemOffers() {
    // The first number is also the item's index in 物品源文件 and in the name records. An offer with no
    // price is listed but not sold, and its currency is then not looked at. Being static, the
    // table keeps the pointers from itemOffer valid.
    static const std::vector<ItemOffer> offers{
        {0, "血瓶", 300, Currency::Rubies},
        {1, "经验瓶", 1000, Currency::Rubies},
        {2, "苍岚盟誓书", 1500, Currency::Rubies},
        {3, "魂契秘典", 500, Currency::GoldStones},
        {4, "混沌归血契", std::nullopt, Currency::Rubies},
        {5, "凝血瓶", 1200, Currency::Rubies},
    };
    return offers;
}

// Matches the index field, not the position, so the table may be reordered. An unknown index gives
// nullptr.
const ItemOffer* itemOffer(int index) {
    for (const ItemOffer& o : itemOffers())
        if (o.index == index) return &o;
    return nullptr;
}

namespace {

const char* currencyName(Currency c) { return c == Currency::Rubies ? "红宝石" : "金石"; }

// The whole text must be a number: "3" gives 3, while "3a" and an empty name give nothing. "-1"
// does parse, and is then turned away by itemOffer, which has no such offer.
std::optional<int> parseIndex(const std::string& s) {
    int v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return v;
}

}  // namespace

namespace shop_look {

// Call it after setRect, since the picture and the title are sized from panel.size, and before
// adding other controls, so that the background lies beneath them.
void frame(eng::Panel& panel, const std::string& title) {
    panel.fill = {0, 0, 0, 0};
    panel.borderWidth = 0;
    panel.makeModal();
    const eng::Vec2 size = panel.size;
    // The size is part of the key, so the page (560x600) and the shop (620x820) each get a picture
    // of their own.
    const std::string key = "shop/panel/" + std::to_string(int(size.x)) + "x" + std::to_string(int(size.y));
    auto* back = panel.add(std::make_unique<ArtImage>("背景", key, [size] {
        return framedPanelArt(nullptr, int(size.x), int(size.y), eng::Color::rgb(0x1e2740));
    }));
    back->setRect({0, 0, size.x, size.y});
    back->keepAspect = false;
    back->mouse = eng::Control::Mouse::Ignore;
    auto* t = label(panel, "标题", {136, 16, size.x - 272, 72}, 40);  // clear of the close button
    t->text = title;
    t->color = eng::theme().accent;
    t->outline = eng::Color::rgb(0x000000, 160);
    t->fit = true;
}

eng::ImageButton* button(eng::Node& parent, const std::string& name, const std::string& caption, eng::Rect r,
                         int fontSize, eng::Color face) {
    auto* b = parent.add(std::make_unique<ArtButton>(name, caption, eng::Vec2{r.w, r.h}, face));
    b->position = {r.x, r.y};
    b->fontSize = fontSize;
    return b;
}

// Ignores the mouse because some of these labels lie on the shop's cells, where the press has to
// reach the button underneath.
eng::Label* label(eng::Node& parent, const std::string& name, eng::Rect r, int fontSize, eng::Align align) {
    auto* l = parent.make<eng::Label>(name);
    l->setRect(r);
    l->fontSize = fontSize;
    l->align = align;
    l->mouse = eng::Control::Mouse::Ignore;
    return l;
}

}  // namespace shop_look

// --- The purchase page --------------------------------------------------------------------------

PurchasePage::PurchasePage(GameState& state) : eng::Panel("购买物品第二页"), state_(state) {
    // This list feeds the field table below; what a purchase costs is read from itemOffers.
    for (const ItemOffer& o : itemOffers())
        if (o.price) 物品价格.emplace_back(o.name, *o.price);
    eng::FieldTable& f = fields();
    f.bind("物品代码", 物品代码);
    f.bind("购买数量", 购买数量);
    f.bind("总价格", 总价格);
    f.add("物品价格", [this] {
        eng::Json j = eng::Json::object();
        for (const auto& [name, price] : 物品价格) j[name] = price;
        return j;
    });
}

// Null both for an unknown code and for an item without a price, so callers can read the price
// without a further check.
const ItemOffer* PurchasePage::offer() const {
    const ItemOffer* o = itemOffer(物品代码);
    return o && o->price ? o : nullptr;
}

// The item record's name comes first, then the offer's; an index neither of them knows gives an
// empty string.
std::string PurchasePage::itemName() const {
    const auto& records = state_.Wup.引用字典物品信息;
    if (物品代码 >= 0 && size_t(物品代码) < records.size() && records[size_t(物品代码)])
        if (const Record::Value* v = records[size_t(物品代码)]->find("Name")) return format(*v);
    const ItemOffer* o = itemOffer(物品代码);
    return o ? o->name : "";
}

// Brings the whole page in line with 购买数量 and the purse. Four 血瓶 cost 4 * 300 = 1200, so a purse
// of 1000 rubies turns the cost red and dims 购买, while exactly 1200 is enough. It changes neither
// the quantity nor the purse, so it can be called at any time.
void PurchasePage::刷新() {
    const auto& icons = state_.Wup.物品源文件;
    if (Icons && tree() && 物品代码 >= 0 && size_t(物品代码) < icons.size())
        Icons->image = itemPicture(tree()->images(), icons[size_t(物品代码)]);
    const ItemOffer* o = offer();
    if (!o) return;  // not for sale: nothing to show or charge
    // Recomputed here and at every change of the box, so the total always matches the quantity.
    // The price cannot overflow: the box stops at kMaxQuantity.
    总价格 = 购买数量 * *o->price;
    if (花费显示) 花费显示->text = std::string("购买需要花费") + currencyName(o->currency) + "数量:" + std::to_string(总价格);
    if (物品名字) 物品名字->text = itemName() + " * " + std::to_string(购买数量);
    // Short of the total: the cost reads red and 购买 greys, and its press still says so.
    const bool short_ = state_.HeroData.currency(o->currency) < 总价格;
    if (花费显示) 花费显示->color = short_ ? kShortPrice : eng::theme().text;
    // Dimmed, not disabled: the press must still arrive for the toast about the shortage.
    if (购买) 购买->dimmed = short_;
}

void PurchasePage::onEnter() {
    if (物品名字) 物品名字->text = itemName();
    if (数量) 数量->setValue(double(购买数量));
    刷新();
    if (tree()) tree()->report("panel", name());
}

// The purse can change while the page is open, so cost and colour are worked out again at every
// update.
void PurchasePage::update(double) { 刷新(); }

void PurchasePage::_on_数量_value_changed(double value) {
    // NaN would pass through clamp, and converting it to an integer is undefined.
    if (!std::isfinite(value)) return;
    // Clamped before the conversion so the value fits, then cut towards zero: 2.7 becomes 2 and
    // 0.5 becomes 0, which counts as no new quantity, as does a negative value.
    const int64_t whole = int64_t(std::trunc(std::clamp(value, -double(kMaxQuantity), double(kMaxQuantity))));
    if (whole >= 1) 购买数量 = whole;
    // 0 keeps the last quantity; the box goes back to showing it.
    else if (数量) 数量->setValue(double(购买数量));
    刷新();
}

void PurchasePage::_on_购买_pressed() {
    const ItemOffer* o = offer();
    if (!o) return;
    // The check and the charge below both use 总价格, so it is brought up to date first.
    刷新();
    eng::Node* ui = state_.Hero.SceneUI.get();
    // A reference into HeroData, picked by the offer's currency: the subtraction below is the
    // payment itself.
    int64_t& purse = state_.HeroData.currency(o->currency);
    // A purse equal to the total passes and ends at 0. When it is short, the method leaves before
    // anything is taken or given.
    if (purse < 总价格) {
        state_.CreateTips.创建提示框(ui, o->currency == Currency::Rubies ? "红宝石数量不足" : "金石数量不足");
        return;
    }
    purse -= 总价格;
    放入背包(state_.Wup, o->index, 购买数量);
    state_.CreateTips.创建提示框(ui, "购买 成功");
}

void PurchasePage::_on_最大_pressed() {
    const ItemOffer* o = offer();
    if (!o || !数量) return;
    // As many as the purse pays for, at least one (whose 购买 then says what is short).
    const int64_t most = std::clamp<int64_t>(state_.HeroData.currency(o->currency) / *o->price, 1, kMaxQuantity);
    // 购买数量 is not written here; it follows through the box's valueChanged signal and
    // _on_数量_value_changed.
    数量->setValueByUser(double(most));
}

std::unique_ptr<PurchasePage> build购买物品第二页(GameState& state, int index) {
    using namespace shop_look;
    auto page = std::make_unique<PurchasePage>(state);
    PurchasePage& p = *page;
    // Set before the page enters play, because onEnter and 刷新 look up name, picture and price by
    // it.
    p.物品代码 = index;
    p.setRect({30, 110, 560, 600});
    frame(p, "购买物品");

    p.Icons = p.make<eng::ImageRect>("Icons");
    p.Icons->setRect({216, 100, 128, 128});
    p.Icons->mouse = eng::Control::Mouse::Ignore;
    p.物品名字 = label(p, "物品名字", {20, 240, 520, 50}, 34);
    p.物品名字->color = eng::theme().accent;
    p.物品名字->fit = true;
    p.花费显示 = label(p, "花费显示", {20, 300, 520, 46}, 28);
    p.花费显示->fit = true;

    label(p, "数量标签", {22, 358, 72, kTouch}, 30)->text = "数量";
    // The − and + ends are 88 px squares: the box is four of them wide.
    p.数量 = p.make<eng::SpinBox>("数量", eng::Vec2{4 * kTouch, kTouch});
    p.数量->position = {94, 358};
    // The box ends at 94 + 4 * 88 = 446, so this button at 454 leaves a gap of 8 and ends at 542,
    // inside the 560 of the page.
    p.最大 = button(p, "最大", "最大", {454, 358, kTouch, kTouch}, 28, kClose);
    p.数量->fontSize = 34;
    p.数量->minValue = 0;  // 0 can be entered and keeps the last quantity
    p.数量->maxValue = double(PurchasePage::kMaxQuantity);
    p.数量->step = 1;

    p.购买 = button(p, "购买", "购买", {40, 480, 230, 92}, 34, kBuy);
    p.close = button(p, "close", "关闭", {290, 480, 230, 92}, 34, kClose);

    PurchasePage* self = page.get();
    // Connected once the controls exist. Typing, the box's ends and 最大 all arrive through this one
    // handler, which keeps 购买数量 at 1 or more.
    p.数量->valueChanged.connect(self->life(), [self](double v) { self->_on_数量_value_changed(v); });
    p.购买->pressed.connect(self->life(), [self] { self->_on_购买_pressed(); });
    p.close->pressed.connect(self->life(), [self] { self->_on_close_pressed(); });
    p.最大->pressed.connect(self->life(), [self] { self->_on_最大_pressed(); });
    return page;
}

// --- The shop -----------------------------------------------------------------------------------

ItemShop::ItemShop(GameState& state) : eng::Panel("物品商城"), state_(state) {
    fields().add("ui", [this] { return ui ? eng::Json(ui->path()) : eng::Json(nullptr); });
}

// Collects the cells from the grid rather than from itemOffers, so whatever buttons the grid holds
// are served. Both lists are emptied first, so entering again does not list a cell twice.
void ItemShop::onEnter() {
    全部按钮.clear();
    所有纹理.clear();
    if (表格容器)
        for (const auto& c : 表格容器->children()) {
            auto* b = dynamic_cast<eng::Button*>(c.get());
            if (!b) continue;
            全部按钮.push_back(b);
            // One entry per button, null when its first child is no picture: update and the loop
            // below use the same position in both lists.
            所有纹理.push_back(b->children().empty() ? nullptr
                                                     : dynamic_cast<eng::ImageRect*>(b->children().front().get()));
            // Copied into the handler, as the press must report its own cell's name after this
            // loop has ended.
            std::string name = b->name();
            b->pressed.connect(life(), [this, name] { 所有按钮信号(name); });
        }
    // Each button's image shows the icon of the item it sells.
    const auto& icons = state_.Wup.物品源文件;
    if (tree())
        for (size_t i = 0; i < 全部按钮.size(); ++i) {
            eng::ImageRect* img = 所有纹理[i];
            const std::optional<int> index = parseIndex(全部按钮[i]->name());
            // Skips a picture that is already set, a name that is no offer's index, and an index
            // past the icon list.
            if (img && !img->image && index && itemOffer(*index) && size_t(*index) < icons.size())
                img->image = itemPicture(tree()->images(), icons[size_t(*index)]);
        }
    update(0);
    if (tree()) tree()->report("panel", name());
}

void ItemShop::update(double) {
    // A cell without a picture cannot be pressed. Checked at every update, so it opens up once a
    // picture is there.
    for (size_t i = 0; i < 全部按钮.size(); ++i) 全部按钮[i]->disabled = !所有纹理[i] || !所有纹理[i]->image;
}

void ItemShop::所有按钮信号(const std::string& name) {
    const std::optional<int> index = parseIndex(name);
    if (!index) return;
    // Offer 4 has no price, so 创建物品第二页 would turn it away without a word; the toast has to come
    // from here.
    if (*index == 4) {
        state_.CreateTips.创建提示框(state_.Hero.SceneUI.get(), "暂时无法购买");
        return;
    }
    创建物品第二页(*index);
}

void ItemShop::创建物品第二页(int index) {
    if (ui) return;  // one page at a time
    const ItemOffer* o = itemOffer(index);
    if (!o || !o->price) return;  // nothing else is sold
    // The page is a child of the shop, so its position counts from the shop's corner: 30 + 560
    // leaves 30 on the right of 620.
    ui = add(build购买物品第二页(state_, index));
}

std::unique_ptr<ItemShop> build物品商城(GameState& state) {
    using namespace shop_look;
    auto shop = std::make_unique<ItemShop>(state);
    ItemShop& s = *shop;
    s.setRect({50, kPanelTop, 620, 820});
    frame(s, "物品商城");
    s.close = addCloseButton(s, s.size.x);

    constexpr eng::Vec2 kCellSize{176, 250};
    // Six offers in three columns make two rows, ending at 110 + 2 * 250 + 24 = 634, above the
    // hint at 670.
    s.表格容器 = s.make<eng::Grid>("表格容器", 3);
    s.表格容器->position = {34, 110};
    s.表格容器->separation = {16, 24};
    s.表格容器->mouse = eng::Control::Mouse::Pass;
    for (const ItemOffer& o : itemOffers()) {
        // The name carries the offer's index to onEnter and 所有按钮信号, so it must stay a plain
        // number.
        auto* b = s.表格容器->add(std::make_unique<ArtButton>(std::to_string(o.index), "", kCellSize, kCell));
        auto* img = b->make<eng::ImageRect>("纹理");  // first child: the item's icon
        img->setRect({24, 16, 128, 128});
        img->mouse = eng::Control::Mouse::Ignore;
        auto* name = label(*b, "名字", {6, 150, kCellSize.x - 12, 44}, 28);
        name->text = o.name;
        name->fit = true;
        auto* price = label(*b, "价格", {6, 196, kCellSize.x - 12, 40}, 24);
        price->fit = true;
        // The amount and the currency run together, as in "300红宝石".
        price->text = o.price ? std::to_string(*o.price) + currencyName(o.currency) : "暂不出售";
        price->color = o.price ? eng::theme().accent : eng::theme().textDim;
        b->dimmed = !o.price;  // the press still says it cannot be bought
    }
    s.表格容器->layout();
    auto* hint = label(s, "提示", {0, 670, 620, 44}, 24);
    hint->text = "点击物品选择购买数量";
    hint->color = eng::theme().textDim;

    ItemShop* self = shop.get();
    s.close->pressed.connect(self->life(), [self] { self->_on_close_pressed(); });
    return shop;
}

}  // namespace game
