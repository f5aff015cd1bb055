#pragma once
// Instruments and drums, each adding one note into a float mix buffer. A note never writes past
// `limit` and fades out before it, so a loop that ends at `limit` never clicks.
#include <cstdint>
#include <vector>

namespace game::audio::voice {

enum class Inst : uint8_t { None, Square, Pulse, Triangle, Saw, Bell, Pluck, Flute, Erhu, Sine };
enum class Drum : uint8_t { Kick, Snare, Hat, Shaker, Tom, Wood, Gong, Taiko, Crash };

float midiHz(float note);

// gate: samples the note is held; ringing instruments (Bell, Pluck) may ring on past it.
void note(std::vector<float>& out, Inst inst, int start, int gate, int limit, float hz, float gain, uint32_t seed);
void drum(std::vector<float>& out, Drum d, int start, int limit, float gain, uint32_t seed);

// Small deterministic noise source.
struct Noise {
    uint32_t s;
    float next() {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        return int32_t(s) * (1.f / 2147483648.f);
    }
};

// sin(2*pi*phase) from a table, phase in turns.
float sine(float phase);

}  // namespace game::audio::voice
