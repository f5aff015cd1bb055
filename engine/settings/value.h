#pragma once

// A typed value as stored in a settings file: nil, integer, real, boolean,
// string, array, dictionary or icon reference.  Types are exact: 1 and 1.0
// are different values and neither converts to the other.

#include <concepts>
#include <cstdint>
#include <iosfwd>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace eng {

// Reference to an icon by id, e.g. "hero:1", "item:3", "soul:12".
struct IconRef {
    std::string id;
    bool operator==(const IconRef&) const = default;
};

struct Value;
using Array = std::vector<Value>;
// Ordered by insertion; keys are meant to be unique (use dictSet to keep
// them so).  A dictionary with a repeated key cannot be saved.
using Dict = std::vector<std::pair<std::string, Value>>;

// Deepest nesting of arrays/dictionaries/icon objects accepted when reading
// or writing JSON.  Keeps hostile input from exhausting the stack.
inline constexpr int kMaxValueDepth = 64;

struct Value {
    using Variant = std::variant<std::monostate, int64_t, double, bool, std::string, Array, Dict, IconRef>;
    Variant v;

    Value() = default;               // nil
    Value(std::nullptr_t) = delete;  // would otherwise pick const char*
    Value(bool b) : v(b) {}
    // Every integer type except bool and characters becomes int64.  64-bit
    // unsigned is excluded: half its range has no int64.
    template <std::integral I>
    requires(!std::same_as<I, bool> && !std::same_as<I, char> && !std::same_as<I, char8_t> &&
             !std::same_as<I, char16_t> && !std::same_as<I, char32_t> && !std::same_as<I, wchar_t> &&
             (std::signed_integral<I> || sizeof(I) < sizeof(int64_t))) Value(I i)
        : v(static_cast<int64_t>(i)) {}
    template <std::floating_point F>
    Value(F f) : v(static_cast<double>(f)) {}
    Value(const char* s) : v(std::string(s ? s : "")) {}
    Value(std::string_view s) : v(std::string(s)) {}
    Value(std::string s) : v(std::move(s)) {}
    Value(Array a) : v(std::move(a)) {}
    Value(Dict d) : v(std::move(d)) {}
    Value(IconRef r) : v(std::move(r)) {}

    bool isNil() const { return std::holds_alternative<std::monostate>(v); }
    template <class T>
    bool is() const {
        return std::holds_alternative<T>(v);
    }
    template <class T>
    const T* get_if() const {
        return std::get_if<T>(&v);
    }
    template <class T>
    T* get_if() {
        return std::get_if<T>(&v);
    }
    // Throws std::bad_variant_access on the wrong type; use get_if to probe.
    template <class T>
    const T& as() const {
        return std::get<T>(v);
    }
    template <class T>
    T& as() {
        return std::get<T>(v);
    }

    // Name of the held type ("nil", "int", "real", "bool", "string", "array",
    // "dict", "icon"), for logs and test output.
    const char* typeName() const;

    // Dictionary access: find returns nullptr when this is not a Dict or the
    // key is absent.  set turns a non-Dict value into an empty Dict first.
    const Value* find(std::string_view key) const;
    Value* find(std::string_view key);
    void set(std::string_view key, Value value);
};

// Exact comparison: type and content must match; dictionaries compare in
// order.  Reals compare with ==, so NaN never equals itself.
bool operator==(const Value& a, const Value& b);

const Value* dictFind(const Dict& d, std::string_view key);
Value* dictFind(Dict& d, std::string_view key);
// Replaces an existing key's value in place, otherwise appends.
void dictSet(Dict& d, std::string_view key, Value value);

// JSON conversion shared by the settings file and script bindings.
//  - int64 <-> JSON integer, double <-> JSON real (1.0 is written "1.0"),
//    nil <-> null.
//  - IconRef <-> {"$icon": "id"}.
//  - Dictionary keys starting with '$' are written with one more '$' in
//    front ("$x" -> "$$x") so they cannot be mistaken for a marker.
//    Reading strips it again; any other '$' key is malformed.
//  - A number no value can hold (an integer outside int64, a non-finite
//    real) reads as nil, so it costs only its own place and every reader
//    that wants a number takes it for the wrong type.
// toJson fails (nullopt) for non-finite reals, repeated dictionary keys and
// nesting deeper than kMaxValueDepth.  Strings must be valid UTF-8, or
// dumping the result throws.  fromJson fails for binary values, malformed
// "$" objects, repeated keys and too-deep nesting.  Neither throws except on
// allocation failure.
std::optional<nlohmann::ordered_json> toJson(const Value& value);
std::optional<Value> fromJson(const nlohmann::ordered_json& json);

// The same rules on text.  parseValue takes exactly one JSON value (no
// comments, nothing after it); an integer literal beyond int64 (however many
// digits) and a real literal beyond the double range read as nil there too.
// dumpValue fails where toJson does or on invalid UTF-8; indent < 0 gives one
// line.  Neither throws.
std::optional<Value> parseValue(std::string_view text) noexcept;
std::optional<std::string> dumpValue(const Value& value, int indent = -1) noexcept;

// Compact JSON text for diagnostics (never throws on bad UTF-8).
std::ostream& operator<<(std::ostream& os, const Value& value);

}  // namespace eng
