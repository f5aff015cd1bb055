/*
 * Tests each bond by taking an icon from a catalogue by index and searching for it in the list of
 * what is in use, once for the hero and once for the soul. BondRule stores the results in
 * HeroData.
 */
#include "game/battle/bonds.h"

namespace game {

namespace {
template <class T>
const T* entry(const std::vector<T>& list, int i) {
    return i >= 0 && size_t(i) < list.size() ? &list[size_t(i)] : nullptr;
}
}  // namespace

bool soulEnchanted(const GameState& state, int soulIndex) {
    const Icon* icon = entry(state.Shouhundata.图标源文件, soulIndex);
    return icon && contains(state.Shouhundata.已上架的兽魂, *icon);
}

bool heroDeployed(const GameState& state, int heroCode) {
    const Icon* icon = entry(state.HeroData.HeroIcon, heroCode);
    return icon && contains(state.UpHero.ImageIcon, *icon);
}

bool bondHolds(const GameState& state, const Bond& bond) {
    return heroDeployed(state, bond.heroCode) && soulEnchanted(state, bond.soulIndex);
}

BondRule::BondRule(GameState& state) : eng::Node("羁绊管理"), state_(state) {}

void BondRule::更新羁绊() {
    // Assigned on both outcomes, so a flag also falls back to false once its hero or soul leaves.
    for (const Bond& b : {kBond幻灵剑主, kBond光神}) state_.HeroData.*(b.flag) = bondHolds(state_, b);
}

}  // namespace game
