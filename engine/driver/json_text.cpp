/*
 * Turns JSON values into one-line text, compares two of them by value, and parses a script's
 * argument. Printing recurses through write, which lays out objects and arrays itself and leaves
 * only the scalars to the library's dump, so that reals at any depth can be given their decimal
 * point. Parsing signals failure by an empty result with a message in error, which stays untouched
 * on success.
 */
#include "engine/driver/json_text.h"

#include <cmath>

namespace eng {

namespace {

std::string scalarText(const Json& j) { return j.dump(-1, ' ', false, Json::error_handler_t::replace); }

std::string realText(const Json& j) {
    std::string s = scalarText(j);  // "null" for NaN and infinities, which JSON cannot write
    // Leaves "null" as it is; the steps below would make it "null.0".
    if (!std::isfinite(j.get<double>())) return s;
    // nlohmann writes 1.0 as "1.0" but 1e20 as "1e+20"; give the mantissa its point too.
    if (s.find('.') == std::string::npos) {
        size_t e = s.find_first_of("eE");
        if (e == std::string::npos)
            s += ".0";
        else
            s.insert(e, ".0");
    }
    return s;
}

void write(std::string& out, const Json& j) {
    switch (j.type()) {
        case Json::value_t::object: {
            out += '{';
            bool first = true;
            for (auto it = j.begin(); it != j.end(); ++it) {
                if (!first) out += ',';
                first = false;
                // Wrapping the key in a Json string gives it the same quotes, escapes and UTF-8
                // replacement as a string value.
                out += scalarText(Json(it.key()));
                out += ':';
                write(out, it.value());
            }
            out += '}';
            break;
        }
        case Json::value_t::array: {
            out += '[';
            for (size_t i = 0; i < j.size(); ++i) {
                if (i) out += ',';
                write(out, j[i]);
            }
            out += ']';
            break;
        }
        case Json::value_t::number_float:
            out += realText(j);
            break;
        default:
            out += scalarText(j);
            break;
    }
}

bool numbersEqual(const Json& a, const Json& b) {
    // One real is enough to compare both as doubles; NaN therefore equals nothing, itself
    // included.
    if (a.is_number_float() || b.is_number_float()) return a.get<double>() == b.get<double>();
    // Both whole: compare exactly, minding that one may be unsigned and beyond int64.
    if (a.is_number_unsigned() && b.is_number_unsigned()) return a.get<uint64_t>() == b.get<uint64_t>();
    if (a.is_number_unsigned() || b.is_number_unsigned()) {
        const Json& u = a.is_number_unsigned() ? a : b;
        const Json& s = a.is_number_unsigned() ? b : a;
        long long sv = s.get<long long>();
        // The sign is tested before the cast, since -1 would turn into 18446744073709551615 and
        // equal that unsigned value.
        return sv >= 0 && static_cast<uint64_t>(sv) == u.get<uint64_t>();
    }
    return a.get<long long>() == b.get<long long>();
}

}  // namespace

std::string jsonLine(const Json& j) {
    std::string out;
    write(out, j);
    return out;
}

bool jsonEqual(const Json& a, const Json& b) {
    if (a.is_number() && b.is_number()) return numbersEqual(a, b);
    if (a.type() != b.type()) return false;
    if (a.is_array()) {
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (!jsonEqual(a[i], b[i])) return false;
        return true;
    }
    if (a.is_object()) {
        // Keys are unique within an object, so equal sizes plus every key of a found in b means
        // the key sets are the same.
        if (a.size() != b.size()) return false;
        for (auto it = a.begin(); it != a.end(); ++it) {
            auto other = b.find(it.key());
            if (other == b.end() || !jsonEqual(it.value(), *other)) return false;
        }
        return true;
    }
    return a == b;
}

std::optional<Json> parseJsonArgument(std::string_view text, std::string& error) {
    bool tooDeep = false;
    auto depthGuard = [&tooDeep](int depth, Json::parse_event_t, Json&) {
        // The outermost value has depth 0, so depth 255 still passes and 256 sets the flag, which
        // then rejects everything that follows.
        if (depth >= kMaxJsonDepth) tooDeep = true;
        return !tooDeep;  // stop keeping values once too deep
    };
    Json j = Json::parse(text.begin(), text.end(), depthGuard, /*allow_exceptions=*/false);
    // Tested before is_discarded, because rejected values also leave a discarded result, which
    // would be reported as bad JSON.
    if (tooDeep) {
        error = "JSON nested deeper than " + std::to_string(kMaxJsonDepth);
        return std::nullopt;
    }
    if (j.is_discarded()) {
        error = text.empty() ? "missing JSON" : "bad JSON: " + std::string(text);
        return std::nullopt;
    }
    return j;
}

}  // namespace eng
