/*
 * Checks that values and settings documents keep type, order and content through JSON text and
 * disk, and that bad input or a failed save leaves nothing half done. The value tests work in
 * memory on construction, equality, dictionary access and JSON conversion. The file tests fill a
 * container, save it, load it into a second one and compare, with everyTypeFile() as the common
 * sample and a temporary directory made and removed around each test. Failure cases start from a
 * filled container or an existing file, so that leftovers, damage or stray temporaries would show.
 */
#include "engine/settings/settings_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>

namespace eng {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

// The ends of the integer range. A double can't hold kMax exactly, so a reader or writer that went
// through double would change it and fail the equality checks.
constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
constexpr int64_t kMax = std::numeric_limits<int64_t>::max();

// `depth` nested arrays around an empty innermost one, e.g. 2 -> "[[]]".
std::string nestedArrays(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }

// A settings document whose deepest container sits at nesting level `depth`
// (the top-level object is level 1, a section level 2).
std::string nestedDocument(int depth) { return R"({"s":{"k":)" + nestedArrays(depth - 2) + "}}"; }

// The innermost empty array is level 1 and the loop wraps it depth - 1 times: 1 gives [] and 3
// gives [[[]]].
Value nestedValue(int depth) {
    Value v = Array{};
    for (int i = 1; i < depth; ++i) v = Array{std::move(v)};
    return v;
}

// Records like the game keeps: a dictionary inside an array inside a
// dictionary, with Chinese names and text.
Value heroRecord() {
    // Mixes whole-valued reals with integers, 1.0 beside 3, and puts icons at two depths, so a
    // loss of type inside nested containers shows up in an equality check.
    return Dict{
        {"名字", "阿狸·九尾"},
        {"等级", 42},
        {"暴击率", 0.125},
        {"图标", IconRef{"hero:1"}},
        {"技能",
         Array{
             Dict{{"名称", "狐火"}, {"伤害", 1.0}, {"冷却", 3}, {"图标", IconRef{"soul:12"}}},
             Dict{{"名称", "魅惑"}, {"描述", "使敌人\"迷惑\"\n两回合"}, {"已解锁", false}},
         }},
    };
}

// Everything set here must be writable: many tests save this sample and some dereference the saved
// text unchecked. Values that can't be written belong in the failure tests.
SettingsFile everyTypeFile() {
    SettingsFile f;
    f.set("类型", "整数", 7);
    f.set("类型", "最小整数", kMin);
    f.set("类型", "最大整数", kMax);
    f.set("类型", "整值实数", 1.0);
    f.set("类型", "负零", -0.0);
    f.set("类型", "小数", 0.1);
    // The smallest and largest positive doubles, which come back equal only if enough digits are
    // written.
    f.set("类型", "最小正实数", std::numeric_limits<double>::denorm_min());
    f.set("类型", "最大实数", std::numeric_limits<double>::max());
    f.set("类型", "真", true);
    f.set("类型", "假", false);
    f.set("类型", "空字符串", "");
    f.set("类型", "字符串", "你好，世界 🐉 \t\"引号\"\\ \u0001");
    // The explicit length keeps all three characters; built from the bare literal the string would
    // end after the a.
    f.set("类型", "内含零字节", std::string("a\0b", 3));
    f.set("类型", "空数组", Array{});
    f.set("类型", "空字典", Dict{});
    f.set("类型", "图标", IconRef{"item:3"});
    f.set("类型", "空值", Value());
    // The first four entries look alike and differ in type only, so any conversion between them
    // breaks equality.
    f.set("类型", "混合数组", Array{1, 1.0, "1", true, IconRef{"hero:1"}, Array{}, Dict{}, Value()});
    f.set("英雄", "队长", heroRecord());
    f.set("英雄", "名单", Array{heroRecord(), heroRecord()});
    return f;
}

class SettingsFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "settings_test_XXXXXX").string();
        // mkdtemp writes the final name over the XXXXXX in place, which is why it gets the
        // string's own buffer. The path is read from that string only afterwards.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override {
        // The error code forms keep a failed cleanup from throwing. Owner rights are added back
        // first, because entries can't be removed from a directory without write permission.
        std::error_code ec;
        fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(dir_, ec);
    }

    static void writeText(const fs::path& p, std::string_view text) {
        // Binary mode and a string_view pass the bytes through unchanged, including zero bytes and
        // line ends, which the bad input cases depend on.
        std::ofstream out(p, std::ios::binary);
        out << text;
        ASSERT_TRUE(out.good());
    }
    static std::string readText(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::vector<std::string> listDir() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir_)) names.push_back(e.path().filename().string());
        // Directory iteration has no fixed order, so the names are sorted before they are compared
        // with an expected list. A temporary left behind by a save appears here as an extra name.
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path dir_;
};

std::vector<std::string> keysOf(const Dict* d) {
    std::vector<std::string> keys;
    // A null dictionary, which is what a missing section gives, reads as no keys, the same as an
    // empty one. Keys come in stored order, not sorted.
    if (d)
        for (const auto& [k, _] : *d) keys.push_back(k);
    return keys;
}

// ---------------------------------------------------------------- Value

TEST(ValueTest, ConstructorsPickTheIntendedType) {
    const std::string s = "abc";
    const struct {
        Value value;
        const char* type;
    } cases[] = {
        {Value(), "nil"},
        {Value(1), "int"},
        {Value(short{1}), "int"},
        {Value(1u), "int"},
        {Value(int64_t{1}), "int"},
        {Value(1.0), "real"},
        {Value(1.5f), "real"},
        {Value(true), "bool"},
        {Value("abc"), "string"},  // not bool, despite pointer-to-bool
        {Value(s), "string"},
        {Value(std::string_view(s)), "string"},
        {Value(Array{}), "array"},
        {Value(Dict{}), "dict"},
        {Value(IconRef{"hero:1"}), "icon"},
    };
    for (const auto& c : cases) EXPECT_STREQ(c.value.typeName(), c.type) << c.value;
    // The table checks only the type name; these two check that the content arrived as well.
    EXPECT_EQ(Value(1).as<int64_t>(), 1);
    EXPECT_EQ(Value("abc").as<std::string>(), "abc");
}

TEST(ValueTest, EqualityIsExact) {
    // Each pair is alike but for one thing: the type, an icon against its bare id, the order of
    // elements or keys, the length, or what follows a zero byte.
    const struct {
        Value a, b;
    } different[] = {
        {1, 1.0},
        {1, true},
        {0, Value()},
        {"hero:1", IconRef{"hero:1"}},
        {IconRef{"hero:1"}, IconRef{"hero:2"}},
        {Array{1}, Array{1.0}},
        {Array{1, 2}, Array{2, 1}},
        {Dict{{"a", 1}, {"b", 2}}, Dict{{"b", 2}, {"a", 1}}},
        {Dict{{"a", 1}}, Dict{{"a", 1}, {"b", 2}}},
        {std::string("a\0b", 3), "a"},
    };
    for (const auto& c : different) EXPECT_NE(c.a, c.b) << c.a << " vs " << c.b;
    EXPECT_EQ(heroRecord(), heroRecord());
    // Reals compare as numbers, so equality can't see the sign of a zero. That is why the round
    // trip test looks at it with signbit.
    EXPECT_EQ(Value(-0.0), Value(0.0));
}

TEST(ValueTest, DictHelpersReplaceInPlaceAndAppendNew) {
    Value v = Dict{{"a", 1}, {"b", 2}};
    v.set("a", "x");
    v.set("c", 3);
    // Dictionary equality counts order, so this also proves that a kept first place while changing
    // from integer to string, and that c went last.
    EXPECT_EQ(v, Value(Dict{{"a", "x"}, {"b", 2}, {"c", 3}}));
    ASSERT_NE(v.find("b"), nullptr);
    EXPECT_EQ(*v.find("b"), Value(2));
    EXPECT_EQ(v.find("z"), nullptr);
    EXPECT_EQ(Value(5).find("a"), nullptr);  // not a dict

    Value n;  // nil becomes a dict on set
    n.set("k", true);
    EXPECT_EQ(n, Value(Dict{{"k", true}}));
}

TEST(ValueTest, JsonFormKeepsTypesAndMarksIcons) {
    // The key $key begins with the character that marks special objects, so it is written with a
    // second dollar and loses it again on reading.
    const Value v = Dict{{"real", 1.0}, {"int", 1}, {"icon", IconRef{"hero:1"}}, {"$key", "kept"}, {"nil", Value()}};
    const auto text = dumpValue(v);
    ASSERT_TRUE(text);
    EXPECT_EQ(*text, R"({"real":1.0,"int":1,"icon":{"$icon":"hero:1"},"$$key":"kept","nil":null})");

    const auto json = toJson(v);
    ASSERT_TRUE(json);
    // Looks at the JSON tree itself: 1.0 must be a float there already, before any text is made.
    EXPECT_TRUE((*json)["real"].is_number_float());
    EXPECT_TRUE((*json)["int"].is_number_integer());
    const auto back = fromJson(*json);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, v);
    // The same trip through text, where only the decimal point tells 1.0 from 1.
    EXPECT_EQ(fromJson(Json::parse(*text)), v);
}

TEST(ValueTest, FromJsonRejectsWhatCannotBeAValue) {
    // A key with a single leading dollar is reserved: only $icon is known, alone in its object and
    // with a string id. Anything else is refused instead of being read as an ordinary dictionary.
    const struct {
        const char* name;
        Json json;
    } cases[] = {
        {"icon id not a string", Json::parse(R"({"$icon": 5})")},
        {"icon with another key", Json::parse(R"({"$icon": "hero:1", "x": 1})")},
        {"unknown marker", Json::parse(R"({"$color": "red"})")},
        {"bare $ key", Json::parse(R"({"$": 1})")},
        {"key repeated once unescaped", Json::parse(R"({"$$a": 1, "$a": 2})")},
        {"binary", Json::binary({1, 2, 3})},
        {"too deep", Json::parse(nestedArrays(kMaxValueDepth + 1))},
    };
    for (const auto& c : cases) EXPECT_FALSE(fromJson(c.json)) << c.name;
    // The limit itself is allowed; the last case above is one level past it.
    EXPECT_TRUE(fromJson(Json::parse(nestedArrays(kMaxValueDepth))));
    // An unsigned JSON number that fits in int64 is read as an integer like any other.
    EXPECT_EQ(fromJson(Json(uint64_t{kMax})), Value(kMax));
}

TEST(ValueTest, FromJsonReadsANumberNoValueCanHoldAsNil) {
    // 1 shifted by 63 is 9223372036854775808, one more than kMax. Each number that doesn't fit
    // becomes nil on its own, and MaxHp beside them keeps its 7.
    const Json record = {{"Lv", uint64_t{1} << 63}, {"Hp", std::numeric_limits<double>::infinity()}, {"MaxHp", 7}};
    EXPECT_EQ(fromJson(record), Value(Dict{{"Lv", Value()}, {"Hp", Value()}, {"MaxHp", 7}}));
}

TEST(ValueTest, ToJsonRejectsWhatCannotBeWritten) {
    // A Dict built from a list keeps repeated keys, unlike set(), which replaces. The writer
    // therefore has to refuse them, since the reader would not accept the resulting text.
    const struct {
        const char* name;
        Value value;
    } cases[] = {
        {"NaN", std::nan("")},
        {"infinity", std::numeric_limits<double>::infinity()},
        {"negative infinity in an array", Array{1, -std::numeric_limits<double>::infinity()}},
        {"repeated dictionary key", Dict{{"a", 1}, {"b", 2}, {"a", 3}}},
        {"too deep", nestedValue(kMaxValueDepth + 1)},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(toJson(c.value)) << c.name;
        EXPECT_FALSE(dumpValue(c.value)) << c.name;
    }
    // An icon is written as an object, so it takes a nesting level too.
    Value icon = IconRef{"hero:1"};
    // Wraps the icon kMaxValueDepth - 1 times, so the object written for the icon sits on the last
    // allowed level. The one further array below pushes it past.
    for (int i = 1; i < kMaxValueDepth; ++i) icon = Array{std::move(icon)};
    EXPECT_TRUE(toJson(icon));
    EXPECT_FALSE(toJson(Array{std::move(icon)}));

    EXPECT_TRUE(toJson(nestedValue(kMaxValueDepth)));
    EXPECT_FALSE(dumpValue(Value(std::string("\xff\xfe"))));  // not UTF-8
}

// ---------------------------------------------------------- round trips

TEST_F(SettingsFileTest, RoundTripKeepsEveryTypeAndOrder) {
    const SettingsFile written = everyTypeFile();
    const fs::path file = dir_ / "settings.json";
    ASSERT_TRUE(written.save(file));
    // Only the target may remain: the temporary that the content is first written to must be gone
    // after a successful save.
    EXPECT_EQ(listDir(), std::vector<std::string>{"settings.json"});

    SettingsFile loaded;
    ASSERT_TRUE(loaded.load(file));
    EXPECT_EQ(loaded, written);
    EXPECT_EQ(loaded.sections(), (std::vector<std::string>{"类型", "英雄"}));
    EXPECT_EQ(keysOf(loaded.section("类型")), keysOf(written.section("类型")));

    // Whole-valued reals stay reals and integers stay integers.
    EXPECT_EQ(loaded.get<double>("类型", "整值实数"), 1.0);
    // get() does not convert between number types, so asking for an integer shows whether 1.0 came
    // back as a real.
    EXPECT_EQ(loaded.get<int64_t>("类型", "整值实数"), std::nullopt);
    EXPECT_EQ(loaded.get<int64_t>("类型", "整数"), 7);
    EXPECT_TRUE(std::signbit(*loaded.get<double>("类型", "负零")));
    EXPECT_EQ(loaded.get<IconRef>("类型", "图标"), IconRef{"item:3"});
    // A stored nil is a value like any other: read() gives a pointer to it, whereas an absent key
    // gives null.
    ASSERT_NE(loaded.read("类型", "空值"), nullptr);
    EXPECT_TRUE(loaded.read("类型", "空值")->isNil());

    const auto hero = loaded.get<Dict>("英雄", "队长");
    ASSERT_TRUE(hero);
    EXPECT_EQ(keysOf(&*hero), (std::vector<std::string>{"名字", "等级", "暴击率", "图标", "技能"}));
    const Value* skills = dictFind(*hero, "技能");
    ASSERT_TRUE(skills && skills->is<Array>());
    EXPECT_EQ(*skills->as<Array>()[0].find("伤害"), Value(1.0));
    EXPECT_EQ(*skills->as<Array>()[0].find("图标"), Value(IconRef{"soul:12"}));

    // The file stays readable: UTF-8 as is, reals with a point, icon objects.
    const std::string text = readText(file);
    EXPECT_NE(text.find("\"整值实数\": 1.0"), std::string::npos) << text;
    EXPECT_NE(text.find("\"阿狸·九尾\""), std::string::npos);
    EXPECT_NE(text.find(R"("$icon": "item:3")"), std::string::npos) << text;

    // Saving what was loaded gives the same bytes.
    ASSERT_TRUE(loaded.save(file));
    // Load followed by save is stable to the byte, so repeated saves don't make the file drift.
    EXPECT_EQ(readText(file), text);
}

TEST_F(SettingsFileTest, SetReplacesInPlaceAndAppendsNewKeysLast) {
    SettingsFile f;
    f.set("b", "x", 1);
    f.set("a", "z", 1);
    f.set("a", "y", 2);
    f.set("a", "z", "now a string");
    f.set("b", "w", 3);
    // Sections stand in the order of their first set(), b before a, and the later writes to either
    // do not move them.
    EXPECT_EQ(f.sections(), (std::vector<std::string>{"b", "a"}));
    EXPECT_EQ(keysOf(f.section("a")), (std::vector<std::string>{"z", "y"}));
    EXPECT_EQ(keysOf(f.section("b")), (std::vector<std::string>{"x", "w"}));
    EXPECT_EQ(f.get<std::string>("a", "z"), "now a string");

    const fs::path file = dir_ / "order.json";
    ASSERT_TRUE(f.save(file));
    SettingsFile loaded;
    ASSERT_TRUE(loaded.load(file));
    EXPECT_EQ(loaded.sections(), f.sections());
    EXPECT_EQ(keysOf(loaded.section("a")), keysOf(f.section("a")));
}

TEST_F(SettingsFileTest, NamesStartingWithDollarRoundTrip) {
    SettingsFile f;
    // Unescaped, this section would be an object with $icon as its only key and a string under it,
    // exactly the form of an icon, and a section that is an icon is refused on load.
    f.set("$系统", "$icon", "a plain string, not an icon");
    f.set("s", "d", Dict{{"$icon", "also plain"}, {"$$", 1}, {"$", 2}, {"", 3}});
    // Icon ids are plain strings with no reserved forms: an empty one and one spelled like the
    // marker must come back as they were.
    f.set("s", "i", Array{IconRef{""}, IconRef{"$icon"}});
    const fs::path file = dir_ / "dollar.json";
    ASSERT_TRUE(f.save(file));
    SettingsFile loaded;
    ASSERT_TRUE(loaded.load(file)) << readText(file);
    EXPECT_EQ(loaded, f);
    EXPECT_EQ(loaded.get<std::string>("$系统", "$icon"), "a plain string, not an icon");
}

TEST_F(SettingsFileTest, SaveReplacesTheWholeFile) {
    const fs::path file = dir_ / "save.json";
    writeText(file, R"({"old": {"gold": 100, "gems": 5}, "other": {"x": 1}})");
    SettingsFile f;
    f.set("new", "gold", 1);
    ASSERT_TRUE(f.save(file));
    SettingsFile loaded;
    ASSERT_TRUE(loaded.load(file));
    // Saving does not merge: the sections that were in the file before are gone, and only what the
    // container holds remains.
    EXPECT_EQ(loaded.sections(), std::vector<std::string>{"new"});
    EXPECT_EQ(loaded, f);
}

// ------------------------------------------------------------ bad input

TEST_F(SettingsFileTest, BadFilesFailToLoadAndLeaveTheContainerEmpty) {
    // Cut from real saved text, so the truncated cases stop in the middle of realistic content.
    const std::string good = *everyTypeFile().saveToString();
    // Loading is all or nothing: one bad section spoils a document whose other sections are fine.
    // The very deep cases, up to 200000 brackets, must be refused at the depth limit without using
    // up the stack.
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"empty file", ""},
        {"only whitespace", " \n\t "},
        {"truncated", good.substr(0, good.size() / 2)},
        {"cut before the last brace", good.substr(0, good.rfind('}'))},
        {"garbage bytes", std::string("\x00\xff\xfe\x80 garbage\x01", 14)},
        {"invalid UTF-8 in a string", "{\"s\": {\"k\": \"\xff\"}}"},
        {"lone surrogate escape", R"({"s": {"k": "\ud800"}})"},
        {"array at the top", "[1,2]"},
        {"string at the top", R"("x")"},
        {"number at the top", "5"},
        {"null at the top", "null"},
        {"section is a number", R"({"a": 1})"},
        {"section is an array", R"({"a": []})"},
        {"section is an icon", R"({"a": {"$icon": "hero:1"}})"},
        {"one bad section among good", R"({"a": {"k": 1}, "b": "x"})"},
        {"top level is an icon", R"({"$icon": "hero:1"})"},
        {"text after the document", R"({"a": {}} x)"},
        {"two documents", "{}{}"},
        {"comment", "// settings\n{}"},
        {"trailing comma", R"({"a": {"k": 1,}})"},
        {"repeated section", R"({"a": {}, "a": {}})"},
        {"repeated key", R"({"a": {"k": 1, "k": 2}})"},
        {"repeated dictionary key", R"({"a": {"k": {"x": 1, "x": 1}}})"},
        {"NaN literal", R"({"a": {"k": NaN}})"},
        {"icon id not a string", R"({"a": {"k": {"$icon": 1}}})"},
        {"icon with another key", R"({"a": {"k": {"$icon": "hero:1", "n": 2}}})"},
        {"unknown marker", R"({"a": {"k": {"$type": "x"}}})"},
        {"one level too deep", nestedDocument(kMaxValueDepth + 1)},
        {"far too deep", std::string(200000, '[')},
        {"deep objects", std::string(100000, '{')},
    };
    const fs::path file = dir_ / "bad.json";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeText(file, c.text);
        // Starts filled, so the checks below prove that a failed load clears the old content and
        // doesn't just leave an empty container empty.
        SettingsFile f = everyTypeFile();
        EXPECT_FALSE(f.load(file));
        EXPECT_TRUE(f.empty());
        EXPECT_TRUE(f.sections().empty());
        EXPECT_EQ(f.read("类型", "整数"), nullptr);

        // The same text without a file in between, since callers may load from a string directly.
        SettingsFile g = everyTypeFile();
        EXPECT_FALSE(g.loadFromString(c.text));
        EXPECT_TRUE(g.empty());
    }
}

TEST_F(SettingsFileTest, UnreadablePathsFailToLoad) {
    fs::create_directory(dir_ / "a directory");
    writeText(dir_ / "file", "{}");
    // A missing file, a directory, a path that goes through a regular file, and an empty path;
    // each must give false and empty the container.
    const fs::path paths[] = {dir_ / "missing.json", dir_ / "a directory", dir_ / "file" / "below a file", ""};
    for (const auto& p : paths) {
        SettingsFile f = everyTypeFile();
        EXPECT_FALSE(f.load(p)) << p;
        EXPECT_TRUE(f.empty()) << p;
    }
}

TEST_F(SettingsFileTest, EdgeCasesThatAreValid) {
    // The spelling of a number decides its type: 1E2 is the real 100.0, and -0 is the integer 0,
    // which has no sign to keep. In the deepest case the document and the section use two levels,
    // so the value itself has kMaxValueDepth - 2.
    const struct {
        const char* name;
        std::string text;
        std::vector<std::string> sections;
        const char* key;  // in section "s", when not null
        Value expected;
    } cases[] = {
        {"no sections", "{}", {}, nullptr, {}},
        {"empty section", R"({"s": {}})", {"s"}, nullptr, {}},
        {"compact", R"({"s":{"k":[1,2.5,"x"]}})", {"s"}, "k", Array{1, 2.5, "x"}},
        {"byte order mark", "\xEF\xBB\xBF{\"s\": {\"k\": 1}}", {"s"}, "k", 1},
        {"largest integer", R"({"s": {"k": 9223372036854775807}})", {"s"}, "k", kMax},
        {"smallest integer", R"({"s": {"k": -9223372036854775808}})", {"s"}, "k", kMin},
        {"minus zero integer", R"({"s": {"k": -0}})", {"s"}, "k", 0},
        {"exponent is a real", R"({"s": {"k": 1E2}})", {"s"}, "k", 100.0},
        {"escaped text", R"({"s": {"k": "\u4f60\u597d\ud83d\udc09"}})", {"s"}, "k", "你好🐉"},
        {"escaped dollar key", R"({"s": {"k": {"$$icon": "x"}}})", {"s"}, "k", Dict{{"$icon", "x"}}},
        {"deepest allowed", nestedDocument(kMaxValueDepth), {"s"}, "k", nestedValue(kMaxValueDepth - 2)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SettingsFile f;
        ASSERT_TRUE(f.loadFromString(c.text));
        EXPECT_EQ(f.sections(), c.sections);
        if (c.key) {
            ASSERT_NE(f.read("s", c.key), nullptr);
            EXPECT_EQ(*f.read("s", c.key), c.expected);
        }
        // Whatever loads must save and load back the same.
        const auto text = f.saveToString();
        ASSERT_TRUE(text);
        SettingsFile again;
        ASSERT_TRUE(again.loadFromString(*text));
        EXPECT_EQ(again, f);
    }
}

// A number too large to hold costs its own place only: the document loads, the number reads as
// nil, and everything around it (in the same record, array or section) is kept.
TEST_F(SettingsFileTest, NumberTooLargeToHoldReadsAsNilAndCostsNothingElse) {
    // The largest double is about 1.8e308, a number of 309 digits, so 400 nines overflow it too.
    const std::string huge(400, '9');  // beyond even a double
    const struct {
        const char* name;
        std::string literal;
    } cases[] = {
        {"one above int64", "9223372036854775808"},
        {"largest uint64", "18446744073709551615"},
        {"one above uint64", "18446744073709551616"},
        {"one below int64", "-9223372036854775809"},
        {"400 digits", huge},
        {"400 digits, negative", "-" + huge},
        {"real beyond the double range", "1e999"},
        {"negative real beyond the double range", "-1.5E+400"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Digits inside texts and keys look like numbers to a careless scan; they stay as they are.
        const std::string text = R"({"Hero": {"data1": {"Name": ")" + huge + R"(", "Lv": )" + c.literal +
                                 R"(, "Hp": 300}, "num": [1, )" + c.literal + R"(, 3], "1e999": )" + c.literal +
                                 R"(, "j": 5}, "other": {"k": 1.5}})";
        const fs::path file = dir_ / "HeroData.cfg";
        writeText(file, text);
        SettingsFile f;
        ASSERT_TRUE(f.load(file));
        EXPECT_EQ(f.read("Hero", "data1", Value()), Value(Dict{{"Name", huge}, {"Lv", Value()}, {"Hp", 300}}));
        EXPECT_EQ(f.read("Hero", "num", Value()), Value(Array{1, Value(), 3}));
        // The fallback 0 is not used: the key is there and holds nil, which is not the same as
        // absent.
        EXPECT_EQ(f.read("Hero", "1e999", 0), Value());
        EXPECT_EQ(f.get<int64_t>("Hero", "j"), 5);
        EXPECT_EQ(f.get<double>("other", "k"), 1.5);
        // What loads saves, with null in the number's place.
        SettingsFile again;
        ASSERT_TRUE(again.loadFromString(*f.saveToString()));
        EXPECT_EQ(again, f);
    }
    // A document that is bad for another reason stays bad.
    SettingsFile f;
    // The oversized number is forgiven, but not what else is wrong here: a repeated key, a
    // document cut short, and a top level that is not an object.
    EXPECT_FALSE(f.loadFromString(R"({"a": {"k": 1e999, "k": 1}})"));
    EXPECT_FALSE(f.loadFromString(R"({"a": {"k": 1e999}, )"));
    EXPECT_FALSE(f.loadFromString("1e999"));
}

// ----------------------------------------------------------- reads

TEST(SettingsFileReadTest, AbsentWrongTypeAndValueAreDistinct) {
    // int and real hold the same number in different types, so a get() that converted would be
    // caught.
    SettingsFile f;
    f.set("s", "int", 7);
    f.set("s", "real", 7.0);
    f.set("s", "icon", IconRef{"hero:1"});

    // Absent: no value at all.
    for (auto [section, key] : {std::pair{"s", "missing"}, std::pair{"missing", "int"}}) {
        // A missing key and a missing section look the same to the caller: null, nullopt, or the
        // fallback.
        EXPECT_EQ(f.read(section, key), nullptr);
        EXPECT_EQ(f.get<int64_t>(section, key), std::nullopt);
        EXPECT_EQ(f.read(section, key, "fallback"), Value("fallback"));
    }
    // Wrong type: a value is there, but get<T> of another type is nullopt.
    ASSERT_NE(f.read("s", "int"), nullptr);
    EXPECT_EQ(f.get<double>("s", "int"), std::nullopt);
    EXPECT_EQ(f.get<bool>("s", "int"), std::nullopt);
    EXPECT_EQ(f.get<int64_t>("s", "real"), std::nullopt);
    EXPECT_EQ(f.get<std::string>("s", "icon"), std::nullopt);
    // Value: exactly the stored type.
    EXPECT_EQ(f.get<int64_t>("s", "int"), 7);
    EXPECT_EQ(f.get<double>("s", "real"), 7.0);
    EXPECT_EQ(f.get<IconRef>("s", "icon"), IconRef{"hero:1"});
    // The default is only for absence, never a substitute for the stored type.
    EXPECT_EQ(f.read("s", "int", "fallback"), Value(7));
}

// ------------------------------------------------------------ saving

TEST_F(SettingsFileTest, InterruptedSaveKeepsTheOldFile) {
    const fs::path file = dir_ / "save.json";
    SettingsFile old;
    old.set("进度", "关卡", 12);
    ASSERT_TRUE(old.save(file));
    const std::string oldText = readText(file);

    SettingsFile next = everyTypeFile();
    const struct {
        const char* name;
        std::function<bool()> interrupt;
    } cases[] = {
        {"hook refuses", [] { return false; }},
        {"hook throws", []() -> bool { throw std::runtime_error("power cut"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        bool called = false;
        // save() calls the hook after writing the temporary and before renaming it over the
        // target, and goes on only if the hook returns true. This stands in for a crash at the
        // point where both versions are on disk.
        const bool saved = next.save(file, [&](const fs::path& temporary) {
            called = true;
            // The new content is complete and synced beside the target,
            // while the target still holds the old content.
            EXPECT_EQ(temporary.parent_path(), dir_);
            EXPECT_NE(temporary, file);
            SettingsFile pending;
            EXPECT_TRUE(pending.load(temporary));
            EXPECT_EQ(pending, next);
            EXPECT_EQ(readText(file), oldText);
            return c.interrupt();
        });
        // A save that failed before reaching the hook would also return false and keep the old
        // file, so the flag is needed to show that the interruption itself was tested.
        EXPECT_TRUE(called);
        // In the second case this also shows that an exception from the hook ends up as a false
        // result and does not reach the caller.
        EXPECT_FALSE(saved);
        EXPECT_EQ(readText(file), oldText);
        SettingsFile reloaded;
        EXPECT_TRUE(reloaded.load(file));
        EXPECT_EQ(reloaded, old);
        EXPECT_EQ(listDir(), std::vector<std::string>{"save.json"});
    }
}

TEST_F(SettingsFileTest, FailedRenameLeavesNoTemporary) {
    // A non-empty directory where the file should go makes the rename fail.
    const fs::path target = dir_ / "save.json";
    // The content can be written beside the target without trouble, so the failure comes at the
    // last step, when the temporary already exists and has to be cleaned up.
    fs::create_directory(target);
    writeText(target / "inside", "keep");

    EXPECT_FALSE(everyTypeFile().save(target));
    EXPECT_EQ(listDir(), std::vector<std::string>{"save.json"});
    EXPECT_EQ(readText(target / "inside"), "keep");
}

TEST_F(SettingsFileTest, SaveToUnusablePlaceFails) {
    writeText(dir_ / "a file", "x");
    // None of these can take a file, and save() must not create the missing directory to make one
    // fit; the listing below would show it.
    const fs::path targets[] = {
        dir_ / "missing directory" / "save.json",
        dir_ / "a file" / "save.json",
        dir_ / "",  // no file name
        "",
    };
    for (const auto& target : targets) {
        EXPECT_FALSE(everyTypeFile().save(target)) << target;
        EXPECT_EQ(listDir(), std::vector<std::string>{"a file"}) << target;
    }
}

TEST_F(SettingsFileTest, SaveIntoReadOnlyDirectoryFails) {
    const fs::path locked = dir_ / "locked";
    fs::create_directory(locked);
    fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
    // Root can write in spite of the permission bits, so the save would succeed there. The test is
    // skipped for such a user instead of failing.
    if (::access(locked.c_str(), W_OK) == 0) GTEST_SKIP() << "permissions are not enforced for this user (root?)";

    EXPECT_FALSE(everyTypeFile().save(locked / "save.json"));
    // Write permission is given back before the check, so that TearDown can delete the directory
    // even if a save did leave something in it.
    fs::permissions(locked, fs::perms::owner_all);
    EXPECT_TRUE(fs::is_empty(locked));
}

TEST_F(SettingsFileTest, UnwritableContentFailsAndKeepsTheOldFile) {
    const fs::path file = dir_ / "save.json";
    ASSERT_TRUE(everyTypeFile().save(file));
    const std::string oldText = readText(file);

    // Each case adds one bad entry to the good sample. The bytes c3 28 are invalid because c3 must
    // be followed by a continuation byte and 28 is not one. The value of kMaxValueDepth - 1 levels
    // ends up at kMaxValueDepth + 1 under the document and its section.
    const struct {
        const char* name;
        std::string section, key;
        Value value;
    } cases[] = {
        {"NaN", "s", "k", std::nan("")},
        {"infinity inside a record", "s", "k", Dict{{"a", std::numeric_limits<double>::infinity()}}},
        {"invalid UTF-8 value", "s", "k", std::string("\xc3\x28")},
        {"invalid UTF-8 key", "s", "\xff", 1},
        {"invalid UTF-8 section", "\xff", "k", 1},
        {"repeated dictionary key", "s", "k", Dict{{"a", 1}, {"a", 2}}},
        {"too deep", "s", "k", nestedValue(kMaxValueDepth - 1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SettingsFile f = everyTypeFile();
        f.set(c.section, c.key, c.value);
        // The same fault must stop both ways of saving, and for the file it must do so before the
        // old content is touched.
        EXPECT_FALSE(f.saveToString());
        EXPECT_FALSE(f.save(file));
        EXPECT_EQ(readText(file), oldText);
        EXPECT_EQ(listDir(), std::vector<std::string>{"save.json"});
    }
    // One level less than "too deep" is fine.
    SettingsFile f;
    f.set("s", "k", nestedValue(kMaxValueDepth - 2));
    EXPECT_TRUE(f.save(file));
}

}  // namespace
}  // namespace eng
