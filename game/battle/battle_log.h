#pragma once
// The running battle log of the main game scene (rich_text_label) and the status line under it
// (显示战斗状态). The log is the one listener of 战斗信息 of Hero; the status line follows the
// battle flag every frame. Neither keeps anything beyond the text it shows.
#include <memory>
#include <optional>
#include <string>

#include "engine/ui/controls.h"

namespace game {

struct GameState;
class BattleValue;

class BattleLog : public eng::RichTextLog {
public:
    static constexpr size_t kWipeAbove = 500;  // shown characters, line breaks included

    explicit BattleLog(GameState& state);

    // One line per event: the text, the value as text, a line break. A log that has grown past
    // 500 characters is emptied first, so the new line then stands alone.
    void 英雄伤害敌人(const std::string& text, const BattleValue& value);

    void onEnter() override;
    void onExit() override;

private:
    GameState& state_;
    int connection_ = 0;
};

class BattleStatusLine : public eng::Label {
public:
    explicit BattleStatusLine(GameState& state);
    void update(double dt) override;

private:
    GameState& state_;
    std::optional<bool> shown_;  // the state the text says
};

// The two elements as the main scene places them, under the battlefield.
std::unique_ptr<BattleLog> buildBattleLog(GameState& state);
std::unique_ptr<BattleStatusLine> buildBattleStatusLine(GameState& state);

}  // namespace game
