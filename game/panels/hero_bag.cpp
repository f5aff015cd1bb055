#include "game/panels/hero_bag.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/core/scene_tree.h"
#include "game/battle/hero_looks.h"
#include "game/panels/hero_panel.h"
#include "game/ui/frame_art.h"
#include "game/ui/screen_layout.h"
#include "game/ui/state_tag.h"
#include "game/ui/ui_root.h"

namespace game {

namespace {

constexpr float kCellSize = 90;
constexpr float kPictureInset = 5;

// The glow's pulse: the ring at a few strengths, brightest in the middle of the cycle.
constexpr float kGlowStrength[] = {0.55f, 0.75f, 0.9f, 1.0f, 0.9f, 0.75f};
constexpr GlowPulse kGlow{"hero-bag", int(kCellSize + 34), eng::Color::rgb(0xffd860), kGlowStrength, "default"};

struct CellLooks {
    eng::ImagePtr open, empty;
    eng::SpriteFramesPtr pulse;
};

// The looks come from the picture store, so they are made once per game.
CellLooks cellLooks(eng::ImageStore& store) {
    const int n = int(kCellSize);
    CellLooks looks;
    looks.open = framedPanelArt(store, n, n, kCellBase);
    looks.empty = framedPanelArt(store, n, n, kEmptyCellBase, kEmptyCellTrim);
    looks.pulse = glowPulseFrames(store, kGlow);
    return looks;
}

}  // namespace

void prepareHeroBagArt(eng::ImageStore& store) { cellLooks(store); }

std::string heroCellTag(const GameState& state, size_t cell) {
    const std::vector<Icon>& owned = state.HeroLattice.GetHeroIcon;
    return cell < owned.size() && contains(state.UpHero.ImageIcon, owned[cell]) ? "已上阵" : "";
}

// --- The grid -----------------------------------------------------------------------------------

HeroBagGrid::HeroBagGrid(GameState& state) : eng::Grid("英雄背包格子", 7), state_(state) {
    // Where its panels land, as the driver's props show it.
    fields().add("Parent", [this] {
        eng::Node* p = panelLayer(state_, Parent);
        return p ? eng::Json(p->path()) : eng::Json();
    });
}

void HeroBagGrid::onEnter() {
    eng::Grid::onEnter();
    Slots<eng::AnimatedSprite> found = findSlots<eng::AnimatedSprite>(*this);
    cells_ = std::move(found.buttons);
    pictures_ = std::move(found.pictures);
    glows_ = std::move(found.parts);
    presses_.connect(cells_, life(), [this](int index) { 打开英雄面板(index); });
    shown_.assign(cells_.size(), std::nullopt);
    dress();
    state_.HeroLattice.GetHeroIcon.wake(*this);
    seen_ = state_.HeroLattice.GetHeroIcon.version() - 1;  // the cells at the first update
    showOwned();
}

void HeroBagGrid::dress() {
    const CellLooks looks = cellLooks(tree()->images());
    for (size_t i = 0; i < cells_.size(); ++i) {
        if (!cells_[i]->normal) cells_[i]->normal = looks.open;
        if (!cells_[i]->disabledImage) cells_[i]->disabledImage = looks.empty;
        if (glows_[i] && !glows_[i]->frames) glows_[i]->frames = looks.pulse;
    }
}

void HeroBagGrid::showOwned() {
    const std::vector<Icon>& owned = std::as_const(state_.HeroLattice.GetHeroIcon);
    for (size_t i = 0; i < pictures_.size(); ++i) {
        eng::ImageRect* picture = pictures_[i];
        if (!picture) continue;
        // A cell past the owned list shows nothing, so it can never open a hero that is not held.
        std::optional<Icon> icon = i < owned.size() ? std::optional<Icon>(owned[i]) : std::nullopt;
        if (icon == shown_[i]) continue;
        shown_[i] = icon;
        picture->image = icon && tree() ? heroPicture(tree()->images(), *icon) : nullptr;
    }
}

void HeroBagGrid::update(double dt) {
    eng::Grid::update(dt);  // and out of the walk until the owned list or the tab frame wakes it
    if (state_.HeroLattice.GetHeroIcon.version() != seen_) {
        // Hidden or not, the cells follow the list in the frame it changes, as a press that comes
        // right after the tab is shown must find them.
        seen_ = state_.HeroLattice.GetHeroIcon.version();
        showOwned();
        for (size_t i = 0; i < cells_.size(); ++i) {
            if (eng::AnimatedSprite* glow = glows_[i])
                glow->visible = shown_[i] == Icon::hero(kGlowHero) && pictures_[i] && pictures_[i]->image;
            cells_[i]->disabled = !(pictures_[i] && pictures_[i]->image);
        }
        stale_ = true;
    }
    for (eng::AnimatedSprite* glow : glows_) {
        if (!glow) continue;
        // Hidden, the pulse stands still and runs on where it stood once shown again; an unseen
        // pulse need not run at all.
        if (visible && glow->visible && stale_)
            glow->play("default");
        else if (!visible || !glow->visible)
            glow->stop();
    }
    stale_ = !visible;
}

void HeroBagGrid::打开英雄面板(int k) {
    const std::vector<Icon>& owned = std::as_const(state_.HeroLattice.GetHeroIcon);
    if (k < 0 || size_t(k) >= owned.size()) return;
    const int code = indexOf(state_.HeroData.HeroIcon, owned[size_t(k)]);
    if (code < 0) return;
    eng::Node* parent = panelLayer(state_, Parent);
    if (!parent) return;
    parent->add(buildHeroPanel(state_, code));
}

std::unique_ptr<eng::Node> build英雄背包格子(GameState& state) {
    auto grid = std::make_unique<HeroBagGrid>(state);
    grid->separation = kGridSeparation;
    grid->position = kGridOrigin;
    for (int i = 0; i < HeroBagGrid::kCells; ++i) {
        auto* cell = grid->make<eng::ImageButton>(std::to_string(i));
        cell->size = {kCellSize, kCellSize};
        auto* picture = cell->make<eng::ImageRect>("picture");
        picture->setRect({kPictureInset, kPictureInset, kCellSize - 2 * kPictureInset, kCellSize - 2 * kPictureInset});
        auto* glow = picture->make<eng::AnimatedSprite>("glow");
        glow->position = {picture->size.x / 2, picture->size.y / 2};
        glow->visible = false;
        const size_t at = size_t(i);
        cell->add(std::make_unique<StateTag>("状态", [&state, at] { return heroCellTag(state, at); }))
            ->setRect({kPictureInset + 1, kCellSize - kPictureInset - 25, kCellSize - 2 * kPictureInset - 2, 24});
    }
    return grid;
}

}  // namespace game
