#pragma once
// The 14 boss kinds: their own fixed stats and which drop routine their death runs. A boss's
// stats do not follow the stage's level record.
#include <array>
#include <cstdint>
#include <string_view>

#include "game/state/number.h"

namespace game {

// A: book or gold; B: the hero 虎圣; C: two books (the three own 死亡掉落奖励 routines).
// D: BonusDrop's Boos死亡奖励掉落; E: BonusDrop's Boos死亡奖励掉落2.
enum class DropRoutine : uint8_t { A, B, C, D, E };

struct BossKind {
    int index;                 // the spawner's order of its boss list (0 Boos灵齿巨鼠 ... 13 Booss雷霄云主)
    const char* name;          // node name
    const char* gloss;
    std::array<int, 2> stages; // stage levels that send it; 0 ends the list
    int64_t Hp;
    Number AttackDamage;
    Number AttackSpeed;        // whole or real as the table writes it
    DropRoutine routine;
};

inline constexpr int kBossKindCount = 14;
const std::array<BossKind, kBossKindCount>& bossKinds();
// The boss of that name, or nullptr.
const BossKind* findBossKind(std::string_view name);

inline constexpr int64_t kBossExperience = 50;

}  // namespace game
