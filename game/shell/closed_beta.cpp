/*
 * Grants fixed heroes, souls, items and currency on entry, picking icons by position from the
 * state's source lists. Those must be filled beforehand: at least 14 heroes, 19 souls and two
 * items.
 */
#include "game/shell/closed_beta.h"

#include "game/state/amount.h"

namespace game {

void ClosedBetaGrant::onEnter() {
    HeroLatticeGlobal& owned = state_.HeroLattice;
    const std::vector<Icon>& heroes = state_.HeroData.HeroIcon;
    for (int code : {0, 11, 12, 13}) grant(owned.GetHeroIcon, heroes[code]);
    for (int soul : {0, 2, 3, 12, 17, 18}) grant(state_.Shouhundata.ImageIcon, state_.Shouhundata.图标源文件[soul]);

    WupGlobal& wup = state_.Wup;
    grant(wup.物品背包, wup.物品源文件[0]);  // 血瓶
    wup.物品数量[0] = addAmount(wup.物品数量[0], 100);
    grant(wup.物品背包, wup.物品源文件[1]);  // 经验瓶
    wup.物品数量[1] = addAmount(wup.物品数量[1], 100000);
    // A second grant of the same item: 100 on top of 100000, so 100100 per entry.
    grant(wup.物品背包, wup.物品源文件[1]);
    wup.物品数量[1] = addAmount(wup.物品数量[1], 100);

    grant(owned.GetHeroIcon, heroes[2]);  // 影王
    state_.HeroData.金石 = addAmount(state_.HeroData.金石, 500000);
    state_.HeroData.红宝石数量 = addAmount(state_.HeroData.红宝石数量, 500000);
}

}  // namespace game
