#pragma once
// A number as the game's records hold it: a 64-bit whole number or a real, and it remembers which.
// Whole with whole stays whole; anything with a real gives a real. Labels, toasts and log lines
// write numbers through format().
//
// A Number is always one a save file can hold: nothing it is made from or computes goes past the
// ends of its kind. A whole result beyond the 64-bit range stops at the nearest end, a real one
// beyond the largest finite real likewise (so a huge MaxHp plus the soul totals stays the largest
// real, never infinity), and a real that is not a number at all (0.0 / 0.0) becomes 0.0.
#include <compare>
#include <concepts>
#include <cstdint>
#include <limits>
#include <string>

namespace game {

class Number {
public:
    constexpr Number() = default;
    template <std::integral I>
        requires(!std::same_as<I, bool>)
    constexpr Number(I v) : int_(static_cast<int64_t>(v)) {}  // NOLINT: numbers convert freely
    template <std::floating_point F>
    constexpr Number(F v) : real_(finite(v)), isReal_(true) {}  // NOLINT

    static constexpr Number integer(int64_t v) { return Number(v); }
    static constexpr Number real(double v) { return Number(v); }

    constexpr bool isInteger() const { return !isReal_; }
    constexpr bool isReal() const { return isReal_; }
    constexpr double toReal() const { return isReal_ ? real_ : static_cast<double>(int_); }
    // Cut toward zero; a real beyond the 64-bit range gives the nearest end.
    int64_t toInteger() const {
        if (!isReal_) return int_;
        if (real_ >= 9223372036854775808.0) return kMax;
        if (real_ < -9223372036854775808.0) return kMin;
        return static_cast<int64_t>(real_);  // truncates toward zero
    }
    // The same value as the other kind: the fraction dropped, or the whole number as a real.
    Number asInteger() const { return Number(toInteger()); }
    Number asReal() const { return Number(toReal()); }

    // Whole-number arithmetic stops at the ends of the 64-bit range instead of wrapping round, so
    // experience or hit points near the end stay there rather than turning negative. Whole
    // division cuts toward zero (7 / 2 is 3, -7 / 2 is -3); a whole division or remainder by zero
    // gives 0.
    // The common ones are here, where a hero's every step can inline them.
    friend Number operator+(Number a, Number b) {
        if (a.isInteger() && b.isInteger()) {
            int64_t r = 0;
            return Number(__builtin_add_overflow(a.int_, b.int_, &r) ? end(b.int_ < 0) : r);
        }
        return Number(a.toReal() + b.toReal());
    }
    friend Number operator-(Number a, Number b) {
        if (a.isInteger() && b.isInteger()) {
            int64_t r = 0;
            return Number(__builtin_sub_overflow(a.int_, b.int_, &r) ? end(b.int_ > 0) : r);
        }
        return Number(a.toReal() - b.toReal());
    }
    friend Number operator*(Number a, Number b);
    friend Number operator/(Number a, Number b);
    friend Number operator%(Number a, Number b);  // reals: fmod
    Number operator-() const;
    Number& operator+=(Number o) { return *this = *this + o; }
    Number& operator-=(Number o) { return *this = *this - o; }
    Number& operator*=(Number o) { return *this = *this * o; }
    Number& operator/=(Number o) { return *this = *this / o; }

    // By value, whatever the kinds: 1 == 1.0.
    friend bool operator==(Number a, Number b) {
        if (a.isInteger() && b.isInteger()) return a.int_ == b.int_;
        return a.toReal() == b.toReal();
    }
    friend std::partial_ordering operator<=>(Number a, Number b) {
        if (a.isInteger() && b.isInteger()) return a.int_ <=> b.int_;
        return a.toReal() <=> b.toReal();
    }

    // Exact: same kind and same value (1 and 1.0 differ). For saving and round trips.
    bool sameAs(Number o) const {
        if (isReal_ != o.isReal_) return false;
        if (!isReal_) return int_ == o.int_;
        return real_ == o.real_;
    }

private:
    static constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
    static constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
    // The nearest end of the range for a result that went past it, by the sign it should have had.
    static constexpr int64_t end(bool negative) { return negative ? kMin : kMax; }

    // The nearest finite real; NaN gives 0. A float or a double is compared as a double, beyond
    // whose range lie only the infinities; a long double in long double, where every value is
    // exact, so one beyond the double range is never converted as it stands. (Some targets, a
    // browser's among them, do long double in software.)
    template <std::floating_point F>
    static constexpr double finite(F v) {
        if constexpr (sizeof(F) <= sizeof(double)) {
            const double d = v;
            if (d != d) return 0.0;
            if (d > std::numeric_limits<double>::max()) return std::numeric_limits<double>::max();
            if (d < -std::numeric_limits<double>::max()) return -std::numeric_limits<double>::max();
            return d;
        } else {
            constexpr long double kMaxReal = std::numeric_limits<double>::max();
            const long double w = v;
            if (w != w) return 0.0;
            if (w > kMaxReal) return std::numeric_limits<double>::max();
            if (w < -kMaxReal) return -std::numeric_limits<double>::max();
            return static_cast<double>(v);
        }
    }

    int64_t int_ = 0;
    double real_ = 0;
    bool isReal_ = false;
};

// Whole numbers in plain decimal ("50", "-13"). Reals with up to 15 significant digits and no
// trailing zeros, so 7.5 is "7.5", 52.25 is "52.25", 0.1 + 0.2 is "0.3" and a real with no
// fraction reads like a whole number (100.0 is "100").
std::string format(Number n);

}  // namespace game
