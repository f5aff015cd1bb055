#pragma once
// The beast-soul catalogue: one row per soul, in soul-index order. The state object builds its
// star records, price lists and field names from these rows.
#include <array>
#include <cstdint>
#include <string>

namespace game {

enum class Currency : uint8_t { Rubies, GoldStones };  // 红宝石数量 / 金石 of HeroData
const char* currencyField(Currency c);

// The five bonuses in their record order.
inline constexpr std::array<const char*, 5> kBonusKeys{"最大血量加成", "物理伤害加成", "法术伤害加成", "防御值加成",
                                                       "暴击加成"};

// The names a soul's fields go by. Most follow the pattern of 团团; the catalogue rows say where
// a soul differs.
struct SoulNames {
    std::string current;     // 团团: the current record
    std::string starRecord[6];  // 团团升星0属性 ... 团团升星5属性
    std::string starList;    // 团团的属性引用
    std::string prices;      // 团团的升级价格
    std::string starLevel;   // 团团的星等
    std::string maxStar;     // 团团的最大星等
    std::string copyOp;      // 更新团团的基础属性到升星属性
};

struct SoulRow {
    const char* name;
    // Star levels 0-5, bonuses in kBonusKeys order.
    std::array<std::array<int, 5>, 6> stars;
    std::array<int, 5> prices;  // entry s: star s to s+1
    Currency currency;
    // Differences from the usual names; nullptr where the soul follows the pattern.
    const char* fieldStem = nullptr;   // 九尾狐 for the star level, prices and star list
    const char* starStem = nullptr;    // 九尾灵魂 for the star records
    const char* maxStar = nullptr;     // the maximum's own name
    const char* copyOp = nullptr;      // the copy operation's own name
    bool sameNameEveryStar = false;    // every star record is named like star 0 (天马使者)

    SoulNames names() const;
    // The Name of the star-s record: the soul's name at star 0, else "s星" and the name.
    std::string starName(int s) const;
};

const std::array<SoulRow, 19>& soulCatalogue();

}  // namespace game
