// The global objects: numbers, icons, the roster, the soul catalogue, the battle flag, and the
// objects as the script driver reads and writes them.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/scene_tree.h"
#include "engine/driver/script_driver.h"
#include "game/shell/game.h"
#include "game/state/game_state.h"
#include "game/state/soul_catalogue.h"

using game::GameState;
using game::Icon;
using game::Number;
using game::Record;

namespace {

// --- Number ---

struct ArithCase {
    const char* what;
    Number got;
    Number want;  // compared exactly: value and kind
};

// Every row computes its result while the table is built, so the loop only compares. The
// comparison needs the kind as well as the value: 1 * 1.0 has to come out as the real 1.0, and a
// whole 1 there is a failure although the two are equal in value.
TEST(Number, ArithmeticKeepsTheKind) {
    // The two ends of the whole range, where plain int64_t arithmetic is undefined: the smallest
    // value over -1 would be one more than the largest. Number is expected to stop at the end
    // instead, so both that division and kMax + 1 give kMax.
    constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
    constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
    const ArithCase cases[] = {
        {"whole + whole", Number(2) + Number(3), Number(5)},
        {"whole + real", Number(2) + Number(0.5), Number(2.5)},
        {"real with no fraction stays real", Number(1) * Number(1.0), Number(1.0)},
        {"whole division cuts toward zero", Number(7) / Number(2), Number(3)},
        {"negative whole division cuts toward zero", Number(-7) / Number(2), Number(-3)},
        {"real division", Number(7) / Number(2.0), Number(3.5)},
        {"whole division by zero", Number(7) / Number(0), Number(0)},
        {"whole remainder by zero", Number(7) % Number(0), Number(0)},
        {"smallest over -1", Number(kMin) / Number(-1), Number(kMax)},
        {"overflow stops at the end", Number(kMax) + Number(1), Number(kMax)},
        {"negation", -Number(7.5), Number(-7.5)},
        {"compound", [] { Number n = 10; n -= 2.5; return n; }(), Number(7.5)},
    };
    // sameAs yields only a bool, so the message adds the label and the result. format drops the
    // point of 1.0, so when only the kind is wrong the printed digits can look right.
    for (const auto& c : cases) EXPECT_TRUE(c.got.sameAs(c.want)) << c.what << ": got " << format(c.got);
}

// Number has two notions of equality. == and the orderings go by value across kinds, while sameAs
// also wants the kinds to match; 1 and 1.0 pass the first and fail the second.
TEST(Number, ComparesByValueAndTruncatesTowardZero) {
    EXPECT_EQ(Number(1), Number(1.0));
    EXPECT_FALSE(Number(1).sameAs(Number(1.0)));
    EXPECT_LT(Number(2), Number(2.5));
    // A mixed comparison has to use the full real value. Cutting -2.5 to -2 first would make the
    // two sides equal.
    EXPECT_GT(Number(-2), Number(-2.5));
    // Toward zero gives -7 here; rounding down would give -8.
    EXPECT_EQ(Number(-7.9).toInteger(), -7);
    EXPECT_EQ(Number(87.3).toInteger(), 87);
    // Neither NaN nor 1e300 has a defined C++ conversion to int64_t, so both need an answer of
    // their own: NaN reads as 0, and a value beyond the range stops at its end.
    EXPECT_EQ(Number(std::nan("")).toInteger(), 0);
    EXPECT_EQ(Number(1e300).toInteger(), std::numeric_limits<int64_t>::max());
    // toInteger gives a plain int64_t, whereas asInteger stays a Number and changes its kind to
    // whole, hence the check with sameAs.
    EXPECT_TRUE(Number(5.5).asInteger().sameAs(Number(5)));
}

// The text shows the value and not the kind: real 1.0 and whole 1 both print as "1". Minus zero
// loses its sign, and the smallest whole number has to print in full although its positive
// counterpart does not fit in int64_t.
TEST(Number, FormatsLikeTheLabels) {
    const std::pair<Number, const char*> cases[] = {
        {Number(50), "50"},
        {Number(-13), "-13"},
        {Number(-7.5), "-7.5"},
        {Number(52.25), "52.25"},
        {Number(1.0), "1"},
        {Number(100.0), "100"},
        {Number(0.1) + Number(0.2), "0.3"},  // no binary noise on screen
        {Number(0.3) * Number(100), "30"},
        {Number(-0.0), "0"},
        {Number(-11.7), "-11.7"},
        {Number(std::numeric_limits<int64_t>::min()), "-9223372036854775808"},
    };
    for (const auto& [n, want] : cases) EXPECT_EQ(format(n), want);
}

// --- Icons ---

TEST(Icon, TextFormReadsBackAndRefusesAnythingElse) {
    // The codes sit at the ends of their ranges, such as hero 13, item 8 and soul 18, so a bound
    // that is one too tight fails here.
    for (Icon i : {Icon::hero(1), Icon::hero(13), Icon::item(0), Icon::item(8), Icon::soul(18)})
        EXPECT_EQ(Icon::parse(i.toString()), i) << i.toString();
    EXPECT_EQ(Icon::hero(1).toString(), "hero:1");
    // hero:14, item:9 and soul:19 are each one past the last code. The others break the form
    // itself: a sign, no number, no colon, a capital, a trailing space, an unknown kind and empty
    // text. Parsing has to consume the whole text, or "hero:1 " would pass.
    for (const char* bad : {"hero:14", "item:9", "soul:19", "soul:-1", "hero:", "hero", "Hero:1", "hero:1 ",
                            "hero:+1", "boss:1", ""})
        EXPECT_FALSE(Icon::parse(bad).has_value()) << bad;
}

// --- The global objects ---

class State : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so every test starts from a freshly entered
    // state and may write to st freely. No scene tree is involved, so nothing here changes from
    // frame to frame.
    void SetUp() override { st.enterPlay(); }
    GameState st;
};

// The roster list and the named fields must share the same record objects. Comparing addresses
// proves that; comparing contents would also accept equal copies, which would drift apart at the
// first write.
TEST_F(State, RosterEntriesAreTheNamedRecords) {
    ASSERT_EQ(st.Hero.HeroDatas.size(), 14u);
    for (int c = 0; c < 14; ++c) {
        EXPECT_EQ(st.Hero.HeroDatas[c].get(), st.Hero.record(c)->get()) << c;
        EXPECT_EQ(st.Hero.Name[c], st.Hero.HeroDatas[c]->text("Name")) << c;
    }
    // One write goes in through the named field and is read from the roster, the next goes the
    // other way, so sharing is shown in both directions.
    st.Hero.托尔斯->set("Lv", 7);
    EXPECT_EQ(st.Hero.HeroDatas[1]->num("Lv"), 7);
    st.Hero.HeroDatas[13]->set("MaxHp", 812.5);
    EXPECT_TRUE(st.Hero.虎圣->num("MaxHp").sameAs(Number(812.5)));
}

// This does not use the State fixture, because that calls enterPlay before the test body starts.
// The record has to be replaced first, so that a roster filled too early would still point at the
// old one and fail.
TEST(StateStart, RosterHoldsTheRecordsLoadedBeforeEntry) {
    GameState st;
    auto loaded = game::makeRecord(*st.Hero.托尔斯);
    loaded->set("Lv", 15);
    // This swaps the pointer in the named field and does not write into the old record, so
    // anything that took the old pointer earlier would miss the load.
    st.Hero.托尔斯 = loaded;  // as the start-up load replaces a record
    st.enterPlay();
    EXPECT_EQ(st.Hero.HeroDatas[1], loaded);
    loaded->set("AttackDamage", 99.5);  // a tempering accepted through the named field
    EXPECT_TRUE(st.Hero.HeroDatas[1]->num("AttackDamage").sameAs(Number(99.5)));
}

// The keys are collected in iteration order and compared as a sequence, so the same keys in
// another order fail too.
TEST_F(State, HeroRecordsHoldTheirKindsAndCounterKey) {
    const Record& t = *st.Hero.托尔斯;
    std::vector<std::string> keys;
    for (auto& [k, v] : t) keys.push_back(k);
    EXPECT_EQ(keys, (std::vector<std::string>{"Name", "Hp", "MaxHp", "MinHp", "AttackDamage", "SpellDamage",
                                              "AttackSpeed", "DefenseValue", "Lv", "MaxLV", "ExpMaxValue", "ExpState",
                                              "Critical_Strike", "Upnum"}));
    EXPECT_TRUE(t.num("Hp").sameAs(Number(100)));
    EXPECT_TRUE(t.num("AttackSpeed").sameAs(Number(1.0)));
    EXPECT_TRUE(st.Hero.赛博夜影->num("AttackSpeed").sameAs(Number(0.3)));
    // 虎圣 keeps its counter under a key of its own, so code that reads Upnum for every hero finds
    // nothing in this record.
    EXPECT_TRUE(st.Hero.虎圣->has("升级次数"));
    EXPECT_FALSE(st.Hero.虎圣->has("Upnum"));
    // The range records of 托尔斯 carry no Name; the others carry the hero's.
    EXPECT_FALSE(st.Hero.托尔斯最小属性->has("Name"));
    EXPECT_EQ(st.Hero.影王的最大属性->text("Name"), "影王");
    EXPECT_TRUE(st.Hero.赛博夜影的最小属性->num("AttackSpeed").sameAs(Number(-11.7)));
    EXPECT_TRUE(st.Hero.影王的最小属性->num("AttackSpeed").sameAs(Number(-14)));
    EXPECT_EQ(st.Hero.虎圣的最大属性->num("Lv"), 40);
    EXPECT_EQ(st.Hero.淬炼的零时数据->text("Name"), "淬炼的零时数据");
}

// Every hero's built-in record, key by key and kind by kind: Hp equals MaxHp, MinHp, ExpState and
// the counter are 0, Lv is 1; AttackSpeed, DefenseValue and Critical_Strike are reals.
TEST_F(State, EveryHeroRecordIsItsRowOfTheRoster) {
    // The column types carry the kinds: int64_t columns become whole numbers and double columns
    // become reals. A crit written as 0 in the table is therefore stored as 0.0 and expected as a
    // real.
    struct Row {
        const char* name;
        int64_t maxHp, ad, sd;
        double speed, defence;
        int64_t maxLv, expMax;
        double crit;
        const char* counter;
    };
    // The order of the rows is the hero code, from 0 to 13, and the same number indexes record(),
    // Name and the rows. Moving a row would compare it with another hero.
    const Row rows[] = {
        {"赛博夜影", 150, 15, 5, 0.3, 1.0, 40, 100, 0, "Upnum"},
        {"托尔斯", 100, 10, 5, 1.0, 1.0, 15, 20, 0, "Upnum"},
        {"影王", 200, 10, 10, 1.0, 1.0, 50, 100, 0, "Upnum"},
        {"赤焰龙皇", 300, 80, 50, 1.0, 1.0, 65, 100, 0, "Upnum"},
        {"雷霄云主", 150, 50, 30, 1.0, 1.0, 40, 100, 0, "Upnum"},
        {"冥狱紫影刃魔", 200, 55, 30, 1.0, 1.0, 40, 100, 0, "Upnum"},
        {"紫影幻姬", 300, 85, 45, 1.0, 1.0, 65, 100, 0, "Upnum"},
        {"幻翼剑尾姬", 300, 100, 20, 1.0, 1.0, 65, 100, 0, "Upnum"},
        {"粉樱白狼狐", 280, 50, 30, 1.0, 1.0, 65, 100, 0, "Upnum"},
        {"炽天使", 200, 60, 20, 1.0, 1.0, 40, 100, 0, "Upnum"},
        {"金斧象尊", 300, 120, 30, 1.0, 1.0, 65, 100, 0, "Upnum"},
        {"幻灵剑主", 300, 60, 50, 1.0, 1.0, 65, 100, 0, "Upnum"},
        {"光神", 200, 55, 30, 1.0, 1.0, 10, 100, 0, "Upnum"},
        {"虎圣", 100, 10, 10, 1.0, 1.0, 20, 20, 0, "升级次数"},
    };
    for (int c = 0; c < 14; ++c) {
        const Row& r = rows[c];
        Record want;
        want.set("Name", r.name);
        want.set("Hp", r.maxHp);
        want.set("MaxHp", r.maxHp);
        want.set("MinHp", 0);
        want.set("AttackDamage", r.ad);
        want.set("SpellDamage", r.sd);
        want.set("AttackSpeed", Number(r.speed));
        want.set("DefenseValue", Number(r.defence));
        want.set("Lv", 1);
        want.set("MaxLV", r.maxLv);
        want.set("ExpMaxValue", r.expMax);
        want.set("ExpState", 0);
        want.set("Critical_Strike", Number(r.crit));
        want.set(r.counter, 0);
        // record(c) leads to the shared pointer and that leads to the record, hence the two
        // dereferences. A null at either step would crash here, not fail the check.
        EXPECT_EQ(**st.Hero.record(c), want) << r.name;
        EXPECT_EQ(st.Hero.Name[size_t(c)], r.name);
    }
}

// The two range records of each temperable hero. Values are whole unless written with a point.
TEST_F(State, EveryTemperingRangeIsItsRowOfTheTable) {
    using N = Number;
    // The bounds are Numbers, unlike the double columns of the hero table, so the way a literal is
    // written picks its kind. A crit of 1 is whole and 0.1 is real, even within one row.
    struct Bounds {
        N maxHp, ad, sd, speed, defence, crit;
    };
    struct Row {
        int code;
        bool named;
        Bounds min, max;
        int64_t lv, expMax;
    };
    // For AttackSpeed the maximum is the lower number in every row, for example -11.7 to -15 for
    // code 0. The two records are the ends of tempering, so code that picks between them cannot
    // assume min <= max.
    const Row rows[] = {
        {0, true, {1400, 140, 50, -11.7, 125, 0.1}, {2000, 200, 60, -15, 150, 0.1}, 40, 100},
        {1, false, {600, 45, 80, -3.5, 17, 0.1}, {1000, 100, 120, -5, 25, 0.1}, 15, 20},
        {2, true, {2200, 160, 60, -14, 51, 0.1}, {3000, 300, 80, -20, 165, 1}, 50, 100},
        {11, true, {2860, 252, 114, -18.2, 65, 0}, {3300, 300, 125, -20, 165, 10}, 65, 100},
        {12, true, {800, 105, 240, -2, 65, 1}, {2600, 150, 245, -3, 130, 1}, 10, 100},
        {13, true, {800, 75, 30, -5, 63, 0.1}, {1800, 175, 30, -10, 120, 1}, 40, 100},
    };
    // Builds the expected record from one row. Hp repeats MaxHp, and lv fills both Lv and MaxLV.
    // The counter is Upnum for every range, even that of 虎圣, whose own record uses another key.
    auto record = [](const Row& r, const Bounds& b, const std::string& name) {
        Record out;
        if (r.named) out.set("Name", name);
        out.set("Hp", b.maxHp);
        out.set("MaxHp", b.maxHp);
        out.set("MinHp", 0);
        out.set("AttackDamage", b.ad);
        out.set("SpellDamage", b.sd);
        out.set("AttackSpeed", b.speed);
        out.set("DefenseValue", b.defence);
        out.set("Lv", r.lv);
        out.set("MaxLV", r.lv);
        out.set("ExpMaxValue", r.expMax);
        out.set("ExpState", 0);
        out.set("Critical_Strike", b.crit);
        out.set("Upnum", 0);
        return out;
    };
    for (const Row& r : rows) {
        const std::string& name = st.Hero.Name[size_t(r.code)];
        auto range = st.Hero.temperRange(r.code);
        // An ASSERT, because the next lines dereference the range; a missing one has to end the
        // test here.
        ASSERT_TRUE(range) << name;
        EXPECT_EQ(**range->min, record(r, r.min, name)) << name << " minimum";
        EXPECT_EQ(**range->max, record(r, r.max, name)) << name << " maximum";
    }
    // With the six codes of the table these eight complete the fourteen heroes, so each code is
    // checked either for its range or for having none.
    for (int c = 3; c <= 10; ++c) EXPECT_FALSE(st.Hero.temperRange(c)) << c;
}

// The first grant makes sure the icon is held, and the second has to leave the list exactly as it
// was. A duplicate would change the copy taken in between.
TEST_F(State, GrantingWhatIsHeldChangesNothing) {
    game::TrackedList<Icon>* lists[] = {&st.HeroLattice.GetHeroIcon, &st.Shouhundata.ImageIcon, &st.Wup.物品背包};
    const Icon icons[] = {st.HeroData.HeroIcon[1], st.Shouhundata.图标源文件[12], st.Wup.物品源文件[0]};
    for (int i = 0; i < 3; ++i) {
        game::grant(*lists[i], icons[i]);
        auto before = *lists[i];
        game::grant(*lists[i], icons[i]);
        EXPECT_EQ(*lists[i], before);
        // The granted icon is the last entry, so a new one goes to the end and does not disturb
        // the positions of those already held.
        EXPECT_EQ(game::indexOf(*lists[i], icons[i]), static_cast<int>(before.size()) - 1);
    }
    EXPECT_EQ(st.HeroLattice.GetHeroIcon.size(), 1u);  // 托尔斯 was owned from the start
    // -1 is the answer for an icon that is not in the list, so callers have to test for it before
    // using the result as an index.
    EXPECT_EQ(game::indexOf(st.Wup.物品背包, st.Wup.物品源文件[5]), -1);
}

// The value of the event is optional. An empty {} formats to no text at all, so "进入战斗" stands
// alone, while a whole 10 and a real 12.5 keep their own forms behind the message.
TEST_F(State, BattleLogEventCarriesWholeRealOrNothing) {
    std::vector<std::string> lines;
    st.Hero.战斗信息.connect([&](const std::string& text, const game::BattleValue& v) { lines.push_back(text + format(v)); });
    st.Hero.战斗信息.emit("英雄获得经验+", 10);
    st.Hero.战斗信息.emit("造成伤害", 12.5);
    st.Hero.战斗信息.emit("进入战斗", {});
    EXPECT_EQ(lines, (std::vector<std::string>{"英雄获得经验+10", "造成伤害12.5", "进入战斗"}));
}

// --- The soul catalogue ---

struct SoulCase {
    int index;
    const char* name;
    const char* starLevel;
    const char* maxStar;
    const char* copyOp;
    int64_t lastPrice;  // star 4 to 5
    game::Currency currency;
};

// The field names follow no single pattern: the top star ends in 最大星级 for some souls and 最大星等 for
// others, and the copy operation has a short and a long form. They are therefore spelled out,
// since building them from the soul's name would miss some.
TEST_F(State, SoulCatalogueRows) {
    using game::Currency;
    const SoulCase cases[] = {
        {0, "白鹰", "白鹰的星等", "白鹰的最大星级", "更新白鹰的基础属性到升星属性", 2000, Currency::Rubies},
        {1, "团团", "团团的星等", "团团的最大星等", "更新团团的基础属性到升星属性", 2000, Currency::Rubies},
        {2, "白羽空灵使", "白羽空灵使的星等", "白羽空灵使最大星级", "更新白羽空灵使的属性", 5500, Currency::GoldStones},
        {3, "灵蛇", "灵蛇的星等", "灵蛇的最大星级", "更新灵蛇的基础属性到升星属性", 2000, Currency::GoldStones},
        {12, "九尾灵狐", "九尾狐的星等", "九尾狐最大星级", "更新九尾灵狐的属性", 5500, Currency::GoldStones},
        {13, "灵仙", "灵仙的星等", "灵仙的最大星等", "更新灵仙的基础属性到升星属性", 4500, Currency::Rubies},
        {14, "天马使者", "天马使者的星等", "天马使者的最大星等", "更新天马使者的基础属性到升星属性", 4500, Currency::Rubies},
        {15, "白衣邪灵", "白衣邪灵的星等", "白衣邪灵的最大星等", "更新白衣邪灵的基础属性到升星属性", 4500, Currency::Rubies},
        {16, "骸紫神女", "骸紫神女的星等", "骸紫神女的最大星等", "更新骸紫神女的基础属性到升星属性", 4500, Currency::GoldStones},
    };
    for (const auto& c : cases) {
        const game::SoulRow& row = game::soulCatalogue()[c.index];
        game::SoulNames n = row.names();
        EXPECT_EQ(n.current, c.name);
        EXPECT_EQ(n.starLevel, c.starLevel);
        EXPECT_EQ(n.maxStar, c.maxStar);
        EXPECT_EQ(n.copyOp, c.copyOp);
        EXPECT_EQ(row.currency, c.currency) << c.name;
        // The current star picks the price of the next step: at star 4 白鹰 pays its fifth price,
        // 2000. At star 5, the top, there is no next step and the result is empty, not 0.
        st.Shouhundata.souls[c.index].星等 = 4;
        EXPECT_EQ(st.Shouhundata.nextPrice(c.index), c.lastPrice) << c.name;
        st.Shouhundata.souls[c.index].星等 = 5;
        EXPECT_FALSE(st.Shouhundata.nextPrice(c.index).has_value()) << c.name;
        EXPECT_EQ(st.Shouhundata.souls[c.index].最大星等, 5);
    }
    // This soul goes by three spellings: 九尾灵狐 as its name, 九尾狐 in its prices and star list, and
    // 九尾灵魂 in its star records. The index into starRecord is the star itself, so [3] is star 3.
    game::SoulNames fox = game::soulCatalogue()[12].names();
    EXPECT_EQ(fox.starRecord[3], "九尾灵魂升星3属性");
    EXPECT_EQ(fox.prices, "九尾狐的升级价格");
    EXPECT_EQ(fox.starList, "九尾狐的属性引用");
}

// The nineteen star tables, their prices and currencies, every cell: star s of a soul is its
// star record s and entry s of its star list, named "s星" and the soul (天马使者 keeps its name),
// whole numbers throughout; the current record starts as a copy of star 0.
TEST_F(State, EveryStarRecordAndPriceIsItsRowOfTheTables) {
    using Stars = std::array<std::array<int64_t, 5>, 6>;
    struct Row {
        const char* name;
        // Six stars, 0 to 5, with five bonuses each, but only five prices: a price belongs to the
        // step between two stars.
        Stars stars;
        std::array<int64_t, 5> prices;
        game::Currency currency;
    };
    constexpr auto R = game::Currency::Rubies, G = game::Currency::GoldStones;
    // clang-format off
    const Row rows[] = {
        {"白鹰", {{{100, 2, 0, 2, 1}, {110, 3, 0, 2, 2}, {120, 5, 0, 2, 2}, {120, 8, 0, 3, 2}, {130, 8, 0, 3, 3}, {130, 10, 0, 3, 4}}}, {500, 1000, 1500, 1600, 2000}, R},
        {"团团", {{{50, 2, 10, 4, 1}, {55, 3, 11, 5, 1}, {60, 5, 11, 5, 1}, {65, 5, 11, 5, 2}, {70, 8, 12, 5, 2}, {75, 10, 12, 5, 3}}}, {500, 1000, 1500, 1600, 2000}, R},
        {"白羽空灵使", {{{50, 30, 10, 4, 3}, {70, 35, 15, 5, 3}, {80, 40, 15, 7, 3}, {100, 45, 15, 8, 3}, {120, 48, 15, 9, 4}, {150, 50, 16, 10, 4}}}, {1000, 1500, 3800, 4500, 5500}, G},
        {"灵蛇", {{{50, 10, 2, 3, 0}, {60, 15, 2, 3, 0}, {70, 15, 10, 5, 0}, {80, 20, 10, 5, 0}, {85, 20, 10, 8, 0}, {90, 25, 10, 9, 0}}}, {500, 1000, 1500, 1600, 2000}, G},
        {"暗鹰", {{{80, 55, 15, 4, 2}, {90, 60, 15, 4, 2}, {95, 60, 15, 10, 2}, {95, 60, 15, 15, 5}, {120, 65, 15, 15, 10}, {130, 65, 15, 20, 10}}}, {1000, 1500, 2500, 3500, 4500}, G},
        {"冰火石灵", {{{200, 80, 2, 4, 10}, {220, 100, 5, 6, 10}, {250, 110, 5, 6, 10}, {260, 110, 5, 10, 10}, {280, 110, 5, 10, 15}, {300, 120, 5, 10, 20}}}, {2000, 2500, 3500, 4500, 5500}, G},
        {"钟韵裙仙", {{{150, 40, 2, 4, 2}, {160, 40, 2, 4, 5}, {165, 40, 10, 4, 5}, {170, 45, 10, 4, 6}, {180, 45, 10, 4, 9}, {190, 50, 10, 4, 9}}}, {1000, 1500, 2500, 3500, 4500}, G},
        {"金属时髅", {{{300, 90, 20, 15, 15}, {350, 95, 25, 20, 15}, {400, 100, 30, 25, 15}, {450, 100, 30, 25, 20}, {500, 110, 30, 25, 20}, {500, 120, 30, 30, 20}}}, {2000, 2500, 3000, 3500, 4500}, G},
        {"灰袍星使", {{{150, 35, 2, 4, 3}, {160, 35, 2, 8, 3}, {160, 40, 2, 10, 3}, {165, 45, 2, 10, 3}, {165, 45, 8, 10, 5}, {170, 50, 8, 10, 5}}}, {1000, 1500, 2500, 3500, 4500}, G},
        {"火暗邪神", {{{300, 90, 20, 4, 5}, {320, 95, 20, 4, 5}, {350, 95, 20, 4, 10}, {360, 95, 20, 8, 10}, {380, 100, 20, 8, 10}, {400, 105, 20, 10, 10}}}, {2000, 2500, 3000, 3500, 4500}, G},
        {"黑金魔龙", {{{100, 50, 5, 4, 1}, {120, 55, 5, 4, 2}, {130, 60, 5, 4, 5}, {140, 60, 5, 8, 5}, {150, 60, 5, 10, 5}, {160, 60, 5, 15, 5}}}, {1000, 1500, 2500, 3500, 4500}, G},
        {"翠剑仙子", {{{260, 80, 10, 10, 12}, {280, 85, 10, 15, 12}, {300, 85, 15, 15, 12}, {320, 90, 15, 15, 12}, {350, 90, 15, 20, 12}, {400, 95, 15, 20, 12}}}, {2000, 2500, 3000, 3500, 4500}, G},
        {"九尾灵狐", {{{100, 30, 0, 4, 1}, {120, 35, 5, 6, 3}, {140, 40, 8, 10, 5}, {150, 45, 10, 12, 7}, {160, 50, 12, 14, 8}, {165, 55, 13, 16, 10}}}, {1000, 1500, 3800, 4500, 5500}, G},
        {"灵仙", {{{20, 5, 2, 4, 0}, {25, 5, 5, 5, 0}, {30, 5, 5, 5, 1}, {35, 5, 5, 10, 1}, {35, 10, 6, 10, 1}, {40, 10, 10, 10, 2}}}, {1000, 1500, 2500, 3500, 4500}, R},
        {"天马使者", {{{0, 5, 2, 4, 1}, {10, 10, 2, 4, 1}, {20, 15, 2, 4, 1}, {20, 15, 2, 5, 2}, {30, 20, 2, 5, 5}, {40, 25, 2, 5, 5}}}, {2000, 2500, 3000, 3500, 4500}, R},
        {"白衣邪灵", {{{50, 3, 2, 3, 1}, {60, 3, 2, 3, 5}, {65, 5, 2, 5, 1}, {70, 5, 3, 6, 1}, {75, 8, 3, 6, 1}, {80, 10, 3, 6, 3}}}, {2000, 2500, 3000, 3500, 4500}, R},
        {"骸紫神女", {{{300, 100, 25, 20, 15}, {320, 110, 25, 20, 15}, {350, 110, 25, 25, 15}, {360, 110, 25, 25, 20}, {400, 110, 30, 25, 20}, {420, 120, 30, 25, 25}}}, {2000, 2500, 3000, 3500, 4500}, G},
        {"暗夜神王", {{{260, 80, 20, 15, 10}, {280, 85, 20, 15, 10}, {290, 85, 20, 20, 10}, {300, 90, 20, 20, 15}, {320, 95, 20, 20, 20}, {350, 100, 20, 20, 20}}}, {2000, 2500, 3000, 3500, 4500}, G},
        {"粉翼雷刃使", {{{320, 130, 50, 25, 25}, {330, 135, 50, 25, 25}, {350, 140, 50, 30, 25}, {360, 150, 50, 30, 25}, {380, 150, 50, 40, 25}, {400, 160, 50, 40, 30}}}, {2000, 2500, 3000, 3500, 4500}, G},
    };
    // clang-format on
    auto bonusRecord = [](const std::string& name, const std::array<int64_t, 5>& v) {
        Record r;
        r.set("Name", name);
        // The columns follow the order of kBonusKeys. For 九尾灵狐 at star 0, {100, 30, 0, 4, 1} is
        // 100 health, 30 physical damage, 0 spell damage, 4 defence and 1 crit. Reordering the
        // keys would shift every table.
        for (size_t b = 0; b < 5; ++b) r.set(game::kBonusKeys[b], v[b]);
        return r;
    };
    for (int i = 0; i < 19; ++i) {
        const Row& row = rows[i];
        SCOPED_TRACE(row.name);
        const auto& soul = st.Shouhundata.souls[size_t(i)];
        // Checked before the loop indexes up to 5, so that a short list ends the test and is not
        // read past its end.
        ASSERT_EQ(soul.属性引用.size(), 6u);
        for (int s = 0; s < 6; ++s) {
            // The std::string makes this a comparison of text; two const char* would compare
            // addresses. Star 0 of 白鹰 is plain "白鹰" and star 3 is "3星白鹰".
            const std::string name = s == 0 || row.name == std::string("天马使者") ? row.name
                                                                                   : std::to_string(s) + "星" + row.name;
            EXPECT_EQ(*soul.升星属性[size_t(s)], bonusRecord(name, row.stars[size_t(s)])) << "star " << s;
            // Without a dereference this compares pointers: the star list has to refer to the star
            // records themselves, not to equal copies.
            EXPECT_EQ(soul.属性引用[size_t(s)], soul.升星属性[size_t(s)]) << "star " << s;
        }
        EXPECT_EQ(soul.升级价格, std::vector<int64_t>(row.prices.begin(), row.prices.end()));
        EXPECT_EQ(game::ShouhunGlobal::currency(i), row.currency);
        EXPECT_EQ(*st.Shouhundata.所有兽魂的属性[size_t(i)], bonusRecord(row.name, row.stars[0]));
    }
}

TEST_F(State, CurrentRecordsStartAtStarZero) {
    ASSERT_EQ(st.Shouhundata.所有兽魂的属性.size(), 19u);
    // Pointers again: the list of current records and each soul's own field share one object, so
    // an update through either is seen in both.
    for (int i = 0; i < 19; ++i) EXPECT_EQ(st.Shouhundata.所有兽魂的属性[i], st.Shouhundata.souls[i].当前) << i;
    const Record& fox = *st.Shouhundata.所有兽魂的属性[12];
    EXPECT_EQ(fox, (Record{{"Name", "九尾灵狐"},
                           {"最大血量加成", 100},
                           {"物理伤害加成", 30},
                           {"法术伤害加成", 0},
                           {"防御值加成", 4},
                           {"暴击加成", 1}}));
    // The star-0 record is a record of its own: the copy rule never writes into the table.
    EXPECT_NE(st.Shouhundata.souls[12].当前, st.Shouhundata.souls[12].升星属性[0]);
}

struct CopyCase {
    int index;
    int64_t star;
    const char* name;
    std::array<double, 5> values;
};

// Raising a star and updating the current record are separate steps. Until the copy operation
// runs, the current record keeps the bonuses of the old star, so a caller that changes the star
// has to run it as well.
TEST_F(State, CopyRuleBringsTheCurrentRecordToItsStar) {
    // Star 9 reads the record of star 5 and star -2 that of star 0. The limit applies to the
    // lookup alone: the last check of the loop expects the star level itself to stay as it was
    // set.
    const CopyCase cases[] = {
        {0, 3, "3星白鹰", {120, 8, 0, 3, 2}},
        {14, 5, "天马使者", {40, 25, 2, 5, 5}},
        {15, 1, "1星白衣邪灵", {60, 3, 2, 3, 5}},
        {12, 9, "5星九尾灵狐", {165, 55, 13, 16, 10}},  // a star level beyond the table reads as its top
        {3, -2, "灵蛇", {50, 10, 2, 3, 0}},
    };
    for (const auto& c : cases) {
        auto& soul = st.Shouhundata.souls[c.index];
        // A copy by value, because the operation writes into the object behind this pointer and a
        // reference would only be compared with itself.
        Record before = *soul.当前;
        soul.星等 = c.star;
        EXPECT_EQ(*soul.当前, before) << "raising the star alone changes nothing";
        (st.Shouhundata.*game::ShouhunGlobal::copyOperation(c.index))();
        // Read through the list and not through the soul, so an operation that put a new record
        // into the soul, and left the list with the old one, would fail.
        const Record& shown = *st.Shouhundata.所有兽魂的属性[c.index];
        EXPECT_EQ(shown.text("Name"), c.name);
        for (size_t b = 0; b < 5; ++b) {
            Number v = shown.num(game::kBonusKeys[b]);
            // The copied bonuses become reals although the star tables hold whole numbers. The
            // kind needs its own check because == ignores it.
            EXPECT_TRUE(v.isReal()) << c.name << " " << game::kBonusKeys[b];
            EXPECT_EQ(v, Number(c.values[b])) << c.name << " " << game::kBonusKeys[b];
        }
        EXPECT_EQ(soul.星等, c.star);
    }
    // The copies above brought in damage bonuses, yet the total is still 0: bringing a record up
    // to its star does not add to it.
    EXPECT_EQ(st.Shouhundata.兽魂的伤害总和, 0);
    // Soul 12 still has star 9 from the table, so the operation called by name has to arrive at
    // the star 5 record too.
    st.Shouhundata.更新九尾灵狐的属性();  // the named operations reach the same rule
    EXPECT_EQ(st.Shouhundata.souls[12].当前->text("Name"), "5星九尾灵狐");
}

// --- In a running game ---

class Running : public ::testing::Test {
protected:
    // The name has to be a registered object, since the result of find is used without a check.
    // Tests that are unsure of a name look it up first.
    eng::Json get(const std::string& name) { return tree.stateFields().find(name)->get(); }
    bool set(const std::string& name, const eng::Json& j) { return tree.stateFields().find(name)->set(j); }
    // Each call makes a new driver over the same tree, so a later script sees what an earlier one
    // wrote. Only normal output is handed back; error text stays in its own stream and does not
    // mix with dumped values.
    int run(const std::string& script, std::string* out = nullptr) {
        std::istringstream in(script);
        std::ostringstream o, e;
        eng::ScriptDriver driver(tree, o, e);
        int rc = driver.run(in);
        if (out) *out = o.str();
        return rc;
    }

    // The order of these members matters: the game takes a reference to the tree and st refers
    // into the game. Members are built from top to bottom and destroyed in reverse, so the tree
    // outlives the game.
    eng::SceneTree tree;
    game::Game g{tree, {}};
    GameState& st = g.state();
};

// The flag is worked out anew in each frame from whether the enemy list is empty. The node alone
// does not count: it is already in the tree during the first frame, and the flag stays false until
// it is listed.
TEST_F(Running, BattleFlagFollowsTheEnemyListEachFrame) {
    auto* enemy = tree.root().make<eng::Node>("夜蝙蝠");
    tree.frame();
    EXPECT_FALSE(st.Hero.战斗状态);
    st.EnemyState.敌人对象.push_back(enemy);
    tree.frame();
    EXPECT_TRUE(st.Hero.战斗状态);
    st.Hero.战斗状态 = false;  // a set-up's write lasts until the next frame
    tree.frame();
    EXPECT_TRUE(st.Hero.战斗状态);
    st.EnemyState.敌人对象.clear();
    tree.frame();
    EXPECT_FALSE(st.Hero.战斗状态);
}

// Writing back what was just read has to be accepted and change nothing. The dumped text is
// compared because it shows the kind too, 1 against 1.0.
TEST_F(Running, EveryObjectReadsBackWhatItWrites) {
    for (const char* name : {"Hero", "HeroData", "HeroLattice", "UpHero", "AddHp", "Wup", "EnemyState",
                             "Shouhundata", "ShowSkillHurt"}) {
        ASSERT_NE(tree.stateFields().find(name), nullptr) << name;
        eng::Json before = get(name);
        EXPECT_TRUE(set(name, before)) << name;
        EXPECT_EQ(get(name).dump(), before.dump()) << name;
    }
    eng::Json hero = get("Hero");
    EXPECT_TRUE(hero["托尔斯"]["Lv"].is_number_integer());
    EXPECT_TRUE(hero["托尔斯"]["AttackSpeed"].is_number_float());
    EXPECT_EQ(get("HeroLattice")["GetHeroIcon"], eng::Json::array({"hero:1"}));
    EXPECT_EQ(get("Shouhundata")["白鹰的最大星级"], 5);
    // The field carries the odd spelling from the catalogue while the Name inside is the soul's
    // proper one, so neither can be used to look up the other.
    EXPECT_EQ(get("Shouhundata")["九尾灵魂升星2属性"]["Name"], "2星九尾灵狐");
}

// A hero's record appears twice in the Hero object, by name and in HeroDatas. A write that changes
// one place still carries the old values in the other, so only what differs from the current state
// may be applied.
TEST_F(Running, WritesGoIntoTheSharedRecords) {
    // The address is kept to show that the write fills the existing record. A new record in its
    // place would cut the link to the roster.
    const Record* toers = st.Hero.托尔斯.get();
    eng::Json hero = get("Hero");
    hero["托尔斯"]["Lv"] = 5;
    ASSERT_TRUE(set("Hero", hero));
    EXPECT_EQ(st.Hero.托尔斯.get(), toers);
    EXPECT_EQ(st.Hero.HeroDatas[1]->num("Lv"), 5);

    // Read again, because the earlier JSON still holds the old Lv under HeroDatas, and that would
    // now count as a change of its own.
    hero = get("Hero");
    hero["HeroDatas"][1]["Hp"] = 7.5;
    ASSERT_TRUE(set("Hero", hero));
    EXPECT_TRUE(st.Hero.托尔斯->num("Hp").sameAs(Number(7.5)));
    EXPECT_EQ(st.Hero.托尔斯->num("Lv"), 5) << "the unchanged named field must not write the old values back";

    // Deciding what has changed has to look at the kind as well: 100 and 100.0 are equal in value,
    // and a comparison by value alone would drop this write.
    eng::Json souls = get("Shouhundata");
    souls["所有兽魂的属性"][0]["最大血量加成"] = 100.0;  // same value, now a real
    ASSERT_TRUE(set("Shouhundata", souls));
    EXPECT_TRUE(st.Shouhundata.souls[0].当前->num("最大血量加成").sameAs(Number(100.0)));
}

// A write is all or nothing: one unfit value refuses the whole object, and the state afterwards
// has to read exactly as before.
TEST_F(Running, AWrongTypeRefusesTheWholeWrite) {
    struct Case {
        const char* object;
        // The steps from the object down to the value; positions in an array are given as text
        // too, such as "0".
        std::vector<std::string> path;
        eng::Json value;
    };
    // The values fail for different reasons: a real for a whole field, a number for a flag, text
    // for a number, an icon of another kind or beyond the range, a list of the wrong length, and a
    // path to no node. "hero:2" is a valid icon, but its list may not be changed.
    const Case cases[] = {
        {"HeroData", {"金石"}, 1.5},
        {"HeroData", {"开通会员"}, 1},
        {"HeroData", {"HeroIcon", "0"}, "hero:2"},  // the catalogue is not state
        {"HeroLattice", {"GetHeroIcon", "0"}, "item:1"},
        {"HeroLattice", {"GetHeroIcon", "0"}, "hero:99"},
        {"Wup", {"物品数量"}, eng::Json::array({1, 2})},
        {"Hero", {"托尔斯", "Lv"}, true},
        {"Hero", {"HeroDatas"}, eng::Json::array()},
        {"Hero", {"SceneUI"}, "root/nowhere"},
        {"EnemyState", {"当前关卡"}, 3},
        {"Shouhundata", {"白鹰的星等"}, "3"},
        {"AddHp", {"加血百分比"}, "0.5"},
    };
    for (const auto& c : cases) {
        eng::Json before = get(c.object);
        eng::Json changed = before;
        // A valid change beside the wrong one must not go through either.
        if (std::string(c.object) == "Hero") changed["战斗状态"] = true;
        *eng::jsonAt(changed, c.path) = c.value;
        EXPECT_FALSE(set(c.object, changed)) << c.object << "." << c.path[0];
        EXPECT_EQ(get(c.object).dump(), before.dump()) << c.object << "." << c.path[0];
    }
    // A field name the object does not have is refused and not ignored, so a misspelled name in a
    // script shows up. An array where an object is expected is refused as well.
    EXPECT_FALSE(set("Hero", eng::Json::object({{"无此字段", 1}})));
    EXPECT_FALSE(set("AddHp", eng::Json::array()));
}

// The layer has to exist before the script runs, because "root/ui_down" is resolved to a live node
// and a path that leads nowhere refuses the write.
TEST_F(Running, DriverReachesTheFieldsByTheirNames) {
    auto* ui = tree.root().make<eng::OverlayLayer>("ui_down");
    std::string out;
    // The second line of the script reads through the roster what the first wrote through the
    // named field, so the shared record is checked from the driver's side as well.
    int rc = run(
        "set Hero.托尔斯.Lv 5\n"
        "expect Hero.HeroDatas.1.Lv 5\n"
        "set Wup.物品数量.5 3\n"
        "set Hero.SceneUI \"root/ui_down\"\n"
        "set Shouhundata.白鹰的星等 3\n"
        "set AddHp.加血百分比 0.3\n"
        "dump Hero.托尔斯.AttackSpeed\n"
        "dump EnemyState.关卡信息\n",
        &out);
    EXPECT_EQ(rc, 0) << out;
    EXPECT_EQ(st.Hero.托尔斯->num("Lv"), 5);
    EXPECT_EQ(st.Wup.物品数量[5], 3);
    EXPECT_EQ(st.Hero.SceneUI.get(), ui);
    EXPECT_EQ(st.Shouhundata.souls[0].星等, 3);
    EXPECT_DOUBLE_EQ(st.AddHp.加血百分比, 0.3);
    // Only the two dumps print; set and expect leave no output when they succeed. The speed keeps
    // its point, "1.0", which the label format would drop.
    EXPECT_EQ(out, "1.0\n[\"起源之地\",\"无尽沙海（5级）\"]\n");
    // A refused value becomes the driver's script error code, and the amount stays at the 100 it
    // had before.
    EXPECT_EQ(run("set HeroData.金石 1.5\n"), eng::ScriptDriver::kExitScriptError);
    EXPECT_EQ(st.HeroData.金石, 100);
}

}  // namespace
