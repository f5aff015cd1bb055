#pragma once
// The game's one random generator. Draws are uniform: whole numbers over an inclusive range,
// reals over a closed range. Written out by hand so every platform gives the same run for a seed.
#include <cstdint>

namespace eng {

class Random {
public:
    explicit Random(uint64_t seed = 0x5eed) { reseed(seed); }
    void reseed(uint64_t seed);
    uint64_t next();                       // raw 64 bits
    int64_t range(int64_t lo, int64_t hi);  // inclusive; lo > hi is swapped
    double real(double lo, double hi);      // closed [lo, hi]
    uint64_t seed() const { return seed_; }

private:
    uint64_t seed_ = 0;
    uint64_t s_[4] = {};
};

}  // namespace eng
