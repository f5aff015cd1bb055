/*
 * Turns a seed into a repeatable stream of numbers. reseed fills the four state words, next steps
 * them, and range and real shape what next returns. Draws share that state, so adding or
 * reordering one changes those after it.
 */
#include "engine/core/random.h"

#include <utility>

namespace eng {

namespace {
uint64_t splitmix(uint64_t& x) {
    uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}
// k must stay within 1 to 63; a shift by 64 is undefined.
uint64_t rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
}  // namespace

void Random::reseed(uint64_t seed) {
    seed_ = seed;
    uint64_t x = seed;
    for (auto& s : s_) s = splitmix(x);
}

uint64_t Random::next() {  // xoshiro256**
    uint64_t result = rotl(s_[1] * 5, 7) * 9;
    uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = rotl(s_[3], 45);
    return result;
}

int64_t Random::range(int64_t lo, int64_t hi) {
    if (lo > hi) std::swap(lo, hi);
    // Unsigned, so -5 to 5 gives 11 without overflow; the full range wraps to 0.
    uint64_t span = uint64_t(hi) - uint64_t(lo) + 1;
    if (span == 0) return int64_t(next());  // the full 64-bit range
    // Rejection keeps every value equally likely.
    uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    uint64_t r;
    do r = next();
    while (r >= limit);
    return int64_t(uint64_t(lo) + r % span);
}

double Random::real(double lo, double hi) {
    if (lo > hi) std::swap(lo, hi);
    // 53 random bits over [0, 1], both ends included.
    double u = double(next() >> 11) / double((1ULL << 53) - 1);
    return lo + (hi - lo) * u;
}

}  // namespace eng
