#pragma once
// The item information records of Wup (name and effect text per item index) and the one way the
// game puts an item into the bag.
#include <array>
#include <cstdint>

#include "game/state/game_state.h"

namespace game {

// Item indices that have a record and a use.
inline constexpr int kItemKinds = 6;
inline constexpr int k血瓶 = 0, k经验瓶 = 1, k苍岚盟誓书 = 2, k魂契秘典 = 3, k混沌归血契 = 4, k凝血瓶 = 5;

struct ItemInfoRow {
    const char* record;  // the record's own name in Wup
    const char* name;    // Name: the panel title
    const char* effect;  // 功效: the text under it
};
const std::array<ItemInfoRow, kItemKinds>& itemInfoTable();

// Fills 引用字典物品信息 with the six records in item-index order. Runs once: a list that already
// holds records is left as it is.
void 填充物品信息(WupGlobal& wup);

// Appends the item's icon to the bag if it is not there yet, then raises its count by n. An index
// outside the icon list gives nothing.
void 放入背包(WupGlobal& wup, int index, int64_t n);

}  // namespace game
