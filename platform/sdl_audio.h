#pragma once
// Sound through SDL2_mixer. Each eng::AudioStream becomes a Mix_Chunk once (resampled to the
// device rate when it differs), plays on a free channel (looping when the stream loops), with its
// voice volume and the master bus in decibels. With no sound device the game runs silently. The
// mixer library is loaded when a device is first opened (platform/sdl_libs.h): headless, never.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/audio.h"

struct Mix_Chunk;

namespace plat {

class SdlSession;
namespace libs {
struct Mixer;
}

// Linear resampling of mono samples.
std::vector<int16_t> resampleMono(const std::vector<int16_t>& in, int fromRate, int toRate);
// Mixer volume (0..128) for a gain in decibels; gains above 0 dB are held at full volume.
int mixVolume(double db);

class SdlAudio : public eng::AudioOutput {
public:
    // Opens the default device at 44100 Hz; null with `error` set when there is none.
    static std::unique_ptr<SdlAudio> open(std::string& error);
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    int play(const eng::StreamPtr& stream, double volumeDb) override;
    void stop(int voice) override;
    bool isPlaying(int voice) const override;
    void setMasterDb(double db) override;
    double masterDb() const override { return master_; }
    void setPaused(bool paused) override;
    bool paused() const { return paused_; }

    int deviceRate() const { return rate_; }
    int deviceChannels() const { return channels_; }
    size_t cachedChunks() const { return chunks_.size(); }
    uint64_t conversions() const { return conversions_; }

private:
    SdlAudio(std::shared_ptr<SdlSession> s, const libs::Mixer& mix) : session_(std::move(s)), mix_(&mix) {}
    struct Chunk {
        eng::StreamPtr stream;  // held, so its address is not reused while cached
        std::vector<int16_t> pcm;
        Mix_Chunk* chunk = nullptr;
    };
    Mix_Chunk* chunkFor(const eng::StreamPtr& s);
    void dropUnused();
    int freeChannel();

    std::shared_ptr<SdlSession> session_;
    const libs::Mixer* mix_;
    bool open_ = false;
    bool paused_ = false;
    int rate_ = 44100, channels_ = 1;
    double master_ = 0;
    int nextVoice_ = 0;
    std::unordered_map<const eng::AudioStream*, Chunk> chunks_;
    std::vector<int> channelVoice_;        // the voice each channel last started
    std::unordered_map<int, int> voices_;  // voice → channel
    uint64_t conversions_ = 0;
};

// SdlAudio when a device opens, otherwise eng::SilentAudio (one line on stderr says so).
std::unique_ptr<eng::AudioOutput> openAudio();

}  // namespace plat
