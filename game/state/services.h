#pragma once
// The stateless services the global objects hold (CreateTips, ShowSkillHurt, BonusDrop): declared
// here so the state needs nothing above it; the toasts and floating texts define theirs in
// game/ui/toast.cpp, the boss drops theirs in game/battle/bonus_drop.cpp.
#include <string>

#include "engine/gfx/geometry.h"
#include "game/state/number.h"

namespace eng {
class Node;
class Random;
}  // namespace eng

namespace game {

struct GameState;

// The toast maker.
struct CreateTipsService {
    // Makes a toast with `text` on `parent`. Without a parent there is nowhere to show it: nothing.
    void 创建提示框(eng::Node* parent, const std::string& text) const;
};

// The skill-text maker.
struct ShowSkillHurtService {
    Number 暗夜神技伤害 = 0;  // what the night-god skill stores when it strikes
    void 创建提示(const std::string& skillName, Number damage, const std::string& colourName, eng::Vec2 position,
                eng::Node* parent) const;
};

// The global object without state that holds the two shared boss drops (routines D and E).
struct BonusDropService {
    void Boos死亡奖励掉落(GameState& state, eng::Random& rng) const;
    void Boos死亡奖励掉落2(GameState& state, eng::Random& rng) const;
};

}  // namespace game
