/*
 * Converts decibels to gain, runs voices down by game time where there is no device, and keeps a
 * player node to one voice at a time.
 */
#include "engine/audio/audio.h"

#include <cmath>

#include "engine/core/scene_tree.h"

namespace eng {

// Exactly 0 from -80 dB down; above that, -20 dB gives 0.1.
double dbToGain(double db) { return db <= -80 ? 0.0 : std::pow(10.0, db / 20.0); }

int SilentAudio::play(const StreamPtr& stream, double) {
    if (!stream) return 0;
    voices_[++next_] = Voice{stream, stream->seconds()};
    return next_;
}

void SilentAudio::advance(double dt) {
    for (auto it = voices_.begin(); it != voices_.end();) {
        // A looping stream skips the subtraction, so only stop ends its voice.
        if (!it->second.stream->loop && (it->second.left -= dt) <= 0)
            it = voices_.erase(it);
        else
            ++it;
    }
}

void AudioPlayer::play() {
    if (!tree() || !stream) return;
    stop();
    voice_ = tree()->audio().play(stream, volumeDb);
}

void AudioPlayer::stop() {
    if (voice_ && tree()) tree()->audio().stop(voice_);
    voice_ = 0;
}

bool AudioPlayer::playing() const { return voice_ && tree() && tree()->audio().isPlaying(voice_); }

void AudioPlayer::onEnter() {
    if (autoplay) play();
}

void AudioPlayer::onExit() { stop(); }

}  // namespace eng
