/*
 * Synthesises notes, noise bursts and chords sample by sample into a fresh mono Signal. RenderTone
 * does most of the pitched work: the mallet, harp and bell functions just fill in a ToneSpec and
 * pass it on, while RenderPad runs its own oscillator loop. RenderNoise and RenderPad draw from a
 * generator seeded by the caller, so equal arguments repeat the same samples. Buffers run past the
 * nominal length to give the exponential fades room to die away.
 */
#include "Instruments.h"

#include <algorithm>
#include <cmath>

#include "Random.h"

namespace sfx {
namespace {

constexpr float kTwoPi = 6.28318531f;

// Table sine with linear interpolation; the synthesis is dominated by oscillators.
class SineTable {
  public:
    static constexpr int kSize = 4096;
    SineTable() {
        // The extra entry at kSize closes the cycle, so interpolation from index 4095 can still
        // read i + 1.
        for (int i = 0; i <= kSize; ++i) table_[i] = std::sin(kTwoPi * float(i) / kSize);
    }
    float operator()(double phase) const {
        // Phase counts cycles, not radians. Using floor also handles the negative phases that FM
        // can produce: -0.25 becomes 0.75.
        const double wrapped = phase - std::floor(phase);
        const double x = wrapped * kSize;
        // A tiny negative phase can round to exactly 1.0 and give x = 4096; the index then stays
        // at 4095 with a fraction of 1.
        const int i = std::min(kSize - 1, int(x));
        const float frac = float(x - i);
        return table_[i] + (table_[i + 1] - table_[i]) * frac;
    }

  private:
    float table_[kSize + 1];
};

const SineTable& Sine() {
    static const SineTable table;
    return table;
}

float Envelope(const ToneSpec& s, float t) {
    float level;
    if (t < s.attack) {
        // Sine-shaped attack: no corner at the start.
        level = 0.5f - 0.5f * std::cos(3.14159265f * t / s.attack);
    } else {
        const float td = t - s.attack;
        level = s.sustain + (1.0f - s.sustain) * std::exp(-td / std::max(1e-4f, s.decay));
    }
    // The release multiplies the level reached so far instead of replacing it, so the curve has no
    // jump at s.length, even if the attack is still running.
    if (t > s.length) level *= std::exp(-(t - s.length) / std::max(1e-4f, s.release));
    return level;
}

}  // namespace

float MidiToHz(float note) {
    // Note 69 is 440 Hz and twelve steps double the frequency, so note 81 gives 880 Hz.
    return 440.0f * std::pow(2.0f, (note - 69.0f) / 12.0f);
}

Signal RenderTone(int sampleRate, const ToneSpec& spec) {
    ToneSpec s = spec;
    if (s.partials.empty()) s.partials.push_back(Partial{1.0f, 1.0f, 0.0f});
    // Six release time constants bring the release factor down to about 0.0025 before the buffer
    // ends.
    const float total = s.length + 6.0f * s.release;
    Signal out(sampleRate, 1, total);
    const float dt = 1.0f / float(sampleRate);
    const float nyquist = 0.48f * float(sampleRate);
    const int copies = s.detune > 0.0f ? 2 : 1;
    for (int copy = 0; copy < copies; ++copy) {
        const float detune = copy == 0 ? 1.0f : std::pow(2.0f, s.detune / 1200.0f);
        // Phases are summed from per-sample steps, since computing them as f * t would make them
        // jump whenever a glide or vibrato changes f.
        std::vector<double> phases(s.partials.size(), 0.0);
        double modPhase = 0.0;
        for (size_t i = 0; i < out.Frames(); ++i) {
            const float t = float(i) * dt;
            float f = s.freq;
            if (s.freqEnd > 0.0f) {
                const float k = std::min(1.0f, t / std::max(1e-4f, s.glideTime));
                // Interpolating the ratio makes equal times cover equal musical intervals: halfway
                // from 440 to 990 Hz is 660 Hz, not 715.
                f = s.freq * std::pow(s.freqEnd / s.freq, k);
            }
            if (s.vibratoDepth > 0.0f) {
                // Vibrato fades in so the attack stays on pitch.
                const float depth = s.vibratoDepth * std::min(1.0f, t / 0.15f);
                f *= std::pow(2.0f, depth * std::sin(kTwoPi * s.vibratoRate * t) / 12.0f);
            }
            f *= detune;
            float mod = 0.0f;
            if (s.fmRatio > 0.0f) {
                modPhase += double(f * s.fmRatio * dt);
                // The index is in radians, so dividing by kTwoPi converts the offset to the cycles
                // that Sine expects.
                mod = s.fmIndex * std::exp(-t / s.fmDecay) * Sine()(modPhase) / kTwoPi;
            }
            float v = 0.0f;
            for (size_t p = 0; p < s.partials.size(); ++p) {
                const Partial& part = s.partials[p];
                const float pf = f * part.ratio;
                // The phase advances before the limit check, so a partial that glides back under
                // the limit resumes where it would have been. Partials above it would alias and
                // are left out; at 48000 Hz the limit is 23040 Hz.
                phases[p] += double(pf * dt);
                if (pf >= nyquist) continue;
                float a = part.amp;
                if (part.decay > 0.0f) a *= std::exp(-t / part.decay);
                v += a * Sine()(phases[p] + double(mod));
            }
            out.At(i, 0) += v * Envelope(s, t) / float(copies);
        }
    }
    return out;
}

Signal RenderNoise(int sampleRate, const NoiseSpec& s) {
    // The length sets the sweep time and buffer size but does not hold the level: the envelope
    // starts to decay as soon as the attack ends.
    const float total = s.length + 5.0f * s.decay;
    Signal out(sampleRate, 1, total);
    Filter filter(s.mode, sampleRate);
    Random rng(s.seed);
    const float dt = 1.0f / float(sampleRate);
    for (size_t i = 0; i < out.Frames(); ++i) {
        const float t = float(i) * dt;
        const float k = std::min(1.0f, t / std::max(1e-4f, s.length));
        // Both cutoffs must be above zero for this ratio to work. Setting the filter on each
        // sample keeps the sweep smooth.
        filter.Set(s.cutoffStart * std::pow(s.cutoffEnd / s.cutoffStart, k), s.resonance);
        float env = t < s.attack ? t / s.attack : std::exp(-(t - s.attack) / s.decay);
        out.At(i, 0) = filter.Process(rng.Bipolar()) * env;
    }
    return out;
}

Signal RenderMallet(int sampleRate, float midiNote, float velocity) {
    ToneSpec s;
    s.freq = MidiToHz(midiNote);
    // Kalimba tines: a strong fundamental, a weak octave and short inharmonic "tink" partials.
    s.partials = {{1.0f, 1.0f, 1.1f}, {2.0f, 0.10f, 0.35f}, {5.93f, 0.16f, 0.05f}, {11.7f, 0.05f, 0.025f}};
    s.attack = 0.003f;
    // Over 1.2 s this slow decay falls only to about 0.89, so the partials' own decays shape the
    // note.
    s.decay = 10.0f;
    s.sustain = 0.0f;
    s.length = 1.2f;
    s.release = 0.25f;
    Signal out = RenderTone(sampleRate, s);
    out.Scale(velocity);
    return out;
}

Signal RenderHarp(int sampleRate, float midiNote, float velocity) {
    ToneSpec s;
    s.freq = MidiToHz(midiNote);
    s.partials = {{1.0f, 1.0f, 0.9f},
                  {2.0f, 0.45f, 0.45f},
                  {3.0f, 0.22f, 0.25f},
                  {4.0f, 0.10f, 0.15f},
                  {5.0f, 0.05f, 0.10f}};
    s.attack = 0.006f;
    s.decay = 10.0f;
    s.length = 0.9f;
    s.release = 0.2f;
    Signal out = RenderTone(sampleRate, s);
    out.Scale(velocity);
    return out;
}

Signal RenderPad(int sampleRate, const std::vector<float>& midiNotes, float seconds, unsigned seed) {
    const float attack = 0.9f, release = 1.2f;
    Signal out(sampleRate, 1, seconds + 4.0f * release);
    Random rng(seed);
    const float dt = 1.0f / float(sampleRate);
    // One cycle of a saw built from its first harmonics: soft and alias-free.
    static const std::vector<float> saw = [] {
        // One entry beyond the 2048-step cycle lets the interpolation below read idx + 1 at the
        // end.
        std::vector<float> table(2049);
        for (size_t i = 0; i < table.size(); ++i) {
            float v = 0.0f;
            for (int h = 1; h <= 7; ++h) v += std::sin(kTwoPi * float(i) / 2048.0f * float(h)) / float(h);
            table[i] = v;
        }
        return table;
    }();
    for (float note : midiNotes) {
        const float base = MidiToHz(note);
        for (int voice = 0; voice < 3; ++voice) {
            const float cents = (float(voice) - 1.0f) * 7.0f;
            const float f = base * std::pow(2.0f, cents / 1200.0f);
            // Random starting phases keep the three voices of a note, tuned -7, 0 and +7 cents,
            // from starting in step.
            double phase = rng.Unit();
            Filter lowPass(Filter::Mode::LowPass, sampleRate);
            for (size_t i = 0; i < out.Frames(); ++i) {
                const float t = float(i) * dt;
                phase += double(f * dt);
                const float x = float(phase - std::floor(phase)) * 2048.0f;
                const int idx = std::min(2047, int(x));
                float v = saw[size_t(idx)] + (saw[size_t(idx) + 1] - saw[size_t(idx)]) * (x - float(idx));
                // The filter breathes open and closed over the chord.
                const float open = std::min(1.0f, t / (seconds * 0.5f + 0.01f));
                // Updating every 32 samples saves the cost of tan for a cutoff that moves slowly.
                // Sample 0 is included, so the coefficients are set before the first Process call.
                if ((i & 31) == 0) lowPass.Set(500.0f + 700.0f * open, 0.6f);
                v = lowPass.Process(v);
                float env = t < attack ? 0.5f - 0.5f * std::cos(3.14159265f * t / attack) : 1.0f;
                if (t > seconds) env *= std::exp(-(t - seconds) / (release * 0.5f));
                out.At(i, 0) += v * env * 0.12f;
            }
        }
    }
    return out;
}

Signal RenderBell(int sampleRate, float freq, float decay, float brightness) {
    ToneSpec s;
    s.freq = freq;
    // Brightness scales both upper partials and the FM index, so 0 leaves a plain sine. The times
    // below scale with decay, which stretches the whole strike.
    s.partials = {{1.0f, 1.0f, 0.0f},
                  {2.76f, 0.25f * brightness, decay * 0.3f},
                  {5.4f, 0.12f * brightness, decay * 0.15f}};
    s.fmRatio = 3.5f;
    s.fmIndex = 1.2f * brightness;
    s.fmDecay = decay * 0.25f;
    s.attack = 0.002f;
    s.decay = decay;
    s.length = decay * 2.0f;
    s.release = decay * 0.5f;
    return RenderTone(sampleRate, s);
}

}  // namespace sfx
