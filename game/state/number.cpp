#include "game/state/number.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace game {

namespace {
constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
constexpr int64_t kMax = std::numeric_limits<int64_t>::max();

// Two's-complement wrapping, without the undefined behaviour of signed overflow.
int64_t wrap(uint64_t v) { return static_cast<int64_t>(v); }
}  // namespace

int64_t Number::toInteger() const {
    if (!isReal_) return int_;
    if (std::isnan(real_)) return 0;
    if (real_ >= 9223372036854775808.0) return kMax;
    if (real_ < -9223372036854775808.0) return kMin;
    return static_cast<int64_t>(real_);  // truncates toward zero
}

Number operator+(Number a, Number b) {
    if (a.isInteger() && b.isInteger()) return Number(wrap(uint64_t(a.int_) + uint64_t(b.int_)));
    return Number(a.toReal() + b.toReal());
}

Number operator-(Number a, Number b) {
    if (a.isInteger() && b.isInteger()) return Number(wrap(uint64_t(a.int_) - uint64_t(b.int_)));
    return Number(a.toReal() - b.toReal());
}

Number operator*(Number a, Number b) {
    if (a.isInteger() && b.isInteger()) return Number(wrap(uint64_t(a.int_) * uint64_t(b.int_)));
    return Number(a.toReal() * b.toReal());
}

Number operator/(Number a, Number b) {
    if (a.isInteger() && b.isInteger()) {
        if (b.int_ == 0) return Number(0);
        if (a.int_ == kMin && b.int_ == -1) return Number(kMin);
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
    if (!isReal_) return Number(wrap(0 - uint64_t(int_)));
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
    return real_ == o.real_ || (std::isnan(real_) && std::isnan(o.real_));
}

std::string format(Number n) {
    if (n.isInteger()) return std::to_string(n.toInteger());
    double v = n.toReal();
    if (std::isnan(v)) return "nan";
    if (std::isinf(v)) return v > 0 ? "inf" : "-inf";
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 15);
    std::string s(buf, res.ptr);
    if (s == "-0") s = "0";
    return s;
}

}  // namespace game
