#pragma once
// 音乐: the main game scene's music element. Its children are the stage tracks, one audio player
// per position of the stage menu; when it enters play it lists them in 全部音乐 in child order,
// which the stage menu switches between. A track is synthesised the first time it plays (all
// seventeen at once would hold the screen for about a second) and kept by the music library, an
// autoload, for the rest of the run. Switch tracks with play(index): a player whose track has not
// been made yet has no stream until then. A track about to be wanted can be made ahead with
// prepare(), on the picture store's helper, so the frame that starts it does not stall.
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/node.h"

namespace game {

class MusicLibrary : public eng::Node {
public:
    static constexpr int kTrackCount = 17;
    using Maker = std::function<eng::StreamPtr(int index)>;

    explicit MusicLibrary(Maker maker) : eng::Node("音乐库"), shelf_(std::make_shared<Shelf>()) {
        shelf_->maker = std::move(maker);
    }
    // Track `index`, made on first use; nullptr outside 0-16 or without a maker.
    eng::StreamPtr track(int index);
    // The track if it has been made, else nullptr.
    eng::StreamPtr made(int index) const;
    // Makes track `index` on the tree's helper (between frames in the browser), unless it is
    // made or nobody would hear it; track() takes it from there, finishing it first if need be.
    void prepare(int index);
    const char* typeName() const override { return "音乐库"; }

private:
    // Shared with a job still making a track, which may outlive the library.
    struct Shelf {
        Maker maker;
        mutable std::mutex mutex;
        std::vector<eng::StreamPtr> made = std::vector<eng::StreamPtr>(kTrackCount);
    };
    bool unheard() const;
    std::shared_ptr<Shelf> shelf_;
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
    // Track `index` is made ahead (see MusicLibrary::prepare); nothing else changes.
    void prepare(int index);
    // The index in 全部音乐 of the player that is playing now, or -1.
    int 正在播放() const;

    const char* typeName() const override { return "音乐"; }

private:
    eng::Ref<MusicLibrary> library_;
};

}  // namespace game
