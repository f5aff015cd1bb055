// Short sound effects.
#include "game/audio/synth.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "game/audio/voices.h"

namespace game::audio {

namespace {

using voice::Inst;

// Seconds to a sample count, truncated: 0.5 s is 22050.
int samples(float sec) { return int(sec * kSampleRate); }

// Turns a float mix into a 16-bit stream. The loudest sample is scaled to peakLevel of full range,
// so the gains used while mixing only set the balance between layers: a mix peaking at 2.0 with
// peakLevel 0.8 is multiplied by about 13107, and its peak becomes 26214. The mix is faded in
// place, before the peak is measured.
eng::StreamPtr finish(std::vector<float>& mix, const char* name, float peakLevel) {
    // Short fades so the effect starts and stops without a click.
    const int edge = std::min<int>(int(mix.size()) / 4, kSampleRate / 500);
    // The fades last at most 88 samples, about 2 ms. The quarter-length cap keeps them from
    // overlapping in a tiny mix, and an empty mix gives edge 0, so nothing is divided by it.
    for (int i = 0; i < edge; ++i) {
        float k = float(i) / edge;
        mix[size_t(i)] *= k;
        mix[mix.size() - 1 - size_t(i)] *= k;
    }
    // Starting above zero keeps the division below valid for a silent mix.
    float peak = 1e-6f;
    for (float v : mix) peak = std::max(peak, std::abs(v));
    float scale = peakLevel * 32767.f / peak;
    auto s = std::make_shared<eng::AudioStream>();
    s->name = name;
    s->sampleRate = kSampleRate;
    s->loop = false;
    s->samples.resize(mix.size());
    for (size_t i = 0; i < mix.size(); ++i) s->samples[i] = int16_t(std::lround(mix[i] * scale));
    return s;
}

}  // namespace

eng::StreamPtr makeEffect(Effect e) {
    switch (e) {
        case Effect::Hit: {
            // A burst of filtered noise over a falling thump.
            std::vector<float> m(size_t(samples(0.15f)), 0.f);
            // The fixed seed makes every call produce the same burst.
            voice::Noise nz{0x1234567u};
            float lp = 0, ph = 0;
            for (size_t i = 0; i < m.size(); ++i) {
                float t = float(i) / kSampleRate;
                // One-pole low-pass: each sample moves 35% of the way to the new noise value,
                // which dulls the hiss.
                lp += 0.35f * (nz.next() - lp);
                float noise = lp * std::exp(-t / 0.03f);
                // The pitch drops from 180 Hz towards 50 Hz; after 25 ms it is about 98 Hz.
                float f = 50 + 130 * std::exp(-t / 0.025f);
                float thump = voice::sine(ph) * std::exp(-t / 0.06f);
                // Phase is summed step by step because f changes; sine(f * t) would bend the pitch
                // wrongly.
                ph += f / kSampleRate;
                float tail = std::min(1.f, float(m.size() - i) / samples(0.03f));
                m[i] = (noise * 0.9f + thump) * tail;
            }
            return finish(m, "sfx_hit", 0.8f);
        }
        case Effect::LevelUp: {
            // A rising pentatonic arpeggio ending on a held, shimmering top note.
            std::vector<float> m(size_t(samples(0.6f)), 0.f);
            const int notes[] = {72, 76, 79, 84, 88};
            int limit = int(m.size());
            for (int k = 0; k < 5; ++k) {
                int st = samples(0.07f * k);
                // Notes start 70 ms apart and are held 90 ms, so neighbours overlap by 20 ms. The
                // last starts at 0.28 s and is held 0.2 s, which leaves 0.12 s of the 0.6 s for
                // its ring.
                int gate = k == 4 ? limit - st - samples(0.12f) : samples(0.09f);
                float hz = voice::midiHz(float(notes[k]));
                voice::note(m, Inst::Square, st, gate, limit, hz, 0.22f, uint32_t(k));
                voice::note(m, Inst::Bell, st, gate, limit, hz * 2, 0.18f, uint32_t(k + 9));
            }
            return finish(m, "sfx_levelup", 0.7f);
        }
        case Effect::Heal: {
            // Soft high bells with a fast tremolo, over a breath of airy noise.
            std::vector<float> m(size_t(samples(0.5f)), 0.f);
            const int notes[] = {81, 88, 93, 100};
            for (int k = 0; k < 4; ++k)
                voice::note(m, Inst::Bell, samples(0.06f * k), samples(0.3f), int(m.size()),
                            voice::midiHz(float(notes[k])), 0.25f, uint32_t(k + 3));
            // This loop must follow the notes, since the tremolo scales what is already in the
            // buffer while the breath is added on top unmodulated.
            voice::Noise nz{0xbeefu};
            float a = 0, b = 0, trem = 0;
            for (size_t i = 0; i < m.size(); ++i) {
                float t = float(i) / kSampleRate;
                float x = nz.next();
                a += 0.3f * (x - a);
                // A second low-pass on the first; their difference a - b drops both the lowest and
                // the highest noise.
                b += 0.3f * (a - b);
                // Half a sine over the effect's 0.5 s, so the breath is zero at both ends and
                // fullest at 0.25 s.
                float swell = std::sin(3.14159f * std::min(1.f, t / 0.5f));
                // The tremolo gain swings between 0.5 and 1, 14 times a second.
                m[i] = m[i] * (0.75f + 0.25f * voice::sine(trem)) + (a - b) * 0.25f * swell;
                trem += 14.f / kSampleRate;
            }
            return finish(m, "sfx_heal", 0.6f);
        }
        case Effect::Button: {
            std::vector<float> m(size_t(samples(0.05f)), 0.f);
            float ph = 0;
            for (size_t i = 0; i < m.size(); ++i) {
                float t = float(i) / kSampleRate;
                // A quick drop from 1500 Hz towards 1000 Hz gives the click its snap.
                float f = 1000 + 500 * std::exp(-t / 0.01f);
                m[i] = voice::sine(ph) * std::exp(-t / 0.014f);
                ph += f / kSampleRate;
            }
            return finish(m, "sfx_button", 0.6f);
        }
        case Effect::BossDown: {
            // A taiko hit and a gong under a bright falling-then-rising brass call: the big win.
            std::vector<float> m(size_t(samples(1.1f)), 0.f);
            const int limit = int(m.size());
            // The layers only add to the buffer, so their sum may pass 1; finish() brings it back
            // into range.
            voice::drum(m, voice::Drum::Taiko, 0, limit, 0.9f, 7);
            voice::drum(m, voice::Drum::Gong, samples(0.05f), limit, 0.45f, 8);
            const int notes[] = {67, 72, 76, 79};
            for (int k = 0; k < 4; ++k) {
                const int st = samples(0.12f + 0.09f * k);
                // The last note starts at 0.39 s and is held 0.51 s, leaving 0.2 s before the end
                // of the buffer.
                const int gate = k == 3 ? limit - st - samples(0.2f) : samples(0.1f);
                const float hz = voice::midiHz(float(notes[k]));
                voice::note(m, Inst::Saw, st, gate, limit, hz, 0.16f, uint32_t(k + 21));
                voice::note(m, Inst::Square, st, gate, limit, hz * 0.5f, 0.12f, uint32_t(k + 31));
            }
            return finish(m, "sfx_boss_down", 0.8f);
        }
        case Effect::Unlock: {
            // A door of bells opening: two quick rising fifths and a soft chord that rings on.
            std::vector<float> m(size_t(samples(0.9f)), 0.f);
            const int limit = int(m.size());
            const int notes[] = {74, 81, 86, 93};
            for (int k = 0; k < 4; ++k)
                voice::note(m, Inst::Bell, samples(0.08f * k), samples(0.35f), limit, voice::midiHz(float(notes[k])),
                            0.24f, uint32_t(k + 41));
            // The chord enters after the fourth bell has started at 0.24 s. It is released at 0.75
            // s, so the flute's 0.07 s release fits in the 0.9 s. Seeding by note number gives
            // each voice different breath noise.
            for (int n : {62, 69, 74})
                voice::note(m, Inst::Flute, samples(0.3f), samples(0.45f), limit, voice::midiHz(float(n)), 0.12f,
                            uint32_t(n));
            return finish(m, "sfx_unlock", 0.7f);
        }
        case Effect::Reward: {
            // A sparkle: a fast run of plucks up an octave and a half, with a bell on the top.
            std::vector<float> m(size_t(samples(0.7f)), 0.f);
            const int limit = int(m.size());
            const int notes[] = {76, 79, 83, 86, 88, 91};
            for (int k = 0; k < 6; ++k)
                voice::note(m, Inst::Pluck, samples(0.045f * k), samples(0.08f), limit, voice::midiHz(float(notes[k])),
                            0.22f, uint32_t(k + 51));
            // 0.27 s is where a seventh pluck would fall (6 * 0.045), so the bell lands in rhythm
            // as the run's last step.
            voice::note(m, Inst::Bell, samples(0.27f), samples(0.3f), limit, voice::midiHz(95), 0.26f, 61);
            return finish(m, "sfx_reward", 0.65f);
        }
    }
    return nullptr;
}

}  // namespace game::audio
