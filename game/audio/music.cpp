// Background music: each stage gets a style (mode, tempo, instruments, groove) and a melody
// composed from it with a seeded random walk, phrased A A' B A'' so the loop comes home.
#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/random.h"
#include "game/audio/synth.h"
#include "game/audio/voices.h"

namespace game::audio {

namespace {

using voice::Drum;
using voice::Inst;

enum class Groove : uint8_t { None, Light, Wood, Tribal, Rock, March, Fast, Taiko };
enum class Bass : uint8_t { Half, RootFifth, Octaves, Walk, Drone, Pulse };

// One track's recipe. The entries in style() fill it by position, so a field added or moved here
// must be matched in every entry there.
struct Style {
    // Ascending from 0 and within one octave; degreeSemis() adds the octaves.
    std::vector<int> scale;  // semitones above the tonic
    int root;                // MIDI note of the tonic
    float bpm;
    int beats;  // per bar: 3 or 4
    Inst lead, counter, bass, pad;
    Groove groove;
    Bass bassStyle;
    int density;                     // 0 sparse .. 2 busy
    // Each root is snapped to the nearest note of the scale, so one outside it is allowed: 8 over
    // kYu becomes 7.
    std::array<int, 4> progression;  // chord roots, semitones above the tonic
};

// The five pentatonic modes, from 宫 to 羽.
const std::vector<int> kGong = {0, 2, 4, 7, 9};
const std::vector<int> kShang = {0, 2, 5, 7, 10};
const std::vector<int> kJue = {0, 3, 5, 8, 10};
const std::vector<int> kZhi = {0, 2, 5, 7, 9};
const std::vector<int> kYu = {0, 3, 5, 7, 10};
// Seven notes instead of five. Octaves are counted as n_ degrees in the composer, so both lengths
// work without special cases.
const std::vector<int> kMinor = {0, 2, 3, 5, 7, 8, 10};
const std::vector<int> kHijaz = {0, 1, 4, 5, 7, 8, 10};
const std::vector<int> kDark = {0, 1, 3, 5, 6, 8, 10};

Style style(int i) {
    switch (i) {
        case 0:
            return {kGong,          60,         100,           4,          Inst::Pluck, Inst::Flute,
                    Inst::Triangle, Inst::Sine, Groove::Light, Bass::Half, 1,           {0, 9, 4, 7}};
        case 1:
            return {kHijaz,      62, 112,          4, Inst::Saw, Inst::Pluck, Inst::Pluck, Inst::None, Groove::Tribal,
                    Bass::Pulse, 1,  {0, 1, 0, 10}};
        case 2:
            return {kZhi,
                    67,
                    120,
                    4,
                    Inst::Flute,
                    Inst::Pluck,
                    Inst::Triangle,
                    Inst::None,
                    Groove::Light,
                    Bass::RootFifth,
                    1,
                    {0, 5, 9, 7}};
        case 3:
            return {kYu,           64,          76, 3,           Inst::Bell, Inst::None, Inst::Pulse, Inst::Sine,
                    Groove::Taiko, Bass::Drone, 0,  {0, 5, 3, 7}};
        case 4:
            return {kJue,       57,         84,           4,           Inst::Bell, Inst::Pluck,
                    Inst::Sine, Inst::Sine, Groove::Wood, Bass::Drone, 0,          {0, 8, 5, 10}};
        case 5:
            return {kShang,     65, 92,           3, Inst::Triangle, Inst::Bell, Inst::Sine, Inst::Sine, Groove::Light,
                    Bass::Half, 1,  {0, 5, 10, 7}};
        case 6:
            return {kYu,        59,         72,           4,           Inst::Bell, Inst::Triangle,
                    Inst::Sine, Inst::Sine, Groove::None, Bass::Drone, 0,          {0, 3, 5, 7}};
        case 7:
            return {kMinor,     60,           136,           4, Inst::Square, Inst::None, Inst::Saw,
                    Inst::None, Groove::Rock, Bass::Octaves, 2, {0, 8, 3, 10}};
        case 8:
            return {kGong,          62,         104,           4,          Inst::Flute, Inst::Bell,
                    Inst::Triangle, Inst::Sine, Groove::Light, Bass::Walk, 1,           {0, 4, 9, 7}};
        case 9:
            return {kDark,       55, 70,           4, Inst::Erhu, Inst::None, Inst::Sine, Inst::Saw, Groove::Taiko,
                    Bass::Drone, 0,  {0, 1, 6, 10}};
        case 10:
            return {kZhi,
                    62,
                    96,
                    4,
                    Inst::Pluck,
                    Inst::Flute,
                    Inst::Triangle,
                    Inst::None,
                    Groove::Wood,
                    Bass::RootFifth,
                    1,
                    {0, 7, 5, 2}};
        case 11:
            return {kYu,        57, 88,           4, Inst::Erhu, Inst::Pluck, Inst::Pluck, Inst::Sine, Groove::Tribal,
                    Bass::Half, 1,  {0, 10, 8, 7}};
        case 12:
            return {kShang,     63,         80,           4,           Inst::Flute, Inst::Pluck,
                    Inst::Sine, Inst::Sine, Groove::Wood, Bass::Drone, 0,           {0, 5, 10, 7}};
        case 13:
            return {kGong,      58,         74,           3,          Inst::Pluck, Inst::Bell,
                    Inst::Sine, Inst::Sine, Groove::None, Bass::Half, 1,           {0, 9, 4, 7}};
        case 14:
            return {
                kYu,           61, 110,          4, Inst::Bell, Inst::Pluck, Inst::Triangle, Inst::None, Groove::Light,
                Bass::Octaves, 2,  {0, 8, 10, 7}};
        case 15:
            return {kShang,      64,         116,           4,          Inst::Pulse, Inst::Triangle,
                    Inst::Pluck, Inst::None, Groove::March, Bass::Walk, 2,           {0, 5, 7, 10}};
        // Takes index 16 and anything else not listed above.
        default:
            return {kGong,      65,           128,           4, Inst::Saw,   Inst::Bell, Inst::Saw,
                    Inst::Sine, Groove::Fast, Bass::Octaves, 2, {0, 9, 4, 7}};
    }
}

// Levels the instruments against each other. The counter voice uses the same table, scaled down.
float leadGain(Inst i) {
    switch (i) {
        case Inst::Square:
        case Inst::Pulse:
            return 0.17f;
        case Inst::Saw:
            return 0.2f;
        case Inst::Triangle:
            return 0.32f;
        case Inst::Bell:
            return 0.28f;
        case Inst::Pluck:
            return 0.34f;
        case Inst::Flute:
            return 0.3f;
        case Inst::Erhu:
            return 0.26f;
        case Inst::Sine:
            return 0.3f;
        case Inst::None:
            return 0;
    }
    return 0.25f;
}

// Composes one track into a mono float buffer. Time is counted in eighth-note slots from the start
// of the loop, pitch in scale degrees that may run below 0 or past the octave; both are converted
// to samples and semitones only when a voice is played. Every random choice comes from the one
// generator, so the order of the draws is part of the tune.
class Composer {
public:
    // The seed depends on the index alone, so a track comes out the same each time it is made.
    Composer(int index, const Style& s) : s_(s), rng_(0xC0FFEEull + uint64_t(index) * 7919) {
        n_ = int(s.scale.size());
        double barSec = s.beats * 60.0 / s.bpm;
        // Eight bars if they fit in 16 seconds, otherwise four. At 120 bpm in 4/4 a bar lasts 2 s
        // and eight just fit; at 100 bpm they would take 19.2 s, so the loop has four. Both counts
        // divide by 4, which melody() needs for its sections.
        bars_ = 8 * barSec <= 16.0 ? 8 : 4;
        slotsPerBar_ = s.beats * 2;  // eighth notes
        slotSec_ = 60.0 / s.bpm / 2;
        total_ = pos(bars_ * slotsPerBar_);
        mix_.assign(size_t(total_), 0.f);
        for (int b = 0; b < bars_; ++b) {
            int c = s.progression[b % 4];
            if (b == bars_ - 1) c = s.progression[3];  // the turnaround leads back to bar one
            // chords_ holds indices into the scale, not semitones. With kGong the progression {0,
            // 9, 4, 7} is stored as 0, 4, 2, 3.
            chords_.push_back(nearestIndex(c));
        }
    }

    // Call once per Composer: the buffer is moved out at the end, while total_ still describes its
    // full length. The parts share the random generator, so an extra draw in one changes all the
    // parts after it but none before it.
    std::vector<float> render() {
        melody();
        bassLine();
        padAndCounter();
        drums();
        return std::move(mix_);
    }

private:
    // Sample where eighth-note slot k starts.
    int pos(int k) const { return int(std::lround(k * slotSec_ * kSampleRate)); }
    // Turns a scale degree into semitones above the tonic, rounding the octave down for negative
    // degrees. With kGong, degree 7 is one octave plus scale[2], so 16; degree -1 is scale[4] an
    // octave down, so -3.
    int degreeSemis(int d) const {
        int o = d >= 0 ? d / n_ : -((-d + n_ - 1) / n_);
        return s_.scale[((d % n_) + n_) % n_] + 12 * o;
    }
    // On a tie the lower note wins, since only a strictly smaller distance replaces the best. The
    // distance does not wrap at the octave: 11 in kGong finds 9, not the tonic above.
    int nearestIndex(int semis) const {
        int best = 0, bd = 99;
        for (int i = 0; i < n_; ++i) {
            int d = std::abs(s_.scale[i] - semis);
            if (d < bd) bd = d, best = i;
        }
        return best;
    }
    // True for the chord's root, either third or the fifth, in any octave. The chord is given as a
    // scale index and the added 12 keeps the interval positive when the degree lies below it.
    bool chordTone(int degree, int chordIdx) const {
        int iv = ((degreeSemis(degree) - s_.scale[chordIdx]) % 12 + 12) % 12;
        return iv == 0 || iv == 3 || iv == 4 || iv == 7;
    }
    // Callers count on both ends being possible results, as when picking a list entry up to size -
    // 1.
    int rnd(int lo, int hi) { return int(rng_.range(lo, hi)); }
    // A small random loudness factor for each note or hit. It uses up a draw, so adding a call
    // shifts every later random choice.
    float vel() { return float(rng_.real(0.85, 1.0)); }

    std::vector<int> rhythm() {
        // Note lengths in slots, grouped by density. Each list must add up to a full bar, 8 here
        // and 6 in the table for three beats, because phrase() places notes by summing them and
        // does not check the bar's end.
        static const std::vector<std::vector<int>> four[3] = {
            {{4, 4}, {6, 2}, {3, 1, 4}, {2, 2, 4}},
            {{2, 2, 2, 2}, {3, 1, 2, 2}, {2, 1, 1, 4}, {2, 2, 3, 1}, {1, 1, 2, 2, 2}},
            {{1, 1, 1, 1, 2, 2}, {1, 1, 2, 1, 1, 2}, {2, 1, 1, 1, 1, 2}, {1, 1, 1, 1, 1, 1, 2}}};
        static const std::vector<std::vector<int>> three[3] = {{{4, 2}, {6}, {3, 3}},
                                                               {{2, 2, 2}, {3, 1, 2}, {2, 1, 1, 2}},
                                                               {{1, 1, 2, 1, 1}, {1, 1, 1, 1, 2}, {2, 1, 1, 1, 1}}};
        const auto& set = s_.beats == 3 ? three[std::clamp(s_.density, 0, 2)] : four[std::clamp(s_.density, 0, 2)];
        return set[size_t(rnd(0, int(set.size()) - 1))];
    }

    struct Note {
        // slot counts from the start of the loop, not of the bar or phrase; degree is relative to
        // the style's root.
        int slot, len, degree;
    };

    // One phrase of `bars` bars starting at bar `firstBar`, walking from `start`.
    std::vector<Note> phrase(int firstBar, int bars, int start, int lo, int hi) {
        std::vector<Note> out;
        int d = start;
        for (int b = 0; b < bars; ++b) {
            int slot = 0;
            for (int len : rhythm()) {
                // Strong slots are 0 and 4 in a bar of four beats, but only 0 in a bar of three.
                bool strong = slot % (s_.beats == 3 ? 6 : 4) == 0;
                if (!out.empty()) {
                    int r = rnd(0, 9);
                    // Mostly stepwise motion: six of the ten rolls move one degree, two move two,
                    // one repeats the note and one leaps three either way.
                    int step =
                        r < 3 ? 1 : (r < 6 ? -1 : (r < 7 ? 2 : (r < 8 ? -2 : (r < 9 ? 0 : (rnd(0, 1) ? 3 : -3)))));
                    d += step;
                }
                // Reflect at the limits instead of sticking to them: with hi = 10, a walk to 12
                // lands on 8. One reflection is enough, as the largest step is 3 and the ranges
                // used are wider than that.
                if (d < lo) d = lo + (lo - d);
                if (d > hi) d = hi - (d - hi);
                if (strong) {
                    int chord = chords_[size_t(firstBar + b)];
                    // Searches outwards: the added amounts 0, -1, +2, -3, +4 visit offsets 0, -1,
                    // +1, -2, +2 from the starting degree. That spans n_ neighbouring degrees,
                    // which must include the chord's root, so the search ends on a chord tone. The
                    // clamp below comes last, so the range takes precedence over the chord.
                    for (int k = 0; k < n_ && !chordTone(d, chord); ++k) d += (k % 2 ? -k : k);
                    d = std::clamp(d, lo, hi);
                }
                out.push_back({(firstBar + b) * slotsPerBar_ + slot, len, d});
                slot += len;
            }
        }
        return out;
    }

    void play(const std::vector<Note>& notes, Inst inst, int baseNote, float gain, float legato) {
        for (const Note& nt : notes) {
            // The end is the rounded start of the following slot, not a rounded length, so
            // neighbouring notes share a boundary and rounding errors don't add up. A legato below
            // 1 then leaves a gap before the next note.
            int st = pos(nt.slot), en = pos(nt.slot + nt.len);
            float hz = voice::midiHz(float(baseNote + degreeSemis(nt.degree)));
            voice::note(mix_, inst, st, int((en - st) * legato), total_, hz, gain * vel(),
                        uint32_t(nt.slot * 31 + nt.degree));
        }
    }

    void melody() {
        // One bar per section in a four-bar loop, two in an eight-bar one.
        const int sb = bars_ / 4;  // bars per section
        const int lo = 0, hi = 2 * n_;
        int start = n_;  // the tonic an octave up
        std::vector<Note> a = phrase(0, sb, start, lo, hi);
        // A': same opening, a new ending that stops on the fifth.
        std::vector<Note> a2;
        for (Note nt : a) {
            nt.slot += sb * slotsPerBar_;
            a2.push_back(nt);
        }
        // The scale's nearest note to a fifth, in the octave of the opening. For kGong that is
        // index 3 + 5 = 8, or 19 semitones; kJue has no 7 and gives 8 instead.
        int fifth = nearestIndex(7) + n_;
        // The last two notes become a step down onto the fifth. A one-bar section in three beats
        // can draw the single length 6; with only one note the opening is repeated unchanged.
        if (a2.size() >= 2) {
            a2[a2.size() - 2].degree = std::clamp(fifth + 1, lo, hi);
            a2.back().degree = fifth;
        }
        // B: climbs higher over its own chords.
        std::vector<Note> b = phrase(2 * sb, sb, std::min(hi - 2, start + 2), lo + 2, hi);
        // A'': opening again, then home on the tonic with a pickup back into bar one.
        std::vector<Note> a3;
        for (Note nt : a) {
            nt.slot += 3 * sb * slotsPerBar_;
            a3.push_back(nt);
        }
        // Clear room for the ending. In a four-bar 4/4 loop endSlot is 32, so notes starting at
        // slot 27 or later go. If the bar was {4, 4}, the note at 28 is dropped, the tonic takes
        // slots 28 to 30 and the pickup takes 31.
        int endSlot = bars_ * slotsPerBar_;
        while (!a3.empty() && a3.back().slot >= endSlot - slotsPerBar_ / 2 - 1) a3.pop_back();
        int homeSlot = a3.empty() ? endSlot - slotsPerBar_ : a3.back().slot + a3.back().len;
        if (!a3.empty() && homeSlot < endSlot - 1) {
            a3.push_back({homeSlot, endSlot - 1 - homeSlot, start});
            // The pickup is a neighbour of the very first note, taken from the side of the tonic
            // when the melody opens above it and from one degree higher otherwise.
            int first = a.empty() ? start : a.front().degree;
            a3.push_back({endSlot - 1, 1, first + (first > start ? -1 : 1)});
        }
        std::vector<Note> all;
        // Sections are joined in time order, which is also the order in which play() draws their
        // loudness.
        for (auto* part : {&a, &a2, &b, &a3}) all.insert(all.end(), part->begin(), part->end());
        play(all, s_.lead, s_.root, leadGain(s_.lead), 0.92f);
        melody_ = all;
    }

    void bassLine() {
        if (s_.bass == Inst::None) return;
        // Two octaves below the lead's root, then raised by octaves to at least MIDI note 33: a
        // root of 55 gives 31 and ends at 43, while 60 stays at 36.
        int base = s_.root - 24;
        while (base < 33) base += 12;
        float g = s_.bass == Inst::Saw ? 0.18f : (s_.bass == Inst::Pulse ? 0.14f : 0.3f);
        if (s_.bass == Inst::Pluck) g = 0.36f;
        const int beat = 2;  // slots per beat
        for (int b = 0; b < bars_; ++b) {
            // The last bar looks ahead to the first chord, so a walking bass leads across the loop
            // point too.
            int root = chords_[size_t(b)], next = chords_[size_t((b + 1) % bars_)];
            int bar0 = b * slotsPerBar_;
            // hits and lens run in parallel and are filled only through add(), which keeps their
            // indices matched. Degree offsets count from the bar's chord root.
            std::vector<std::pair<int, int>> hits;  // slot offset, degree offset
            std::vector<int> lens;
            auto add = [&](int off, int len, int deg) {
                hits.push_back({off, deg});
                lens.push_back(len);
            };
            // The distance in degrees from the root up to its fifth. On the kGong chord 9 (index
            // 4), 9 + 7 wraps to 4, which is index 2, a difference of -2; adding n_ gives 3
            // degrees up, and degree 7 is 16 semitones, a true fifth above 9.
            int fifthUp = nearestIndex((s_.scale[size_t(root)] + 7) % 12) - root;
            if (fifthUp <= 0) fifthUp += n_;
            switch (s_.bassStyle) {
                case Bass::Half:
                    // With three beats the second note is cut to one beat, so it ends with the
                    // bar.
                    for (int k = 0; k < s_.beats; k += 2) add(k * beat, std::min(2, s_.beats - k) * beat, 0);
                    break;
                case Bass::RootFifth:
                    for (int k = 0; k < s_.beats; ++k) add(k * beat, beat, k % 2 ? fifthUp : 0);
                    break;
                case Bass::Octaves:
                    for (int k = 0; k < slotsPerBar_; ++k) add(k, 1, k % 2 ? n_ : 0);
                    break;
                case Bass::Pulse:
                    for (int k = 0; k < slotsPerBar_; ++k) add(k, 1, 0);
                    break;
                case Bass::Walk: {
                    // Steps towards the next root, then uses the last beat as its approach. With
                    // four beats and a target 2 degrees up it plays 0, 1, 2, 1, and the next bar
                    // lands on 2 by a step. Offsets may go negative, which degreeSemis() accepts.
                    int d = 0, target = next - root;
                    for (int k = 0; k < s_.beats; ++k) {
                        add(k * beat, beat, d);
                        d += (k == s_.beats - 2) ? (target > d ? 1 : -1) : (target >= 0 ? 1 : -1);
                    }
                    break;
                }
                case Bass::Drone:
                    add(0, slotsPerBar_, 0);
                    break;
            }
            for (size_t h = 0; h < hits.size(); ++h) {
                int st = pos(bar0 + hits[h].first), en = pos(bar0 + hits[h].first + lens[h]);
                float hz = voice::midiHz(float(base + degreeSemis(root + hits[h].second)));
                // Drones are held through the bar; their release overlaps the next one.
                float legato = s_.bassStyle == Bass::Drone ? 1.f : 0.85f;
                voice::note(mix_, s_.bass, st, int((en - st) * legato), total_, hz, g * vel(),
                            uint32_t(b * 17 + int(h)));
            }
        }
    }

    void padAndCounter() {
        for (int b = 0; b < bars_; ++b) {
            int root = chords_[size_t(b)];
            std::vector<int> tones;
            // Collects up to three chord tones from the root upwards, including the root an octave
            // higher, so there are at least two even where the scale lacks the third. Chord 0 of
            // kShang gives degrees 0, 3 and 5: root, fifth and octave.
            for (int d = root; d < root + n_ + 1 && tones.size() < 3; ++d)
                if (chordTone(d, root)) tones.push_back(d);
            int st = pos(b * slotsPerBar_), en = pos((b + 1) * slotsPerBar_);
            if (s_.pad != Inst::None)
                for (int t : tones)
                    voice::note(mix_, s_.pad, st, en - st, total_, voice::midiHz(float(s_.root + degreeSemis(t))),
                                s_.pad == Inst::Saw ? 0.05f : 0.07f, uint32_t(b * 5 + t));
            // The counter voice arpeggiates the chord in the second half of the loop.
            if (s_.counter == Inst::None || b < bars_ / 2 || tones.empty()) continue;
            for (int k = 0; k < slotsPerBar_; ++k) {
                // Sparse styles arpeggiate in quarter notes instead of eighths.
                if (s_.density == 0 && k % 2) continue;
                // Each pass through the tones alternates between the lower octave and the one
                // above. With three tones, slots 0 to 2 are low, 3 to 5 high, and 6 and 7 low
                // again.
                int t = tones[size_t(k % tones.size())] + (k / int(tones.size())) % 2 * n_;
                int a = pos(b * slotsPerBar_ + k), z = pos(b * slotsPerBar_ + k + 1);
                voice::note(mix_, s_.counter, a, int((z - a) * 0.8f), total_,
                            voice::midiHz(float(s_.root + 12 + degreeSemis(t))), leadGain(s_.counter) * 0.38f,
                            uint32_t(b * 101 + k));
            }
        }
    }

    void drums() {
        const int steps = s_.beats * 4;  // sixteenths per bar
        double stepSec = 60.0 / s_.bpm / 4;
        // Rounded from the start of the loop, like pos(), so that step 2 k falls on the same beat
        // position as slot k and the drums don't drift from the notes.
        auto at = [&](int bar, int step) { return int(std::lround((bar * steps + step) * stepSec * kSampleRate)); };
        auto hit = [&](Drum d, int bar, int step, float g) {
            voice::drum(mix_, d, at(bar, step), total_, g * vel(), uint32_t(bar * 64 + step + int(d) * 7));
        };
        const bool three = s_.beats == 3;
        for (int b = 0; b < bars_; ++b) {
            bool last = b == bars_ - 1;
            switch (s_.groove) {
                case Groove::None:
                    if (b == 0) hit(Drum::Gong, b, 0, 0.12f);
                    break;
                case Groove::Light:
                    hit(Drum::Kick, b, 0, 0.5f);
                    if (!three) hit(Drum::Kick, b, 8, 0.4f);
                    // Starting at 2 puts the shaker on the eighths between the beats.
                    for (int k = 2; k < steps; k += 4) hit(Drum::Shaker, b, k, 0.35f);
                    hit(Drum::Wood, b, three ? 8 : 12, 0.18f);
                    break;
                case Groove::Wood: {
                    const int pat4[] = {0, 3, 6, 8, 11, 14}, pat3[] = {0, 3, 6, 9};
                    if (three)
                        for (int k : pat3) hit(Drum::Wood, b, k, k == 0 ? 0.28f : 0.16f);
                    else
                        for (int k : pat4) hit(Drum::Wood, b, k, k == 0 ? 0.28f : 0.16f);
                    // Marks each group of four bars, so it sounds once in a four-bar loop and
                    // twice in an eight-bar one.
                    if (b % 4 == 0) hit(Drum::Gong, b, 0, 0.1f);
                    hit(Drum::Tom, b, 0, 0.3f);
                    break;
                }
                case Groove::Tribal:
                    // Step 12 exists only in four-beat bars; the test drops it in three, where it
                    // would fall on the next downbeat.
                    for (int k : {0, 3, 6, 10, 12})
                        if (k < steps) hit(Drum::Tom, b, k, k == 0 ? 0.5f : 0.32f);
                    for (int k = 0; k < steps; k += 2) hit(Drum::Shaker, b, k, k % 4 ? 0.3f : 0.18f);
                    break;
                // Rock, March and Fast write to fixed steps up to 15, so a style using them needs
                // four beats per bar. In three, steps 12 and above would spill into the following
                // bar.
                case Groove::Rock:
                    hit(Drum::Kick, b, 0, 0.6f);
                    hit(Drum::Kick, b, 8, 0.55f);
                    hit(Drum::Kick, b, 10, 0.45f);
                    hit(Drum::Snare, b, 4, 0.45f);
                    hit(Drum::Snare, b, 12, 0.45f);
                    for (int k = 0; k < steps; k += 2) hit(Drum::Hat, b, k, 0.35f);
                    // A snare run on the last three sixteenths, following the backbeat at step 12,
                    // leads into the repeat.
                    if (last)
                        for (int k = 13; k < 16; ++k) hit(Drum::Snare, b, k, 0.3f);
                    break;
                case Groove::March:
                    hit(Drum::Kick, b, 0, 0.5f);
                    hit(Drum::Kick, b, 8, 0.45f);
                    hit(Drum::Snare, b, 4, 0.38f);
                    hit(Drum::Snare, b, 12, 0.38f);
                    hit(Drum::Snare, b, 14, 0.2f);
                    hit(Drum::Snare, b, 15, 0.22f);
                    for (int k = 0; k < steps; k += 2) hit(Drum::Hat, b, k, 0.25f);
                    break;
                case Groove::Fast:
                    for (int k = 0; k < steps; k += 4) hit(Drum::Kick, b, k, 0.55f);
                    hit(Drum::Snare, b, 4, 0.42f);
                    hit(Drum::Snare, b, 12, 0.42f);
                    for (int k = 0; k < steps; ++k) hit(Drum::Hat, b, k, k % 2 ? 0.18f : 0.3f);
                    if (b == 0) hit(Drum::Crash, b, 0, 0.3f);
                    if (last)
                        for (int k = 12; k < 16; ++k) hit(Drum::Tom, b, k, 0.35f);
                    break;
                case Groove::Taiko:
                    hit(Drum::Taiko, b, 0, 0.7f);
                    // In three beats the second stroke falls on beat three; in four it falls
                    // halfway through that beat.
                    hit(Drum::Taiko, b, three ? 8 : 10, 0.45f);
                    hit(Drum::Tom, b, three ? 4 : 6, 0.25f);
                    if (!three) hit(Drum::Tom, b, 14, 0.25f);
                    break;
            }
        }
    }

    Style s_;
    eng::Random rng_;
    int n_, bars_, slotsPerBar_, total_;
    double slotSec_;
    std::vector<int> chords_;
    std::vector<float> mix_;
    std::vector<Note> melody_;
};

}  // namespace

eng::StreamPtr makeMusicTrack(int index) {
    // Wraps any index into range, including negative ones: -1 selects the last track. The seed,
    // the style and the name below all use the wrapped value.
    index = ((index % kTrackCount) + kTrackCount) % kTrackCount;
    Composer c(index, style(index));
    std::vector<float> mix = c.render();
    // A few milliseconds of fade at both ends: nothing sounds there, this only guards the seam.
    const int edge = kSampleRate / 400;
    // The first and last samples are multiplied by 0, so the loop joins at silence. The second
    // bound keeps the indices valid for a buffer shorter than the fade.
    for (int i = 0; i < edge && i < int(mix.size()); ++i) {
        float k = float(i) / edge;
        mix[size_t(i)] *= k;
        mix[mix.size() - 1 - size_t(i)] *= k;
    }
    // Starting just above zero keeps the division below defined for a silent mix. The peak is
    // taken after the fade, so it matches what is written out.
    float peak = 1e-6f;
    for (float v : mix) peak = std::max(peak, std::abs(v));
    const float scale = 0.5f * 32767.f / peak;  // peak at -6 dBFS
    auto s = std::make_shared<eng::AudioStream>();
    s->name = "music" + std::to_string(index);
    s->sampleRate = kSampleRate;
    s->loop = true;
    s->samples.resize(mix.size());
    for (size_t i = 0; i < mix.size(); ++i) {
        float v = mix[i] * scale;
        // Rounds to nearest, with halves away from zero, the same way for both signs. After
        // scaling the magnitude is at most about 16384, well within int16_t.
        s->samples[i] = int16_t(v >= 0 ? int(v + 0.5f) : -int(-v + 0.5f));
    }
    return s;
}

}  // namespace game::audio
