// The synthesiser: seventeen looping tracks and four effects, all deterministic.
#include "game/audio/synth.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

using namespace game::audio;

namespace {

// The end is clamped to the sample count, so the default SIZE_MAX means "to the last sample". An
// empty range gives 0 instead of a division by zero.
double rms(const std::vector<int16_t>& s, size_t from = 0, size_t to = SIZE_MAX) {
    to = std::min(to, s.size());
    double sum = 0;
    for (size_t i = from; i < to; ++i) sum += double(s[i]) * s[i];
    return to > from ? std::sqrt(sum / double(to - from)) : 0;
}

int peak(const std::vector<int16_t>& s) {
    int p = 0;
    // Widened to int before abs, because the magnitude of -32768 is 32768, which an int16_t cannot
    // hold.
    for (int16_t v : s) p = std::max(p, std::abs(int(v)));
    return p;
}

// The tracks are made once for the whole suite and shared by its tests through a static vector, so
// a test must leave them as it found them.
class Tracks : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        for (int i = 0; i < kTrackCount; ++i) tracks_.push_back(makeMusicTrack(i));
    }
    static void TearDownTestSuite() { tracks_.clear(); }
    static std::vector<eng::StreamPtr> tracks_;
};
std::vector<eng::StreamPtr> Tracks::tracks_;

}  // namespace

TEST_F(Tracks, EachLoopsSeamlesslyWithoutClippingOrSilence) {
    ASSERT_EQ(tracks_.size(), 17u);
    for (int i = 0; i < kTrackCount; ++i) {
        SCOPED_TRACE(i);
        const eng::AudioStream& t = *tracks_[size_t(i)];
        EXPECT_TRUE(t.loop);
        EXPECT_EQ(t.sampleRate, 44100);
        EXPECT_GE(t.seconds(), 8.0);
        EXPECT_LE(t.seconds(), 16.0);
        // Integer arithmetic: the limit is 26213, about 80% of full scale.
        EXPECT_LT(peak(t.samples), 32767 * 8 / 10);
        // Not just loud somewhere: every quarter of the loop has music in it.
        size_t q = t.samples.size() / 4;
        for (int k = 0; k < 4; ++k) EXPECT_GT(rms(t.samples, k * q, (k + 1) * q), 600) << "quarter " << k;
        // The seam: both ends are near silence, so wrapping around cannot click.
        EXPECT_LT(std::abs(int(t.samples.front())), 200);
        EXPECT_LT(std::abs(int(t.samples.back())), 200);
        // Needed beside the two checks above: ends of 199 and -199 would pass both and still jump
        // by 398 at the wrap.
        EXPECT_LT(std::abs(int(t.samples.back()) - int(t.samples.front())), 200);
    }
}

TEST_F(Tracks, AreAllDifferent) {
    for (size_t i = 0; i < tracks_.size(); ++i)
        for (size_t j = i + 1; j < tracks_.size(); ++j) {
            const auto& a = tracks_[i]->samples;
            const auto& b = tracks_[j]->samples;
            size_t n = std::min(a.size(), b.size());
            std::vector<int16_t> diff(n);
            // Two 16-bit samples can lie 65535 apart; halved, that is 32767 and fits again. The
            // threshold below therefore compares half the real difference with 0.3 of the quieter
            // track's level.
            for (size_t k = 0; k < n; ++k) diff[k] = int16_t((int(a[k]) - int(b[k])) / 2);
            // Far from each other over their common length, not merely unequal somewhere.
            EXPECT_GT(rms(diff), 0.3 * std::min(rms(a), rms(b))) << i << " vs " << j;
        }
}

TEST_F(Tracks, AreAPureFunctionOfTheIndexWhichWrapsAround) {
    EXPECT_EQ(makeMusicTrack(4)->samples, tracks_[4]->samples);
    EXPECT_EQ(makeMusicTrack(kTrackCount)->samples, tracks_[0]->samples);
    // A plain C++ remainder would leave -1 as it is, so this pins down that negative indices wrap
    // to the last track.
    EXPECT_EQ(makeMusicTrack(-1)->samples, tracks_[16]->samples);
}

TEST(Effects, AreShortAudibleOneShots) {
    struct Case {
        Effect e;
        double minSec, maxSec;
    };
    const Case cases[] = {
        {Effect::Hit, 0.1, 0.2}, {Effect::LevelUp, 0.4, 0.8}, {Effect::Heal, 0.3, 0.7}, {Effect::Button, 0.02, 0.08},
        {Effect::BossDown, 0.8, 1.4}, {Effect::Unlock, 0.6, 1.2}, {Effect::Reward, 0.4, 0.9}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.e));
        auto s = makeEffect(c.e);
        ASSERT_TRUE(s);
        EXPECT_FALSE(s->loop);
        EXPECT_EQ(s->sampleRate, 44100);
        EXPECT_GE(s->seconds(), c.minSec);
        EXPECT_LE(s->seconds(), c.maxSec);
        EXPECT_GT(rms(s->samples), 1500);
        EXPECT_LT(peak(s->samples), 32767 * 9 / 10);
        // A one-shot stops at its last sample, so it has to end near silence or the stop itself
        // would click.
        EXPECT_LT(std::abs(int(s->samples.back())), 300);
        EXPECT_EQ(makeEffect(c.e)->samples, s->samples);
    }
    EXPECT_EQ(makeEffect(Effect(42)), nullptr);
}
