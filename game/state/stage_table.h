#pragma once
// The sixteen stages: their menu entries, level records, enemy pools, bosses and the stage each
// boss unlocks. The spawner reads a stage's stats only through the level records of All_Dj, which
// fillLevelRecords puts into EnemyState when it enters play.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "game/state/number.h"
#include "game/state/record.h"

namespace game {

struct EnemyStateGlobal;

inline constexpr const char* kHomeStage = "起源之地";
// For the checks made every frame: a view's length is known, so another stage's name is told
// apart by its length alone, without the library call a comparison with a C string makes.
inline bool isHomeStage(std::string_view stage) { return stage == std::string_view(kHomeStage); }

struct StageRow {
    int level;                            // the number in the menu entry, and the level key
    const char* menuEntry;                // "无尽沙海（5级）"
    const char* operation;                // the stage operation's name, 无尽沙海Lv5
    int index;                            // written to 关卡引用; 全部关卡 entry it unlocks
    const char* poolName;                 // EnemyScene5 ...
    std::span<const char* const> pool;    // enemy kinds, each as likely
    int64_t Hp;
    int64_t AttackDamage;
    Number AttackSpeed;                   // whole or real as the record holds it
    int64_t Type;                         // 2 at levels 15, 25, 40, 50, 60, 65; not copied to enemies
    const char* boss;                     // boss kind
    const char* unlocks;                  // 全部关卡 entry `index`
};

inline constexpr int kStageCount = 16;
const std::array<StageRow, kStageCount>& stageTable();
// The row of that stage level, or nullptr.
const StageRow* findStage(int64_t level);
// The row whose menu entry is `entry`, or nullptr.
const StageRow* findStageByEntry(std::string_view entry);

// The level record of a row: "Lv" (text), "Hp", "AttackDamage", "AttackSpeed", "Type".
Record levelRecord(const StageRow& row);
// All_Dj: one record per stage level under its level key ("5" ... "80"). Keys already present
// are left as they are.
void fillLevelRecords(EnemyStateGlobal& enemyState);

// 全部关卡: the names to unlock by stage index (15, "无尽沙海（10级）" to "沙海遗秘（80级）").
std::vector<std::string> stagesToUnlock();
// Boos: the boss kinds by boss index (14).
std::vector<std::string> bossList();

// Every name the stage menu can hold, in unlock order: the home stage, then the sixteen stages.
std::vector<std::string> allMenuEntries();

// The number in a menu entry: all its decimal digits, in order; 0 without any. A number too long
// to be a level reads as -1, which is no stage.
int64_t levelOfEntry(std::string_view text);

}  // namespace game
