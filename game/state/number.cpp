#include "game/state/number.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "engine/core/real_text.h"

namespace game {

namespace {
constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
constexpr int64_t kMax = std::numeric_limits<int64_t>::max();

// The nearest end of the range for a result that went past it, by the sign it should have had.
int64_t end(bool negative) { return negative ? kMin : kMax; }
}  // namespace

int64_t Number::toInteger() const {
    if (!isReal_) return int_;
    if (real_ >= 9223372036854775808.0) return kMax;
    if (real_ < -9223372036854775808.0) return kMin;
    return static_cast<int64_t>(real_);  // truncates toward zero
}

Number operator+(Number a, Number b) {
    if (a.isInteger() && b.isInteger()) {
        int64_t r = 0;
        return Number(__builtin_add_overflow(a.int_, b.int_, &r) ? end(b.int_ < 0) : r);
    }
    return Number(a.toReal() + b.toReal());
}

Number operator-(Number a, Number b) {
    if (a.isInteger() && b.isInteger()) {
        int64_t r = 0;
        return Number(__builtin_sub_overflow(a.int_, b.int_, &r) ? end(b.int_ > 0) : r);
    }
    return Number(a.toReal() - b.toReal());
}

Number operator*(Number a, Number b) {
    if (a.isInteger() && b.isInteger()) {
        int64_t r = 0;
        return Number(__builtin_mul_overflow(a.int_, b.int_, &r) ? end((a.int_ < 0) != (b.int_ < 0)) : r);
    }
    return Number(a.toReal() * b.toReal());
}

Number operator/(Number a, Number b) {
    if (a.isInteger() && b.isInteger()) {
        if (b.int_ == 0) return Number(0);
        if (a.int_ == kMin && b.int_ == -1) return Number(kMax);
        return Number(a.int_ / b.int_);
    }
    return Number(a.toReal() / b.toReal());
}

Number operator%(Number a, Number b) {
    if (a.isInteger() && b.isInteger()) {
        if (b.int_ == 0 || b.int_ == -1) return Number(0);
        return Number(a.int_ % b.int_);
    }
    return Number(std::fmod(a.toReal(), b.toReal()));
}

Number Number::operator-() const {
    if (!isReal_) return Number(int_ == kMin ? kMax : -int_);
    return Number(-real_);
}

bool operator==(Number a, Number b) {
    if (a.isInteger() && b.isInteger()) return a.int_ == b.int_;
    return a.toReal() == b.toReal();
}

std::partial_ordering operator<=>(Number a, Number b) {
    if (a.isInteger() && b.isInteger()) return a.int_ <=> b.int_;
    return a.toReal() <=> b.toReal();
}

bool Number::sameAs(Number o) const {
    if (isReal_ != o.isReal_) return false;
    if (!isReal_) return int_ == o.int_;
    return real_ == o.real_;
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
