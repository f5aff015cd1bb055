/*
 * Builds and runs two grids over the soul lists in the game state: the owned souls, where a press
 * opens a soul's panel, and the enchanted souls, with a button that takes them off. The build
 * functions create the child nodes; onEnter then fills them and asks the list to wake the grid
 * when it changes. From there update compares the list's version with the one last shown and
 * redraws on a difference. Both grids turn a list entry, which is an icon, into a soul index and
 * that into a picture; a negative index means the icon is no soul.
 */
#include "game/panels/soul_grid.h"

#include <string>
#include <utility>

#include "engine/core/scene_tree.h"
#include "game/panels/soul_looks.h"
#include "game/panels/soul_panel.h"
#include "game/state/amount.h"
#include "game/ui/frame_art.h"
#include "game/ui/screen_layout.h"
#include "game/ui/state_tag.h"
#include "game/ui/ui_root.h"

namespace game {

namespace {

constexpr float kCellSize = 90;
constexpr float kIconInset = 4;
constexpr const char* kAnimation = "0";
constexpr eng::Color kViolet = eng::Color::rgb(0xc58aff);

// The frame animation of the glowing souls: a violet ring that swells and fades.
constexpr float kGlowStrength[] = {0.5f, 0.7f, 0.85f, 1.0f, 0.85f, 0.7f};
constexpr GlowPulse kGlow{"soul-grid", int(kCellSize + 30), kViolet, kGlowStrength, kAnimation};

struct CellLooks {
    eng::ImagePtr open, empty;
    eng::SpriteFramesPtr glow;
};

// Also called by prepareSoulGridArt, which drops the result: what counts there is what the store
// keeps.
CellLooks cellLooks(eng::ImageStore& store) {
    const int n = int(kCellSize);
    CellLooks looks;
    looks.open = framedPanelArt(store, n, n, eng::Color::rgb(0x241c38), eng::Color::rgb(0xb48ae8));
    looks.empty = framedPanelArt(store, n, n, kEmptyCellBase, kEmptyCellTrim);
    looks.glow = glowPulseFrames(store, kGlow);
    return looks;
}

constexpr eng::Vec2 kClearButton{190, kTouch};
constexpr eng::Color kClearFace = eng::Color::rgb(0x6a3a9c);

}  // namespace

// An index of -1, which soulIndex gives for an icon that is no soul, falls to the default and does
// not glow.
bool soulGlows(int soulIndex) {
    switch (soulIndex) {
        case 5: case 7: case 9: case 11: case 16: case 17: case 18: return true;
        default: return false;
    }
}

SoulCellTags soulCellTags(const GameState& state, size_t cell) {
    const ShouhunGlobal& souls = state.Shouhundata;
    const std::vector<Icon>& owned = souls.ImageIcon;
    if (cell >= owned.size()) return {};
    const int index = souls.soulIndex(owned[cell]);
    // Must come before the index is cast to size_t below, where -1 would turn into a huge
    // subscript.
    if (index < 0) return {};
    SoulCellTags tags;
    // A soul with 3 stars reads ★3; one with 0 keeps an empty tag.
    if (const int64_t n = souls.souls[size_t(index)].星等; n > 0) tags.stars = "★" + std::to_string(n);
    if (contains(souls.已上架的兽魂, owned[cell])) tags.enchanted = "已附魔";
    return tags;
}

// --- The soul grid ------------------------------------------------------------------------------

SoulGrid::SoulGrid(GameState& state) : eng::Grid("兽魂", 7), state_(state) {
    // Where its panels land, as the driver's props show it.
    fields().add("Parent", [this] {
        eng::Node* p = panelLayer(state_, Parent);
        return p ? eng::Json(p->path()) : eng::Json();
    });
}

// The order matters: the slots are collected first, shown_ is sized to them, showOwned gives them
// pictures, and the disabled flags are then read off those pictures.
void SoulGrid::onEnter() {
    eng::Grid::onEnter();
    Slots<eng::AnimatedSprite> found = findSlots<eng::AnimatedSprite>(*this);
    slots_ = std::move(found.buttons);
    icons_ = std::move(found.pictures);
    animations_ = std::move(found.parts);
    state_.Shouhundata.兽魂的背包大小 = addAmount(state_.Shouhundata.兽魂的背包大小, int64_t(slots_.size()));  // one per slot, at every entry
    // showOwned indexes shown_ by slot, so it needs one entry per slot before the call.
    shown_.assign(slots_.size(), std::nullopt);
    showOwned();
    for (size_t i = 0; i < slots_.size(); ++i) slots_[i]->disabled = !(icons_[i] && icons_[i]->image);
    presses_.connect(slots_, life(), [this](int number) { 所有按钮按下的信号(number); });
    dress();
    state_.Shouhundata.ImageIcon.wake(*this);
    // One less than the current version, so the first update sees a difference and takes the
    // changed branch. At version 0 the unsigned value wraps round to a huge one, which differs
    // just as well.
    seen_ = state_.Shouhundata.ImageIcon.version() - 1;  // the hint at the first update
    stale_ = true;  // the glows at the first update that shows
}

// Fills in only what is still unset, so art a slot or sprite already has is kept. Without a tree
// there is no image store to draw from, and nothing is done.
void SoulGrid::dress() {
    if (!tree()) return;
    const CellLooks looks = cellLooks(tree()->images());
    for (size_t i = 0; i < slots_.size(); ++i) {
        if (!slots_[i]->normal) slots_[i]->normal = looks.open;
        if (!slots_[i]->disabledImage) slots_[i]->disabledImage = looks.empty;
        if (animations_[i] && !animations_[i]->frames) animations_[i]->frames = looks.glow;
    }
}

// Brings the icons in line with the owned list, touching just those whose soul differs from what
// shown_ remembers. Slots past the end of the list get no soul. The disabled flags and the glows
// are left to the callers, which must set them afterwards.
void SoulGrid::showOwned() {
    const std::vector<Icon>& owned = std::as_const(state_.Shouhundata.ImageIcon);
    for (size_t i = 0; i < icons_.size(); ++i) {
        eng::ImageRect* icon = icons_[i];
        if (!icon) continue;
        std::optional<Icon> soul = i < owned.size() ? std::optional<Icon>(owned[i]) : std::nullopt;
        const int index = soul ? state_.Shouhundata.soulIndex(*soul) : -1;
        if (index < 0) soul.reset();  // an icon that is no soul shows nothing and opens nothing
        if (soul == shown_[i]) continue;
        shown_[i] = soul;
        icon->image = soul && tree() ? soulPicture(tree()->images(), index) : nullptr;
    }
}

// Reads shown_ and the icon pictures, so showOwned has to run first. The tests are ordered so that
// shown_[i] is dereferenced only once it is known to hold a soul.
void SoulGrid::setAnimations() {
    for (size_t i = 0; i < animations_.size(); ++i) {
        eng::AnimatedSprite* anim = animations_[i];
        if (!anim) continue;
        const bool glowing = shown_[i] && icons_[i] && icons_[i]->image &&
                             soulGlows(state_.Shouhundata.soulIndex(*shown_[i]));
        anim->visible = glowing;
        if (glowing)
            anim->play(kAnimation);
        else
            anim->stop();
    }
}

// Works in two stages: a changed list refreshes pictures, disabled flags and the hint even while
// hidden, then the glows follow if the grid is visible. stale_ carries the pending glow work from
// one stage, or one call, to the next.
void SoulGrid::update(double dt) {
    eng::Grid::update(dt);  // and out of the walk until the owned list or the tab frame wakes it
    const ShouhunGlobal& souls = state_.Shouhundata;
    if (souls.ImageIcon.version() != seen_) {
        // Hidden or not, the slots follow the list in the frame it changes, as a press that comes
        // right after the tab is shown must find them.
        seen_ = souls.ImageIcon.version();
        showOwned();
        // A slot whose soul went away (a reloaded save) must not stay pressable.
        for (size_t i = 0; i < slots_.size(); ++i) slots_[i]->disabled = !(icons_[i] && icons_[i]->image);
        // The layout is redone only when the hint appears or goes, not at each change of the list.
        if (emptyHint_ && emptyHint_->visible != souls.ImageIcon.empty()) {
            emptyHint_->visible = souls.ImageIcon.empty();
            relayout();
        }
        stale_ = true;
    }
    if (!visible) {
        // Hidden, the glows stand still; they run on where they stood once shown again.
        for (eng::AnimatedSprite* anim : animations_)
            if (anim) anim->stop();
        // Marks the glows for a restart, since the next visible update would otherwise return
        // early and leave them stopped.
        stale_ = true;
        return;
    }
    if (!stale_) return;
    stale_ = false;
    setAnimations();
}

// Goes from slot number to icon to soul index, and the panel is given the index, not the slot. If
// slot 0 holds the soul with index 12, the panel opens for soul 12. With 3 souls owned, code 3
// opens nothing, as the last slot in use is 2.
void SoulGrid::Create_min_panel(int code) {
    const std::vector<Icon>& owned = std::as_const(state_.Shouhundata.ImageIcon);
    if (code < 0 || size_t(code) >= owned.size()) return;
    const int index = state_.Shouhundata.soulIndex(owned[size_t(code)]);
    if (index < 0) return;
    eng::Node* layer = panelLayer(state_, Parent);
    if (!layer) return;
    layer->add(buildSoulPanel(state_, index));
}

// The nodes made here belong to the grid; the raw pointers just serve to set them up. The names
// "0" to "20" are the slot numbers.
std::unique_ptr<eng::Node> build兽魂(GameState& state) {
    auto grid = std::make_unique<SoulGrid>(state);
    grid->separation = kGridSeparation;
    grid->position = kGridOrigin;
    for (int i = 0; i < SoulGrid::kSlots; ++i) {
        auto* slot = grid->make<eng::ImageButton>(std::to_string(i));
        slot->size = {kCellSize, kCellSize};
        auto* icon = slot->make<eng::ImageRect>("icon");
        // An inset of 4 on both sides leaves an 82 by 82 icon in the 90 cell, and puts the sprite
        // below at 41, 41.
        icon->setRect({kIconInset, kIconInset, kCellSize - 2 * kIconInset, kCellSize - 2 * kIconInset});
        auto* anim = icon->make<eng::AnimatedSprite>("帧动画");
        anim->position = {icon->size.x / 2, icon->size.y / 2};
        anim->visible = false;
        const size_t at = size_t(i);
        // The tag's text function holds the state by reference, so the state must outlive the
        // grid, and the slot number by value, as the loop variable is gone when the tag is read.
        auto* stars = slot->add(std::make_unique<StateTag>("星等", [&state, at] { return soulCellTags(state, at).stars; }));
        stars->setRect({kIconInset + 1, kIconInset + 1, 40, 24});
        stars->color = eng::Color::rgb(0xffd860);
        // Sits along the lower edge: from y 61 to 85, just inside the icon, which ends at 86.
        slot->add(std::make_unique<StateTag>("附魔", [&state, at] { return soulCellTags(state, at).enchanted; }))
            ->setRect({kIconInset + 1, kCellSize - kIconInset - 25, kCellSize - 2 * kIconInset - 2, 24});
    }
    // Last, so it is drawn over the empty slots.
    grid->emptyHint_ = grid->make<HintPlate>("空兽魂提示", "还没有兽魂：使用兽魂书，或去兽魂商城购买",
                                              eng::Rect{60, 66, 570, 58});
    // The first update shows it if the owned list is empty.
    grid->emptyHint_->visible = false;
    return grid;
}

// --- The enchanted-soul view --------------------------------------------------------------------

SoulView::SoulView(GameState& state) : eng::Grid("查看兽魂", kImages), state_(state) {}

void SoulView::onEnter() {
    eng::Grid::onEnter();
    state_.Shouhundata.已上架的兽魂.wake(*this);
    showEquipped();
}

// Records the version and count it is about to show, wipes the images, then fills them from the
// start of the list. An entry that is no soul leaves its image blank and later ones do not move
// up.
void SoulView::showEquipped() {
    seen_ = state_.Shouhundata.已上架的兽魂.version();
    seenCount_ = state_.Shouhundata.可装备的兽魂数量;
    for (eng::ImageRect* img : 所有图片)
        if (img) img->image = nullptr;
    const std::vector<Icon>& equipped = std::as_const(state_.Shouhundata.已上架的兽魂);
    // Bounded by both sizes, so entries beyond the seventh image are not shown.
    for (size_t i = 0; i < equipped.size() && i < 所有图片.size(); ++i) {
        const int index = state_.Shouhundata.soulIndex(equipped[i]);
        if (所有图片[i] && index >= 0 && tree()) 所有图片[i]->image = soulPicture(tree()->images(), index);
    }
    if (附魔数量)
        附魔数量->text = "已附魔 " + std::to_string(state_.Shouhundata.可装备的兽魂数量) + "/" +
                         std::to_string(SoulPanel::kEnchantLimit);
}

void SoulView::update(double dt) {
    eng::Grid::update(dt);  // and out of the walk until the enchanted list wakes it
    const ShouhunGlobal& souls = state_.Shouhundata;
    // The count is a number of its own, not the size of the list, and the label prints it, so both
    // are compared.
    if (souls.已上架的兽魂.version() != seen_ || souls.可装备的兽魂数量 != seenCount_) showEquipped();
}

void SoulView::draw(eng::Renderer& r) {
    eng::Grid::draw(r);
    if (!tree()) return;
    // The seven sockets in the bag's own framed cells: violet where a soul is enchanted, the empty
    // cell's plate with a ring to fill where none is yet.
    const CellLooks looks = cellLooks(tree()->images());
    for (eng::ImageRect* img : 所有图片) {
        if (!img || !img->visible) continue;
        // The sockets are placed by the image's global rectangle, so they follow the layout of the
        // grid.
        eng::Rect g = img->globalRect();
        const eng::ImagePtr& back = img->image ? looks.open : looks.empty;
        if (back) r.drawImage(*back, g);
        if (!img->image) {
            // Half the side of the ring: in a 90 cell it runs from 19 to 71 both ways.
            const float c = 26;
            r.strokeRect({g.x + g.w / 2 - c, g.y + g.h / 2 - c, 2 * c, 2 * c}, kViolet.withAlpha(90), 2);
        }
    }
}

// Undoes what SoulPanel::附魔兽魂 adds up. The sums hold no share per soul, so sums, count and list
// have to be reset together. Star levels are left alone, and the count label is rewritten by
// showEquipped at a later update.
void SoulView::清空兽魂附魔的属性() {
    ShouhunGlobal& s = state_.Shouhundata;
    s.兽魂的伤害总和 = 0;
    s.兽魂的最大血量加成总和 = 0;
    s.兽魂的法术伤害加成总和 = 0;
    s.兽魂的防御值加成总和 = 0;
    s.兽魂的暴击加成总和 = 0;
    s.可装备的兽魂数量 = 0;
    s.已上架的兽魂.clear();
    for (eng::ImageRect* img : 所有图片)
        if (img) img->image = nullptr;
}

void SoulView::_on_clear_pressed() {
    清空兽魂附魔的属性();
    state_.CreateTips.创建提示框(state_.Hero.SceneUI.get(), "已卸下");
}

// Must use the same sizes and colours as the build functions, or the art made ahead would not be
// the art they ask for.
void prepareSoulGridArt(eng::ImageStore& store) {
    cellLooks(store);
    prepareButtonArt(store, kClearButton, kClearFace);
}

std::unique_ptr<eng::Node> build查看兽魂(GameState& state) {
    auto view = std::make_unique<SoulView>(state);
    view->separation = {10, 10};
    view->position = kGridOrigin;
    for (int i = 0; i < SoulView::kImages; ++i) {
        auto* img = view->make<eng::ImageRect>(std::to_string(i));
        img->size = {kCellSize, kCellSize};
        view->所有图片.push_back(img);
    }
    view->clear = view->add(std::make_unique<ArtButton>("clear", "全部卸下", kClearButton, kClearFace));
    view->clear->fontSize = 30;
    view->附魔数量 = view->make<eng::Label>("附魔数量");
    view->附魔数量->size = {300, kTouch};
    view->附魔数量->fontSize = 28;
    view->附魔数量->color = eng::Color::rgb(0xd8c0ff);
    // The unique_ptr is moved out on return while the view stays at its address, so the handler
    // keeps a plain pointer. Tying the connection to life() ends it with the view.
    SoulView* self = view.get();
    view->clear->pressed.connect(self->life(), [self] { self->_on_clear_pressed(); });
    return view;
}

}  // namespace game
