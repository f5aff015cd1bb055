/*
 * Plays audio streams on SDL_mixer channels and hands out voice numbers for them. play() takes a
 * converted chunk from the cache or makes one, finds an idle channel and records the pairing both
 * ways, in voices_ and channelVoice_; stop() and isPlaying() trust a voice only while both agree.
 * Ended voices are not cleared at once but when their channel is used again. Chunks point into
 * sample buffers that the cache owns, so these must outlive any playback.
 */
#include "platform/sdl_audio.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/sdl_libs.h"
#include "platform/sdl_session.h"

namespace plat {

// Each output sample blends the two input samples around its position. From 22050 to 44100, 4
// samples become 8 at steps of 0.5: output 1 is halfway between inputs 0 and 1, and output 7, at
// 3.5, repeats the last input because both indices are held there. Equal or non-positive rates
// return the input as it is.
std::vector<int16_t> resampleMono(const std::vector<int16_t>& in, int fromRate, int toRate) {
    if (fromRate <= 0 || toRate <= 0 || fromRate == toRate || in.empty()) return in;
    size_t n = size_t(std::llround(double(in.size()) * toRate / fromRate));
    std::vector<int16_t> out(std::max<size_t>(n, 1));
    double stepIn = double(fromRate) / toRate;
    for (size_t i = 0; i < out.size(); ++i) {
        double pos = i * stepIn;
        size_t a = std::min(in.size() - 1, size_t(pos));
        size_t b = std::min(in.size() - 1, a + 1);
        double k = pos - double(a);
        out[i] = int16_t(std::lround(in[a] * (1 - k) + in[b] * k));
    }
    return out;
}

// A gain of 0.5 gives 64, and a gain of 2 gives 256, which is held at 128.
int mixVolume(double db) {
    double g = eng::dbToGain(db);
    return std::clamp(int(std::lround(g * MIX_MAX_VOLUME)), 0, MIX_MAX_VOLUME);
}

std::unique_ptr<SdlAudio> SdlAudio::open(std::string& error) {
    auto session = SdlSession::acquire(error);
    if (!session) return nullptr;
    const libs::Mixer* mix = libs::mixer(error);
    if (!mix) {
        error = "no sound library: " + error;
        return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = std::string("no sound device: ") + SDL_GetError();
        return nullptr;
    }
    // Mono 16-bit at 44100; SDL converts to whatever the device really takes.
    if (mix->Mix_OpenAudioDevice(44100, AUDIO_S16SYS, 1, 1024, nullptr, 0) != 0) {
        error = std::string("no sound device: ") + Mix_GetError();
        // Undoes the SDL_InitSubSystem above; no object exists yet whose destructor would.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    std::unique_ptr<SdlAudio> a(new SdlAudio(std::move(session), *mix));
    // Set before setMasterDb, which reaches the mixer only when open_ is true; from here on the
    // destructor closes the device.
    a->open_ = true;
    int freq = 0, chans = 0;
    Uint16 fmt = 0;
    if (mix->Mix_QuerySpec(&freq, &fmt, &chans)) {
        a->rate_ = freq;
        a->channels_ = chans;
    }
    // 0 marks a channel without a voice, which works because voice numbers start at 1.
    a->channelVoice_.assign(size_t(mix->Mix_AllocateChannels(32)), 0);
    a->setMasterDb(0);
    return a;
}

SdlAudio::~SdlAudio() {
    if (!open_) return;
    // Playback stops before the chunks and their sample buffers go, as the mixer reads from them.
    mix_->Mix_HaltChannel(-1);
    for (auto& [k, c] : chunks_)
        if (c.chunk) mix_->Mix_FreeChunk(c.chunk);
    chunks_.clear();
    mix_->Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlAudio::chunkFor(const eng::StreamPtr& s) {
    auto it = chunks_.find(s.get());
    if (it != chunks_.end()) return it->second.chunk;
    // 64 is the point where unused entries are swept out, not a hard limit: chunks still in use
    // stay and the cache grows past it.
    if (chunks_.size() >= 64) dropUnused();
    Chunk c;
    c.stream = s;
    std::vector<int16_t> mono = resampleMono(s->samples, s->sampleRate, rate_);
    if (channels_ <= 1) {
        c.pcm = std::move(mono);
    } else {
        // Mono is repeated across the interleaved channels: 5, 7 becomes 5, 5, 7, 7 for two.
        c.pcm.resize(mono.size() * size_t(channels_));
        for (size_t i = 0; i < mono.size(); ++i)
            for (int ch = 0; ch < channels_; ++ch) c.pcm[i * channels_ + ch] = mono[i];
    }
    // An empty stream gets one silent frame, so the mixer has something to play.
    if (c.pcm.empty()) c.pcm.assign(size_t(std::max(1, channels_)), 0);
    // The mixer does not copy these samples, so pcm must live as long as the chunk.
    c.chunk = mix_->Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(c.pcm.data()), Uint32(c.pcm.size() * sizeof(int16_t)));
    if (!c.chunk) return nullptr;
    ++conversions_;
    // The vector's buffer does not move when the entry is moved into the map.
    return chunks_.emplace(s.get(), std::move(c)).first->second.chunk;
}

void SdlAudio::dropUnused() {
    // Streams nobody else holds any more and that no channel is playing.
    for (auto it = chunks_.begin(); it != chunks_.end();) {
        // Mix_GetChunk still names the last chunk after a channel has finished, so Mix_Playing is
        // asked as well. A paused channel counts as playing.
        bool playing = false;
        for (int ch = 0; ch < int(channelVoice_.size()) && !playing; ++ch)
            playing = mix_->Mix_Playing(ch) && mix_->Mix_GetChunk(ch) == it->second.chunk;
        if (it->second.stream.use_count() == 1 && !playing) {
            mix_->Mix_FreeChunk(it->second.chunk);
            it = chunks_.erase(it);
        } else {
            ++it;
        }
    }
}

// When all channels are busy their number doubles, 32 to 64 and so on; at 256 it gives up with -1
// and the sound is not played.
int SdlAudio::freeChannel() {
    int ch = mix_->Mix_GroupAvailable(-1);
    if (ch >= 0) return ch;
    int n = int(channelVoice_.size());
    if (n >= 256) return -1;
    channelVoice_.assign(size_t(mix_->Mix_AllocateChannels(n * 2)), 0);
    // Reallocation keeps the playing channels; what they play is still theirs.
    for (auto& [voice, channel] : voices_)
        if (channel < int(channelVoice_.size())) channelVoice_[channel] = voice;
    return mix_->Mix_GroupAvailable(-1);
}

int SdlAudio::play(const eng::StreamPtr& stream, double volumeDb) {
    int voice = ++nextVoice_;
    if (!stream || !open_) return voice;
    Mix_Chunk* chunk = chunkFor(stream);
    int ch = chunk ? freeChannel() : -1;
    if (ch < 0) return voice;  // a voice that is not playing
    // A channel keeps its volume from the previous sound, so it is set each time, before the
    // start.
    mix_->Mix_Volume(ch, mixVolume(volumeDb));
    if (mix_->Mix_PlayChannel(ch, chunk, stream->loop ? -1 : 0) < 0) return voice;
    if (paused_) mix_->Mix_Pause(ch);  // heard once the game is back in sight
    // The channel was idle, so its former voice has ended and its entry can go; this keeps voices_
    // to one voice per channel.
    if (int old = channelVoice_[size_t(ch)]) voices_.erase(old);
    channelVoice_[size_t(ch)] = voice;
    voices_[voice] = ch;
    return voice;
}

void SdlAudio::stop(int voice) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    int ch = it->second;
    if (ch < int(channelVoice_.size()) && channelVoice_[size_t(ch)] == voice) {
        mix_->Mix_HaltChannel(ch);
        channelVoice_[size_t(ch)] = 0;
    }
    voices_.erase(it);
}

bool SdlAudio::isPlaying(int voice) const {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return false;
    int ch = it->second;
    // A paused voice still counts as playing.
    return ch < int(channelVoice_.size()) && channelVoice_[size_t(ch)] == voice && mix_->Mix_Playing(ch) != 0;
}

void SdlAudio::setMasterDb(double db) {
    master_ = db;
    if (open_) mix_->Mix_MasterVolume(mixVolume(db));
}

void SdlAudio::setPaused(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    if (!open_) return;
    if (paused)
        mix_->Mix_Pause(-1);
    else
        mix_->Mix_Resume(-1);
}

std::unique_ptr<eng::AudioOutput> openAudio() {
    std::string error;
    if (auto a = SdlAudio::open(error)) return a;
    std::fprintf(stderr, "canglan: %s; the game runs silently\n", error.c_str());
    return std::make_unique<eng::SilentAudio>();
}

}  // namespace plat
