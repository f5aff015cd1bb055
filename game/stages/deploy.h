#pragma once
// The deploy step of the hero panel: puts a hero into the next of the three slots, but only on the
// home stage, only while a slot is free, and only once per hero in play. Every outcome is a toast
// on SceneUI of Hero.
#include "game/state/game_state.h"
#include "game/state/stage_table.h"

namespace game {

enum class DeployOutcome {
    Deployed,
    BattleScene,      // "当前是战斗场景 无法上阵英雄"
    Full,             // "上阵已满，上阵失败"
    AlreadyDeployed,  // "上阵失败 已经有该英雄上阵"
    NoSuchHero,       // a code outside the roster: nothing happens
};

// Appends the hero's icon to ImageIcon of UpHero, emits AddScene with the code (the position node
// places the actor at once), toasts "上阵成功" and counts the slot; or refuses and changes nothing.
DeployOutcome 上阵英雄(GameState& state, int code);

}  // namespace game
