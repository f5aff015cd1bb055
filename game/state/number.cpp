/*
 * Carries out the arithmetic not inlined in the class, and writes numbers as text. Whole operands
 * stay in 64-bit integers with overflow caught; otherwise both become doubles, and the constructor
 * brings infinities and NaN back into range.
 */
#include "game/state/number.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "engine/core/real_text.h"

namespace game {

Number operator*(Number a, Number b) {
    if (a.isInteger() && b.isInteger()) {
        int64_t r = 0;
        // The wrapped product does not show the true sign, so the factors decide: unlike signs
        // stop at the lowest value, like signs at the highest.
        return Number(__builtin_mul_overflow(a.int_, b.int_, &r) ? Number::end((a.int_ < 0) != (b.int_ < 0)) : r);
    }
    return Number(a.toReal() * b.toReal());
}

Number operator/(Number a, Number b) {
    if (a.isInteger() && b.isInteger()) {
        if (b.int_ == 0) return Number(0);
        // Negating the lowest value would give 2^63, one past the highest.
        if (a.int_ == Number::kMin && b.int_ == -1) return Number(Number::kMax);
        return Number(a.int_ / b.int_);
    }
    return Number(a.toReal() / b.toReal());
}

Number operator%(Number a, Number b) {
    if (a.isInteger() && b.isInteger()) {
        // Any remainder by -1 is 0, but computing it for the lowest value would overflow.
        if (b.int_ == 0 || b.int_ == -1) return Number(0);
        return Number(a.int_ % b.int_);
    }
    return Number(std::fmod(a.toReal(), b.toReal()));
}

Number Number::operator-() const {
    if (!isReal_) return Number(int_ == kMin ? kMax : -int_);
    return Number(-real_);
}

std::string format(Number n) {
    if (n.isInteger()) return std::to_string(n.toInteger());
    const double v = n.toReal();  // always finite
    char buf[64];
    auto res = eng::realToChars(buf, buf + sizeof buf, v, std::chars_format::general, 15);
    std::string s(buf, res.ptr);
    if (s == "-0") s = "0";
    return s;
}

}  // namespace game
