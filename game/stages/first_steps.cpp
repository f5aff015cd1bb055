#include "game/stages/first_steps.h"

#include "game/state/game_state.h"
#include "game/state/stage_table.h"
#include "game/ui/screen_layout.h"

namespace game {

FirstStepsHint::FirstStepsHint(GameState& state)
    : HintPlate("新手提示", "先点下方的英雄头像，再按「上阵」", {110, kFieldRect.y + 300, 500, 60}), state_(state) {
    fontSize = 28;
}

void FirstStepsHint::update(double) {
    visible = state_.Hero.已上阵的英雄.empty() && state_.EnemyState.当前关卡 == kHomeStage;
}

std::unique_ptr<FirstStepsHint> build新手提示(GameState& state) { return std::make_unique<FirstStepsHint>(state); }

}  // namespace game
