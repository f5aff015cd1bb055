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
    int64_t toInteger() const;
    // The same value as the other kind: the fraction dropped, or the whole number as a real.
    Number asInteger() const { return Number(toInteger()); }
    Number asReal() const { return Number(toReal()); }

    // Whole-number arithmetic stops at the ends of the 64-bit range instead of wrapping round, so
    // experience or hit points near the end stay there rather than turning negative. Whole
    // division cuts toward zero (7 / 2 is 3, -7 / 2 is -3); a whole division or remainder by zero
    // gives 0.
    friend Number operator+(Number a, Number b);
    friend Number operator-(Number a, Number b);
    friend Number operator*(Number a, Number b);
    friend Number operator/(Number a, Number b);
    friend Number operator%(Number a, Number b);  // reals: fmod
    Number operator-() const;
    Number& operator+=(Number o) { return *this = *this + o; }
    Number& operator-=(Number o) { return *this = *this - o; }
    Number& operator*=(Number o) { return *this = *this * o; }
    Number& operator/=(Number o) { return *this = *this / o; }

    // By value, whatever the kinds: 1 == 1.0.
    friend bool operator==(Number a, Number b);
    friend std::partial_ordering operator<=>(Number a, Number b);

    // Exact: same kind and same value (1 and 1.0 differ). For saving and round trips.
    bool sameAs(Number o) const;

private:
    // The nearest finite real; NaN gives 0. Compared in long double, where every float and double
    // is exact, so a long double beyond the double range is never converted as it stands.
    template <std::floating_point F>
    static constexpr double finite(F v) {
        constexpr long double kMaxReal = std::numeric_limits<double>::max();
        const long double w = v;
        if (w != w) return 0.0;
        if (w > kMaxReal) return std::numeric_limits<double>::max();
        if (w < -kMaxReal) return -std::numeric_limits<double>::max();
        return static_cast<double>(v);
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
