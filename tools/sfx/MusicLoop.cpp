#include <array>
#include <cmath>

#include "Instruments.h"
#include "Random.h"
#include "Reverb.h"
#include "SoundRecipes.h"

namespace sfx {
namespace {

constexpr int kRate = kMusicRate;
constexpr double kBpm = 96.0;
constexpr double kBeat = 60.0 / kBpm;
constexpr double kBar = 4.0 * kBeat;
constexpr int kBars = 16;

struct Chord {
    float bass;
    std::array<float, 3> pad;
};

// C major: two rounds of C Am F G, then a lift that ends on G so the loop resolves
// back into its first bar.
constexpr std::array<Chord, kBars> kChords = {{
    {36, {55, 60, 64}},
    {45, {57, 60, 64}},
    {41, {57, 60, 65}},
    {43, {55, 59, 62}},
    {36, {55, 60, 64}},
    {45, {57, 60, 64}},
    {41, {57, 60, 65}},
    {43, {55, 59, 62}},
    {41, {57, 60, 65}},
    {43, {55, 59, 62}},
    {40, {55, 59, 64}},
    {45, {57, 60, 64}},
    {38, {57, 62, 65}},
    {40, {55, 59, 64}},
    {41, {57, 60, 65}},
    {43, {55, 59, 62}},
}};

// The melody on a grid of eighth notes, C major pentatonic; 0 is a rest.
constexpr std::array<std::array<int, 8>, kBars> kMelody = {{
    {76, 0, 79, 0, 81, 79, 76, 0},
    {72, 0, 76, 0, 74, 0, 0, 0},
    {72, 0, 74, 0, 76, 0, 81, 0},
    {79, 0, 0, 0, 74, 0, 0, 0},
    {76, 0, 79, 0, 84, 0, 81, 79},
    {76, 0, 72, 0, 76, 0, 0, 0},
    {81, 0, 79, 0, 76, 0, 74, 0},
    {74, 0, 0, 0, 0, 0, 0, 0},
    {81, 0, 79, 0, 81, 0, 84, 0},
    {86, 0, 84, 0, 79, 0, 0, 0},
    {79, 0, 76, 0, 74, 0, 76, 0},
    {72, 0, 0, 0, 69, 0, 0, 0},
    {74, 0, 76, 0, 81, 0, 79, 0},
    {79, 0, 76, 0, 74, 0, 0, 0},
    {72, 0, 74, 0, 76, 0, 79, 0},
    {81, 0, 0, 0, 79, 0, 74, 0},
}};

}  // namespace

Signal RenderMusicLoop() {
    const double loop = kBars * kBar;
    Signal mix(kRate, 2, loop + 8.0);
    Random rng(2024);

    for (int bar = 0; bar < kBars; ++bar) {
        const Chord& chord = kChords[size_t(bar)];
        const double start = bar * kBar;

        std::vector<float> padNotes(chord.pad.begin(), chord.pad.end());
        mix.Add(RenderPad(kRate, padNotes, float(kBar), unsigned(bar + 1)), start, 0.36f, 0.0f);

        // Round sine bass on beats one and three, high enough for a phone's speaker.
        ToneSpec bass;
        bass.freq = MidiToHz(chord.bass + 12.0f);
        bass.partials = {{1.0f, 1.0f, 0.0f}, {2.0f, 0.25f, 0.3f}};
        bass.attack = 0.015f;
        bass.decay = 0.6f;
        bass.sustain = 0.2f;
        bass.length = float(2.0 * kBeat) - 0.1f;
        bass.release = 0.08f;
        const Signal bassNote = RenderTone(kRate, bass);
        for (int half = 0; half < 2; ++half) mix.Add(bassNote, start + half * 2.0 * kBeat, 0.22f, 0.0f);

        // Harp arpeggio in eighths: root, fifth, octave, tenth of the chord, panned a little left.
        const std::array<float, 8> arp = {chord.pad[0],         chord.pad[1],         chord.pad[2],
                                          chord.pad[1] + 12.0f, chord.pad[2] + 12.0f, chord.pad[1] + 12.0f,
                                          chord.pad[2],         chord.pad[1]};
        for (int step = 0; step < 8; ++step) {
            const float accent = (step % 2 == 0) ? 1.0f : 0.75f;
            const double jitter = 0.004 * rng.Bipolar();
            mix.Add(RenderHarp(kRate, arp[size_t(step)], 0.16f * accent), start + step * kBeat * 0.5 + jitter,
                    1.0f, -0.35f);
        }

        // The melody on the mallet, a little right, with a quiet dotted-eighth echo on the left.
        for (int step = 0; step < 8; ++step) {
            const int note = kMelody[size_t(bar)][size_t(step)];
            if (note == 0) continue;
            const double at = start + step * kBeat * 0.5;
            const float velocity = 0.34f + 0.04f * rng.Bipolar();
            Signal hit = RenderMallet(kRate, float(note), velocity);
            mix.Add(hit, at, 1.0f, 0.3f);
            mix.Add(hit, at + 0.75 * kBeat, 0.28f, -0.6f);
        }

        // A whisper of a shaker on the off-beats keeps it moving.
        for (int step = 1; step < 8; step += 2) {
            NoiseSpec shaker;
            shaker.mode = Filter::Mode::HighPass;
            shaker.cutoffStart = shaker.cutoffEnd = 7000.0f;
            shaker.attack = 0.004f;
            shaker.decay = 0.025f;
            shaker.length = 0.03f;
            shaker.seed = unsigned(bar * 8 + step + 100);
            mix.Add(RenderNoise(kRate, shaker), start + step * kBeat * 0.5, 0.06f, 0.15f);
        }
    }

    Reverb::Apply(mix, {.roomSize = 0.82f, .damping = 0.45f, .wet = 0.3f, .dry = 0.85f, .preDelay = 0.02f},
                  0.0);
    // Tails that run past the end ring on at the start of the next repetition.
    mix.WrapTo(loop);
    mix.NormalisePeak(0.8f);
    return mix;
}

}  // namespace sfx
