#pragma once
// 切换状态: what became of a stage chosen during a fight. The menu refuses such a choice (a
// switch is taken only between waves); this shows on 探索 that the switch can come after this
// wave, then, while the field is clear between two waves, that it can come now. It also softens
// an accepted switch: the field comes out of a short dimming. It changes nothing of the menu.
#include <memory>
#include <string>

#include "engine/core/node.h"
#include "game/stages/stage_menu.h"

namespace game {

struct GameState;

class StageSwitchState : public eng::Node {
public:
    enum class Shown { None, AfterWave, Now };

    explicit StageSwitchState(GameState& state);
    eng::Ref<StageMenu> 探索;

    Shown shown() const { return shown_; }
    const std::string& wanted() const { return wanted_; }
    static const char* caption(Shown s);  // the words on the button

    static constexpr double kFieldFade = 0.35;  // seconds the field takes to come out of the dimming

    const char* typeName() const override { return "切换状态"; }
    void onEnter() override;
    void update(double) override;
    void draw(eng::Renderer& r) override;

protected:
    void describeFields() override;

private:
    GameState& state_;
    Shown shown_ = Shown::None;
    std::string wanted_;
    int picked_ = -1;      // an entry tapped, until the menu has handled it
    std::string showing_;  // the menu's accepted entry as last seen
    double switchedAt_ = -1;
};

std::unique_ptr<StageSwitchState> build切换状态(GameState& state, StageMenu* menu);

}  // namespace game
