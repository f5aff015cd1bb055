/*
 * Checks the fast row kernels for exact equality with their scalar twins, then tests the run
 * finder and a few blends worked out by hand. Seeded random rows go through both versions and
 * whole vectors are compared, under both settings of the wide-kernel switch. That switch outlives
 * a single test, so the fixture puts the earlier setting back afterwards. The run test also draws
 * a row piece by piece from its runs and expects the row that one scalar blend makes.
 */
#include "platform/pixel_ops.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace plat::px {
namespace {

// Alpha is the top byte. With mixedAlpha, picks 2 and 3 leave the random alpha alone, so about
// half the pixels stay as drawn. A cleared pixel keeps its random colour bits, so a kernel that
// lets them leak into the result is caught.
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

// Run with the eight-wide kernels where the processor has them, then with the four-wide ones.
class Kernels : public ::testing::TestWithParam<bool> {
protected:
    // useWideKernels returns the setting it replaces; TearDown needs it to leave later tests as
    // they were.
    void SetUp() override { was_ = useWideKernels(GetParam()); }
    void TearDown() override { useWideKernels(was_); }
    bool was_ = false;
};
INSTANTIATE_TEST_SUITE_P(PixelOps, Kernels, ::testing::Values(true, false),
                         [](const auto& info) { return std::string(info.param ? "Wide" : "FourWide"); });

TEST_P(Kernels, FastKernelsGiveTheSameBytesAsThePlainOnes) {
    std::mt19937 rng(7);
    // The lengths straddle one step of four and of eight (3, 4, 5 and 7, 8, 9), so the pixels left
    // over after the last full step are exercised too: 333 is 41 steps of eight and 5 over.
    for (int n : {0, 1, 3, 4, 5, 7, 8, 9, 15, 17, 64, 333}) {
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
            // Both rows were blended into above, so they start again from the same untouched
            // destination.
            a = b = dst;
            blendRowSwapped(a.data(), swapped.data(), n);  // swapped twice: the plain source
            blendRowSwappedScalar(b.data(), swapped.data(), n);
            ASSERT_EQ(a, b) << "blend swapped n=" << n;
            // The two swapped blends could agree and both be wrong, so the result is also held
            // against the ordinary blend of the unswapped source.
            auto plain = dst;
            blendRow(plain.data(), src.data(), n);
            ASSERT_EQ(a, plain) << "blend swapped n=" << n << " against the plain blend";
            // Alpha falls in 1 to 254, so the colour is neither clear nor opaque and the fill
            // really has to blend.
            uint32_t colour = (rng() & 0x00FFFFFFu) | (1 + rng() % 254) << 24;
            a = b = dst;
            fillBlendRow(a.data(), n, colour);
            fillBlendRowScalar(b.data(), n, colour);
            ASSERT_EQ(a, b) << "fill n=" << n;
            // fillRow stores the colour unchanged, translucent alpha included, whatever the row
            // held before.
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

// Nearest sampling as a drawn picture does it: larger, smaller, flipped, up to the row's last pixel.
TEST_P(Kernels, SampledRowsAreThePlainOnes) {
    std::mt19937 rng(11);
    for (int srcLen : {1, 7, 16, 17, 100, 720})
        for (int n : {1, 5, 8, 9, 40, 540, 1000})
            for (bool flip : {false, true}) {
                const auto src = randomRow(rng, srcLen, true);
                std::vector<int> map(static_cast<size_t>(n));
                for (int i = 0; i < n; ++i) {
                    // The source pixel under the centre of target pixel i. From 7 to 5, i = 0, 2,
                    // 4 give 7/10, 35/10 and 63/10, so 0, 3 and 6. Since 2i + 1 is less than 2n,
                    // the index stays below srcLen.
                    const int u = int((int64_t(i) * 2 + 1) * srcLen / (int64_t(n) * 2));
                    map[size_t(i)] = flip ? srcLen - 1 - u : u;
                }
                std::vector<uint32_t> a(static_cast<size_t>(n)), b(static_cast<size_t>(n));
                sampleRow(a.data(), src.data(), srcLen, map.data(), n);
                sampleRowScalar(b.data(), src.data(), map.data(), n);
                ASSERT_EQ(a, b) << srcLen << " to " << n << (flip ? ", flipped" : "");
            }
}

// Rows as pictures have them: long opaque and clear stretches with translucent edges, and pixels
// mixed one by one. The runs leave out only clear pixels, copy only opaque ones, and drawing the
// runs makes the very row that blending the whole of it makes.
TEST(PixelOps, RunsCoverEveryPixelThatIsNotClearAndCopyOnlyOpaqueOnes) {
    struct Row {
        const char* name;
        std::vector<uint32_t> px;
    };
    const auto stretch = [](std::vector<uint32_t>& v, int n, uint32_t p) { v.insert(v.end(), size_t(n), p); };
    std::vector<Row> rows;
    {
        Row r{"a framed bar: clear, edge, opaque, edge, clear", {}};
        // The colour bits are set though alpha is 0, so clear has to be judged by alpha and not by
        // the whole word being zero.
        stretch(r.px, 9, 0x00123456u);
        stretch(r.px, 2, 0x80FF0000u);
        stretch(r.px, 40, 0xFF00FF00u);
        stretch(r.px, 1, 0x10000000u);
        stretch(r.px, 12, 0);
        rows.push_back(r);
    }
    {
        Row r{"short gaps and short opaque bits inside", {}};
        stretch(r.px, 20, 0xFF0000FFu);
        stretch(r.px, 3, 0);
        stretch(r.px, 5, 0xFF0000FFu);
        stretch(r.px, 7, 0);
        stretch(r.px, 30, 0xFFFFFFFFu);
        stretch(r.px, 8, 0);
        // Alpha 254 is one short of opaque, so this lone last pixel has to be blended, not copied.
        stretch(r.px, 1, 0xFE010203u);
        rows.push_back(r);
    }
    rows.push_back({"all clear", std::vector<uint32_t>(50, 0x00FFFFFFu)});
    rows.push_back({"all opaque", std::vector<uint32_t>(50, 0xFF102030u)});
    rows.push_back({"one pixel", {0x7F7F7F7Fu}});
    rows.push_back({"empty", {}});
    std::mt19937 rng(3);
    rows.push_back({"mixed pixel by pixel", randomRow(rng, 300, true)});
    for (const Row& row : rows) {
        const int n = int(row.px.size());
        std::vector<px::Run> runs{{7, 7, true}};  // appended after what is there
        findRuns(row.px.data(), n, runs);
        ASSERT_GE(runs.size(), 1u);
        std::vector<int> covered(size_t(n), 0);
        int end = 0;
        // Index 0 is the entry put in before the call, so the found runs begin at 1.
        for (size_t i = 1; i < runs.size(); ++i) {
            const px::Run& r = runs[i];
            // Runs may touch but not overlap: a start equal to the previous end passes.
            EXPECT_GE(int(r.x), end) << row.name << ": runs in order, apart";
            EXPECT_GT(int(r.n), 0) << row.name;
            end = r.x + r.n;
            // This one has to stop the test, because the loop below indexes the row and the cover
            // counts up to end.
            ASSERT_LE(end, n) << row.name;
            for (int x = r.x; x < end; ++x) {
                ++covered[size_t(x)];
                if (r.copy) {
                    EXPECT_EQ(row.px[size_t(x)] >> 24, 255u) << row.name << " at " << x;
                }
            }
        }
        for (int x = 0; x < n; ++x) {
            // The check goes one way only: a pixel left out must be clear, but a blended run may
            // include clear pixels, as they change nothing.
            if (!covered[size_t(x)]) {
                EXPECT_EQ(row.px[size_t(x)] >> 24, 0u) << row.name << " left out at " << x;
            }
        }
        const auto dst = randomRow(rng, n, false);
        auto whole = dst, byRuns = dst;
        blendRowScalar(whole.data(), row.px.data(), n);
        for (size_t i = 1; i < runs.size(); ++i) {
            const px::Run& r = runs[i];
            // Copying gives the blended result here because an opaque source replaces the
            // destination completely.
            if (r.copy)
                std::copy(row.px.begin() + r.x, row.px.begin() + r.x + r.n, byRuns.begin() + r.x);
            else
                blendRow(byRuns.data() + r.x, row.px.data() + r.x, r.n);
        }
        EXPECT_EQ(byRuns, whole) << row.name;
    }
    // Few calls for a picture's row: a framed bar is one copy between two short blends.
    std::vector<px::Run> bar;
    // The row has 9 clear pixels, 2 of edge, 40 opaque, 1 of edge and 12 clear, so the copy covers
    // x 11 to 50.
    findRuns(rows[0].px.data(), int(rows[0].px.size()), bar);
    ASSERT_EQ(bar.size(), 3u);
    EXPECT_TRUE(bar[1].copy);
    EXPECT_EQ(bar[1].n, 40);
    std::vector<px::Run> gaps;
    // Four stretches here are not clear (20, 5, 30 and 1 pixels), so the bound allows no more runs
    // than that.
    findRuns(rows[1].px.data(), int(rows[1].px.size()), gaps);
    EXPECT_LE(gaps.size(), 4u) << "short gaps and bits fold into the blended run around them";
}

TEST(PixelOps, BlendArithmetic) {
    uint32_t d = 0xFF000000u;  // opaque black
    uint32_t s = 0x80FFFFFFu;  // half white
    blendRowScalar(&d, &s, 1);
    // Half white over black: 255 * 128 / 255 = 128 = 0x80 in each colour channel, while alpha
    // stays full, 128 + 127 = 255.
    EXPECT_EQ(d, 0xFF808080u);
    uint32_t clear = 0x00000000u, over = 0x80FF0000u;  // onto a transparent pixel
    blendRowScalar(&clear, &over, 1);
    // Only alpha is pinned down: 0x80 over nothing stays 0x80.
    EXPECT_EQ(clear >> 24, 0x80u);
    uint32_t px = 0xFF204060u, opaque = 0xFF112233u, none = 0x00FFFFFFu;
    blendRowScalar(&px, &none, 1);
    EXPECT_EQ(px, 0xFF204060u);
    blendRowScalar(&px, &opaque, 1);
    EXPECT_EQ(px, opaque);
    uint32_t rgba = 0x80302010u, out = 0;  // R=0x10 G=0x20 B=0x30 A=0x80
    swapRedBlue(&out, &rgba, 1);
    // The lowest byte and the third change places; green and alpha stay where they are.
    EXPECT_EQ(out, 0x80102030u);
}

}  // namespace
}  // namespace plat::px
