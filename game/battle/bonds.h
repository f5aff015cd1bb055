#pragma once
// 羁绊管理: two heroes each form a bond with one beast soul. A bond holds while its hero is
// deployed and its soul is enchanted; the flags on HeroData follow that every frame, on every
// stage, and overwrite whatever a save restored on the first frame.
#include "engine/core/node.h"
#include "game/state/game_state.h"
#include "game/state/stage_table.h"

namespace game {

// One bond: which hero, which soul, and the flag of HeroData that says it holds.
struct Bond {
    int heroCode;
    int soulIndex;
    bool HeroDataGlobal::*flag;
};
inline constexpr Bond kBond幻灵剑主{11, 17, &HeroDataGlobal::幻灵剑主羁绊};  // with 暗夜神王
inline constexpr Bond kBond光神{12, 18, &HeroDataGlobal::光神羁绊};          // with 粉翼雷刃使

// The soul's icon (entry of 图标源文件) is among the equipped souls. False for an index the
// catalogue does not have.
bool soulEnchanted(const GameState& state, int soulIndex);
// The hero's icon (entry of HeroIcon) is among the deployed-slot icons of UpHero.
bool heroDeployed(const GameState& state, int heroCode);
// Whether the bond holds now (not the stored flag).
bool bondHolds(const GameState& state, const Bond& bond);

class BondRule : public eng::Node {
public:
    explicit BondRule(GameState& state);
    void update(double) override { 更新羁绊(); }
    void 更新羁绊();

private:
    GameState& state_;
};

inline std::unique_ptr<BondRule> build羁绊管理(GameState& state) { return std::make_unique<BondRule>(state); }

}  // namespace game
