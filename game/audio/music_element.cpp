#include "game/audio/music_element.h"

#include <string>

#include "engine/core/scene_tree.h"
#include "game/audio/synth.h"

namespace game {

eng::StreamPtr MusicLibrary::track(int index) {
    if (index < 0 || index >= kTrackCount || !maker_) return nullptr;
    eng::StreamPtr& t = made_[static_cast<size_t>(index)];
    if (t) return t;
    // With no sound device nobody hears a track: our synthesiser is skipped and a looping track
    // without samples plays in its place. A maker handed in by a caller is always asked.
    auto* builtIn = maker_.target<eng::StreamPtr (*)(int)>();
    if (builtIn && *builtIn == &audio::makeMusicTrack && tree() && dynamic_cast<eng::SilentAudio*>(&tree()->audio())) {
        auto unheard = std::make_shared<eng::AudioStream>();
        unheard->name = "music" + std::to_string(index);
        unheard->loop = true;
        return unheard;
    }
    t = maker_(index);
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
    fields().add("全部音乐", [this] {
        eng::Json list = eng::Json::array();
        for (const auto& p : 全部音乐) list.push_back(p ? eng::Json(p->path()) : eng::Json());
        return list;
    });
    fields().add("正在播放", [this] { return eng::Json(正在播放()); });
}

int MusicElement::正在播放() const {
    for (size_t i = 0; i < 全部音乐.size(); ++i)
        if (const eng::AudioPlayer* p = 全部音乐[i].get(); p && p->playing()) return int(i);
    return -1;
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
    if (index < 0 || static_cast<size_t>(index) >= 全部音乐.size() || !全部音乐[index]) return;
    eng::AudioPlayer& player = *全部音乐[index];
    if (!player.stream && library_) player.stream = library_->track(index);
    player.play();
    if (tree()) tree()->report("music", std::to_string(index));
}

}  // namespace game
