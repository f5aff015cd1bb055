/*
 * Plays one background track at a time through child players, fetching each stream from a library
 * node when it is first needed. A request goes from play() to track(), which lets a pending job
 * finish, looks on the shelf and only then calls the maker. The shelf is shared with jobs started
 * by prepare(), so its slots are read and written under its mutex. onEnter() must collect the
 * players before play() can find one.
 */
#include "game/audio/music_element.h"

#include <string>

#include "engine/core/scene_tree.h"
#include "game/audio/synth.h"

namespace game {

namespace {
std::string jobName(int index) { return "music/" + std::to_string(index); }
}  // namespace

// With no sound device nobody hears a track: our synthesiser is skipped and a looping track
// without samples plays in its place. A maker handed in by a caller is always asked.
bool MusicLibrary::unheard() const {
    // target() gives a pointer only when the maker holds a plain function pointer of this exact
    // type, so a lambda that merely calls makeMusicTrack counts as a caller's own maker.
    auto* builtIn = shelf_->maker.target<eng::StreamPtr (*)(int)>();
    return builtIn && *builtIn == &audio::makeMusicTrack && tree() && dynamic_cast<eng::SilentAudio*>(&tree()->audio());
}

eng::StreamPtr MusicLibrary::track(int index) {
    if (index < 0 || index >= kTrackCount || !shelf_->maker) return nullptr;
    // This empty stream is not put on the shelf, so made() goes on returning nullptr for the
    // index.
    if (unheard()) {
        auto unheard = std::make_shared<eng::AudioStream>();
        unheard->name = "music" + std::to_string(index);
        unheard->loop = true;
        return unheard;
    }
    // The name must match the one prepare() used. The mutex is not held here because the job locks
    // it to store its track, and waiting with it locked would deadlock.
    if (tree()) tree()->images().finish(jobName(index));
    if (eng::StreamPtr t = made(index)) return t;
    eng::StreamPtr t = shelf_->maker(index);
    std::lock_guard lock(shelf_->mutex);
    shelf_->made[static_cast<size_t>(index)] = t;
    return t;
}

eng::StreamPtr MusicLibrary::made(int index) const {
    if (index < 0 || index >= kTrackCount) return nullptr;
    std::lock_guard lock(shelf_->mutex);
    return shelf_->made[static_cast<size_t>(index)];
}

void MusicLibrary::prepare(int index) {
    if (index < 0 || index >= kTrackCount || !shelf_->maker || !tree() || unheard() || made(index)) return;
    // The job captures the shelf, not this, so it can finish after the library is gone.
    tree()->images().prepare(jobName(index), [shelf = shelf_, index](eng::ImageStore&) {
        eng::StreamPtr t = shelf->maker(index);
        std::lock_guard lock(shelf->mutex);
        // The maker ran before the lock, so made() is not blocked during synthesis. A slot filled
        // meanwhile is kept and the job's copy dropped.
        if (!shelf->made[static_cast<size_t>(index)]) shelf->made[static_cast<size_t>(index)] = std::move(t);
    });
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
    // Entering again would otherwise list each player twice.
    全部音乐.clear();
    for (const auto& c : children())
        if (auto* p = dynamic_cast<eng::AudioPlayer*>(c.get())) 全部音乐.emplace_back(p);
    play(kHomeTrack);
}

void MusicElement::play(int index) {
    // Stopping comes before the index check, so play(-1) silences the music and reports nothing.
    for (auto& p : 全部音乐)
        if (p) p->stop();
    if (index < 0 || static_cast<size_t>(index) >= 全部音乐.size() || !全部音乐[index]) return;
    eng::AudioPlayer& player = *全部音乐[index];
    // The stream stays on the player, so later plays skip the library.
    if (!player.stream && library_) player.stream = library_->track(index);
    player.play();
    if (tree()) tree()->report("music", std::to_string(index));
}

void MusicElement::prepare(int index) {
    if (library_) library_->prepare(index);
}

}  // namespace game
