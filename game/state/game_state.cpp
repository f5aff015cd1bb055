/*
 * Builds the game's global objects from the built-in catalogues and answers lookups on them by
 * hero code or soul index. The constructors make the records; enterPlay() later lists the hero and
 * soul records for other code to read. Records are shared through RecordPtr, so a list entry and
 * the field it came from are one object, and a change made in place shows through both. Several
 * tables tie a code to a field by position alone, so their order must agree with the catalogues.
 */
#include "game/state/game_state.h"

#include <algorithm>

#include "game/state/hero_catalogue.h"

namespace game {

// Two empty values are equal, and an empty one differs from every number, 0 included. This is
// settled first because number_ may be dereferenced only when both sides hold one.
bool BattleValue::operator==(const BattleValue& o) const {
    if (empty() || o.empty()) return empty() == o.empty();
    return number_->sameAs(*o.number_);
}

std::string format(const BattleValue& v) { return v.empty() ? std::string() : format(*v.number()); }

// --- Hero ---

namespace {
using HeroField = RecordPtr HeroGlobal::*;
// The position is the hero code: the constructor stores heroRecord(c) through entry c, and
// record() and fillRoster() rely on the same order. Swapping two entries would put one hero's
// stats in another's field.
constexpr std::array<HeroField, HeroGlobal::kHeroCount> kHeroFields{
    &HeroGlobal::赛博夜影, &HeroGlobal::托尔斯,   &HeroGlobal::影王,     &HeroGlobal::赤焰龙皇, &HeroGlobal::雷霄云主,
    &HeroGlobal::冥狱紫影刃魔, &HeroGlobal::紫影幻姬, &HeroGlobal::幻翼剑尾姬, &HeroGlobal::粉樱白狼狐, &HeroGlobal::炽天使,
    &HeroGlobal::金斧象尊, &HeroGlobal::幻灵剑主, &HeroGlobal::光神,     &HeroGlobal::虎圣};

// The constructor matches these entries to catalogue rows by position, but temperRange() searches
// by code, so the two must agree: entry 3 has code 11 and takes row 3, also code 11.
struct RangeFields {
    int code;
    HeroField min, max;
};
// In the order of temperCatalogue().
constexpr std::array<RangeFields, 6> kRangeFields{{
    {0, &HeroGlobal::赛博夜影的最小属性, &HeroGlobal::赛博夜影的最大属性},
    {1, &HeroGlobal::托尔斯最小属性, &HeroGlobal::托尔斯最大属性},
    {2, &HeroGlobal::影王的最小属性, &HeroGlobal::影王的最大属性},
    {11, &HeroGlobal::幻灵剑主的最小属性, &HeroGlobal::幻灵剑主的最大属性},
    {12, &HeroGlobal::光神的最小属性, &HeroGlobal::光神的最大属性},
    {13, &HeroGlobal::虎圣的最小属性, &HeroGlobal::虎圣的最大属性},
}};
}  // namespace

HeroGlobal::HeroGlobal() {
    for (int c = 0; c < kHeroCount; ++c) {
        this->*kHeroFields[c] = makeRecord(heroRecord(c));
        Name.push_back(heroCatalogue()[c].name);
    }
    淬炼的零时数据 = makeRecord(temperScratchRecord());
    for (size_t i = 0; i < kRangeFields.size(); ++i) {
        const TemperRow& row = temperCatalogue()[i];
        this->*kRangeFields[i].min = makeRecord(temperRangeRecord(row, false));
        this->*kRangeFields[i].max = makeRecord(temperRangeRecord(row, true));
    }
}

// Copies pointers, not records. A field given another record afterwards would leave the old one in
// HeroDatas.
void HeroGlobal::fillRoster() {
    for (HeroField f : kHeroFields) HeroDatas.push_back(this->*f);
}

// Returns the address of the field itself, so that a caller can put another record in its place.
RecordPtr* HeroGlobal::record(int code) {
    if (code < 0 || code >= kHeroCount) return nullptr;
    return &(this->*kHeroFields[code]);
}

std::optional<HeroGlobal::TemperRange> HeroGlobal::temperRange(int code) {
    for (auto& r : kRangeFields)
        if (r.code == code) return TemperRange{&(this->*r.min), &(this->*r.max)};
    return std::nullopt;
}

// --- HeroData, Wup ---

HeroDataGlobal::HeroDataGlobal() {
    for (int c = 0; c < Icon::kHeroCount; ++c) HeroIcon.push_back(Icon::hero(c));
}

WupGlobal::WupGlobal() {
    for (int i = 0; i < Icon::kItemCount; ++i) 物品源文件.push_back(Icon::item(i));
}

// --- EnemyState ---

RecordPtr EnemyStateGlobal::level(std::string_view key) const {
    // If a key was added twice, the earlier entry wins.
    for (auto& [k, r] : All_Dj)
        if (k == key) return r;
    return nullptr;
}

// --- Shouhundata ---

ShouhunGlobal::ShouhunGlobal() {
    for (int i = 0; i < kSoulCount; ++i) {
        图标源文件.push_back(Icon::soul(i));
        const SoulRow& row = soulCatalogue()[i];
        Soul& s = souls[i];
        for (int star = 0; star < 6; ++star) {
            Record r;
            r.set("Name", row.starName(star));
            for (size_t b = 0; b < kBonusKeys.size(); ++b) r.set(kBonusKeys[b], row.stars[star][b]);
            s.升星属性[star] = makeRecord(std::move(r));
        }
        s.属性引用.assign(s.升星属性.begin(), s.升星属性.end());
        s.升级价格.assign(row.prices.begin(), row.prices.end());
        // The current record starts as a copy of the star-0 values, a record of its own.
        s.当前 = makeRecord(*s.升星属性[0]);
    }
}

void ShouhunGlobal::添加兽魂属性() {
    for (auto& s : souls) 所有兽魂的属性.push_back(s.当前);
}

// Writes into the current record instead of replacing the pointer, so entries already listed in
// 所有兽魂的属性 see the new values.
void ShouhunGlobal::applyStarLevel(int index) {
    Soul* s = soul(index);
    if (!s || !s->当前 || s->属性引用.empty()) return;
    int64_t last = static_cast<int64_t>(s->属性引用.size()) - 1;
    // With six star records last is 5, so star level 7 reads record 5 and -1 reads record 0.
    const RecordPtr& star = s->属性引用[std::clamp<int64_t>(s->星等, 0, last)];
    if (!star) return;
    Record& cur = *s->当前;
    cur.set("Name", star->text("Name"));
    for (const char* key : kBonusKeys) cur.set(key, star->num(key).asReal());
}

ShouhunGlobal::CopyOperation ShouhunGlobal::copyOperation(int index) {
    // Entry i must be the operation that calls applyStarLevel(i), because callers choose by soul
    // index.
    static constexpr std::array<CopyOperation, kSoulCount> ops{
        &ShouhunGlobal::更新白鹰的基础属性到升星属性,   &ShouhunGlobal::更新团团的基础属性到升星属性,
        &ShouhunGlobal::更新白羽空灵使的属性,           &ShouhunGlobal::更新灵蛇的基础属性到升星属性,
        &ShouhunGlobal::更新暗鹰的基础属性到升星属性,   &ShouhunGlobal::更新冰火石灵的基础属性到升星属性,
        &ShouhunGlobal::更新钟韵裙仙的基础属性到升星属性, &ShouhunGlobal::更新金属时髅的基础属性到升星属性,
        &ShouhunGlobal::更新灰袍星使的基础属性到升星属性, &ShouhunGlobal::更新火暗邪神的基础属性到升星属性,
        &ShouhunGlobal::更新黑金魔龙的基础属性到升星属性, &ShouhunGlobal::更新翠剑仙子的基础属性到升星属性,
        &ShouhunGlobal::更新九尾灵狐的属性,             &ShouhunGlobal::更新灵仙的基础属性到升星属性,
        &ShouhunGlobal::更新天马使者的基础属性到升星属性, &ShouhunGlobal::更新白衣邪灵的基础属性到升星属性,
        &ShouhunGlobal::更新骸紫神女的基础属性到升星属性, &ShouhunGlobal::更新暗夜神王的基础属性到升星属性,
        &ShouhunGlobal::更新粉翼雷刃使的基础属性到升星属性};
    if (index < 0 || index >= kSoulCount) return nullptr;
    return ops[index];
}

ShouhunGlobal::Soul* ShouhunGlobal::soul(int index) {
    if (index < 0 || index >= kSoulCount) return nullptr;
    return &souls[index];
}

RecordPtr ShouhunGlobal::currentRecord(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= 所有兽魂的属性.size()) return nullptr;
    return 所有兽魂的属性[index];
}

std::optional<int64_t> ShouhunGlobal::nextPrice(int index) const {
    if (index < 0 || index >= kSoulCount) return std::nullopt;
    const Soul& s = souls[index];
    // Not clamped as in applyStarLevel(): with five prices, star level 4 gives the last one and
    // level 5 gives nothing.
    if (s.星等 < 0 || s.星等 >= static_cast<int64_t>(s.升级价格.size())) return std::nullopt;
    return s.升级价格[s.星等];
}

Currency ShouhunGlobal::currency(int index) {
    if (index < 0 || index >= kSoulCount) return Currency::GoldStones;
    return soulCatalogue()[index].currency;
}

// --- GameState ---

void GameState::enterPlay() {
    // Both calls append, so a second enterPlay() would leave 38 soul records and 28 roster
    // entries.
    Shouhundata.添加兽魂属性();
    Hero.fillRoster();
}

}  // namespace game
