/*
 * Builds each named clip by layering tones, noise and instrument notes into one mono Signal, then
 * adding reverb and setting the peak level. Every recipe starts from an empty signal that grows as
 * layers are added, so their offsets and lengths decide how long the dry part is. Normalising
 * follows the reverb because the reverb changes the peak, and it gives the later trim a known
 * level to work against. RenderSound is the way in: it finds a recipe by name, runs it, then trims
 * and fades the result.
 */
#include "SoundRecipes.h"

#include <functional>
#include <map>

#include "Instruments.h"
#include "Random.h"
#include "Reverb.h"

namespace sfx {
namespace {

constexpr int kRate = kSoundRate;

// A soft wooden tick.
Signal Click() {
    Signal out(kRate, 1, 0.0);
    ToneSpec body;
    body.freq = 1500.0f;
    body.freqEnd = 950.0f;
    body.glideTime = 0.03f;
    // The upper partial sits slightly off the octave and has a 10 ms time constant, so it colours
    // the strike and leaves the fundamental to carry the rest.
    body.partials = {{1.0f, 1.0f, 0.0f}, {2.02f, 0.25f, 0.01f}};
    body.attack = 0.0012f;
    body.decay = 0.018f;
    body.length = 0.05f;
    body.release = 0.01f;
    out.Add(RenderTone(kRate, body), 0.0);
    NoiseSpec tap;
    // Equal start and end cutoffs make the sweep ratio 1, so the band stays at 3800 Hz.
    tap.cutoffStart = tap.cutoffEnd = 3800.0f;
    tap.resonance = 1.5f;
    tap.decay = 0.004f;
    tap.length = 0.01f;
    out.Add(RenderNoise(kRate, tap), 0.0, 0.35f);
    // Settings not named here keep their defaults, including full dry level and a 10 ms pre-delay.
    // The last argument adds 0.1 s for the tail.
    Reverb::Apply(out, {.roomSize = 0.3f, .damping = 0.6f, .wet = 0.08f}, 0.1);
    out.NormalisePeak(0.45f);
    return out;
}

// An upward "bloop": the piece leaves the floor.
Signal PickUp() {
    Signal out(kRate, 1, 0.0);
    ToneSpec s;
    s.freq = 440.0f;
    s.freqEnd = 990.0f;
    // The rise of about 14 semitones finishes at 0.09 s, just before the release starts at 0.1 s,
    // so the top pitch is reached while the note still sounds.
    s.glideTime = 0.09f;
    s.partials = {{1.0f, 1.0f, 0.0f}, {2.0f, 0.22f, 0.05f}, {3.0f, 0.06f, 0.03f}};
    s.attack = 0.006f;
    s.decay = 0.07f;
    s.length = 0.1f;
    s.release = 0.03f;
    out.Add(RenderTone(kRate, s), 0.0);
    // The copy keeps the glide time, partials and attack. Doubling both end frequencies makes it
    // trace the same interval an octave higher.
    ToneSpec sparkle = s;
    sparkle.freq = 880.0f;
    sparkle.freqEnd = 1980.0f;
    sparkle.decay = 0.04f;
    out.Add(RenderTone(kRate, sparkle), 0.015, 0.18f);
    Reverb::Apply(out, {.roomSize = 0.45f, .damping = 0.5f, .wet = 0.14f}, 0.25);
    out.NormalisePeak(0.55f);
    return out;
}

// A soft landing: a falling "plop" over a low thump.
Signal LayDown() {
    Signal out(kRate, 1, 0.0);
    ToneSpec plop;
    plop.freq = 760.0f;
    plop.freqEnd = 360.0f;
    plop.glideTime = 0.06f;
    plop.partials = {{1.0f, 1.0f, 0.0f}, {2.0f, 0.18f, 0.03f}};
    plop.attack = 0.003f;
    plop.decay = 0.06f;
    plop.length = 0.08f;
    plop.release = 0.03f;
    out.Add(RenderTone(kRate, plop), 0.0);
    ToneSpec thump;
    thump.freq = 170.0f;
    thump.freqEnd = 95.0f;
    // The thump falls over 50 ms, slightly faster than the plop above it, and its 45 ms decay
    // fades it over about the same time.
    thump.glideTime = 0.05f;
    thump.attack = 0.002f;
    thump.decay = 0.045f;
    thump.length = 0.06f;
    thump.release = 0.02f;
    out.Add(RenderTone(kRate, thump), 0.0, 0.7f);
    NoiseSpec tap;
    tap.mode = Filter::Mode::LowPass;
    tap.cutoffStart = tap.cutoffEnd = 1600.0f;
    tap.decay = 0.008f;
    tap.length = 0.01f;
    // A seed other than the default of 1 gives this tap a different noise pattern from the one in
    // Click.
    tap.seed = 2;
    out.Add(RenderNoise(kRate, tap), 0.0, 0.25f);
    Reverb::Apply(out, {.roomSize = 0.4f, .damping = 0.5f, .wet = 0.12f}, 0.25);
    out.NormalisePeak(0.6f);
    return out;
}

// Two muted, falling notes: "uh-uh", soft rather than a buzzer.
Signal Error() {
    Signal out(kRate, 1, 0.0);
    const float notes[2] = {MidiToHz(58.0f), MidiToHz(53.0f)};
    for (int i = 0; i < 2; ++i) {
        ToneSpec s;
        s.freq = notes[i];
        // Each note sags by 3 %, about half a semitone, over a glide that ends during the release.
        s.freqEnd = notes[i] * 0.97f;
        s.glideTime = 0.12f;
        // Odd harmonics of a rounded square, kept low so it is not harsh.
        s.partials = {{1.0f, 1.0f, 0.0f}, {3.0f, 0.28f, 0.06f}, {5.0f, 0.1f, 0.04f}, {7.0f, 0.04f, 0.03f}};
        s.attack = 0.008f;
        s.decay = 0.12f;
        s.sustain = 0.35f;
        s.length = 0.1f;
        s.release = 0.035f;
        s.detune = 9.0f;
        // The second note enters at 0.15 s, when the first is 50 ms into its release, so the two
        // overlap slightly.
        out.Add(RenderTone(kRate, s), 0.15 * i);
    }
    Reverb::Apply(out, {.roomSize = 0.35f, .damping = 0.6f, .wet = 0.1f}, 0.25);
    out.NormalisePeak(0.5f);
    return out;
}

// The magic of a merge: a quick rising arpeggio of bells over a swelling shimmer.
Signal Synthesis() {
    Signal out(kRate, 1, 0.0);
    const float notes[5] = {72.0f, 76.0f, 79.0f, 84.0f, 88.0f};
    for (int i = 0; i < 5; ++i) {
        // The bells start 55 ms apart, the last at 0.22 s, while their gain steps down from 0.55
        // to 0.35 so the higher notes do not dominate.
        out.Add(RenderBell(kRate, MidiToHz(notes[i]), 0.32f, 0.8f), 0.055 * i, 0.55f - 0.05f * float(i));
    }
    NoiseSpec swell;
    swell.cutoffStart = 1200.0f;
    swell.cutoffEnd = 7500.0f;
    swell.resonance = 2.5f;
    // The noise peaks at 0.18 s but its cutoff keeps rising until 0.35 s, so it goes on
    // brightening as it fades.
    swell.attack = 0.18f;
    swell.decay = 0.16f;
    swell.length = 0.35f;
    swell.seed = 3;
    out.Add(RenderNoise(kRate, swell), 0.0, 0.45f);
    ToneSpec body;
    body.freq = 262.0f;
    // The tone climbs about an octave and arrives at 0.25 s, exactly when its release begins.
    body.freqEnd = 523.0f;
    body.glideTime = 0.25f;
    body.partials = {{1.0f, 1.0f, 0.0f}, {2.0f, 0.3f, 0.1f}};
    body.attack = 0.05f;
    body.decay = 0.15f;
    body.length = 0.25f;
    body.release = 0.08f;
    out.Add(RenderTone(kRate, body), 0.0, 0.3f);
    Reverb::Apply(out, {.roomSize = 0.75f, .damping = 0.35f, .wet = 0.32f}, 1.0);
    out.NormalisePeak(0.7f);
    return out;
}

// A small fanfare: an arpeggio up to a ringing major chord with a bell on top.
Signal Win() {
    Signal out(kRate, 1, 0.0);
    const float run[4] = {67.0f, 72.0f, 76.0f, 79.0f};
    // The run starts a note every 0.1 s up to 0.3 s. Harp notes last 0.9 s before release, so they
    // still ring when the chord enters at 0.42 s.
    for (int i = 0; i < 4; ++i) out.Add(RenderHarp(kRate, run[i], 0.5f), 0.1 * i);
    const double chordAt = 0.42;
    for (float note : {60.0f, 64.0f, 67.0f, 72.0f}) {
        ToneSpec s;
        s.freq = MidiToHz(note);
        s.partials = {{1.0f, 1.0f, 0.0f}, {2.0f, 0.4f, 0.6f}, {3.0f, 0.2f, 0.35f}, {4.0f, 0.1f, 0.2f}};
        s.attack = 0.02f;
        s.decay = 0.7f;
        s.sustain = 0.25f;
        s.length = 1.1f;
        s.release = 0.3f;
        s.vibratoRate = 5.0f;
        // A depth of 0.06 semitones is 6 cents, as small as the detune below, so the chord moves
        // gently without sounding out of tune.
        s.vibratoDepth = 0.06f;
        s.detune = 6.0f;
        out.Add(RenderTone(kRate, s), chordAt, 0.22f);
    }
    ToneSpec bass;
    bass.freq = MidiToHz(48.0f);
    bass.partials = {{1.0f, 1.0f, 0.0f}, {2.0f, 0.3f, 0.3f}};
    bass.attack = 0.01f;
    bass.decay = 0.5f;
    bass.sustain = 0.3f;
    bass.length = 1.0f;
    bass.release = 0.3f;
    out.Add(RenderTone(kRate, bass), chordAt, 0.3f);
    out.Add(RenderBell(kRate, MidiToHz(84.0f), 0.6f, 0.7f), chordAt, 0.3f);
    // The second bell is delayed by 0.12 s and quieter, so it answers the first instead of merging
    // with it.
    out.Add(RenderBell(kRate, MidiToHz(91.0f), 0.5f, 0.5f), chordAt + 0.12, 0.18f);
    Reverb::Apply(out, {.roomSize = 0.78f, .damping = 0.4f, .wet = 0.3f}, 1.4);
    out.NormalisePeak(0.75f);
    return out;
}

// A bright two-tone coin ping followed by a scatter of high glints.
Signal GetCoin() {
    Signal out(kRate, 1, 0.0);
    // The release is tied to the decay, so a longer ping also rings out longer: a decay of 0.28 s
    // gives a release of 0.14 s.
    auto ping = [](float freq, float decay, float length) {
        ToneSpec s;
        s.freq = freq;
        s.partials = {{1.0f, 1.0f, 0.0f}, {2.0f, 0.3f, 0.15f}, {3.0f, 0.12f, 0.08f}, {4.16f, 0.1f, 0.03f}};
        s.attack = 0.0015f;
        s.decay = decay;
        s.length = length;
        s.release = decay * 0.5f;
        return RenderTone(kRate, s);
    };
    out.Add(ping(MidiToHz(83.0f), 0.05f, 0.06f), 0.0, 0.45f);
    // This ping is five semitones above the first and enters at 0.07 s, just after the first
    // begins its release at 0.06 s.
    out.Add(ping(MidiToHz(88.0f), 0.28f, 0.5f), 0.07, 0.55f);
    // The glints share one generator, so adding or removing a draw changes the ones that follow.
    Random rng(11);
    for (int i = 0; i < 16; ++i) {
        ToneSpec glint;
        glint.freq = rng.Range(3200.0f, 8800.0f);
        glint.attack = 0.002f;
        glint.decay = rng.Range(0.03f, 0.09f);
        glint.length = 0.1f;
        glint.release = 0.03f;
        // The product of two uniform draws averages 0.25 and leans towards zero, so the glints
        // crowd in soon after 0.08 s and thin out before 0.38 s.
        out.Add(RenderTone(kRate, glint), 0.08 + 0.3 * double(rng.Unit()) * double(rng.Unit()),
                rng.Range(0.04f, 0.1f));
    }
    Reverb::Apply(out, {.roomSize = 0.6f, .damping = 0.3f, .wet = 0.22f}, 0.7);
    out.NormalisePeak(0.65f);
    return out;
}

// "Ka-ching": a bright snap, then a strummed chord of bells over a drawer thunk.
Signal Buy() {
    Signal out(kRate, 1, 0.0);
    NoiseSpec snap;
    snap.mode = Filter::Mode::HighPass;
    snap.cutoffStart = 5000.0f;
    // Lowering the high-pass cutoff during the burst lets more of the lower noise through as it
    // dies away.
    snap.cutoffEnd = 3500.0f;
    snap.decay = 0.02f;
    snap.length = 0.03f;
    snap.seed = 5;
    out.Add(RenderNoise(kRate, snap), 0.0, 0.35f);
    ToneSpec thunk;
    thunk.freq = 180.0f;
    thunk.freqEnd = 120.0f;
    thunk.glideTime = 0.05f;
    thunk.attack = 0.002f;
    thunk.decay = 0.05f;
    thunk.length = 0.05f;
    thunk.release = 0.02f;
    out.Add(RenderTone(kRate, thunk), 0.0, 0.5f);
    const float chord[4] = {79.0f, 83.0f, 86.0f, 91.0f};
    for (int i = 0; i < 4; ++i) {
        // The bells start at 45, 73, 101 and 129 ms: close enough to be heard as one strummed
        // chord, and late enough to leave the snap in front.
        out.Add(RenderBell(kRate, MidiToHz(chord[i]), 0.38f, 0.9f), 0.045 + 0.028 * i, 0.32f);
    }
    Reverb::Apply(out, {.roomSize = 0.6f, .damping = 0.35f, .wet = 0.22f}, 0.8);
    out.NormalisePeak(0.65f);
    return out;
}

// A power-up: a rising, wavering glide and whoosh that lands on a bright dyad.
Signal Prop() {
    Signal out(kRate, 1, 0.0);
    ToneSpec rise;
    rise.freq = 260.0f;
    // Two octaves in 0.42 s: the glide passes 520 Hz at the halfway point, before vibrato, and
    // lands as the release begins.
    rise.freqEnd = 1040.0f;
    rise.glideTime = 0.42f;
    rise.partials = {{1.0f, 1.0f, 0.0f}, {3.0f, 0.11f, 0.0f}, {5.0f, 0.04f, 0.0f}};
    rise.attack = 0.04f;
    rise.decay = 1.0f;
    rise.sustain = 0.8f;
    rise.length = 0.42f;
    rise.release = 0.05f;
    rise.vibratoRate = 9.0f;
    rise.vibratoDepth = 0.35f;
    out.Add(RenderTone(kRate, rise), 0.0, 0.4f);
    NoiseSpec whoosh;
    whoosh.cutoffStart = 500.0f;
    whoosh.cutoffEnd = 5000.0f;
    whoosh.resonance = 2.0f;
    // The noise swells for 0.3 s and then drops with an 80 ms time constant, so it is down to
    // about a sixth of its peak when the first bell strikes at 0.44 s.
    whoosh.attack = 0.3f;
    whoosh.decay = 0.08f;
    whoosh.length = 0.42f;
    whoosh.seed = 7;
    out.Add(RenderNoise(kRate, whoosh), 0.0, 0.3f);
    out.Add(RenderBell(kRate, MidiToHz(84.0f), 0.35f, 0.8f), 0.44, 0.45f);
    out.Add(RenderBell(kRate, MidiToHz(91.0f), 0.3f, 0.6f), 0.46, 0.3f);
    Reverb::Apply(out, {.roomSize = 0.65f, .damping = 0.4f, .wet = 0.25f}, 0.9);
    out.NormalisePeak(0.65f);
    return out;
}

// The std::less<> comparator lets find take a string_view without building a std::string. The map
// is created on first use. Keys are case-sensitive, so "PickUp" is found but "pickup" is not.
const std::map<std::string, std::function<Signal()>, std::less<>>& Recipes() {
    static const std::map<std::string, std::function<Signal()>, std::less<>> recipes = {
        {"click", Click},         {"PickUp", PickUp}, {"LayDown", LayDown}, {"error", Error},
        {"synthesis", Synthesis}, {"win", Win},       {"getCoin", GetCoin}, {"buy", Buy},
        {"prop", Prop},
    };
    return recipes;
}

}  // namespace

const std::vector<std::string>& SoundNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> list;
        // The names come out in the map's sorted order, with capitals before lower case, so
        // LayDown and PickUp precede buy.
        for (const auto& [name, recipe] : Recipes()) list.push_back(name);
        return list;
    }();
    return names;
}

// An unknown name gives nullopt. A known one is rendered afresh on each call, so the caller owns
// the result and repeated calls repeat the work.
std::optional<Signal> RenderSound(std::string_view name) {
    const auto it = Recipes().find(name);
    if (it == Recipes().end()) return std::nullopt;
    Signal out = it->second();
    // Reverb tails end where they fall below hearing; every clip starts and ends on silence.
    out.TrimTail(0.001f);
    // TrimTail has already faded the end, so only the start is left; 1 ms is short enough to keep
    // the attack crisp.
    out.FadeIn(0.001);
    return out;
}

}  // namespace sfx
