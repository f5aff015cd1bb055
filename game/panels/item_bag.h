#pragma once
// 物品背包格子: the item bag grid. Slot k shows entry k of the bag with its count; a press opens
// the item panel of that item. Whenever the bag or the counts change the grid drops used-up kinds
// from the bag first, so the remaining kinds close up towards slot 0, and redraws its slots; only
// then. In between it is out of the per-frame walk: the two lists wake it.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/gfx/image.h"
#include "engine/ui/controls.h"
#include "game/state/game_state.h"
#include "game/ui/hint_plate.h"
#include "game/ui/slot_grid.h"

namespace game {

// The picture of an item icon, generated the first time it is asked for and kept in `store` under
// "icon/item:N". nullptr for an icon that is not an item's.
eng::ImagePtr itemPicture(eng::ImageStore& store, Icon icon);

class ItemBagGrid : public eng::Grid {
public:
    static constexpr int kSlots = 14;  // two rows; the bag never holds more than six kinds

    explicit ItemBagGrid(GameState& state);

    // Where item panels go; while unset they go on SceneUI of Hero.
    eng::Ref<eng::Node> Parent;

    // The panel of bag entry `code`, on Parent. A slot past the bag opens nothing.
    void Create_min_panel(int code);

    const std::vector<eng::ImageButton*>& slots() const { return slots_; }
    const std::vector<eng::ImageRect*>& icons() const { return icons_; }
    const std::vector<eng::Label*>& counts() const { return counts_; }
    // The icon slot k shows, or nothing.
    std::optional<Icon> shown(size_t k) const { return k < shown_.size() ? shown_[k] : std::nullopt; }

    const char* typeName() const override { return "物品背包格子"; }
    void onEnter() override;
    void update(double dt) override;

private:
    friend std::unique_ptr<eng::Node> build物品背包格子(GameState& state);
    void dress();
    void 移除用完的物品();
    void 显示格子();

    GameState& state_;
    HintPlate* emptyHint_ = nullptr;  // says so while the bag holds nothing
    std::vector<eng::ImageButton*> slots_;
    std::vector<eng::ImageRect*> icons_;
    std::vector<eng::Label*> counts_;
    std::vector<std::optional<Icon>> shown_;
    std::vector<std::optional<Icon>> pictured_;  // the item each picture was made for
    SlotPresses presses_;
    uint64_t seenBag_ = 0, seenCounts_ = 0;  // the lists' versions last acted on
};

// The grid with its slots, as the item tab of the main screen shows it.
std::unique_ptr<eng::Node> build物品背包格子(GameState& state);
// The slots' pictures, made into the store ahead of the grid.
void prepareItemBagArt(eng::ImageStore& store);

}  // namespace game
