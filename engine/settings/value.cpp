#include "engine/settings/value.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <ostream>

#include "engine/core/real_text.h"

namespace eng {

using Json = nlohmann::ordered_json;

namespace {

constexpr std::string_view kIconKey = "$icon";

bool hasDuplicateKeys(const Dict& d) {
    if (d.size() <= 16) {  // small dicts: no allocation
        for (size_t i = 1; i < d.size(); ++i)
            for (size_t j = 0; j < i; ++j)
                if (d[i].first == d[j].first) return true;
        return false;
    }
    std::vector<std::string_view> names;
    names.reserve(d.size());
    for (const auto& [k, _] : d) names.push_back(k);
    std::sort(names.begin(), names.end());
    return std::adjacent_find(names.begin(), names.end()) != names.end();
}

// Turns the members of a JSON object into a Value: {"$icon": "id"} becomes
// an IconRef, "$$x" keys lose one '$', other '$' keys are malformed.
std::optional<Value> finishObject(Dict&& d) {
    bool marked = false;
    for (const auto& [k, _] : d) marked = marked || (!k.empty() && k[0] == '$');
    if (marked) {
        if (d.size() == 1 && d[0].first == kIconKey) {
            if (auto* id = d[0].second.get_if<std::string>()) return Value(IconRef{std::move(*id)});
            return std::nullopt;
        }
        for (auto& [k, _] : d) {
            if (k.empty() || k[0] != '$') continue;
            if (k.size() < 2 || k[1] != '$') return std::nullopt;
            k.erase(0, 1);
        }
    }
    if (hasDuplicateKeys(d)) return std::nullopt;
    return Value(std::move(d));
}

// A number that no value can hold (an integer beyond int64, a real beyond the double range) is
// read as nil: only its key is lost, and nil is the wrong type for every field that reads it.
Value fromUnsigned(uint64_t u) {
    if (u > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) return Value();
    return Value(static_cast<int64_t>(u));
}

Value fromReal(double d) {
    if (!std::isfinite(d)) return Value();
    return Value(d);
}

// The power of ten of a JSON number's leading digit (1234 -> 3, 0.05 -> -2, 1e400 -> 400; 0 for
// zero), saturating far beyond any double.
long decimalExponent(std::string_view number) {
    long exponent = 0, lead = 0;
    bool seenDigit = false, inFraction = false;
    size_t i = 0;
    if (i < number.size() && number[i] == '-') ++i;
    for (; i < number.size(); ++i) {
        const char c = number[i];
        if (c == '.') {
            inFraction = true;
        } else if (c >= '0' && c <= '9') {
            if (!seenDigit && c != '0') {
                seenDigit = true;
                lead = inFraction ? lead - 1 : 0;
            } else if (!seenDigit && inFraction) {
                --lead;
            } else if (seenDigit && !inFraction && lead < 100000) {
                ++lead;
            }
        } else {
            break;  // 'e' or 'E'
        }
    }
    if (!seenDigit) return 0;
    if (i < number.size()) {
        ++i;
        bool negative = false;
        if (i < number.size() && (number[i] == '-' || number[i] == '+')) negative = number[i++] == '-';
        for (; i < number.size() && number[i] >= '0' && number[i] <= '9'; ++i)
            if (exponent < 100000) exponent = exponent * 10 + (number[i] - '0');
        if (negative) exponent = -exponent;
    }
    return lead + exponent;
}

// Whether a number token of JSON text is too large for a double (the parser refuses those).
bool overflowsReal(std::string_view number) {
    double d = 0;
    const auto [end, ec] = realFromChars(number.data(), number.data() + number.size(), d);
    return ec == std::errc::result_out_of_range && decimalExponent(number) > 0;
}

// The text with every number too large for a double replaced by null; nullopt when it holds
// none. Strings are stepped over, so digits inside them are never touched.
std::optional<std::string> nullOverflowingNumbers(std::string_view text) {
    std::string out;
    bool changed = false;
    size_t copied = 0;
    for (size_t i = 0; i < text.size();) {
        const char c = text[i];
        if (c == '"') {
            for (++i; i < text.size() && text[i] != '"'; ++i)
                if (text[i] == '\\') ++i;
            ++i;
            continue;
        }
        if (c != '-' && (c < '0' || c > '9')) {
            ++i;
            continue;
        }
        const size_t start = i;
        while (i < text.size() && std::string_view("0123456789+-.eE").find(text[i]) != std::string_view::npos) ++i;
        if (!overflowsReal(text.substr(start, i - start))) continue;
        out.append(text.substr(copied, start - copied));
        out.append("null");
        copied = i;
        changed = true;
    }
    if (!changed) return std::nullopt;
    out.append(text.substr(copied));
    return out;
}

std::string escapeKey(const std::string& k) { return (!k.empty() && k[0] == '$') ? "$" + k : k; }

// depth: nesting level this value would occupy if it is a container.
std::optional<Json> toJsonAt(const Value& value, int depth) {
    struct Visitor {
        int depth;
        std::optional<Json> operator()(std::monostate) const { return Json(nullptr); }
        std::optional<Json> operator()(int64_t i) const { return Json(i); }
        std::optional<Json> operator()(double d) const {
            if (!std::isfinite(d)) return std::nullopt;
            return Json(d);
        }
        std::optional<Json> operator()(bool b) const { return Json(b); }
        std::optional<Json> operator()(const std::string& s) const { return Json(s); }
        std::optional<Json> operator()(const Array& a) const {
            if (depth > kMaxValueDepth) return std::nullopt;
            Json out = Json::array();
            auto& items = out.get_ref<Json::array_t&>();
            items.reserve(a.size());
            for (const Value& e : a) {
                auto j = toJsonAt(e, depth + 1);
                if (!j) return std::nullopt;
                items.push_back(std::move(*j));
            }
            return out;
        }
        std::optional<Json> operator()(const Dict& d) const {
            if (depth > kMaxValueDepth || hasDuplicateKeys(d)) return std::nullopt;
            Json out = Json::object();
            // Keys are known unique, so append straight to the ordered map
            // instead of its linear-time insert.
            auto& members = out.get_ref<Json::object_t&>();
            members.reserve(d.size());
            for (const auto& [k, e] : d) {
                auto j = toJsonAt(e, depth + 1);
                if (!j) return std::nullopt;
                members.emplace_back(escapeKey(k), std::move(*j));
            }
            return out;
        }
        std::optional<Json> operator()(const IconRef& r) const {
            if (depth > kMaxValueDepth) return std::nullopt;
            Json out = Json::object();
            out.get_ref<Json::object_t&>().emplace_back(std::string(kIconKey), Json(r.id));
            return out;
        }
    };
    return std::visit(Visitor{depth}, value.v);
}

std::optional<Value> fromJsonAt(const Json& j, int depth) {
    switch (j.type()) {
        case Json::value_t::null:
            return Value();
        case Json::value_t::boolean:
            return Value(j.get<bool>());
        case Json::value_t::number_integer:
            return Value(j.get<int64_t>());
        case Json::value_t::number_unsigned:
            return fromUnsigned(j.get<uint64_t>());
        case Json::value_t::number_float:
            return fromReal(j.get<double>());
        case Json::value_t::string:
            return Value(j.get_ref<const std::string&>());
        case Json::value_t::array: {
            if (depth > kMaxValueDepth) return std::nullopt;
            Array a;
            a.reserve(j.size());
            for (const Json& e : j) {
                auto v = fromJsonAt(e, depth + 1);
                if (!v) return std::nullopt;
                a.push_back(std::move(*v));
            }
            return Value(std::move(a));
        }
        case Json::value_t::object: {
            if (depth > kMaxValueDepth) return std::nullopt;
            Dict d;
            d.reserve(j.size());
            for (const auto& [k, e] : j.items()) {
                auto v = fromJsonAt(e, depth + 1);
                if (!v) return std::nullopt;
                d.emplace_back(k, std::move(*v));
            }
            return finishObject(std::move(d));
        }
        case Json::value_t::binary:
        case Json::value_t::discarded:
            return std::nullopt;
    }
    return std::nullopt;
}

// SAX handler that builds a Value straight from the text, with the same
// rules as fromJson.  Keeps its own stack, so depth is bounded by
// kMaxValueDepth rather than by recursion.
class ValueBuilder {
public:
    using string_t = Json::string_t;

    std::optional<Value> result;

    bool null() { return put(Value()); }
    bool boolean(bool b) { return put(Value(b)); }
    bool number_integer(int64_t i) { return put(Value(i)); }
    bool number_unsigned(uint64_t u) { return put(fromUnsigned(u)); }
    bool number_float(double d, const string_t& raw) {
        // An integer literal too big for 64 bits arrives here as a real; taking it as one would
        // change its type, so it is a number no value can hold.
        if (raw.find_first_of(".eE") == string_t::npos) return put(Value());
        return put(fromReal(d));
    }
    bool string(string_t& s) { return put(Value(std::move(s))); }
    bool binary(Json::binary_t&) { return false; }
    bool start_object(size_t) { return open(true); }
    bool key(string_t& k) {
        stack_.back().dict.emplace_back(std::move(k), Value());
        return true;
    }
    bool end_object() {
        Frame f = std::move(stack_.back());
        stack_.pop_back();
        return put(finishObject(std::move(f.dict)));
    }
    bool start_array(size_t) { return open(false); }
    bool end_array() {
        Frame f = std::move(stack_.back());
        stack_.pop_back();
        return put(Value(std::move(f.array)));
    }
    bool parse_error(size_t, const std::string&, const Json::exception& e) {
        overflow = e.id == kNumberOverflow;
        return false;
    }

    // The parser stops at a number too large for a double before this handler sees it.
    static constexpr int kNumberOverflow = 406;
    bool overflow = false;

private:
    struct Frame {
        bool object;
        Array array;
        Dict dict;
    };
    std::vector<Frame> stack_;

    bool open(bool object) {
        if (stack_.size() >= static_cast<size_t>(kMaxValueDepth)) return false;
        stack_.push_back(Frame{object, {}, {}});
        return true;
    }
    bool put(std::optional<Value> v) {
        if (!v) return false;
        if (stack_.empty()) {
            result = std::move(v);
        } else if (Frame& top = stack_.back(); top.object) {
            top.dict.back().second = std::move(*v);
        } else {
            top.array.push_back(std::move(*v));
        }
        return true;
    }
};

}  // namespace

const char* Value::typeName() const {
    static constexpr const char* kNames[] = {"nil", "int", "real", "bool", "string", "array", "dict", "icon"};
    return kNames[v.index()];
}

const Value* Value::find(std::string_view key) const {
    const Dict* d = get_if<Dict>();
    return d ? dictFind(*d, key) : nullptr;
}

Value* Value::find(std::string_view key) {
    Dict* d = get_if<Dict>();
    return d ? dictFind(*d, key) : nullptr;
}

void Value::set(std::string_view key, Value value) {
    if (!is<Dict>()) v = Dict{};
    dictSet(as<Dict>(), key, std::move(value));
}

bool operator==(const Value& a, const Value& b) { return a.v == b.v; }

const Value* dictFind(const Dict& d, std::string_view key) {
    for (const auto& [k, v] : d)
        if (k == key) return &v;
    return nullptr;
}

Value* dictFind(Dict& d, std::string_view key) {
    return const_cast<Value*>(dictFind(static_cast<const Dict&>(d), key));
}

void dictSet(Dict& d, std::string_view key, Value value) {
    if (Value* existing = dictFind(d, key)) {
        *existing = std::move(value);
    } else {
        d.emplace_back(std::string(key), std::move(value));
    }
}

std::optional<Json> toJson(const Value& value) { return toJsonAt(value, 1); }

std::optional<Value> fromJson(const Json& json) { return fromJsonAt(json, 1); }

namespace {

std::optional<Value> parseOnce(std::string_view text, bool& overflow) {
    ValueBuilder builder;
    const bool ok = Json::sax_parse(text.data(), text.data() + text.size(), &builder,
                                    nlohmann::detail::input_format_t::json, /*strict=*/true,
                                    /*ignore_comments=*/false);
    overflow = builder.overflow;
    if (!ok) return std::nullopt;
    return std::move(builder.result);
}

}  // namespace

std::optional<Value> parseValue(std::string_view text) noexcept {
    try {
        bool overflow = false;
        std::optional<Value> v = parseOnce(text, overflow);
        if (v || !overflow) return v;
        // Such numbers cost only themselves: read again with each of them as null, which is
        // what they would have been read as. Rare, so the common path pays nothing for it.
        const std::optional<std::string> nulled = nullOverflowingNumbers(text);
        if (!nulled) return std::nullopt;
        return parseOnce(*nulled, overflow);
    } catch (...) {
        return std::nullopt;
    }
}

std::optional<std::string> dumpValue(const Value& value, int indent) noexcept {
    try {
        auto j = toJson(value);
        if (!j) return std::nullopt;
        return j->dump(indent, ' ', /*ensure_ascii=*/false, Json::error_handler_t::strict);
    } catch (...) {  // invalid UTF-8, or out of memory
        return std::nullopt;
    }
}

std::ostream& operator<<(std::ostream& os, const Value& value) {
    auto j = toJson(value);
    if (!j) return os << "<unwritable " << value.typeName() << ">";
    return os << j->dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace eng
