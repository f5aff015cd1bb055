// Music nobody can hear is not synthesised: with no sound device the built-in tracks are looping
// stand-ins without samples that play, switch and report exactly as the real ones.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/scene_tree.h"
#include "game/audio/music_element.h"
#include "game/audio/synth.h"

namespace {

// An output that stands for a real device: it only has to be something other than silence.
struct DeviceAudio : eng::AudioOutput {
    int play(const eng::StreamPtr&, double) override { return 1; }
    void stop(int) override {}
    bool isPlaying(int) const override { return true; }
    void setMasterDb(double) override {}
    double masterDb() const override { return 0; }
};

game::MusicLibrary* addLibrary(eng::SceneTree& tree) {
    return static_cast<game::MusicLibrary*>(tree.addAutoload(std::make_unique<game::MusicLibrary>(game::audio::makeMusicTrack)));
}

TEST(UnheardMusic, SilentOutputGetsLoopingStandInsAndADeviceGetsTheSynthesisedTrack) {
    eng::SceneTree tree;  // silent by default, as headless
    auto* library = addLibrary(tree);
    eng::StreamPtr a = library->track(5);
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->samples.empty());
    EXPECT_TRUE(a->loop);
    EXPECT_EQ(a->name, "music5");
    EXPECT_EQ(library->made(5), nullptr) << "a stand-in is not kept as the made track";

    // A stand-in plays on for as long as the real loop would.
    auto* player = tree.root().make<eng::AudioPlayer>("p");
    player->stream = a;
    player->play();
    for (int i = 0; i < 600; ++i) tree.frame();
    EXPECT_TRUE(player->playing());

    eng::SceneTree heard;
    heard.setAudio(std::make_unique<DeviceAudio>());
    auto* real = addLibrary(heard);
    eng::StreamPtr b = real->track(5);
    ASSERT_NE(b, nullptr);
    EXPECT_FALSE(b->samples.empty());
    EXPECT_EQ(b->name, "music5");
    EXPECT_EQ(real->made(5), b);
}

}  // namespace
