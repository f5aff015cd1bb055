/*
 * Holds the boss roster as one constant table and gives access to it whole or by name. The rows
 * live as long as the program, so a caller may keep a reference or pointer to one, as BossActor
 * does. A row that names a single stage leaves the second entry 0, which ends its list.
 */
#include "game/battle/boss_table.h"

namespace game {

namespace {
using D = DropRoutine;
// In the order of the spawner's boss list.
const std::array<BossKind, kBossKindCount> kBosses{{
    {0, "Boos灵齿巨鼠", "spirit-tooth giant rat", {5}, 350, 20, 2.0, D::A},
    {1, "Booss沙夜狂魔", "sand-night mad demon", {15, 20}, 800, 30, 2.5, D::A},
    {2, "Boos紫晶炎角魔", "amethyst flame-horn demon", {25}, 1500, 80, 2, D::A},
    {3, "Boos邪斧黄角魔", "evil-axe yellow-horn demon", {30}, 2000, 60, 2, D::C},
    {4, "Boos浴火凤尊", "fire-bathed phoenix lord", {35, 40}, 3000, 100, 1, D::D},
    {5, "Boos灵晶翼蛇尊", "spirit-crystal winged serpent lord", {45}, 2800, 60, 1.5, D::D},
    {6, "Boos血口焚鲸煞", "blood-maw burning whale fiend", {50}, 3000, 60, 1.5, D::D},
    {7, "Boos弑魂灰狼", "soul-slaying grey wolf", {55}, 6000, 80, 1, D::D},
    {8, "Boos紫幻时零幽颅", "purple-phantom ghost skull", {60}, 6000, 100, 1, D::D},
    {9, "Booss灵齿巨鼠Lv15", "spirit-tooth giant rat", {10}, 1500, 35, 1.5, D::B},
    {10, "Booss幻灵剑主", "phantom spirit sword master", {65}, 8500, 200, 0.9, D::E},
    {11, "Booss幻翼剑尾姬", "phantom-winged sword-tail maiden", {70}, 12000, 300, 0.8, D::E},
    {12, "Booss炽天使", "seraph", {75}, 35000, 900, 0.8, D::E},
    {13, "Booss雷霄云主", "thunder-sky cloud lord", {80}, 100000, 1000, 0.8, D::E},
}};
}  // namespace

const std::array<BossKind, kBossKindCount>& bossKinds() { return kBosses; }

const BossKind* findBossKind(std::string_view name) {
    // The whole name must match, case included. The scan covers at most 14 rows, and an unknown or
    // empty name falls through to nullptr.
    for (const BossKind& b : kBosses)
        if (name == b.name) return &b;
    return nullptr;
}

}  // namespace game
