#pragma once
// Reals to text and back, as <charconv> does it. Emscripten's C++ library has <charconv> for whole
// numbers only; there the same results come from the C library (strtod, snprintf), which is exact
// in the C locale it runs in. Everywhere else these are the standard calls themselves.
#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

namespace eng {

namespace real_text_detail {

inline bool isDigit(char c) { return c >= '0' && c <= '9'; }

inline bool startsWithNoCase(const char* p, const char* last, const char* word) {
    for (; *word; ++word, ++p)
        if (p == last || (*p | 0x20) != *word) return false;
    return true;
}

// std::from_chars(first, last, value) with the general format: [-]digits[.digits][e[+-]digits],
// inf, infinity, nan, nan(chars). No leading blanks or '+'. Out of range leaves value alone.
inline std::from_chars_result fromChars(const char* first, const char* last, double& value) {
    const char* p = first;
    if (p != last && *p == '-') ++p;
    const char* end = nullptr;
    if (startsWithNoCase(p, last, "infinity")) {
        end = p + 8;
    } else if (startsWithNoCase(p, last, "inf")) {
        end = p + 3;
    } else if (startsWithNoCase(p, last, "nan")) {
        end = p + 3;
        const char* q = end;
        if (q != last && *q == '(') {
            ++q;
            while (q != last && (isDigit(*q) || *q == '_' || ((*q | 0x20) >= 'a' && (*q | 0x20) <= 'z'))) ++q;
            if (q != last && *q == ')') end = q + 1;
        }
    } else {
        const char* q = p;
        int digits = 0;
        while (q != last && isDigit(*q)) ++q, ++digits;
        if (q != last && *q == '.') {
            ++q;
            while (q != last && isDigit(*q)) ++q, ++digits;
        }
        if (digits == 0) return {first, std::errc::invalid_argument};
        end = q;
        if (q != last && (*q == 'e' || *q == 'E')) {
            ++q;
            if (q != last && (*q == '+' || *q == '-')) ++q;
            if (q != last && isDigit(*q)) {
                while (q != last && isDigit(*q)) ++q;
                end = q;
            }
        }
    }
    const std::string text(first, end);
    errno = 0;
    const double v = std::strtod(text.c_str(), nullptr);
    // Too large, or too small to be anything but zero: out of range, as <charconv> says it.
    if (errno == ERANGE && (std::isinf(v) || v == 0)) return {end, std::errc::result_out_of_range};
    value = v;
    return {end, std::errc()};
}

inline std::to_chars_result copyOut(char* first, char* last, const std::string& s) {
    if (size_t(last - first) < s.size()) return {last, std::errc::value_too_large};
    std::memcpy(first, s.data(), s.size());
    return {first + s.size(), std::errc()};
}

// std::to_chars(first, last, value): the fewest digits that read back as the same float, written
// fixed or scientific, whichever is shorter (fixed on a tie).
inline std::to_chars_result toChars(char* first, char* last, float value) {
    if (std::isnan(value)) return copyOut(first, last, std::signbit(value) ? "-nan" : "nan");
    if (std::isinf(value)) return copyOut(first, last, value < 0 ? "-inf" : "inf");
    char sci[48];
    int precision = 1;
    for (; precision < 9; ++precision) {
        std::snprintf(sci, sizeof sci, "%.*e", precision - 1, double(value));
        if (std::strtof(sci, nullptr) == value) break;
    }
    std::snprintf(sci, sizeof sci, "%.*e", precision - 1, double(value));
    // The fixed form with as many decimals as those digits need; printf rounds exactly, so where
    // digits run past the point (a large whole float) it writes the value itself, the closest.
    const std::string s = sci;
    const size_t e = s.find('e');
    const int exponent = std::atoi(s.c_str() + e + 1);
    char fixedBuf[64];
    std::snprintf(fixedBuf, sizeof fixedBuf, "%.*f", std::max(0, precision - 1 - exponent), double(value));
    const std::string fixed = fixedBuf;
    return copyOut(first, last, fixed.size() <= s.size() ? fixed : s);
}

// std::to_chars(first, last, value, fmt, precision): as printf writes it, by the standard's word.
inline std::to_chars_result toChars(char* first, char* last, double value, std::chars_format fmt, int precision) {
    // Fixed, scientific or general (hex is not used by the game).
    const char* pattern = fmt == std::chars_format::fixed ? "%.*f" : fmt == std::chars_format::scientific ? "%.*e" : "%.*g";
    char buf[400];
    const int n = std::snprintf(buf, sizeof buf, pattern, precision, value);
    if (n < 0 || size_t(n) >= sizeof buf) return {last, std::errc::value_too_large};
    return copyOut(first, last, std::string(buf, size_t(n)));
}

}  // namespace real_text_detail

#if defined(__EMSCRIPTEN__)
inline std::from_chars_result realFromChars(const char* first, const char* last, double& value) {
    return real_text_detail::fromChars(first, last, value);
}
inline std::to_chars_result realToChars(char* first, char* last, float value) {
    return real_text_detail::toChars(first, last, value);
}
inline std::to_chars_result realToChars(char* first, char* last, double value, std::chars_format fmt, int precision) {
    return real_text_detail::toChars(first, last, value, fmt, precision);
}
#else
inline std::from_chars_result realFromChars(const char* first, const char* last, double& value) {
    return std::from_chars(first, last, value);
}
inline std::to_chars_result realToChars(char* first, char* last, float value) {
    return std::to_chars(first, last, value);
}
inline std::to_chars_result realToChars(char* first, char* last, double value, std::chars_format fmt, int precision) {
    return std::to_chars(first, last, value, fmt, precision);
}
#endif

}  // namespace eng
