/*
 * Deploys one hero by working on the shared GameState alone. The guards run in a fixed order and
 * the first to fail decides the outcome, so a press in battle with all slots full reports the
 * battle scene, not the full lineup.
 */
#include "game/stages/deploy.h"

#include <algorithm>

namespace game {

DeployOutcome 上阵英雄(GameState& state, int code) {
    if (code < 0 || size_t(code) >= state.Hero.Name.size() || size_t(code) >= state.HeroData.HeroIcon.size())
        return DeployOutcome::NoSuchHero;
    eng::Node* ui = state.Hero.SceneUI.get();
    auto refuse = [&](const char* text, DeployOutcome why) {
        state.CreateTips.创建提示框(ui, text);
        return why;
    };
    if (state.EnemyState.当前关卡 != kHomeStage) return refuse("当前是战斗场景 无法上阵英雄", DeployOutcome::BattleScene);
    if (state.UpHero.StateSize >= 3) return refuse("上阵已满，上阵失败", DeployOutcome::Full);
    // The name test is made only while some deployed actor is in play.
    const std::vector<std::string>& names = state.Hero.英雄名字;
    if (!state.Hero.已上阵的英雄.empty() &&
        std::find(names.begin(), names.end(), state.Hero.Name[size_t(code)]) != names.end())
        return refuse("上阵失败 已经有该英雄上阵", DeployOutcome::AlreadyDeployed);

    state.UpHero.ImageIcon.push_back(state.HeroData.HeroIcon[size_t(code)]);
    state.UpHero.AddScene.emit(code);
    state.CreateTips.创建提示框(state.Hero.SceneUI.get(), "上阵成功");
    // The count rises only after AddScene has been emitted, so a handler run by that signal reads
    // 0 for the first hero, though its icon is already listed.
    state.UpHero.StateSize += 1;
    return DeployOutcome::Deployed;
}

}  // namespace game
