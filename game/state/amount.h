#pragma once
// Currencies, item counts, sizes and counts only ever grow by adding to them. An add that would
// pass the 64-bit range stops at its end (INT64_MAX going up, INT64_MIN going down) instead of
// wrapping round: a full purse stays full, it never turns negative. The whole 64-bit range is
// kept because every place that holds these values (state, save files, the driver's JSON) holds
// an int64 exactly, and nothing multiplies them.
#include <cstdint>
#include <limits>

namespace game {

inline constexpr int64_t kAmountCap = std::numeric_limits<int64_t>::max();
inline constexpr int64_t kAmountFloor = std::numeric_limits<int64_t>::min();

constexpr int64_t addAmount(int64_t a, int64_t b) {
    int64_t sum = 0;
    if (!__builtin_add_overflow(a, b, &sum)) return sum;
    return b > 0 ? kAmountCap : kAmountFloor;
}

}  // namespace game
