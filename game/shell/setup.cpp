/*
 * Empties the deployment lists together with their count and the battle flag, so none disagrees
 * with the others.
 */
#include "game/shell/setup.h"

namespace game {

void MainSceneSetup::清除已上阵英雄和敌人() {
    state_.UpHero.ImageIcon.clear();
    state_.UpHero.all_image.clear();
    state_.UpHero.StateSize = 0;
    state_.Hero.战斗状态 = false;
    state_.Hero.已上阵的英雄.clear();
    state_.Hero.英雄名字.clear();
    state_.EnemyState.敌人对象.clear();
}

}  // namespace game
