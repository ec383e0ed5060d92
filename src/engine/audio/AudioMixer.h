#pragma once
#include <memory>
#include <mutex>
#include <vector>

namespace sn {

class AudioClip;
class AudioPlayer;

// Mixes every player made on it into one interleaved stereo float stream. The audio device's
// thread calls Mix while the game drives the players on the main thread; one lock, shared
// with the players, guards both sides, so either may outlive the other.
class AudioMixer {
  public:
    static constexpr int kDefaultSampleRate = 44100;
    static constexpr int kChannels = 2;

    explicit AudioMixer(int sampleRate = kDefaultSampleRate);
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    int SampleRate() const { return shared_->sampleRate; }

    // Fills `frames` stereo frames. Overlapping sounds pass a peak limiter, so the sum never
    // clips hard; the output stays within [-1, 1].
    void Mix(float* out, int frames);

    void SetMasterVolume(float volume);
    float MasterVolume() const;

    // Every player whose clip is `from` goes on with `to` at the same place in time (a clip that
    // arrived late taking over from its stand-in; see AudioPlayer::Replace). Called from the thread
    // that drives the players.
    void Replace(const std::shared_ptr<const AudioClip>& from, const std::shared_ptr<const AudioClip>& to);

    // What the mixer and its players share.
    struct Shared {
        std::mutex mutex;
        std::vector<AudioPlayer*> players;
        int sampleRate = kDefaultSampleRate;
        float masterVolume = 1.0f;
        float appliedMaster = 1.0f;
        float limiterGain = 1.0f;
        int limiterHold = 0;
    };
    const std::shared_ptr<Shared>& SharedState() const { return shared_; }

  private:
    std::shared_ptr<Shared> shared_;
};

}  // namespace sn
