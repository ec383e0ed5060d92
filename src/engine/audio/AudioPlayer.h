#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"

namespace sn {

// One audio player: a clip that plays, pauses, stops and loops, with a volume and a play
// position, plus any number of one-shot sounds that overlap on top of it. A music player
// and a sound player are two of these. Clips are expected at the mixer's sample rate
// (AudioLibrary converts them at load); an empty clip plays nothing.
// Every method may be called while the mixer runs on the audio thread.
class AudioPlayer {
  public:
    // The most one-shots that sound at once; a new one beyond this replaces the oldest.
    static constexpr size_t kMaxOneShots = 24;

    explicit AudioPlayer(AudioMixer& mixer);
    ~AudioPlayer();
    AudioPlayer(const AudioPlayer&) = delete;
    AudioPlayer& operator=(const AudioPlayer&) = delete;

    // Replaces the clip; playback stops and the position returns to the start.
    void SetClip(std::shared_ptr<const AudioClip> clip);
    std::shared_ptr<const AudioClip> Clip() const;

    void SetLoop(bool loop);
    bool Loop() const;
    // 0 (silent) to 1; applies to the clip and to one-shots, ramped over one mix block.
    void SetVolume(float volume);
    float Volume() const;

    // Plays the clip from the current position; when it is already playing, from the start.
    void Play();
    // Holds the position.
    void Pause();
    // Ends the clip and every one-shot, and rewinds.
    void Stop();
    // True while the clip plays (one-shots not counted). A clip that is not looping stops
    // by itself at its end and rewinds.
    bool IsPlaying() const;

    void PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale = 1.0f);
    int ActiveOneShots() const;

    // Seconds into the clip.
    double Position() const;
    // Clamped to the clip; ignored without a clip.
    void SetPosition(double seconds);

  private:
    friend class AudioMixer;
    struct Voice {
        std::shared_ptr<const AudioClip> clip;
        int64_t frame = 0;
        float scale = 1.0f;
        std::unique_ptr<AudioStream> stream;  // a streamed clip's decoder, at `frame`

        Voice() = default;
        Voice(std::shared_ptr<const AudioClip> c, float s);
        // Back to the clip's start.
        void Rewind();
    };
    // Called by the mixer with the lock held; adds this player's sound to `out`.
    void MixInto(float* out, int frames);
    // Called by the mixer with the lock held: when this player's clip is `from`, `to` takes its
    // place at the frame reached so far (wrapped when looping; past the end of a clip that does not
    // loop, it has played out). The new clip's decoder opens and seeks here, under the lock: this
    // happens once for a clip that arrives late, never in the steady mix.
    void ReplaceLocked(const std::shared_ptr<const AudioClip>& from,
                       const std::shared_ptr<const AudioClip>& to);
    // Adds one voice; returns false once a voice that does not loop has ended.
    static bool MixVoice(Voice& voice, bool loop, float* out, int frames, float gainStart, float gainEnd);
    bool MixStream(Voice& voice, bool loop, float* out, int frames, float gainStart, float gainEnd);
    // Adds `run` frames of `src` (in `channels`) at frame `done` of the block being mixed.
    static void Add(const float* src, int channels, int run, float* out, int done, int frames,
                    float gainStart, float gainEnd, float scale);
    // Decoded blocks of streamed voices pass through here (the mixer's lock guards it).
    std::vector<float> streamBlock_;
    bool Silent() const;

    std::shared_ptr<AudioMixer::Shared> shared_;
    Voice main_;
    std::vector<Voice> oneShots_;
    bool playing_ = false;
    bool loop_ = false;
    float volume_ = 1.0f;
    float appliedVolume_ = 1.0f;
};

}  // namespace sn
