/*
 * Holds the constant table of stages and derives from it the level records, unlock names, boss
 * list and menu entries that the state starts from. Lookups scan the table and return pointers
 * into it, which stay valid for the whole run. The derived lists are fresh copies, so changing one
 * leaves the table as it was.
 */
#include "game/state/stage_table.h"

#include <algorithm>

#include "game/state/game_state.h"

namespace game {

namespace {

// The enemy pools, one per stage level.
constexpr const char* EnemyScene5[] = {"夜蝙蝠", "食人花"};
constexpr const char* EnemyScene10[] = {"夜蝙蝠", "食人花", "岩石怪", "紫石魔"};
constexpr const char* EnemyScene15[] = {"影蝠灵蛇", "宝袋灵蛇妖"};
constexpr const char* EnemyScene20[] = {"铃翼匣齿魔", "影蝠灵蛇", "宝袋灵蛇妖", "岩王"};
constexpr const char* EnemyScene25[] = {"蓝灵魔", "恶灵幻姬"};
constexpr const char* EnemyScene30[] = {"紫妖灵蛇", "幻蓝灵鹰", "蓝灵魔", "恶灵幻姬"};
constexpr const char* EnemyScene35[] = {"黑紫煞影", "钳霸蛛蟹王"};
constexpr const char* EnemyScene40[] = {"黑紫煞影", "钳霸蛛蟹王", "地底邪爪怪", "幻紫蚀心潭"};
constexpr const char* EnemyScene45[] = {"幽蓝噬灵潭", "青羽幻雀"};
constexpr const char* EnemyScene50[] = {"幽蓝噬灵潭", "青羽幻雀", "白羽空灵使", "宝袋紫蛇妖"};
constexpr const char* EnemyScene55[] = {"邪眸鬼面", "地底邪爪怪", "幻紫蚀心潭"};
constexpr const char* EnemyScene60[] = {"地底邪爪怪", "幻紫蚀心潭", "白羽空灵使", "宝袋紫蛇妖"};
constexpr const char* EnemyScene65[] = {"地底邪爪怪", "澜海鱼叉使", "白羽空灵使", "幻紫蚀心潭", "暗夜蝙蝠"};
constexpr const char* EnemyScene70[] = {"幽影鼠煞", "澜海鱼叉使", "白羽空灵使", "幻紫蚀心潭", "暗夜蝙蝠"};
constexpr const char* EnemyScene75[] = {"幽影鼠煞", "澜海鱼叉使", "蓝灵魔", "恶灵幻姬", "暗夜蝙蝠"};
constexpr const char* EnemyScene80[] = {"幽影鼠煞", "澜海鱼叉使", "红魔蟹尊", "狱渊狼魔使", "暗夜蝙蝠"};

// Gives two neighbouring fields of StageRow at once: POOL(5) becomes the text "EnemyScene5" for
// poolName and a span over the array of that name for pool. The span takes its length from the
// array, so a pool can grow without another edit.
#define POOL(n) "EnemyScene" #n, std::span<const char* const>(EnemyScene##n)

// Stage 80 shares index 14 with stage 75: beating its boss unlocks nothing new.
const std::array<StageRow, kStageCount> kStages{{
    {5, "无尽沙海（5级）", "无尽沙海Lv5", 0, POOL(5), 100, 10, 5.0, 1, "Boos灵齿巨鼠", "无尽沙海（10级）"},
    {10, "无尽沙海（10级）", "无尽沙海Lv10", 1, POOL(10), 200, 30, 2.5, 1, "Booss灵齿巨鼠Lv15", "灰岩疆域（15级）"},
    {15, "灰岩疆域（15级）", "灰岩疆域Lv15", 2, POOL(15), 400, 50, 2.0, 2, "Booss沙夜狂魔", "灰岩疆域（20级）"},
    {20, "灰岩疆域（20级）", "灰岩疆域Lv20", 3, POOL(20), 800, 80, 1.5, 1, "Booss沙夜狂魔", "冰河石域（25级）"},
    {25, "冰河石域（25级）", "冰河石域Lv25", 4, POOL(25), 1200, 120, 1.3, 2, "Boos紫晶炎角魔", "冰河石域（30级）"},
    {30, "冰河石域（30级）", "冰河石域Lv30", 5, POOL(30), 1400, 150, 1, 1, "Boos邪斧黄角魔", "绿冥骸穴（35级）"},
    {35, "绿冥骸穴（35级）", "绿冥骸穴Lv35", 6, POOL(35), 1800, 200, 1, 1, "Boos浴火凤尊", "绿冥骸穴（40级）"},
    {40, "绿冥骸穴（40级）", "绿冥骸穴Lv40", 7, POOL(40), 2000, 220, 1, 2, "Boos浴火凤尊", "荒骸废墟（45级）"},
    {45, "荒骸废墟（45级）", "荒骸废墟Lv45", 8, POOL(45), 2400, 250, 0.9, 1, "Boos灵晶翼蛇尊", "荒骸废墟（50级）"},
    {50, "荒骸废墟（50级）", "荒骸废墟Lv50", 9, POOL(50), 2800, 280, 0.9, 2, "Boos血口焚鲸煞", "火骸之地（55级）"},
    {55, "火骸之地（55级）", "火骸之地Lv55", 10, POOL(55), 3000, 320, 0.9, 1, "Boos弑魂灰狼", "火骸之地（60级）"},
    {60, "火骸之地（60级）", "火骸之地Lv60", 11, POOL(60), 3500, 500, 0.8, 2, "Boos紫幻时零幽颅", "焚骸残境（65级）"},
    {65, "焚骸残境（65级）", "焚骸残境Lv65", 12, POOL(65), 5000, 800, 0.7, 2, "Booss幻灵剑主", "焚骸残境（70级）"},
    {70, "焚骸残境（70级）", "焚骸残境Lv70", 13, POOL(70), 7000, 1000, 0.7, 1, "Booss幻翼剑尾姬", "沙海遗秘（75级）"},
    {75, "沙海遗秘（75级）", "沙海遗秘Lv75", 14, POOL(75), 10000, 1500, 1, 1, "Booss炽天使", "沙海遗秘（80级）"},
    {80, "沙海遗秘（80级）", "沙海遗秘Lv80", 14, POOL(80), 30000, 3500, 0.8, 1, "Booss雷霄云主", "沙海遗秘（80级）"},
}};

#undef POOL

// The position here is the boss index. The order is not that of the stages: the level 10 boss
// stands at index 9, after the level 60 one. Two bosses serve two stages each, which is why
// sixteen stages need fourteen names.
constexpr const char* kBossOrder[] = {
    "Boos灵齿巨鼠",   "Booss沙夜狂魔",     "Boos紫晶炎角魔",   "Boos邪斧黄角魔", "Boos浴火凤尊",
    "Boos灵晶翼蛇尊", "Boos血口焚鲸煞",    "Boos弑魂灰狼",     "Boos紫幻时零幽颅", "Booss灵齿巨鼠Lv15",
    "Booss幻灵剑主",  "Booss幻翼剑尾姬",   "Booss炽天使",      "Booss雷霄云主",
};

}  // namespace

const std::array<StageRow, kStageCount>& stageTable() { return kStages; }

const StageRow* findStage(int64_t level) {
    for (const StageRow& r : kStages)
        if (r.level == level) return &r;
    return nullptr;
}

const StageRow* findStageByEntry(std::string_view entry) {
    for (const StageRow& r : kStages)
        if (entry == r.menuEntry) return &r;
    return nullptr;
}

Record levelRecord(const StageRow& row) {
    Record r;
    r.set("Lv", std::to_string(row.level));
    r.set("Hp", row.Hp);
    r.set("AttackDamage", row.AttackDamage);
    // The number keeps its kind: 5.0 at level 5 stays a real and the 1 at level 30 stays whole,
    // though format() writes both without a fraction.
    r.set("AttackSpeed", row.AttackSpeed);
    r.set("Type", row.Type);
    return r;
}

void fillLevelRecords(EnemyStateGlobal& enemyState) {
    for (const StageRow& row : kStages) {
        std::string key = std::to_string(row.level);
        // The key is the level as text, the same string that levelRecord stores under "Lv".
        if (!enemyState.level(key)) enemyState.All_Dj.emplace_back(key, makeRecord(levelRecord(row)));
    }
}

std::vector<std::string> stagesToUnlock() {
    std::vector<std::string> out;
    // A row is taken only when its index equals the number of names so far, so each index counts
    // once, at its first row. Level 75 has index 14 and brings the list to 15 names; level 80 has
    // index 14 again and is passed over. This needs the rows in rising index order from 0, without
    // gaps.
    for (const StageRow& r : kStages)
        if (out.size() == static_cast<size_t>(r.index)) out.emplace_back(r.unlocks);
    return out;
}

std::vector<std::string> bossList() { return {std::begin(kBossOrder), std::end(kBossOrder)}; }

std::vector<std::string> allMenuEntries() {
    std::vector<std::string> out{kHomeStage};
    for (const StageRow& r : kStages) out.emplace_back(r.menuEntry);
    return out;
}

int64_t levelOfEntry(std::string_view text) {
    constexpr int64_t kTooLong = 1'000'000'000'000;
    int64_t n = 0;
    for (char c : text) {
        // Everything but ASCII digits is skipped, so "无尽沙海（15级）" reads as 15, and "1a2" would read
        // as 12.
        if (c < '0' || c > '9') continue;
        n = n * 10 + (c - '0');
        // Checked after each digit, so n is at most 10^12 before the next multiplication by ten,
        // which therefore cannot overflow.
        if (n > kTooLong) return -1;
    }
    return n;
}

}  // namespace game
