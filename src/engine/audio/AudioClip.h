#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

struct stb_vorbis;

namespace sn {

class Resampler;

// Decoded audio: interleaved float samples, one or two channels. An empty clip plays as
// silence, so a clip that failed to load needs no special case anywhere.
// A streamed clip keeps its Ogg Vorbis bytes instead and is decoded as it plays, a block at a
// time, by an AudioStream per voice: long music costs its file size, not ten times it in floats,
// and nothing is decoded up front.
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
    // A streamed clip over Ogg Vorbis bytes of one or two channels; false with `error` set when
    // the bytes do not open as such a stream.
    static bool Stream(std::vector<uint8_t> bytes, AudioClip& out, std::string& error);

    // The same sound at another sample rate, band-limited (windowed sinc).
    AudioClip Resampled(int sampleRate) const;
    // The same with a converter made before (its kernel takes a while to build), when it converts
    // from this clip's rate; another rate gets a converter of its own.
    AudioClip Resampled(const Resampler& resampler) const;

    // Stands in for a clip whose file has not arrived yet (the web build downloads the music after
    // the first frame). It is empty, but a player keeps time on it: when the clip arrives it takes
    // over from where that time has got to.
    static AudioClip Pending(int sampleRate);
    bool Pending() const { return pending_; }

    bool Empty() const { return samples_.empty() && !stream_; }
    bool Streamed() const { return stream_ != nullptr; }
    int Channels() const { return channels_; }
    int SampleRate() const { return sampleRate_; }
    // For a streamed clip, the length its stream declares.
    int64_t Frames() const {
        if (stream_) return streamFrames_;
        return channels_ > 0 ? int64_t(samples_.size()) / channels_ : 0;
    }
    double Duration() const { return sampleRate_ > 0 ? double(Frames()) / sampleRate_ : 0.0; }
    const std::vector<float>& Samples() const { return samples_; }

  private:
    friend class AudioStream;
    std::vector<float> samples_;
    std::shared_ptr<const std::vector<uint8_t>> stream_;  // the Ogg Vorbis bytes of a streamed clip
    int64_t streamFrames_ = 0;
    int channels_ = 0;
    int sampleRate_ = 0;
    bool pending_ = false;
};

// Decodes a streamed clip from its start on, block by block; one per playing voice. Reads are
// clamped to [-1, 1] like a whole decode, so both play the same samples.
class AudioStream {
  public:
    explicit AudioStream(std::shared_ptr<const AudioClip> clip);
    ~AudioStream();
    AudioStream(const AudioStream&) = delete;
    AudioStream& operator=(const AudioStream&) = delete;

    // Up to `frames` frames in the clip's channels; fewer only at the end of the stream or where it
    // is damaged, 0 after that.
    int Read(float* interleaved, int frames);
    // To a frame from the start; false (and at the start) when the stream cannot seek there.
    bool Seek(int64_t frame);

  private:
    std::shared_ptr<const AudioClip> clip_;  // keeps the bytes the decoder reads alive
    stb_vorbis* vorbis_ = nullptr;
};

}  // namespace sn
