/*
 * Makes each track's stream on its first request, keeps it for later requests, and plays one track
 * at a time. A new MusicElement takes the streams already made, collects its player nodes on entry
 * and starts the home track. play() asks the library for a stream only when the chosen player
 * still has none.
 */
#include "game/shell/music.h"

#include <string>

#include "engine/core/scene_tree.h"

namespace game {

eng::StreamPtr MusicLibrary::track(int index) {
    if (index < 0 || index >= kTrackCount || !maker_) return nullptr;
    eng::StreamPtr& t = made_[static_cast<size_t>(index)];
    if (!t) t = maker_(index);
    return t;
}

eng::StreamPtr MusicLibrary::made(int index) const {
    if (index < 0 || index >= kTrackCount) return nullptr;
    return made_[static_cast<size_t>(index)];
}

MusicLibrary* findMusicLibrary(eng::SceneTree& tree) {
    return dynamic_cast<MusicLibrary*>(tree.root().child("音乐库"));
}

MusicElement::MusicElement(MusicLibrary* library) : eng::Node("音乐"), library_(library) {
    for (int i = 0; i < kTrackCount; ++i) {
        auto* p = make<eng::AudioPlayer>(std::to_string(i));
        if (library) p->stream = library->made(i);
    }
}

void MusicElement::onEnter() {
    全部音乐.clear();
    for (const auto& c : children())
        if (auto* p = dynamic_cast<eng::AudioPlayer*>(c.get())) 全部音乐.emplace_back(p);
    play(kHomeTrack);
}

void MusicElement::play(int index) {
    for (auto& p : 全部音乐)
        if (p) p->stop();
    // All players are stopped by now, so an index outside the list leaves silence and reports
    // nothing.
    if (index < 0 || static_cast<size_t>(index) >= 全部音乐.size() || !全部音乐[index]) return;
    eng::AudioPlayer& player = *全部音乐[index];
    if (!player.stream && library_) player.stream = library_->track(index);
    player.play();
    if (tree()) tree()->report("music", std::to_string(index));
}

}  // namespace game
