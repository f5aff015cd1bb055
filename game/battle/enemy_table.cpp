/*
 * Holds the fixed table of ordinary enemy kinds and hands it out whole or by name. Both ways lead
 * to the same constant rows, so a pointer or reference to a kind stays valid for the whole run and
 * can be kept without owning it.
 */
#include "game/battle/enemy_table.h"

namespace game {

namespace {
using R = DeathRoll;
// A row's first number must equal its position in kEnemyLooks, because enemyRecipe uses it as the
// subscript there and adds it to 500 for the art seed: 暗夜蝙蝠, 21, takes the look at 21 and seed
// 521. Names must stay unique, since they also key the stored frames.
constexpr std::array<EnemyKind, kEnemyKindCount> kKinds{{
    {0, "夜蝙蝠", "night bat", {5, 10}, R::Standard, 1, 2},
    {1, "食人花", "man-eating flower", {5, 10}, R::Standard, 1, 2},
    {2, "岩石怪", "rock monster", {10}, R::Standard, 1, 2},
    {3, "紫石魔", "purple stone demon", {10}, R::Standard, 1, 2},
    {4, "影蝠灵蛇", "shadow-bat spirit snake", {15, 20}, R::Standard, 1, 2},
    {5, "宝袋灵蛇妖", "treasure-bag spirit-snake demon", {15, 20}, R::Standard, 1, 2},
    {6, "铃翼匣齿魔", "bell-winged box-tooth demon", {20}, R::Standard, 1, 2},
    {7, "岩王", "rock king", {20}, R::Standard, 1, 2},
    {8, "蓝灵魔", "blue spirit demon", {25, 30, 75}, R::Standard, 1, 2},
    {9, "恶灵幻姬", "evil-spirit phantom maiden", {25, 30, 75}, R::Standard, 1, 2},
    {10, "紫妖灵蛇", "purple demon spirit snake", {30}, R::Standard, 1, 2},
    {11, "幻蓝灵鹰", "phantom-blue spirit eagle", {30}, R::Standard, 1, 2},
    {12, "黑紫煞影", "black-purple fiend shadow", {35, 40}, R::Standard, 1, 2},
    {13, "钳霸蛛蟹王", "pincer-tyrant spider-crab king", {35, 40}, R::Standard, 1, 2},
    {14, "地底邪爪怪", "underground evil-claw fiend", {40, 55, 60, 65}, R::Standard, 3, 5},
    {15, "幻紫蚀心潭", "phantom-purple heart-eating pool", {40, 55, 60, 65, 70}, R::Standard, 1, 2},
    {16, "幽蓝噬灵潭", "dark-blue soul-devouring pool", {45, 50}, R::Standard, 1, 2},
    {17, "青羽幻雀", "green-feather phantom sparrow", {45, 50}, R::Standard, 1, 2},
    {18, "白羽空灵使", "white-feather ethereal envoy", {50, 60, 65, 70}, R::Standard, 1, 2},
    {19, "宝袋紫蛇妖", "treasure-bag purple-snake demon", {50, 60}, R::Standard, 1, 2},
    {20, "邪眸鬼面", "evil-eyed ghost mask", {55}, R::Standard, 1, 2},
    {21, "暗夜蝙蝠", "dark-night bat", {65, 70, 75, 80}, R::FourWay, 1, 2},
    {22, "澜海鱼叉使", "wave-sea harpooner", {65, 70, 75, 80}, R::FourWay, 1, 2},
    {23, "幽影鼠煞", "shadow rat fiend", {70, 75, 80}, R::Standard, 1, 2},
    {24, "红魔蟹尊", "red demon crab lord", {80}, R::Standard, 1, 2},
    {25, "狱渊狼魔使", "abyss wolf-demon envoy", {80}, R::Standard, 1, 2},
    {26, "灵晶哥布邪灵", "spirit-crystal goblin wraith", {}, R::Standard, 1, 2},
    {27, "烛龙残魂刃卫", "candle-dragon remnant-soul blade guard", {}, R::Standard, 1, 2},
}};
}  // namespace

const std::array<EnemyKind, kEnemyKindCount>& enemyKinds() { return kKinds; }

// Compares the text exactly, row by row, so a partial name or an empty one finds nothing.
const EnemyKind* findEnemyKind(std::string_view name) {
    for (const EnemyKind& k : kKinds)
        if (name == k.name) return &k;
    // An unknown name is an ordinary result: prepareStageLooks skips such a pool entry, so callers
    // must test the pointer before using it.
    return nullptr;
}

}  // namespace game
