#pragma once
#include <vector>

#include "Filter.h"
#include "Signal.h"

namespace sfx {

float MidiToHz(float note);

struct Partial {
    float ratio = 1.0f;  // frequency relative to the fundamental
    float amp = 1.0f;
    float decay = 0.0f;  // own exponential time constant in seconds; 0 follows the envelope only
};

// One pitched note: additive partials, optional FM, an exponential pitch glide and an
// attack / decay / sustain / release envelope.
struct ToneSpec {
    float freq = 440.0f;
    float freqEnd = 0.0f;           // 0: no glide
    float glideTime = 0.1f;         // seconds to reach freqEnd
    std::vector<Partial> partials;  // none: a plain sine
    float attack = 0.005f;
    float decay = 0.3f;  // time constant towards sustain
    float sustain = 0.0f;
    float length = 0.3f;  // seconds before the release starts
    float release = 0.05f;
    float vibratoRate = 0.0f;
    float vibratoDepth = 0.0f;  // semitones
    float fmRatio = 0.0f;       // modulator frequency relative to the note; 0: no FM
    float fmIndex = 0.0f;
    float fmDecay = 0.2f;  // time constant of the modulation index
    float detune = 0.0f;   // cents; > 0 adds a second, detuned copy for width
};

Signal RenderTone(int sampleRate, const ToneSpec& spec);

// Filtered noise with a cutoff swept exponentially from cutoffStart to cutoffEnd.
struct NoiseSpec {
    Filter::Mode mode = Filter::Mode::BandPass;
    float cutoffStart = 2000.0f;
    float cutoffEnd = 2000.0f;
    float resonance = 1.0f;
    float attack = 0.002f;
    float decay = 0.05f;  // time constant
    float length = 0.1f;
    unsigned seed = 1;
};

Signal RenderNoise(int sampleRate, const NoiseSpec& spec);

// A kalimba-like mallet pluck for melodies.
Signal RenderMallet(int sampleRate, float midiNote, float velocity);
// A soft harp-like pluck for accompaniment.
Signal RenderHarp(int sampleRate, float midiNote, float velocity);
// A warm pad chord: detuned saw partials through a slowly opening low-pass.
Signal RenderPad(int sampleRate, const std::vector<float>& midiNotes, float seconds, unsigned seed);
// A bell (two-operator FM) strike.
Signal RenderBell(int sampleRate, float freq, float decay, float brightness);

}  // namespace sfx
