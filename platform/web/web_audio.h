#pragma once
// Sound through Web Audio: each stream becomes an AudioBuffer once (at its own rate; the browser
// resamples), each play a buffer source through its voice's gain into a master gain. Browsers
// start sound only from a player's gesture: until the first touch the context is suspended and
// plays nothing, and the game runs on as it would without a device.
#include <map>
#include <memory>
#include <unordered_map>

#include "engine/audio/audio.h"

namespace plat::web {

class WebAudio : public eng::AudioOutput {
public:
    int play(const eng::StreamPtr& stream, double volumeDb) override;
    void stop(int voice) override;
    bool isPlaying(int voice) const override;
    void setMasterDb(double db) override;
    double masterDb() const override { return master_; }

private:
    int bufferFor(const eng::StreamPtr& s);

    double master_ = 0;
    int nextVoice_ = 0;
    int nextBuffer_ = 0;
    struct Buffer {
        eng::StreamPtr stream;  // held, so its address is not reused while cached
        int id = 0;
    };
    std::unordered_map<const eng::AudioStream*, Buffer> buffers_;
};

}  // namespace plat::web
