// The web build reads and writes reals without <charconv>'s floating point; here its stand-in is
// held to the standard calls, which the native build uses, on the texts scripts and saves hold.
#include <gtest/gtest.h>

#include <charconv>
#include <cstring>
#include <random>
#include <string>

#include "engine/core/real_text.h"

namespace {

using eng::real_text_detail::fromChars;
using eng::real_text_detail::toChars;

// What one parse leaves behind: the value, the error code and how many characters it took.
struct Parsed {
    double value;
    std::errc ec;
    size_t used;
};

// The value starts at -7.25, a number no case holds. A failed std::from_chars leaves it untouched,
// so the comparison also shows whether the other reader leaves it alone.
Parsed parseStd(const std::string& s) {
    double v = -7.25;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    return {v, ec, size_t(p - s.data())};
}

// Must start from the same -7.25 as parseStd, or each failing text would look like a difference.
Parsed parseOurs(const std::string& s) {
    double v = -7.25;
    auto [p, ec] = fromChars(s.data(), s.data() + s.size(), v);
    return {v, ec, size_t(p - s.data())};
}

TEST(RealText, ReadsWhatFromCharsReads) {
    // Besides plain numbers, texts where the reader must stop early or refuse: "1e" is read as 1
    // with one character used, "0x1p3" as 0 with one used, and "+1" is an error with none used.
    const char* cases[] = {
        "0", "-0", "1", "1.5", "-2.25", ".5", "5.", "1e3", "1E-3", "2.5e+10", "1e", "1e+", "3e-x", "12abc",
        "0x1p3", "+1", " 1", "", "-", ".", "-.e1", "inf", "-Infinity", "infinit", "nan", "NaN(123)", "nan(",
        "1e400", "-1e400", "1e-400", "4.9e-324", "2.2250738585072014e-308", "123456789012345678901234567890",
        "0.1000000000000000055511151231257827", "9007199254740993", "1.7976931348623157e308", "00012.50",
        "1.5 ", "1_000",
    };
    for (const char* c : cases) {
        SCOPED_TRACE(std::string("text: \"") + c + "\"");
        const Parsed want = parseStd(c), got = parseOurs(c);
        EXPECT_EQ(got.ec, want.ec);
        EXPECT_EQ(got.used, want.used);
        // NaN has many bit patterns, so being NaN is enough. Other values are compared bit by bit,
        // which also tells -0 from 0, where == would not.
        if (std::isnan(want.value))
            EXPECT_TRUE(std::isnan(got.value));
        else
            EXPECT_EQ(std::memcmp(&got.value, &want.value, sizeof(double)), 0) << got.value << " vs " << want.value;
    }
}

// Without a precision, to_chars writes the shortest text that reads back as the same float. It
// adds no terminating zero, so the string ends at r.ptr.
std::string floatStd(float v) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

std::string floatOurs(float v) {
    char buf[64];
    auto r = toChars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

// In the general format the precision counts significant digits, not decimals: 1.0 / 3 at 6 gives
// 0.333333.
std::string generalStd(double v, int precision) {
    char buf[128];
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, precision);
    return std::string(buf, r.ptr);
}

std::string generalOurs(double v, int precision) {
    char buf[128];
    auto r = toChars(buf, buf + sizeof buf, v, std::chars_format::general, precision);
    return std::string(buf, r.ptr);
}

TEST(RealText, WritesWhatToCharsWrites) {
    const float floats[] = {0.0f, -0.0f, 1, 12, 12.5f, -3.75f, 0.1f, 1e-5f, 1.5e-7f, 123456.79f, 1e7f, 1.2345679e8f,
                            1e10f, 3.4028235e38f, 1.4e-45f, 720, 1280, 0.3333333f, 100, 1e-4f, 1e15f};
    for (float f : floats) EXPECT_EQ(floatOurs(f), floatStd(f)) << "float " << double(f);
    const double doubles[] = {0.0, -0.0, 1, 0.1, 2.5, 1e15, 1e16, 123456789012345.6, 1.0 / 3, -2.0 / 3, 1e-5, 1e-4,
                              1.7976931348623157e308, 5e-324, 98765.4321, 1e21};
    for (double d : doubles)
        for (int precision : {1, 6, 15, 17}) EXPECT_EQ(generalOurs(d, precision), generalStd(d, precision)) << d;
}

TEST(RealText, AgreesOnManyRandomValues) {
    // A fixed seed repeats the same values on each run, so a failure can be met again.
    std::mt19937_64 rng(12345);
    std::uniform_int_distribution<uint32_t> bits32;
    std::uniform_int_distribution<uint64_t> bits64;
    for (int i = 0; i < 20000; ++i) {
        uint32_t b = bits32(rng);
        float f;
        // Random bits taken as a float reach all sizes of number, including very small and very
        // large ones, which a uniform range of values would hardly touch.
        std::memcpy(&f, &b, sizeof f);
        // Infinity and NaN end this round at once, so the double below is not drawn either.
        if (!std::isfinite(f)) continue;
        ASSERT_EQ(floatOurs(f), floatStd(f)) << "float bits " << b;
        uint64_t b64 = bits64(rng);
        double d;
        std::memcpy(&d, &b64, sizeof d);
        if (!std::isfinite(d)) continue;
        // Seventeen significant digits are enough to name any double exactly, so the text makes a
        // full test for reading. Writing is compared at 15 digits.
        const std::string text = generalStd(d, 17);
        ASSERT_EQ(generalOurs(d, 15), generalStd(d, 15)) << text;
        const Parsed want = parseStd(text), got = parseOurs(text);
        ASSERT_EQ(got.ec, want.ec) << text;
        ASSERT_EQ(std::memcmp(&got.value, &want.value, sizeof(double)), 0) << text;
    }
}

}  // namespace
