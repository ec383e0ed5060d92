/*
 * Sums the registered players into one stereo block, applies the master volume and limits the
 * peaks. Mix holds the shared lock while it does so, and carries the limiter's gain, its hold
 * count and the applied volume into the next block, so nothing jumps where blocks meet.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioPlayer.h"

namespace sn {
namespace {
// The limiter holds peaks at this level. After a peak its gain is held, then recovers
// slowly: a gain that moved within each wave would itself distort.
constexpr float kLimiterThreshold = 0.9f;
// Both times are in seconds; at 44100 Hz the hold lasts about 1323 frames.
constexpr float kLimiterHold = 0.03f;
constexpr float kLimiterRelease = 0.15f;
}  // namespace

AudioMixer::AudioMixer(int sampleRate) : shared_(std::make_shared<Shared>()) {
    shared_->sampleRate = sampleRate > 0 ? sampleRate : kDefaultSampleRate;
}

void AudioMixer::SetMasterVolume(float volume) {
    std::lock_guard lock(shared_->mutex);
    shared_->masterVolume = std::clamp(volume, 0.0f, 1.0f);
}

float AudioMixer::MasterVolume() const {
    std::lock_guard lock(shared_->mutex);
    return shared_->masterVolume;
}

void AudioMixer::Replace(const std::shared_ptr<const AudioClip>& from,
                         const std::shared_ptr<const AudioClip>& to) {
    // A null `from` would match every player that has no clip.
    if (!from || from == to) return;
    std::lock_guard lock(shared_->mutex);
    for (AudioPlayer* player : shared_->players) player->ReplaceLocked(from, to);
}

void AudioMixer::Mix(float* out, int frames) {
    if (!out || frames <= 0) return;
    std::fill(out, out + size_t(frames) * kChannels, 0.0f);
    Shared& s = *shared_;
    std::lock_guard lock(s.mutex);
    for (AudioPlayer* player : s.players) player->MixInto(out, frames);

    // The share of the remaining gap to 1 closed per frame; after kLimiterRelease seconds about
    // 63% is closed.
    const float release = 1.0f - std::exp(-1.0f / (kLimiterRelease * float(s.sampleRate)));
    const float masterStart = s.appliedMaster;
    const float masterStep = (s.masterVolume - masterStart) / float(frames);
    const int holdFrames = int(kLimiterHold * float(s.sampleRate));
    float gain = s.limiterGain;
    int hold = s.limiterHold;
    for (int i = 0; i < frames; ++i) {
        // Counting from i + 1 makes the last frame land on the target: from 1 to 0 over 4 frames
        // gives 0.75, 0.5, 0.25, 0.
        const float master = masterStart + masterStep * float(i + 1);
        float& left = out[2 * size_t(i)];
        float& right = out[2 * size_t(i) + 1];
        left *= master;
        right *= master;
        // Instant attack: the gain drops on the very sample that would overshoot.
        const float peak = std::max(std::fabs(left), std::fabs(right));
        // A peak of 1.8 needs a gain of 0.5. Both channels share it, which keeps the stereo
        // balance.
        const float needed = peak > kLimiterThreshold ? kLimiterThreshold / peak : 1.0f;
        // Equality counts too, so a steady run of equal peaks keeps restarting the hold.
        if (needed <= gain) {
            gain = needed;
            hold = holdFrames;
        } else if (hold > 0) {
            --hold;
        } else {
            gain = std::min(needed, gain + (1.0f - gain) * release);
        }
        left = std::clamp(left * gain, -1.0f, 1.0f);
        right = std::clamp(right * gain, -1.0f, 1.0f);
    }
    s.limiterGain = gain;
    s.limiterHold = hold;
    s.appliedMaster = s.masterVolume;
}

}  // namespace sn
