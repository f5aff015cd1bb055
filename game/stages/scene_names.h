#pragma once
// The two scenes the game registers: the login screen, shown first, and the main game scene, which
// a stage's restart returns to.

namespace game {

inline constexpr const char* kFirstScene = "tap登录";
inline constexpr const char* kMainScene = "主游戏场景";

}  // namespace game
