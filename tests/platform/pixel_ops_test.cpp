#include "platform/pixel_ops.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace plat::px {
namespace {

std::vector<uint32_t> randomRow(std::mt19937& rng, int n, bool mixedAlpha) {
    std::vector<uint32_t> v(static_cast<size_t>(n));
    for (auto& p : v) {
        p = rng();
        if (mixedAlpha) {
            uint32_t pick = rng() % 4;  // clear, opaque and in between, in runs and alone
            if (pick == 0) p &= 0x00FFFFFFu;
            if (pick == 1) p |= 0xFF000000u;
        }
    }
    return v;
}

TEST(PixelOps, FastKernelsGiveTheSameBytesAsThePlainOnes) {
    std::mt19937 rng(7);
    for (int n : {0, 1, 3, 4, 5, 17, 64, 333}) {
        for (int round = 0; round < 20; ++round) {
            auto dst = randomRow(rng, n, false), src = randomRow(rng, n, true);
            auto a = dst, b = dst;
            blendRow(a.data(), src.data(), n);
            blendRowScalar(b.data(), src.data(), n);
            ASSERT_EQ(a, b) << "blend n=" << n;
            std::vector<uint32_t> swapped(src.size()), back(src.size());
            swapRedBlue(swapped.data(), src.data(), n);
            swapRedBlueScalar(back.data(), src.data(), n);
            ASSERT_EQ(swapped, back) << "swap n=" << n;
            a = b = dst;
            blendRowSwapped(a.data(), swapped.data(), n);  // swapped twice: the plain source
            blendRowSwappedScalar(b.data(), swapped.data(), n);
            ASSERT_EQ(a, b) << "blend swapped n=" << n;
            auto plain = dst;
            blendRow(plain.data(), src.data(), n);
            ASSERT_EQ(a, plain) << "blend swapped n=" << n << " against the plain blend";
            uint32_t colour = (rng() & 0x00FFFFFFu) | (1 + rng() % 254) << 24;
            a = b = dst;
            fillBlendRow(a.data(), n, colour);
            fillBlendRowScalar(b.data(), n, colour);
            ASSERT_EQ(a, b) << "fill n=" << n;
            a = dst;
            fillRow(a.data(), n, colour);
            ASSERT_EQ(a, std::vector<uint32_t>(static_cast<size_t>(n), colour)) << "fillRow n=" << n;
            uint32_t tint = rng();
            a = b = src;
            tintRow(a.data(), n, tint);
            tintRowScalar(b.data(), n, tint);
            ASSERT_EQ(a, b) << "tint n=" << n;
        }
    }
}

TEST(PixelOps, BlendArithmetic) {
    uint32_t d = 0xFF000000u;  // opaque black
    uint32_t s = 0x80FFFFFFu;  // half white
    blendRowScalar(&d, &s, 1);
    EXPECT_EQ(d, 0xFF808080u);
    uint32_t clear = 0x00000000u, over = 0x80FF0000u;  // onto a transparent pixel
    blendRowScalar(&clear, &over, 1);
    EXPECT_EQ(clear >> 24, 0x80u);
    uint32_t px = 0xFF204060u, opaque = 0xFF112233u, none = 0x00FFFFFFu;
    blendRowScalar(&px, &none, 1);
    EXPECT_EQ(px, 0xFF204060u);
    blendRowScalar(&px, &opaque, 1);
    EXPECT_EQ(px, opaque);
    uint32_t rgba = 0x80302010u, out = 0;  // R=0x10 G=0x20 B=0x30 A=0x80
    swapRedBlue(&out, &rgba, 1);
    EXPECT_EQ(out, 0x80102030u);
}

}  // namespace
}  // namespace plat::px
