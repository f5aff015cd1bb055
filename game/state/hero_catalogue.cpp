/*
 * Keeps the heroes' starting stats and the tempering ranges as constant tables and turns their
 * rows into records. A heroCatalogue() row is found by its position, which is the hero code, while
 * a temperCatalogue() row carries its code, as only some heroes have one. Each builder returns a
 * new Record, so changing the result leaves the tables as they are.
 */
#include "game/state/hero_catalogue.h"

namespace game {

const std::array<HeroRow, 14>& heroCatalogue() {
    // name, family, MaxHp, AttackDamage, SpellDamage, AttackSpeed, DefenseValue, MaxLV,
    // ExpMaxValue, Critical_Strike, counter key
    static const std::array<HeroRow, 14> rows{{
        {"赛博夜影", 'A', 150, 15, 5, 0.3, 1.0, 40, 100, 0.0, "Upnum"},
        {"托尔斯", 'A', 100, 10, 5, 1.0, 1.0, 15, 20, 0.0, "Upnum"},
        {"影王", 'A', 200, 10, 10, 1.0, 1.0, 50, 100, 0.0, "Upnum"},
        {"赤焰龙皇", 'B', 300, 80, 50, 1.0, 1.0, 65, 100, 0.0, "Upnum"},
        {"雷霄云主", 'B', 150, 50, 30, 1.0, 1.0, 40, 100, 0.0, "Upnum"},
        {"冥狱紫影刃魔", 'B', 200, 55, 30, 1.0, 1.0, 40, 100, 0.0, "Upnum"},
        {"紫影幻姬", 'B', 300, 85, 45, 1.0, 1.0, 65, 100, 0.0, "Upnum"},
        {"幻翼剑尾姬", 'B', 300, 100, 20, 1.0, 1.0, 65, 100, 0.0, "Upnum"},
        {"粉樱白狼狐", 'B', 280, 50, 30, 1.0, 1.0, 65, 100, 0.0, "Upnum"},
        {"炽天使", 'B', 200, 60, 20, 1.0, 1.0, 40, 100, 0.0, "Upnum"},
        {"金斧象尊", 'B', 300, 120, 30, 1.0, 1.0, 65, 100, 0.0, "Upnum"},
        {"幻灵剑主", 'A', 300, 60, 50, 1.0, 1.0, 65, 100, 0.0, "Upnum"},
        {"光神", 'A', 200, 55, 30, 1.0, 1.0, 10, 100, 0.0, "Upnum"},
        {"虎圣", 'A', 100, 10, 10, 1.0, 1.0, 20, 20, 0.0, "升级次数"},
    }};
    return rows;
}

Record heroRecord(int code) {
    // at() throws std::out_of_range for a code outside 0-13 instead of reading past the table.
    const HeroRow& h = heroCatalogue().at(code);
    Record r;
    r.set("Name", h.name);
    // A hero starts at full health: code 0 gets 150 for both Hp and MaxHp.
    r.set("Hp", h.maxHp);
    r.set("MaxHp", h.maxHp);
    r.set("MinHp", 0);
    r.set("AttackDamage", h.attackDamage);
    r.set("SpellDamage", h.spellDamage);
    r.set("AttackSpeed", h.attackSpeed);
    r.set("DefenseValue", h.defenseValue);
    r.set("Lv", 1);
    r.set("MaxLV", h.maxLv);
    r.set("ExpMaxValue", h.expMaxValue);
    r.set("ExpState", 0);
    r.set("Critical_Strike", h.criticalStrike);
    r.set(h.counterKey, 0);
    return r;
}

Record temperScratchRecord() {
    Record r;
    r.set("Name", "淬炼的零时数据");
    // Starts at 1 because key 0 is Name, which holds the text set above and not a number.
    for (size_t i = 1; i < kHeroRecordKeys.size(); ++i) r.set(kHeroRecordKeys[i], 0);
    return r;
}

const std::array<TemperRow, 6>& temperCatalogue() {
    // MaxHp, AttackDamage, SpellDamage, AttackSpeed, DefenseValue, Critical_Strike: minimum, then
    // maximum (the more negative AttackSpeed). Whole where the table has no decimal point.
    static const std::array<TemperRow, 6> rows{{
        {0, {1400, 140, 50, -11.7, 125, 0.1}, {2000, 200, 60, -15, 150, 0.1}, 40, 100, true},
        {1, {600, 45, 80, -3.5, 17, 0.1}, {1000, 100, 120, -5, 25, 0.1}, 15, 20, false},
        {2, {2200, 160, 60, -14, 51, 0.1}, {3000, 300, 80, -20, 165, 1}, 50, 100, true},
        {11, {2860, 252, 114, -18.2, 65, 0}, {3300, 300, 125, -20, 165, 10}, 65, 100, true},
        {12, {800, 105, 240, -2, 65, 1}, {2600, 150, 245, -3, 130, 1}, 10, 100, true},
        {13, {800, 75, 30, -5, 63, 0.1}, {1800, 175, 30, -10, 120, 1}, 40, 100, true},
    }};
    return rows;
}

Record temperRangeRecord(const TemperRow& row, bool maximum) {
    // For row 0 with maximum true, v is {2000, 200, 60, -15, 150, 0.1}, so Hp and MaxHp become
    // 2000 and AttackSpeed -15, while Lv and MaxLV are both 40 in either record.
    const auto& v = maximum ? row.max : row.min;
    Record r;
    // The name is looked up by row.code, not by the row's position: row 3 has code 11, 幻灵剑主.
    if (row.named) r.set("Name", heroCatalogue().at(row.code).name);
    r.set("Hp", v[0]);
    r.set("MaxHp", v[0]);
    r.set("MinHp", 0);
    r.set("AttackDamage", v[1]);
    r.set("SpellDamage", v[2]);
    r.set("AttackSpeed", v[3]);
    r.set("DefenseValue", v[4]);
    r.set("Lv", row.lv);
    r.set("MaxLV", row.lv);
    r.set("ExpMaxValue", row.expMaxValue);
    r.set("ExpState", 0);
    r.set("Critical_Strike", v[5]);
    r.set("Upnum", 0);
    return r;
}

}  // namespace game
