/*
 * Passes sound to the page's audio functions under voice and buffer numbers counted up from 1.
 * play() takes a stream's buffer from bufferFor(), which uploads the samples on first use; later
 * calls reach the voice by number alone.
 */
#include "platform/web/web_audio.h"

#include <algorithm>

extern "C" {
int canglan_audio_buffer(int id, const int16_t* samples, int count, int rate);
void canglan_audio_drop(int id);
int canglan_audio_play(int voice, int id, double gain, int loop);
void canglan_audio_stop(int voice);
int canglan_audio_playing(int voice);
void canglan_audio_master(double gain);
}

namespace plat::web {

int WebAudio::bufferFor(const eng::StreamPtr& s) {
    auto it = buffers_.find(s.get());
    if (it != buffers_.end()) return it->second.id;
    // Streams no one else holds any more go first: the music changes, effects stay.
    for (auto i = buffers_.begin(); i != buffers_.end();) {
        // A count of 1 is the map's own reference. The sweep runs on a cache miss, before the new
        // stream is added.
        if (i->second.stream.use_count() == 1) {
            canglan_audio_drop(i->second.id);
            i = buffers_.erase(i);
        } else {
            ++i;
        }
    }
    const int id = ++nextBuffer_;
    // On failure nothing is cached, so the next play tries again under a new id.
    if (!canglan_audio_buffer(id, s->samples.data(), int(s->samples.size()), std::max(3000, s->sampleRate))) return 0;
    buffers_[s.get()] = {s, id};
    return id;
}

// A null or empty stream still uses up a voice number, which simply has no sound.
int WebAudio::play(const eng::StreamPtr& stream, double volumeDb) {
    const int voice = ++nextVoice_;
    if (!stream || stream->samples.empty()) return voice;
    if (const int id = bufferFor(stream)) canglan_audio_play(voice, id, std::min(1.0, eng::dbToGain(volumeDb)), stream->loop);
    return voice;
}

void WebAudio::stop(int voice) { canglan_audio_stop(voice); }

bool WebAudio::isPlaying(int voice) const { return canglan_audio_playing(voice) != 0; }

// masterDb() returns the value uncapped: 6 stays 6, though the gain stops at 1.
void WebAudio::setMasterDb(double db) {
    master_ = db;
    canglan_audio_master(std::min(1.0, eng::dbToGain(db)));
}

}  // namespace plat::web
