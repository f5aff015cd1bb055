/*
 * Sells souls from two static tables: an offer's position in its table is the code that passes
 * from a shop button into the confirm panel, and from there selects the texts, the soul and the
 * price. The build functions create the controls and connect their signals, while the onEnter
 * methods fill in the pictures, which come from the tree's image store. A purchase writes straight
 * into the shared game state, the purse and the list of owned icons. The confirm panel rereads
 * that state on every update, so its button follows any change made while it is open.
 */
#include "game/panels/soul_shop.h"

#include "engine/core/scene_tree.h"
#include "game/panels/item_shop.h"
#include "game/panels/settings_panels.h"
#include "game/panels/soul_looks.h"
#include "game/ui/screen_layout.h"

namespace game {

// Row order matters, because the row number is the offer code. It is not the soul index: code 0
// sells soul 1 and code 1 sells soul 0. Each price also appears inside its confirm text, so a new
// price has to be entered in both places.
const std::vector<SoulOffer>& soulOffers() {
    static const std::vector<SoulOffer> offers{
        {"to_1", 1, "团团", 2000, Currency::Rubies, "是否要花费2000红宝石购买 兽魂团团？", "已经拥有 兽魂团团 购买失败"},
        {"to_2", 0, "白鹰", 3500, Currency::Rubies, "是否要花费3500红宝石购买 兽魂白鹰？", "已经拥有 兽魂白鹰 购买失败"},
        {"to_3", 15, "白衣邪灵", 2600, Currency::GoldStones, "是否要花费2600金石购买 兽魂白衣邪灵？",
         "已经拥有 兽魂白衣邪灵 购买失败"},
        {"to_4", 13, "灵仙", 4000, Currency::GoldStones, "是否要花费4000金石购买 兽魂灵仙？", "已经拥有 兽魂灵仙 购买失败"},
        {"to_5", 14, "天马使者", 5000, Currency::Rubies, "是否要花费5000红宝石购买 兽魂天马使者？",
         "已经拥有 兽魂天马使者 购买失败"},
    };
    return offers;
}

// Hints have no code; a press finds its row by button name. Their soulIndex only picks the
// picture.
const std::vector<SoulHint>& soulHints() {
    // 灵蛇 is among the souls of the low-grade book, 九尾灵狐 among those of the mid-grade one.
    static const std::vector<SoulHint> hints{
        {"to_6", 3, "灵蛇", "苍岚盟誓书获得", "获取途径： 苍岚盟誓书"},
        {"to_7", 12, "九尾灵狐", "魂契秘典获得", "获取途径： 魂契秘典"},
    };
    return hints;
}

namespace {
const char* shortOf(Currency c) { return c == Currency::Rubies ? "红宝石数量不足！" : "金石数量不足！"; }
const char* currencyName(Currency c) { return c == Currency::Rubies ? "红宝石" : "金石"; }
}  // namespace

// --- The confirm panel --------------------------------------------------------------------------

SoulShopConfirm::SoulShopConfirm(GameState& state) : eng::Panel("兽魂商城提示小面板"), state_(state) {
    // These lists follow the table's order so that `code` indexes them too. The name and question
    // shown come from the lists, but the price charged comes from soulOffers().
    for (const SoulOffer& o : soulOffers()) {
        兽魂价格.push_back(o.price);
        兽魂名字.emplace_back(o.name);
        兽魂介绍.emplace_back(o.confirm);
    }
    eng::FieldTable& f = fields();
    f.bind("code", code);
    f.add("兽魂价格", [this] { return eng::Json(兽魂价格); });
    f.add("兽魂名字", [this] { return eng::Json(兽魂名字); });
    f.add("兽魂介绍", [this] { return eng::Json(兽魂介绍); });
}

// Gives nullptr for a code outside the table (0 to 4 are valid), which callers take as nothing to
// sell. The pointer stays good because the table is static.
const SoulOffer* SoulShopConfirm::offer() const {
    const auto& offers = soulOffers();
    return code >= 0 && size_t(code) < offers.size() ? &offers[size_t(code)] : nullptr;
}

// Runs on entry and again on every update, so the button brightens as soon as the purse reaches
// the price. Each control may still be null.
void SoulShopConfirm::显示() {
    if (code < 0) return;
    const size_t c = size_t(code);
    if (title && c < 兽魂名字.size()) title->text = 兽魂名字[c];
    if (物品功效 && c < 兽魂介绍.size()) 物品功效->text = 兽魂介绍[c];
    // Grey while the purse is short or the soul is already owned; the press still says which.
    if (const SoulOffer* o = offer(); o && 购买) {
        const ShouhunGlobal& souls = state_.Shouhundata;
        // Ownership is decided by the soul's icon being in the owned list, not by its index. An
        // index past the icon list counts as not owned here, and the purchase then stops at its
        // own bounds check.
        const bool owned = size_t(o->soulIndex) < souls.图标源文件.size() &&
                           contains(souls.ImageIcon, souls.图标源文件[size_t(o->soulIndex)]);
        购买->dimmed = owned || state_.HeroData.currency(o->currency) < o->price;
    }
}

void SoulShopConfirm::onEnter() {
    if (tree()) {
        if (const SoulOffer* o = offer(); o && 图标 && !图标->image) 图标->image = soulPicture(tree()->images(), o->soulIndex);
        tree()->report("panel", name());
    }
    显示();
}

void SoulShopConfirm::update(double) { 显示(); }

// The panel stays open after a sale. With 3600 rubies, buying code 1 at 3500 leaves 100, and a
// second press then reports too few rubies rather than ownership, since the price is tested first.
void SoulShopConfirm::_on_购买_pressed() {
    const SoulOffer* o = offer();
    if (!o) return;
    eng::Node* ui = state_.Hero.SceneUI.get();
    ShouhunGlobal& souls = state_.Shouhundata;
    // A reference, so the subtraction below changes the stored balance itself. A balance equal to
    // the price is enough and ends at zero.
    int64_t& purse = state_.HeroData.currency(o->currency);
    // The price is checked before ownership: an owner short of the currency hears about the price.
    if (purse < o->price) {
        state_.CreateTips.创建提示框(ui, shortOf(o->currency));
        return;
    }
    if (size_t(o->soulIndex) >= souls.图标源文件.size()) return;
    const Icon icon = souls.图标源文件[size_t(o->soulIndex)];
    if (contains(souls.ImageIcon, icon)) {
        state_.CreateTips.创建提示框(ui, o->owned);
        return;
    }
    souls.ImageIcon.push_back(icon);
    purse -= o->price;
    state_.CreateTips.创建提示框(ui, "购买成功");
}

// Leaves the name, question and dimming blank until the panel enters the tree and 显示 runs. The
// frame is centred on the 720×1280 screen: 110 + 500 + 110 across, 420 + 440 + 420 down.
std::unique_ptr<SoulShopConfirm> build兽魂商城提示小面板(GameState& state, int code) {
    using namespace shop_look;
    auto panel = std::make_unique<SoulShopConfirm>(state);
    SoulShopConfirm& p = *panel;
    p.code = code;
    p.setRect({110, 420, 500, 440});
    frame(p, "");
    p.title = label(p, "title", {24, 18, 452, 64}, 40);
    p.title->fit = true;
    p.title->color = eng::theme().accent;
    p.title->outline = eng::Color::rgb(0x000000, 160);
    p.图标 = p.make<eng::ImageRect>("图标");
    p.图标->setRect({190, 90, 120, 120});
    p.图标->mouse = eng::Control::Mouse::Ignore;
    p.物品功效 = label(p, "物品功效", {30, 220, 440, 96}, 28);
    p.物品功效->wrap = true;
    p.物品功效->fit = true;
    // The soul's name stays on one line.
    if (code >= 0 && size_t(code) < soulOffers().size()) p.物品功效->keepWhole = {std::string("兽魂") + soulOffers()[size_t(code)].name};
    p.购买 = button(p, "购买", "购买", {30, 328, 210, kTouch}, 34, kBuy);
    p.close = button(p, "close", "关闭", {260, 328, 210, kTouch}, 34, kClose);
    SoulShopConfirm* self = panel.get();
    p.购买->pressed.connect(self->life(), [self] { self->_on_购买_pressed(); });
    p.close->pressed.connect(self->life(), [self] { self->_on_close_pressed(); });
    return panel;
}

// --- The shop -----------------------------------------------------------------------------------

SoulShop::SoulShop(GameState& state) : eng::Panel("兽魂商城"), state_(state) {
    fields().add("ui", [this] { return ui ? eng::Json(ui->path()) : eng::Json(nullptr); });
}

void SoulShop::onEnter() {
    if (!tree()) return;
    // Each button's first child shows the soul it sells or tells of.
    auto dress = [this](const char* button, int soulIndex) {
        // Finds the picture by position, so the image must stay the first child that the cell
        // builder makes. A missing button or a different first child is skipped, and an image
        // already set is kept.
        auto* b = dynamic_cast<eng::Button*>(child(button));
        if (!b || b->children().empty()) return;
        if (auto* img = dynamic_cast<eng::ImageRect*>(b->children().front().get()); img && !img->image)
            img->image = soulPicture(tree()->images(), soulIndex);
    };
    for (const SoulOffer& o : soulOffers()) dress(o.button, o.soulIndex);
    for (const SoulHint& h : soulHints()) dress(h.button, h.soulIndex);
    tree()->report("panel", name());
}

void SoulShop::创建2次面板(int code) {
    // Nothing here clears `ui`; the guard relies on the Ref reading as empty once the confirm
    // panel has been freed.
    if (ui) return;  // one confirm panel at a time
    if (code < 0 || size_t(code) >= soulOffers().size()) return;
    eng::Node* layer = state_.Hero.SceneUI.get();
    if (!layer) return;
    // The UI layer owns the confirm panel, so closing the shop does not close it.
    ui = layer->add(build兽魂商城提示小面板(state_, code));
}

// The toast goes to the shop's parent, so it outlives the shop if that is closed at once. A name
// that matches no hint does nothing.
void SoulShop::获取途径(const std::string& button) {
    for (const SoulHint& h : soulHints())
        if (button == h.button) return state_.CreateTips.创建提示框(parent(), h.toast);
}

std::unique_ptr<SoulShop> build兽魂商城(GameState& state) {
    using namespace shop_look;
    auto shop = std::make_unique<SoulShop>(state);
    SoulShop& s = *shop;
    s.setRect({40, kPanelTop, 640, 880});
    frame(s, "兽魂商城");
    s.close = addCloseButton(s, s.size.x);
    SoulShop* self = shop.get();

    constexpr eng::Vec2 kCellSize{180, 240};
    auto cell = [&](size_t i, const char* name, const std::string& soul, const std::string& caption, bool lit) {
        // Columns start at x 30, 230 and 430, and rows at y 104, 364 and 624. Slot 6 would fall in
        // column 0, so it is moved to column 1 and lands at 230, 624.
        const size_t column = i == 6 ? 1 : i % 3;  // the seventh sits centred under the rest
        const float x = 30 + float(column) * (kCellSize.x + 20), y = 104 + float(i / 3) * (kCellSize.y + 20);
        auto* b = button(s, name, "", {x, y, kCellSize.x, kCellSize.y}, 26, kCell);
        auto* img = b->make<eng::ImageRect>("图标");  // first child: the soul's emblem
        img->setRect({30, 14, 120, 120});
        img->mouse = eng::Control::Mouse::Ignore;
        auto* n = label(*b, "名字", {6, 140, kCellSize.x - 12, 44}, 28);
        n->text = soul;
        n->fit = true;
        auto* l = label(*b, "价格", {6, 186, kCellSize.x - 12, 40}, 22);
        l->fit = true;
        l->text = caption;
        l->color = lit ? eng::theme().accent : eng::theme().textDim;
        return b;
    };
    const auto& offers = soulOffers();
    for (size_t i = 0; i < offers.size(); ++i) {
        const SoulOffer& o = offers[i];
        auto* b = cell(i, o.button, o.name, std::to_string(o.price) + currencyName(o.currency), true);
        // Captured by value, because the loop variable is gone by the time the button is pressed.
        const int code = int(i);
        b->pressed.connect(self->life(), [self, code] { self->创建2次面板(code); });
    }
    const auto& hints = soulHints();
    for (size_t i = 0; i < hints.size(); ++i) {
        // Hints continue the grid after the offers: with five offers they take slots 5 and 6.
        auto* b = cell(offers.size() + i, hints[i].button, hints[i].name, hints[i].caption, false);
        std::string name = hints[i].button;
        b->pressed.connect(self->life(), [self, name] { self->获取途径(name); });
    }
    s.close->pressed.connect(self->life(), [self] { self->_on_close_pressed(); });
    return shop;
}

}  // namespace game
