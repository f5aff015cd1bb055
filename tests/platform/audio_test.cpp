/*
 * Tests SDL audio from its arithmetic helpers up to a playing device. Resampling and decibel
 * conversion are checked on small inputs, while playback runs short sine streams from tone()
 * through SdlAudio and follows them by the voice ids play() returns. The last test changes
 * SDL_AUDIODRIVER, which the whole process shares.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>

#include "platform/sdl_audio.h"

namespace plat {
namespace {

eng::StreamPtr tone(double seconds, int rate, bool loop) {
    auto s = std::make_shared<eng::AudioStream>();
    s->name = "tone";
    s->sampleRate = rate;
    s->loop = loop;
    // The cast drops a fraction: 0.05 s at 22050 Hz is 1102.5, so 1102 samples.
    s->samples.resize(size_t(seconds * rate));
    for (size_t i = 0; i < s->samples.size(); ++i) s->samples[i] = int16_t(8000 * std::sin(i * 0.05));
    return s;
}

TEST(Audio, LinearResampling) {
    std::vector<int16_t> in{0, 100, 200, 300};
    auto up = resampleMono(in, 22050, 44100);
    ASSERT_EQ(up.size(), 8u);
    EXPECT_EQ(up[0], 0);
    // Output 1 falls at input position 0.5, halfway between 0 and 100.
    EXPECT_EQ(up[1], 50);
    EXPECT_EQ(up[2], 100);
    EXPECT_EQ(resampleMono(in, 44100, 44100), in);
    EXPECT_EQ(resampleMono(in, 44100, 11025).size(), 1u);
}

TEST(Audio, DecibelsToMixerVolume) {
    EXPECT_EQ(mixVolume(0), 128);
    EXPECT_EQ(mixVolume(6), 128);
    EXPECT_EQ(mixVolume(-80), 0);
    // -6.0206 dB halves the amplitude, 10^(-6.0206/20) = 0.5, and half of 128 is 64.
    EXPECT_NEAR(mixVolume(-6.0206), 64, 1);
}

TEST(Audio, PlaysStopsAndLoopsOnTheDummyDevice) {
    std::string err;
    auto a = SdlAudio::open(err);
    if (!a) GTEST_SKIP() << "no audio device even with SDL_AUDIODRIVER=dummy: " << err;
    auto blip = tone(0.05, 22050, false);
    auto music = tone(0.2, 44100, true);
    int v1 = a->play(blip, -6);
    int v2 = a->play(music, -12);
    EXPECT_GT(v1, 0);
    EXPECT_NE(v1, v2);
    EXPECT_TRUE(a->isPlaying(v1));
    EXPECT_TRUE(a->isPlaying(v2));
    EXPECT_EQ(a->cachedChunks(), 2u);
    // Another volume for the same stream must not cost a third conversion.
    a->play(blip, 0);
    EXPECT_EQ(a->conversions(), 2u) << "a stream becomes a chunk once";
    a->stop(v2);
    EXPECT_FALSE(a->isPlaying(v2));
    a->setMasterDb(-10);
    EXPECT_EQ(a->masterDb(), -10);
    // The short blip runs out with the device's clock; the loop would not.
    int v3 = a->play(music, 0);
    // Polls for at most 200 * 10 ms = 2 s, so a stalled device fails the test instead of hanging
    // it.
    for (int i = 0; i < 200 && a->isPlaying(v1); ++i) SDL_Delay(10);
    EXPECT_FALSE(a->isPlaying(v1));
    EXPECT_TRUE(a->isPlaying(v3));
    // More voices than channels: still each a voice of its own.
    std::vector<int> many;
    for (int i = 0; i < 40; ++i) many.push_back(a->play(music, -20));
    int playing = 0;
    for (int v : many) playing += a->isPlaying(v);
    EXPECT_EQ(playing, 40);
    EXPECT_FALSE(a->isPlaying(12345));
}

TEST(Audio, OpenAudioFallsBackToSilence) {
    // With no driver that can open, the game runs silently.
    SDL_setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    auto out = openAudio();
    // Put back before the assertion, since a failed ASSERT_TRUE returns at once and would leave
    // later tests the bad driver.
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_TRUE(out);
    EXPECT_NE(dynamic_cast<eng::SilentAudio*>(out.get()), nullptr);
    int v = out->play(tone(0.1, 44100, false), 0);
    EXPECT_TRUE(out->isPlaying(v));
    out->advance(0.2);
    EXPECT_FALSE(out->isPlaying(v));
}

}  // namespace
}  // namespace plat
