#include "game/battle/battle_log.h"

#include "engine/core/scene_tree.h"
#include "game/state/game_state.h"
#include "game/ui/screen_layout.h"

namespace game {

BattleLog::BattleLog(GameState& state) : eng::RichTextLog("rich_text_label"), state_(state) {}

void BattleLog::英雄伤害敌人(const std::string& text, const BattleValue& value) {
    if (characterCount() > kWipeAbove) clear();
    std::string line = text + format(value);
    appendText(line + "\n");
    if (tree()) tree()->report("log", line);
}

void BattleLog::onEnter() {
    connection_ = state_.Hero.战斗信息.connect(
        life(), [this](const std::string& text, const BattleValue& value) { 英雄伤害敌人(text, value); });
}

void BattleLog::onExit() {
    // A log taken out of play and put back must not hear every event twice.
    state_.Hero.战斗信息.disconnect(connection_);
    connection_ = 0;
}

BattleStatusLine::BattleStatusLine(GameState& state) : eng::Label("显示战斗状态"), state_(state) {}

void BattleStatusLine::update(double) {
    // Written only when the state flips: assigning the same text every frame was a copy a frame.
    const bool fighting = state_.Hero.战斗状态;
    if (shown_ && *shown_ == fighting) return;
    shown_ = fighting;
    text = fighting ? "当前状态：战斗中" : "当前状态：空闲";
}

std::unique_ptr<BattleLog> buildBattleLog(GameState& state) {
    auto log = std::make_unique<BattleLog>(state);
    log->setRect({10, kLogTop + 4, 700, kBattleLogLines * kBattleLogLineHeight});
    log->fontSize = kBattleLogFontSize;
    log->lineHeight = kBattleLogLineHeight;
    log->followNewest = true;
    return log;
}

std::unique_ptr<BattleStatusLine> buildBattleStatusLine(GameState& state) {
    auto line = std::make_unique<BattleStatusLine>(state);
    line->setRect({10, kLogTop + 4 + kBattleLogLines * kBattleLogLineHeight, 700, 34});
    line->fontSize = kBattleLogFontSize;
    line->color = eng::theme().accent;
    line->update(0);  // shows the state from its first frame
    return line;
}

}  // namespace game
