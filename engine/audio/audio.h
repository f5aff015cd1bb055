#pragma once
// Sound as the engine sees it: streams of samples, players that play them, and a master bus whose
// volume is set in decibels. The platform implements AudioOutput; headless it is silent.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/node.h"

namespace eng {

struct AudioStream {
    std::string name;
    int sampleRate = 44100;
    std::vector<int16_t> samples;  // mono
    bool loop = false;
    double seconds() const { return sampleRate > 0 ? double(samples.size()) / sampleRate : 0.0; }
};
using StreamPtr = std::shared_ptr<const AudioStream>;

double dbToGain(double db);

class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    virtual int play(const StreamPtr& stream, double volumeDb) = 0;  // a voice id, > 0
    virtual void stop(int voice) = 0;
    virtual bool isPlaying(int voice) const = 0;
    virtual void setMasterDb(double db) = 0;
    virtual double masterDb() const = 0;
    virtual void advance(double dt) {}  // game time, for outputs without a device clock
    // The game is out of sight (a phone's background): silent until resumed, every voice where it was.
    virtual void setPaused(bool paused) {}
};

// No device: keeps every voice's state and lets non-looping ones run out with game time.
class SilentAudio : public AudioOutput {
public:
    int play(const StreamPtr& stream, double volumeDb) override;
    void stop(int voice) override { voices_.erase(voice); }
    bool isPlaying(int voice) const override { return voices_.count(voice) != 0; }
    void setMasterDb(double db) override { master_ = db; }
    double masterDb() const override { return master_; }
    void advance(double dt) override;

private:
    struct Voice {
        StreamPtr stream;
        double left;
    };
    std::map<int, Voice> voices_;
    int next_ = 0;
    double master_ = 0;
};

class AudioPlayer : public Node {
public:
    explicit AudioPlayer(std::string name = "AudioPlayer") : Node(std::move(name)) {}
    StreamPtr stream;
    double volumeDb = 0;
    bool autoplay = false;

    void play();
    void stop();
    bool playing() const;
    const char* typeName() const override { return "AudioPlayer"; }
    void onEnter() override;
    void onExit() override;

private:
    int voice_ = 0;
};

}  // namespace eng
