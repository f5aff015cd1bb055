#pragma once
// 英雄背包格子: the hero bag grid. Cell i shows the i-th owned hero, in order of gain; a cell that
// shows 幻灵剑主 glows; a press opens that hero's panel on the UI layer. It redraws only when the
// owned list changes (hidden or not, so a press right after the tab is shown finds it current);
// in between it is out of the per-frame walk, and a hidden grid's glows stand still.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/node.h"
#include "engine/scene/animated_sprite.h"
#include "engine/ui/controls.h"
#include "game/state/game_state.h"
#include "game/ui/slot_grid.h"

namespace game {

class HeroBagGrid : public eng::Grid {
public:
    static constexpr int kCells = 14;  // one per hero
    static constexpr int kGlowHero = 11;  // 幻灵剑主

    explicit HeroBagGrid(GameState& state);

    // Where opened panels go; while unset they go on SceneUI of Hero.
    eng::Ref<eng::Node> Parent;

    // The open step for the cell of index k: the panel of the hero it shows.
    void 打开英雄面板(int k);

    const std::vector<eng::ImageButton*>& cells() const { return cells_; }
    const std::vector<eng::ImageRect*>& pictures() const { return pictures_; }
    const std::vector<eng::AnimatedSprite*>& glows() const { return glows_; }

    const char* typeName() const override { return "英雄背包格子"; }
    void onEnter() override;
    void update(double dt) override;

private:
    void dress();
    void showOwned();

    GameState& state_;
    std::vector<eng::ImageButton*> cells_;
    std::vector<eng::ImageRect*> pictures_;
    std::vector<eng::AnimatedSprite*> glows_;
    std::vector<std::optional<Icon>> shown_;  // what each picture was last given
    SlotPresses presses_;
    uint64_t seen_ = 0;  // the owned list's version last shown
    bool stale_ = true;  // the glows do not follow the cells yet
};

// The grid with its cells, as the hero tab of the main screen shows it.
std::unique_ptr<eng::Node> build英雄背包格子(GameState& state);
// The cells' pictures, made into the store ahead of the grid.
void prepareHeroBagArt(eng::ImageStore& store);
// What the tag of a hero bag cell reads: 已上阵 while the hero in it is deployed, else nothing.
std::string heroCellTag(const GameState& state, size_t cell);

}  // namespace game
