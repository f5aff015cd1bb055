#pragma once
// The fourteen heroes' built-in records and the tempering ranges of the six that can be tempered.
#include <array>

#include "game/state/number.h"
#include "game/state/record.h"

namespace game {

// The stat-record keys in record order; the last is the counter key (升级次数 for 虎圣).
inline constexpr std::array<const char*, 14> kHeroRecordKeys{
    "Name", "Hp", "MaxHp", "MinHp", "AttackDamage", "SpellDamage", "AttackSpeed",
    "DefenseValue", "Lv", "MaxLV", "ExpMaxValue", "ExpState", "Critical_Strike", "Upnum"};

struct HeroRow {
    const char* name;
    char family;  // 'A' acts in battle and can be owned; 'B' never reaches the field
    int maxHp, attackDamage, spellDamage;
    double attackSpeed, defenseValue;
    int maxLv, expMaxValue;
    double criticalStrike;
    const char* counterKey;
};
const std::array<HeroRow, 14>& heroCatalogue();

// A fresh stat record with the built-in values of hero `code` (0-13).
Record heroRecord(int code);

// The tempering scratch record: Name "淬炼的零时数据", every number 0.
Record temperScratchRecord();

struct TemperRow {
    int code;
    // The six tempered keys in record order: MaxHp, AttackDamage, SpellDamage, AttackSpeed,
    // DefenseValue, Critical_Strike. Whole numbers stay whole, as the table writes them.
    std::array<Number, 6> min, max;
    int lv;  // Lv and MaxLV
    int expMaxValue;
    bool named;  // the pair of 托尔斯 has no Name key
};
const std::array<TemperRow, 6>& temperCatalogue();
// A range record of the hero-record shape from a row: its minimum (or maximum) values.
Record temperRangeRecord(const TemperRow& row, bool maximum);

}  // namespace game
