#pragma once
// 新手提示: the first step, told on the field: while nobody is deployed on the home stage, a short
// line says to tap a hero below and then 上阵. It goes as soon as a hero stands on the field.
#include <memory>

#include "game/ui/hint_plate.h"

namespace game {

struct GameState;

class FirstStepsHint : public HintPlate {
public:
    explicit FirstStepsHint(GameState& state);
    void onEnter() override { update(0); }
    void update(double) override;

private:
    GameState& state_;
};

std::unique_ptr<FirstStepsHint> build新手提示(GameState& state);

}  // namespace game
