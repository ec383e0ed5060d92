#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace sn {

// Decoded audio: interleaved float samples, one or two channels. An empty clip plays as
// silence, so a clip that failed to load needs no special case anywhere.
class AudioClip {
  public:
    AudioClip() = default;
    // More than two channels are folded down to stereo; invalid shapes give an empty clip.
    AudioClip(std::vector<float> samples, int channels, int sampleRate);

    // Decodes a WAV (PCM 8/16/24/32-bit or float) or Ogg Vorbis file held in memory.
    // Returns false with `error` set, leaving `out` empty, when the bytes are neither.
    static bool Decode(std::span<const uint8_t> bytes, AudioClip& out, std::string& error);
    // Reads and decodes a file; a missing or corrupt file gives an empty clip and one log line.
    static AudioClip Load(const std::string& path);

    // The same sound at another sample rate, band-limited (windowed sinc).
    AudioClip Resampled(int sampleRate) const;

    bool Empty() const { return samples_.empty(); }
    int Channels() const { return channels_; }
    int SampleRate() const { return sampleRate_; }
    int64_t Frames() const { return channels_ > 0 ? int64_t(samples_.size()) / channels_ : 0; }
    double Duration() const { return sampleRate_ > 0 ? double(Frames()) / sampleRate_ : 0.0; }
    const std::vector<float>& Samples() const { return samples_; }

  private:
    std::vector<float> samples_;
    int channels_ = 0;
    int sampleRate_ = 0;
};

}  // namespace sn
