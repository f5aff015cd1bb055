/*
 * Mixes single notes and drum hits into a buffer the caller owns, computing each sample from
 * oscillators or noise and an amplitude curve. note() and drum() clamp their limit to the buffer,
 * do nothing when the start falls outside it, and add to what is there, so voices can be layered
 * in any order. Nothing is clipped, which leaves the final level to the caller. Tones read a
 * shared sine table or build their wave from a 32-bit phase, and sounds that would run past the
 * limit are shortened and faded rather than chopped.
 */
#include "game/audio/voices.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "game/audio/synth.h"

namespace game::audio::voice {

namespace {

constexpr float kSr = float(kSampleRate);
// 4096 is 2 to the 12th and matches the 12 index bits sinU() takes from a phase; the size and the
// shifts there must change together.
constexpr int kTable = 4096;

// The extra last entry closes the circle, so interpolation from entry 4095 can read its neighbour
// without a wrap test.
const std::array<float, kTable + 1>& table() {
    static const std::array<float, kTable + 1> t = [] {
        std::array<float, kTable + 1> a{};
        for (int i = 0; i <= kTable; ++i) a[i] = float(std::sin(2.0 * 3.14159265358979 * i / kTable));
        return a;
    }();
    return t;
}

// p mod 1; a truncating cast is much cheaper than floor() on baseline x86-64.
inline float wrap(float p) {
    // The cast rounds towards zero, so negatives need one more step down: -0.25 gives 0, then -1,
    // and the result is 0.75. p must fit in an int.
    int i = int(p);
    if (p < float(i)) --i;
    return p - float(i);
}

// Set during static initialisation, which spares sinU() the check a function-local static makes on
// each call. Nothing may play a voice before that has run.
const float* const kSin = table().data();

// Oscillator phases are 32-bit fixed point turns: they wrap for free.
constexpr double kIncPerHz = 4294967296.0 / kSampleRate;
inline uint32_t incOf(double hz) { return uint32_t(int64_t(hz * kIncPerHz)); }
inline float unit(uint32_t ph) { return float(ph) * (1.f / 4294967296.f); }
inline float sinU(uint32_t ph) {
    // The top 12 bits pick the table entry and the low 20 place the result between it and the
    // next. A quarter turn, 0x40000000, is entry 1024 with no remainder: the sine's peak.
    uint32_t i = ph >> 20;
    float f = float(ph & 0xFFFFFu) * (1.f / 1048576.f);
    return kSin[i] + (kSin[i + 1] - kSin[i]) * f;
}
// Converts a signed offset in turns to a phase step. Below half a turn the doubled value still
// fits an int32; a negative one wraps to the equivalent forward phase, so -0.25 becomes three
// quarters of a turn.
inline uint32_t turns(float t) { return uint32_t(int32_t(t * 4294967296.f * 0.5f) * 2); }  // |t| < 0.5

// Band-limited step correction for saw and square edges.
inline float blep(float t, float dt) {
    // t is the phase in turns and dt the turns per sample, so only the samples right beside the
    // wrap are corrected. At t = 0 a plain saw is -1 and this returns -1; subtracting it gives 0,
    // the middle of the jump, which softens the aliasing. dt must stay under 0.5 or the two zones
    // overlap.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1;
    }
    if (t > 1 - dt) {
        t = (t - 1) / dt;
        return t * t + t + t + 1;
    }
    return 0;
}

struct Adsr {
    float a, d, s, r;  // seconds, sustain level
};

// Amplitude at sample i of a note held for gate samples and ending at total.
struct Env {
    // Times are in samples. The inverses are worked out once so that at() needs no division, and
    // held is the level the release starts from.
    int a, d, gate, total, fade;
    float s, invA, invD, invR, invFade, held;
    float at(int i) const {
        float v;
        if (i >= gate)
            v = held * std::max(0.f, 1 - float(i - gate) * invR);
        else if (i < a)
            v = float(i) * invA;
        else if (i < a + d)
            v = 1 - (1 - s) * float(i - a) * invD;
        else
            v = s;
        // A closing fade on top of the release, so even a note with hardly any room ends near
        // zero.
        int left = total - i;
        if (left < fade) v *= float(left) * invFade;
        return v;
    }
};

Env envelope(const Adsr& e, int gate, int room) {
    int a = std::max(1, int(e.a * kSr)), d = std::max(1, int(e.d * kSr)), r = std::max(1, int(e.r * kSr));
    gate = std::max(1, std::min(gate, room));
    int total = std::min(room, gate + r);
    if (total - gate < r) gate = std::max(1, total - r);  // cut short by the limit: release earlier
    Env env{a, d, gate, total, int(0.004f * kSr), e.s, 1.f / a, 1.f / d, 1.f / std::max(1, total - gate), 0, 0};
    env.invFade = 1.f / env.fade;
    // The level the curve has reached at the gate. A note let go halfway through its attack
    // releases from 0.5; starting from the sustain level would make a jump.
    env.held = gate < a ? float(gate) / a : (gate < a + d ? 1 - (1 - e.s) * float(gate - a) / d : e.s);
    return env;
}

}  // namespace

// A tiny negative phase can wrap to exactly 1.0; going through int64 turns that full turn into
// phase 0 instead of overflowing.
float sine(float phase) { return sinU(uint32_t(int64_t(double(wrap(phase)) * 4294967296.0))); }

// Note 69 is 440 Hz and 12 steps double it, so 81 is 880 Hz.
float midiHz(float n) { return 440.f * std::pow(2.f, (n - 69) / 12.f); }

// start, gate and limit are sample positions or counts: gate is how long the note is held, and its
// tail may run on up to limit. hz must be positive. Only Pluck and Flute draw noise, so seed
// changes nothing for the other instruments.
void note(std::vector<float>& out, Inst inst, int start, int gate, int limit, float hz, float gain, uint32_t seed) {
    limit = std::min<int>(limit, int(out.size()));
    if (start < 0 || start >= limit || gate <= 0 || hz <= 0 || inst == Inst::None) return;
    const int room = limit - start;
    float* o = out.data() + start;
    const float dt = hz / kSr;
    const uint32_t inc = incOf(hz);
    // Adding 1 keeps seed 0 from multiplying out to a zero state.
    Noise nz{seed * 2654435761u + 1};
    switch (inst) {
        case Inst::Square:
        case Inst::Pulse: {
            Env e = envelope({0.004f, 0.08f, 0.6f, 0.04f}, gate, room);
            float pw = inst == Inst::Square ? 0.5f : 0.25f, lp = 0;
            // Shifts the phase so that it wraps to 0 exactly at the falling edge, letting the same
            // blep() smooth it. For a quarter pulse the shift is 0.75, and phase 0.25 + 0.75 is a
            // full turn.
            const uint32_t shift = uint32_t((1 - pw) * 4294967295.f);
            uint32_t ph = 0;
            for (int i = 0; i < e.total; ++i) {
                float t = unit(ph);
                float v = (t < pw ? 1.f : -1.f) + blep(t, dt) - blep(unit(ph + shift), dt);
                lp += 0.45f * (v - lp);  // takes the edge off
                o[i] += lp * e.at(i) * gain;
                ph += inc;
            }
            break;
        }
        case Inst::Triangle: {
            Env e = envelope({0.004f, 0.12f, 0.7f, 0.05f}, gate, room);
            uint32_t ph = 0;
            for (int i = 0; i < e.total; ++i) {
                // Runs from 1 at phase 0 down to -1 at half a turn and back. It has corners but no
                // jumps, so it needs no blep(); the attack hides that it starts at its peak.
                float v = 4 * std::abs(unit(ph) - 0.5f) - 1;
                o[i] += v * e.at(i) * gain;
                ph += inc;
            }
            break;
        }
        case Inst::Saw: {
            Env e = envelope({0.01f, 0.15f, 0.75f, 0.06f}, gate, room);
            // The cutoff follows the pitch at five times the fundamental, up to 9 kHz, so low
            // notes do not buzz. At 440 Hz it is 2200 Hz and k is about 0.27.
            float lp = 0, k = 1 - std::exp(-2 * 3.14159f * std::min(9000.f, hz * 5) / kSr);
            uint32_t ph = 0;
            for (int i = 0; i < e.total; ++i) {
                float t = unit(ph);
                float v = 2 * t - 1 - blep(t, dt);
                lp += k * (v - lp);
                o[i] += lp * e.at(i) * gain;
                ph += inc;
            }
            break;
        }
        case Inst::Sine: {
            Env e = envelope({0.01f, 0.1f, 0.85f, 0.05f}, gate, room);
            uint32_t ph = 0;
            for (int i = 0; i < e.total; ++i) {
                // Doubling the phase wraps modulo 2^32 just as ph does, so the octave overtone
                // stays locked to the fundamental.
                float v = sinU(ph) + 0.25f * sinU(ph * 2);
                o[i] += v * e.at(i) * gain;
                ph += inc;
            }
            break;
        }
        case Inst::Bell: {
            // Two-operator FM with the brightness dying faster than the tone. Rings a little past
            // the gate; a long tail under every following note only muddies.
            int total = std::min(room, std::min(int(1.4f * kSr), gate + int(0.45f * kSr)));
            int fade = std::min(total, int(0.03f * kSr));
            // The modulator runs at 3.5 times the note. This non-integer ratio puts partials
            // between the harmonics, which sounds metallic.
            uint32_t pc = 0, pm = 0, dm = incOf(hz * 3.5);
            // Per-sample factors: multiplying by them brings the level to 1/e after 0.55 s and the
            // modulation to 1/e after 0.18 s.
            float ampDecay = std::exp(-1.f / (0.55f * kSr)), idxDecay = std::exp(-1.f / (0.18f * kSr));
            // 0.159 turns radians into turns, so the depth starts at about 0.35 turn and only
            // shrinks, inside the half-turn limit of turns().
            float amp = 1, idx = 2.2f * 0.159f;
            int att = int(0.002f * kSr);
            for (int i = 0; i < total; ++i) {
                float v = sinU(pc + turns(sinU(pm) * idx));
                float env = amp * (i < att ? float(i) / att : 1.f);
                int left = total - i;
                if (left < fade) env *= float(left) / fade;
                o[i] += v * env * gain;
                pc += inc;
                pm += dm;
                amp *= ampDecay;
                idx *= idxDecay;
            }
            break;
        }
        case Inst::Pluck: {
            // Karplus-Strong string with a fractional delay for true pitch.
            float n = kSr / hz;
            // The loop reads up to int(n) + 1 slots behind the write head, so the ring needs more
            // slots than that. At 440 Hz n is 100.23: 103 slots, read 100 and 101 behind.
            int size = int(n) + 3;
            std::vector<float> buf(size);
            float prev = 0;
            // The ring starts full of softened noise, which is the pluck itself; the loop below
            // then keeps feeding it back, and the repetition is heard as pitch.
            for (float& b : buf) {
                float x = nz.next();
                prev = prev * 0.45f + x * 0.55f;  // a softer pluck than white noise
                b = prev;
            }
            int total = std::min(room, std::min(int(1.6f * kSr), gate + int(0.5f * kSr)));
            int fade = std::min(total, int(0.03f * kSr)), att = int(0.0015f * kSr);
            int w = size - 1;
            float last = 0, decay = 0.996f;
            const int back = int(n);
            const float f = n - back;
            for (int i = 0; i < total; ++i) {
                // Read n samples behind the write head, between two stored samples.
                int i1 = w - back;
                if (i1 < 0) i1 += size;
                int i0 = i1 == 0 ? size - 1 : i1 - 1;
                // f is the part of the delay past a whole sample, so it weights the older
                // neighbour i0. Rounding the delay to whole samples would put high notes audibly
                // out of tune.
                float y = buf[i1] * (1 - f) + buf[i0] * f;
                // Averaging with the previous output takes some treble away on each pass, and
                // decay takes a little level, so the string grows duller as it dies.
                float nw = decay * 0.5f * (y + last);
                last = y;
                if (++w == size) w = 0;
                buf[w] = nw;
                float env = i < att ? float(i) / att : 1.f;
                int left = total - i;
                if (left < fade) env *= float(left) / fade;
                o[i] += y * env * gain * 1.6f;
            }
            break;
        }
        case Inst::Flute: {
            Env e = envelope({0.04f, 0.1f, 0.85f, 0.07f}, gate, room);
            float breath = 0;
            uint32_t ph = 0, vib = 0;
            const uint32_t vinc = incOf(5.2);
            const int vibStart = int(0.15f * kSr);
            const float vibRamp = 1.f / (0.2f * kSr);
            for (int i = 0; i < e.total; ++i) {
                // Vibrato waits 0.15 s, then grows over 0.2 s to 0.5% of the pitch, so short notes
                // stay straight.
                float depth = i > vibStart ? std::min(1.f, float(i - vibStart) * vibRamp) * 0.005f : 0;
                float v = sinU(ph) + 0.18f * sinU(ph * 2) + 0.05f * sinU(ph * 3);
                breath += 0.08f * (nz.next() - breath);
                o[i] += (v + breath * 0.9f) * e.at(i) * gain;
                // Vibrato scales the step, not the phase, so the wave stays continuous as the
                // pitch moves.
                ph += uint32_t(float(inc) * (1 + depth * sinU(vib)));
                vib += vinc;
            }
            break;
        }
        case Inst::Erhu: {
            // A bowed string: filtered saw with a slide into the note and a wide vibrato.
            Env e = envelope({0.06f, 0.1f, 0.85f, 0.08f}, gate, room);
            // Two equal low-passes in series cut the saw's upper harmonics more steeply than one
            // would.
            float lp = 0, lp2 = 0;
            uint32_t ph = 0, vib = 0;
            const uint32_t vinc = incOf(5.8);
            const float k = 1 - std::exp(-2 * 3.14159f * std::min(6000.f, hz * 3.2f) / kSr);
            const int slide = int(0.06f * kSr);
            const float vibRamp = 1.f / (0.25f * kSr);
            for (int i = 0; i < e.total; ++i) {
                // The note starts 1.7% flat, about 0.3 of a semitone, and reaches pitch after 60
                // ms.
                float bend = i < slide ? -0.017f * (1 - float(i) / slide) : 0;
                float depth = std::min(1.f, float(i) * vibRamp) * 0.009f;
                float t = unit(ph);
                float v = 2 * t - 1 - blep(t, dt);
                lp += k * (v - lp);
                lp2 += k * (lp - lp2);
                o[i] += lp2 * e.at(i) * gain * 1.3f;
                ph += uint32_t(float(inc) * (1 + bend + depth * sinU(vib)));
                vib += vinc;
            }
            break;
        }
        case Inst::None:
            break;
    }
}

// exp(-t/tau) one sample at a time.
struct Decay {
    // next() returns the value before shrinking it, so the first sample gets the full 1. It must
    // be called once per sample, or the decay time stretches.
    float v = 1, k;
    explicit Decay(float tau) : k(std::exp(-1.f / (tau * kSr))) {}
    float next() {
        float r = v;
        v *= k;
        return r;
    }
};

// A drum has no gate: each kind has its own length, which limit can only shorten.
void drum(std::vector<float>& out, Drum d, int start, int limit, float gain, uint32_t seed) {
    limit = std::min<int>(limit, int(out.size()));
    if (start < 0 || start >= limit) return;
    const int room = limit - start;
    float* o = out.data() + start;
    Noise nz{seed * 747796405u + 12345u};
    auto len = [&](float sec) { return std::min(room, int(sec * kSr)); };
    const int att = int(0.0015f * kSr), fade = int(0.004f * kSr);
    // A 1.5 ms rise and a 4 ms fall measured from the actual end, so a hit shortened by limit
    // still closes without a click.
    auto shape = [&](int i, int total) {
        float k = i < att ? float(i) * (1.f / att) : 1.f;
        int left = total - i;
        return left < fade ? k * float(left) * (1.f / fade) : k;
    };
    switch (d) {
        case Drum::Kick: {
            int n = len(0.32f);
            uint32_t ph = 0;
            Decay sweep(0.03f), body(0.16f), click(0.004f);
            for (int i = 0; i < n; ++i) {
                // The pitch falls from 125 Hz towards 45 Hz, which makes the beater's punch.
                float f = 45 + 80 * sweep.next();
                float v = sinU(ph) * body.next() + nz.next() * 0.15f * click.next();
                o[i] += v * shape(i, n) * gain;
                ph += incOf(f);
            }
            break;
        }
        case Drum::Snare: {
            int n = len(0.2f);
            float prev = 0;
            uint32_t ph = 0;
            const uint32_t inc = incOf(190);
            Decay rattle(0.06f), tone(0.04f);
            for (int i = 0; i < n; ++i) {
                float x = nz.next();
                // Subtracting the previous noise sample is a simple high-pass, giving the wires'
                // rattle over a 190 Hz tone that dies sooner.
                float v = (x - prev) * 0.5f * rattle.next() + sinU(ph) * 0.45f * tone.next();
                prev = x;
                o[i] += v * shape(i, n) * gain;
                ph += inc;
            }
            break;
        }
        case Drum::Hat:
        case Drum::Shaker: {
            bool hat = d == Drum::Hat;
            int n = len(hat ? 0.06f : 0.09f);
            float p1 = 0, p2 = 0;
            Decay dec(hat ? 0.016f : 0.022f);
            const int rise = hat ? 0 : int(0.012f * kSr);
            for (int i = 0; i < n; ++i) {
                float x = nz.next();
                // Differencing twice removes more of the low end than the snare's single pass,
                // leaving only a thin hiss.
                float h = x - p1;
                float hh = h - p2;
                p1 = x;
                p2 = h;
                // The decay is not advanced during the shaker's rise, so it takes over at 1, just
                // where the ramp ends. With the hat's rise of 0 the ramp and its division are
                // never reached.
                float env = i < rise ? float(i) / rise : dec.next();
                o[i] += hh * 0.35f * env * shape(i, n) * gain;
            }
            break;
        }
        case Drum::Tom:
        case Drum::Taiko: {
            bool taiko = d == Drum::Taiko;
            int n = len(taiko ? 0.6f : 0.35f);
            float lp = 0;
            uint32_t ph = 0;
            Decay sweep(taiko ? 0.06f : 0.05f), body(taiko ? 0.28f : 0.14f), skin(0.02f);
            for (int i = 0; i < n; ++i) {
                // Both glide down: the taiko from 95 to 55 Hz, the tom from 155 to 95 Hz.
                float f = taiko ? 55 + 40 * sweep.next() : 95 + 60 * sweep.next();
                lp += 0.2f * (nz.next() - lp);
                float v = sinU(ph) * body.next() + lp * (taiko ? 0.6f : 0.3f) * skin.next();
                o[i] += v * shape(i, n) * gain;
                ph += incOf(f);
            }
            break;
        }
        case Drum::Wood: {
            int n = len(0.08f);
            uint32_t p1 = 0, p2 = 0;
            // The two tones are not in a whole-number ratio (about 1.64), so they knock rather
            // than sound a note.
            const uint32_t i1 = incOf(980), i2 = incOf(1610);
            Decay dec(0.022f);
            for (int i = 0; i < n; ++i) {
                float v = (sinU(p1) * 0.7f + sinU(p2) * 0.3f) * dec.next();
                o[i] += v * shape(i, n) * gain;
                p1 += i1;
                p2 += i2;
            }
            break;
        }
        case Drum::Gong: {
            int n = len(1.8f);
            uint32_t pc = 0, pm = 0;
            const uint32_t ic = incOf(180), im = incOf(180 * 1.414);
            int swell = int(0.012f * kSr);
            Decay bright(0.7f), body(0.6f);
            for (int i = 0; i < n; ++i) {
                // The depth starts at 2.9, about 0.46 turn after the 0.159 conversion, so it just
                // fits the limit of turns(); raising either constant can break that. The 0.4 keeps
                // some shimmer once the brightness has died.
                float idx = 2.5f * bright.next() + 0.4f;
                float v = sinU(pc + turns(sinU(pm) * idx * 0.159f)) * body.next();
                float k = i < swell ? float(i) / swell : 1.f;
                int left = n - i;
                // The gong is often still loud when it reaches the limit, so it fades over 704
                // samples, about 16 ms, instead of the usual 176.
                if (left < fade * 4) k *= float(left) / (fade * 4);
                o[i] += v * k * gain;
                pc += ic;
                pm += im;
            }
            break;
        }
        case Drum::Crash: {
            int n = len(0.9f);
            float p1 = 0;
            Decay dec(0.3f);
            for (int i = 0; i < n; ++i) {
                float x = nz.next();
                // A single difference leaves more body in the noise than the hat's two.
                float h = x - p1;
                p1 = x;
                o[i] += h * 0.3f * dec.next() * shape(i, n) * gain;
            }
            break;
        }
    }
}

}  // namespace game::audio::voice
