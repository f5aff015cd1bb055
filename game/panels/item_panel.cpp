/*
 * Builds the panel for one held item and carries out its use. buildItemPanel makes the controls
 * and sets Code; onEnter then fills in picture, name and effect from the Wup lists, and update
 * keeps the held count current. A press on 使用 checks the count and branches on Code: potions go to
 * heal or add_exp, which spend one per deployed hero who can take it, and soul books go to
 * useBook, which spends one and draws from bookTable. Counts, gold stones and owned souls are
 * written straight into the shared GameState.
 */
#include "game/panels/item_panel.h"

#include <array>
#include <string>

#include "engine/core/scene_tree.h"
#include "game/battle/hero_actor.h"
#include "game/panels/item_bag.h"
#include "game/panels/settings_panels.h"
#include "game/state/amount.h"
#include "game/state/item_catalogue.h"
#include "game/ui/frame_art.h"

namespace game {

namespace {

// 560 wide with 80 to the left leaves 80 to the right on a screen 720 wide.
constexpr eng::Rect kPanelRect{80, 250, 560, 620};
constexpr eng::Color kPanelBase = eng::Color::rgb(0x1e2740);

// A soul book's draws. The soul draw gives a soul when it comes up 0; the second draw picks the
// entry of `souls` (nullptr: no soul, 100 gold stones). Otherwise the third draw picks the potion
// of `otherItem` and a fourth its number, 1 to `otherMax`.
struct BookRow {
    int item;
    // The draw runs from 0 to this number, both included, so 5 means one value in 6 and 100 one
    // value in 101.
    int64_t soulDrawHi;
    std::array<const char*, 6> souls;
    // The text spells out the conversion, so it has to be changed together with conversionItem and
    // conversionAmount: "经验瓶 * 10" goes with k经验瓶 and 10.
    const char* conversionText;  // after the soul's name
    int conversionItem;          // -1: gold stones
    int64_t conversionAmount;
    // Highest index drawn from otherItem, at most 5. With 1, just the first two entries can come
    // up and the zero-filled rest is never reached.
    int64_t otherHi;
    std::array<int, 6> otherItem;
    int64_t otherMax;
};
constexpr int64_t kBookGoldStones = 100;

const std::array<BookRow, 3>& bookTable() {
    static const std::array<BookRow, 3> table{{
        {k苍岚盟誓书, 5, {"团团", "白鹰", "灵蛇", "白衣邪灵", "灵仙", "天马使者"}, "兽魂 自动转换经验瓶 * 10",
         k经验瓶, 10, 1, {k经验瓶, k血瓶}, 2},
        {k魂契秘典, 5, {"九尾灵狐", "灰袍星使", "钟韵裙仙", "白羽空灵使", "黑金魔龙", "暗鹰"},
         "兽魂 自动转换金石 * 50", -1, 50, 1, {k经验瓶, k血瓶}, 3},
        {k混沌归血契, 100, {"翠剑仙子", nullptr, nullptr, nullptr, nullptr, nullptr}, "兽魂 自动转换经验瓶 * 20",
         k经验瓶, 20, 5, {k经验瓶, k凝血瓶, k血瓶, k血瓶, k血瓶, k血瓶}, 4},
    }};
    return table;
}

// The result is a position in soulCatalogue, or -1 for a name it lacks. The text is compared, not
// the pointers.
int soulByName(const char* name) {
    const auto& cat = soulCatalogue();
    for (size_t i = 0; i < cat.size(); ++i)
        if (std::string(cat[i].name) == name) return int(i);
    return -1;
}

// The deployed heroes still in play, in list order.
std::vector<HeroActor*> deployed(GameState& st) {
    // A reference whose hero is gone yields null and is skipped, so callers can use each pointer
    // without a check.
    std::vector<HeroActor*> out;
    for (const auto& ref : st.Hero.已上阵的英雄)
        if (HeroActor* a = ref.get()) out.push_back(a);
    return out;
}

// No range check: the index must come from the item constants, as the ones in bookTable do.
const char* itemName(int item) { return itemInfoTable()[size_t(item)].name; }

eng::Label* label(eng::Node& parent, const char* name, eng::Rect r, int size) {
    auto* l = parent.make<eng::Label>(name);
    l->setRect(r);
    l->fontSize = size;
    return l;
}

}  // namespace

ItemPanel::ItemPanel(GameState& state) : eng::Panel("物品面板"), state_(state) { fields().bind("Code", Code); }

// Inside a tree all panels draw from the tree's generator; fallback_ keeps useBook working without
// one.
eng::Random& ItemPanel::random() { return tree() ? tree()->random() : fallback_; }

void ItemPanel::toast(const std::string& text) const { state_.CreateTips.创建提示框(state_.Hero.SceneUI.get(), text); }

void ItemPanel::onEnter() {
    if (tree()) {
        tree()->report("panel", name());
        // The background is looked up by the name buildItemPanel gives it, so the two names must
        // stay equal. An image that is already set is kept.
        if (auto* back = dynamic_cast<eng::ImageRect*>(child("背景")); back && !back->image)
            back->image = framedPanelArt(tree(), int(size.x), int(size.y), kPanelBase);
        if (图标 && !图标->image && Code >= 0 && size_t(Code) < state_.Wup.物品源文件.size())
            图标->image = itemPicture(tree()->images(), state_.Wup.物品源文件[size_t(Code)]);
    }
    const auto& info = state_.Wup.引用字典物品信息;
    if (Code != -1 && Code >= 0 && size_t(Code) < info.size() && info[size_t(Code)]) {
        if (Title) Title->text = info[size_t(Code)]->text("Name");
        if (物品功效) 物品功效->text = info[size_t(Code)]->text("功效");
    }
    // Fills in the held count now, so the label is not blank until the first regular update.
    update(0);
}

void ItemPanel::update(double) {
    if (!持有数量) return;
    // A const view: reading through it does not count as a change of the list, which would wake
    // the bag grid each time.
    const auto& counts = state_.Wup.物品数量;
    const int64_t n = Code >= 0 && size_t(Code) < counts.size() ? counts[size_t(Code)] : 0;
    持有数量->text = "持有：" + std::to_string(n);
}

void ItemPanel::_on_使用_pressed() {
    const auto& counts = state_.Wup.物品数量;
    if (Code < 0 || Code >= kItemKinds || size_t(Code) >= counts.size()) return;
    // A count of 0 (or a negative one from a bad save) spends nothing and says nothing.
    if (counts[size_t(Code)] <= 0) return;
    switch (Code) {
        case k血瓶: add_hp(); break;
        case k经验瓶: add_exp(); break;
        case k苍岚盟誓书: 获得初级兽魂(); break;
        case k魂契秘典: 获得中级兽魂(); break;
        case k混沌归血契: 获得高级兽魂(); break;
        case k凝血瓶: add_max_hp(); break;
        default: break;
    }
}

void ItemPanel::_on_close_pressed() { queueFree(); }

void ItemPanel::add_hp() { heal(k血瓶, 10, "血瓶 已用完"); }
void ItemPanel::add_max_hp() { heal(k凝血瓶, 50, "凝血瓶 已用完"); }

// Goes through the heroes in list order, one potion for each hurt hero while they last. With 2
// potions and 3 hurt heroes, the first two get the amount and the third brings up the usedUp
// toast. A hero at full health costs nothing.
void ItemPanel::heal(int item, int amount, const char* usedUp) {
    const std::vector<HeroActor*> heroes = deployed(state_);
    if (heroes.empty()) {
        toast("使用失败 没有上阵的英雄");
        return;
    }
    int64_t& count = state_.Wup.物品数量[size_t(item)];
    for (HeroActor* h : heroes) {
        const bool hurt = h->StateHp < h->MaxHp;
        if (hurt && count > 0) {
            h->血瓶回血量 += Number(amount);
            toast("使用成功");
            --count;
            continue;
        }
        // Both toasts can appear for one hero: at full health, after the last potion went to a
        // hero before it.
        if (!hurt) toast("血量状态已满 使用失败");
        if (count <= 0) toast(usedUp);
    }
}

// Same walk as heal, with the level cap in place of full health: 20 experience and one bottle for
// each hero below MaxLV. Lv is not raised here, just StateExp.
void ItemPanel::add_exp() {
    const std::vector<HeroActor*> heroes = deployed(state_);
    if (heroes.empty()) {
        toast("使用失败 没有上阵的英雄");
        return;
    }
    int64_t& count = state_.Wup.物品数量[k经验瓶];
    for (HeroActor* h : heroes) {
        const bool belowCap = h->Lv < h->MaxLV;
        if (belowCap && count > 0) {
            h->StateExp += Number(20);
            toast("使用成功");
            --count;
            continue;
        }
        if (!belowCap) toast("等级上线已满 使用失败");
        if (count <= 0) toast("经验瓶 已用完");
    }
}

void ItemPanel::获得初级兽魂() { useBook(0); }
void ItemPanel::获得中级兽魂() { useBook(1); }
void ItemPanel::获得高级兽魂() { useBook(2); }

// Example with row 2: a first draw of 0, one value in 101, leads to the soul list, where entry 0
// is 翠剑仙子 and entries 1 to 5 are null and pay 100 gold stones. A first draw of 1 to 100 goes on to
// the potions.
void ItemPanel::useBook(int rowIndex) {
    const BookRow& row = bookTable()[size_t(rowIndex)];
    WupGlobal& wup = state_.Wup;
    --wup.物品数量[size_t(row.item)];  // spent before the draw, whatever it gives
    eng::Random& rng = random();

    if (rng.range(0, row.soulDrawHi) == 0) {
        const char* soul = row.souls[size_t(rng.range(0, 5))];
        if (!soul) {
            state_.HeroData.金石 = addAmount(state_.HeroData.金石, kBookGoldStones);
            toast("金石 * " + std::to_string(kBookGoldStones));
            return;
        }
        // The catalogue position also picks the icon, so soulCatalogue and 图标源文件 must keep the
        // same order.
        const int index = soulByName(soul);
        ShouhunGlobal& souls = state_.Shouhundata;
        if (index < 0 || size_t(index) >= souls.图标源文件.size()) return;
        const Icon icon = souls.图标源文件[size_t(index)];
        // An owned soul is not added twice; it is converted instead, to 10 经验瓶 for row 0 or 50
        // gold stones for row 1.
        if (!contains(souls.ImageIcon, icon)) {
            souls.ImageIcon.push_back(icon);
            toast(std::string("获得兽魂 ") + soul);
            return;
        }
        toast(std::string("已经拥有 ") + soul + row.conversionText);
        if (row.conversionItem < 0)
            state_.HeroData.金石 = addAmount(state_.HeroData.金石, row.conversionAmount);
        else
            放入背包(wup, row.conversionItem, row.conversionAmount);
        return;
    }

    // For row 2, a draw of 1 gives 凝血瓶 and 2 to 5 all give 血瓶, so repeated entries act as weights.
    const int item = row.otherItem[size_t(rng.range(0, row.otherHi))];
    const int64_t n = rng.range(1, row.otherMax);
    放入背包(wup, item, n);
    toast(std::string(itemName(item)) + " * " + std::to_string(n));
}

std::unique_ptr<ItemPanel> buildItemPanel(GameState& state, int code) {
    auto panel = std::make_unique<ItemPanel>(state);
    ItemPanel& p = *panel;
    // Set before the panel enters play, as onEnter picks the picture, name and effect by it.
    p.Code = code;
    p.setRect(kPanelRect);
    p.fill = {0, 0, 0, 0};
    p.borderWidth = 0;
    p.makeModal();
    auto* back = p.make<eng::ImageRect>("背景");
    back->setRect({0, 0, kPanelRect.w, kPanelRect.h});
    back->keepAspect = false;

    p.Title = label(p, "Title", {136, 16, kPanelRect.w - 272, 72}, 40);
    p.Title->align = eng::Align::Center;
    p.Title->color = eng::theme().accent;
    p.Title->outline = eng::Color::rgb(0x000000, 160);
    p.Title->fit = true;
    p.close = addCloseButton(p, kPanelRect.w);

    p.图标 = p.make<eng::ImageRect>("图标");
    p.图标->setRect({(kPanelRect.w - 136) / 2, 100, 136, 136});
    p.持有数量 = label(p, "持有数量", {40, 244, kPanelRect.w - 80, 40}, 26);
    p.持有数量->align = eng::Align::Center;
    p.持有数量->fit = true;
    p.持有数量->color = eng::theme().textDim;

    p.物品功效 = label(p, "物品功效", {48, 296, kPanelRect.w - 96, 180}, 28);
    p.物品功效->wrap = true;
    p.物品功效->vcenter = false;
    p.物品功效->fit = true;

    p.使用 = p.add(std::make_unique<ArtButton>("使用", "使用", eng::Vec2{300, 88}, eng::Color::rgb(0x2f8a4c)));
    p.使用->position = {(kPanelRect.w - 300) / 2, kPanelRect.h - 120};
    p.使用->fontSize = 36;

    // Returning the unique_ptr hands over ownership without moving the panel, so this raw pointer
    // still fits in the handlers.
    ItemPanel* self = panel.get();
    p.使用->pressed.connect(self->life(), [self] { self->_on_使用_pressed(); });
    p.close->pressed.connect(self->life(), [self] { self->_on_close_pressed(); });
    return panel;
}

}  // namespace game
