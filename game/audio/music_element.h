#pragma once
// 音乐: the main game scene's music element. Its children are the stage tracks, one audio player
// per position of the stage menu; when it enters play it lists them in 全部音乐 in child order,
// which the stage menu switches between. A track is synthesised the first time it plays (all
// seventeen at once would hold the screen for about a second) and kept by the music library, an
// autoload, for the rest of the run. Switch tracks with play(index): a player whose track has not
// been made yet has no stream until then.
#include <functional>
#include <memory>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/node.h"

namespace game {

class MusicLibrary : public eng::Node {
public:
    static constexpr int kTrackCount = 17;
    using Maker = std::function<eng::StreamPtr(int index)>;

    explicit MusicLibrary(Maker maker) : eng::Node("音乐库"), maker_(std::move(maker)) {}
    // Track `index`, made on first use; nullptr outside 0-16 or without a maker.
    eng::StreamPtr track(int index);
    // The track if it has been made, else nullptr.
    eng::StreamPtr made(int index) const;
    const char* typeName() const override { return "音乐库"; }

private:
    Maker maker_;
    std::vector<eng::StreamPtr> made_ = std::vector<eng::StreamPtr>(kTrackCount);
};

MusicLibrary* findMusicLibrary(eng::SceneTree& tree);

class MusicElement : public eng::Node {
public:
    static constexpr int kTrackCount = MusicLibrary::kTrackCount;
    static constexpr int kHomeTrack = 0;  // the home stage's, played on entry

    // One player per track, named by its index; without a library the players stay silent.
    explicit MusicElement(MusicLibrary* library);

    std::vector<eng::Ref<eng::AudioPlayer>> 全部音乐;

    // Collects the players, then plays the home stage's track.
    void onEnter() override;
    // Stops every track, then plays track `index` from its start (making it if need be) and
    // reports it.
    void play(int index);
    // The index in 全部音乐 of the player that is playing now, or -1.
    int 正在播放() const;

    const char* typeName() const override { return "音乐"; }

private:
    eng::Ref<MusicLibrary> library_;
};

}  // namespace game
