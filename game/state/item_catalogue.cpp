/*
 * Turns a fixed table of six item texts into shared records on the Wup object, and puts items into
 * its bag. Table rows, icons and counts all go by the same item index, so moving a row changes
 * which item it describes.
 */
#include "game/state/item_catalogue.h"

#include "game/state/amount.h"

namespace game {

const std::array<ItemInfoRow, kItemKinds>& itemInfoTable() {
    static const std::array<ItemInfoRow, kItemKinds> table{{
        {"血瓶物品信息", "血瓶", "使用后全体上阵英雄恢复10点血量"},
        {"经验品物品信息", "经验瓶", "使用后全体上阵英雄经验加20点经验"},
        {"苍岚盟誓书", "苍岚盟誓书", "封印着兽魂残魂 使用后概率获得兽魂并且签下契约 为你所用"},
        {"魂契秘典", "魂契秘典",
         "以百年玄纹木篆刻的禁忌契约，封印着百年妖兽精魄 使用后概率获得兽魂并且签下契约 为你所用"},
        {"混沌归血契", "混沌归血契", "封印着混沌初开上古异兽的兽魂 使用后概率获得兽魂并且签下契约 为你所用"},
        {"凝血瓶物品信息", "凝血瓶", "使用后全体上阵英雄恢复50点血量"},
    }};
    return table;
}

void 填充物品信息(WupGlobal& wup) {
    if (!wup.引用字典物品信息.empty()) return;
    for (const ItemInfoRow& row : itemInfoTable()) {
        Record r;
        r.set("Name", row.name);
        r.set("功效", row.effect);
        wup.引用字典物品信息.push_back(makeRecord(std::move(r)));
    }
}

void 放入背包(WupGlobal& wup, int index, int64_t n) {
    // Checked against both lists before either changes, so no icon enters the bag here without its
    // count.
    if (index < 0 || size_t(index) >= wup.物品源文件.size() || size_t(index) >= wup.物品数量.size()) return;
    grant(wup.物品背包, wup.物品源文件[size_t(index)]);
    wup.物品数量[size_t(index)] = addAmount(wup.物品数量[size_t(index)], n);
}

}  // namespace game
