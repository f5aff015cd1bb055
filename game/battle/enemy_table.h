#pragma once
// The 28 ordinary enemy kinds. They fight alike; what differs is a column here. Every kind starts
// from the same defaults (Hp 100, AttackDamage 10, AttackSpeed 3.0, Type 1) until the spawner
// gives it a level record, and every kind pays 10 experience.
#include <array>
#include <cstdint>
#include <string_view>

namespace game {

// How a dead enemy rolls its drop: standard (blood bottle or rubies) or four-way (blood bottle,
// coagulated blood bottle, or rubies twice as often).
enum class DeathRoll : uint8_t { Standard, FourWay };

struct EnemyKind {
    int index;                 // position in enemyKinds()
    const char* name;          // node name, and the start of the level label
    const char* gloss;         // what it is, in English (for the look and the reader)
    std::array<int, 5> stages; // stage levels whose pool holds it; 0 ends the list
    DeathRoll roll;
    int bottleMin, bottleMax;  // blood bottles per bottle drop
};

inline constexpr int kEnemyKindCount = 28;
const std::array<EnemyKind, kEnemyKindCount>& enemyKinds();
// The kind of that name, or nullptr.
const EnemyKind* findEnemyKind(std::string_view name);

}  // namespace game
