#include "game/panels/item_bag.h"

#include <string>

#include "engine/core/scene_tree.h"
#include "game/art/icons.h"
#include "game/art/ui.h"
#include "game/panels/item_panel.h"
#include "game/state/item_catalogue.h"
#include "game/ui/frame_art.h"
#include "game/ui/screen_layout.h"
#include "game/ui/state_tag.h"
#include "game/ui/ui_root.h"

namespace game {

namespace {

constexpr float kSlotSize = 90;
constexpr float kIconInset = 5;

// The look of each item icon by index: potions by colour, books by their element.
struct ItemLook {
    art::ItemShape shape;
    eng::Color colour;
};
constexpr ItemLook kLooks[Icon::kItemCount] = {
    {art::ItemShape::Potion, eng::Color::rgb(0xd83a3a)},  // 血瓶: red potion
    {art::ItemShape::Potion, eng::Color::rgb(0x3a7ae0)},  // 经验瓶: blue potion
    {art::ItemShape::Book, eng::Color::rgb(0xa07040)},    // 苍岚盟誓书: earth
    {art::ItemShape::Book, eng::Color::rgb(0x4cc070)},    // 魂契秘典: healer
    {art::ItemShape::Book, eng::Color::rgb(0xe05a20)},    // 混沌归血契: fire
    {art::ItemShape::Potion, eng::Color::rgb(0xf0c030)},  // 凝血瓶: yellow potion
    {art::ItemShape::Book, eng::Color::rgb(0x9a60f0)},    // thunder
    {art::ItemShape::Book, eng::Color::rgb(0x60d0c0)},    // wind
    {art::ItemShape::Book, eng::Color::rgb(0x3a9ae8)},    // water
};

struct SlotLooks {
    eng::ImagePtr open, empty;
};

SlotLooks slotLooks(eng::ImageStore& store) {
    const int n = int(kSlotSize);
    return {framedPanelArt(store, n, n, kCellBase), framedPanelArt(store, n, n, kEmptyCellBase, kEmptyCellTrim)};
}

}  // namespace

void prepareItemBagArt(eng::ImageStore& store) { slotLooks(store); }

eng::ImagePtr itemPicture(eng::ImageStore& store, Icon icon) {
    if (icon.kind != Icon::Kind::Item || icon.index < 0 || icon.index >= Icon::kItemCount) return nullptr;
    const std::string key = "icon/" + icon.toString();
    store.finish(key);  // made at start-up on the store's helper: wait for it rather than paint
    if (eng::ImagePtr img = store.get(key)) return img;
    art::IconRecipe r = art::itemIcon(kLooks[icon.index].shape, kLooks[icon.index].colour);
    r.size = 128;
    return store.putNew(key, art::makeIcon(r));
}

// --- The grid -----------------------------------------------------------------------------------

ItemBagGrid::ItemBagGrid(GameState& state) : eng::Grid("物品背包格子", 7), state_(state) {
    // Where its panels land, as the driver's props show it.
    fields().add("Parent", [this] {
        eng::Node* p = panelLayer(state_, Parent);
        return p ? eng::Json(p->path()) : eng::Json();
    });
}

void ItemBagGrid::onEnter() {
    eng::Grid::onEnter();
    Slots<eng::Label> found = findSlots<eng::Label>(*this);
    slots_ = std::move(found.buttons);
    icons_ = std::move(found.pictures);
    counts_ = std::move(found.parts);
    // The slot's index is the number it reports.
    presses_.connect(slots_, life(), [this](int number) { Create_min_panel(number); });
    shown_.assign(slots_.size(), std::nullopt);
    pictured_.assign(slots_.size(), std::nullopt);
    for (eng::ImageRect* picture : icons_)
        if (picture) picture->image = nullptr;
    state_.Wup.物品背包.wake(*this);
    state_.Wup.物品数量.wake(*this);
    dress();
    seenBag_ = state_.Wup.物品背包.version() - 1;  // acted on at once, whatever the lists hold
    update(0);
}

void ItemBagGrid::dress() {
    const SlotLooks looks = slotLooks(tree()->images());
    for (eng::ImageButton* s : slots_) {
        if (!s->normal) s->normal = looks.open;
        if (!s->disabledImage) s->disabledImage = looks.empty;
    }
}

void ItemBagGrid::移除用完的物品() {
    // Read through a const view: only an actual removal counts as a change of the bag.
    const WupGlobal& wup = state_.Wup;
    for (int k = 0; k < 6 && size_t(k) < wup.物品源文件.size() && size_t(k) < wup.物品数量.size(); ++k) {
        const int at = indexOf(wup.物品背包, wup.物品源文件[size_t(k)]);
        if (wup.物品数量[size_t(k)] > 0 || at < 0) continue;
        state_.Wup.物品背包.erase(wup.物品背包.begin() + at);
        for (size_t i = 0; i < shown_.size(); ++i) shown_[i].reset();
    }
}

void ItemBagGrid::显示格子() {
    const WupGlobal& wup = state_.Wup;
    eng::ImageStore* store = tree() ? &tree()->images() : nullptr;
    for (size_t i = 0; i < slots_.size(); ++i) {
        // A slot past the bag shows nothing, so it can never open an item that is not held.
        std::optional<Icon> icon = i < wup.物品背包.size() ? std::optional<Icon>(wup.物品背包[i]) : std::nullopt;
        eng::ImageRect* picture = icons_[i];
        // The store is asked only for a slot whose item changed (or whose picture was taken).
        if (picture && (icon != pictured_[i] || (icon && !picture->image))) {
            picture->image = icon && store ? itemPicture(*store, *icon) : nullptr;
            pictured_[i] = icon;
        }
        shown_[i] = icon;
        const bool has = picture && picture->image;
        slots_[i]->disabled = !has;
        if (eng::Label* count = counts_[i]) {
            count->visible = has;
            const int item = icon ? indexOf(wup.物品源文件, *icon) : -1;
            if (has && item >= 0 && size_t(item) < wup.物品数量.size())
                count->text = std::to_string(wup.物品数量[size_t(item)]);
        }
    }
}

void ItemBagGrid::update(double dt) {
    eng::Grid::update(dt);  // and out of the walk until a list wakes it
    // Hidden or not, the slots follow the lists in the frame they change, as a press that comes
    // right after the tab is shown must find them.
    const WupGlobal& wup = state_.Wup;
    if (wup.物品背包.version() == seenBag_ && wup.物品数量.version() == seenCounts_) return;
    移除用完的物品();
    seenBag_ = wup.物品背包.version();
    seenCounts_ = wup.物品数量.version();
    显示格子();
    if (emptyHint_ && emptyHint_->visible != wup.物品背包.empty()) {
        emptyHint_->visible = wup.物品背包.empty();
        relayout();
    }
}

void ItemBagGrid::Create_min_panel(int code) {
    const WupGlobal& wup = state_.Wup;
    if (code < 0 || size_t(code) >= wup.物品背包.size()) return;
    const int item = indexOf(wup.物品源文件, wup.物品背包[size_t(code)]);
    if (item < 0) return;
    eng::Node* parent = panelLayer(state_, Parent);
    if (!parent) return;
    parent->add(buildItemPanel(state_, item));
}

std::unique_ptr<eng::Node> build物品背包格子(GameState& state) {
    auto grid = std::make_unique<ItemBagGrid>(state);
    grid->separation = kGridSeparation;
    grid->position = kGridOrigin;
    for (int i = 0; i < ItemBagGrid::kSlots; ++i) {
        auto* slot = grid->make<eng::ImageButton>(std::to_string(i));
        slot->size = {kSlotSize, kSlotSize};
        auto* icon = slot->make<eng::ImageRect>("图标");
        icon->setRect({kIconInset, kIconInset, kSlotSize - 2 * kIconInset, kSlotSize - 2 * kIconInset});
        // Inside the gold frame, on a plate of its own: six digits keep their full size.
        auto* count = icon->add(std::make_unique<StateTag>("数量"));
        count->setRect({-4, icon->size.y - 26, icon->size.x + 4, 24});
        count->minFontSize = 12;  // twelve digits still read; six keep the full size
        count->align = eng::Align::Right;
        count->outline = eng::Color::rgb(0x000000, 200);
        count->visible = false;
    }
    // Last, so it is drawn over the empty slots.
    grid->emptyHint_ = grid->make<HintPlate>("空背包提示", "背包还是空的：打倒敌人会掉落物品",
                                              eng::Rect{60, 66, 570, 58});
    grid->emptyHint_->visible = false;
    return grid;
}

}  // namespace game
