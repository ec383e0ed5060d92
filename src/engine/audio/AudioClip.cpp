/*
 * Turns WAV and Ogg Vorbis bytes into interleaved float samples, and decodes a streamed clip piece
 * by piece while it plays. Decode picks a decoder by the leading tags; either one hands up to
 * eight channels to the AudioClip constructor, which folds them to at most two. Stream opens a
 * decoder just to check the layout and length, then closes it and keeps the bytes. Each
 * AudioStream opens a decoder of its own over those shared bytes, so voices hold separate
 * positions. Failures come back as an empty clip with a reason in `error`, which Load logs.
 */
#include "engine/audio/AudioClip.h"
#include "engine/core/Files.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

#include "engine/audio/Resampler.h"
#include "engine/audio/StbVorbis.h"
#include "engine/core/Log.h"

namespace sn {
namespace {

// Limits on what a header may claim. They are checked before sample buffers are sized from the
// channel count.
constexpr int kMaxChannels = 8;
constexpr int kMinRate = 1000;
constexpr int kMaxRate = 384000;

uint32_t Read16(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8;
}
// Little-endian whatever the host's byte order: the bytes 44 AC 00 00 (hex) read as 0xAC44, which
// is 44100.
uint32_t Read32(const uint8_t* p) {
    return Read16(p) | Read16(p + 2) << 16;
}

// NaN or huge floats from a damaged file would poison the mix. Every decode path passes its samples
// through here, so a streamed and a whole decode of one file play the same samples.
float SafeSample(float v) {
    return std::isfinite(v) ? std::clamp(v, -1.0f, 1.0f) : 0.0f;
}

// The size test comes first, so input too short for the tag is a mismatch and is not read.
bool HasTag(std::span<const uint8_t> bytes, size_t at, const char* tag) {
    return bytes.size() >= at + 4 && std::memcmp(bytes.data() + at, tag, 4) == 0;
}

// Folds any channel count above two into stereo: even channels left, odd right.
void FoldToStereo(std::vector<float>& samples, int& channels) {
    if (channels <= 2) return;
    const size_t frames = samples.size() / size_t(channels);
    std::vector<float> stereo(frames * 2, 0.0f);
    // Each side is averaged over its own channel count, so folding cannot push samples beyond [-1,
    // 1]. With 5 channels the left gets 0, 2 and 4 at 1/3 each, the right gets 1 and 3 at 1/2
    // each.
    const int leftCount = (channels + 1) / 2;  // channels 0, 2, 4, ...
    const int rightCount = channels / 2;
    const float leftShare = 1.0f / float(leftCount);
    const float rightShare = 1.0f / float(rightCount);
    for (size_t f = 0; f < frames; ++f) {
        for (int c = 0; c < channels; ++c) {
            const float s = samples[f * size_t(channels) + size_t(c)];
            stereo[f * 2 + size_t(c % 2)] += s * (c % 2 == 0 ? leftShare : rightShare);
        }
    }
    samples = std::move(stereo);
    channels = 2;
}

// Walks all chunks first and reads the format afterwards, so the order of the format and data
// chunks does not matter. If a chunk repeats, the last one counts.
bool DecodeWav(std::span<const uint8_t> bytes, std::vector<float>& samples, int& channels, int& rate,
               std::string& error) {
    const uint8_t* fmt = nullptr;
    size_t fmtSize = 0;
    const uint8_t* data = nullptr;
    size_t dataSize = 0;
    // Chunks follow the 12-byte RIFF header; each is padded to an even length.
    for (size_t at = 12; at + 8 <= bytes.size();) {
        const size_t size = Read32(bytes.data() + at + 4);
        const size_t body = at + 8;
        // Compared by subtraction so that a huge size cannot overflow a sum; the loop condition
        // already ensures that `body` is within the file.
        if (size > bytes.size() - body) {
            error = "a chunk runs past the end of the file (truncated?)";
            return false;
        }
        if (HasTag(bytes, at, "fmt ")) {
            fmt = bytes.data() + body;
            fmtSize = size;
        } else if (HasTag(bytes, at, "data")) {
            data = bytes.data() + body;
            dataSize = size;
        }
        // A 5-byte chunk advances by 6. If the final pad byte is absent, `at` lands one past the
        // end and the loop condition stops the walk.
        at = body + size + (size & 1);
    }
    if (!fmt || fmtSize < 16) {
        error = "no format chunk";
        return false;
    }
    if (!data) {
        error = "no data chunk";
        return false;
    }
    uint32_t format = Read16(fmt);
    channels = int(Read16(fmt + 2));
    // Capped before the cast so that a rate above the int range does not turn negative; the capped
    // value then fails the kMaxRate test.
    rate = int(std::min<uint32_t>(Read32(fmt + 4), uint32_t(std::numeric_limits<int>::max())));
    const uint32_t blockAlign = Read16(fmt + 12);
    const uint32_t bits = Read16(fmt + 14);
    if (format == 0xFFFE && fmtSize >= 26) format = Read16(fmt + 24);  // extensible: the sub-format's tag
    if (channels < 1 || channels > kMaxChannels) {
        error = "unsupported channel count " + std::to_string(channels);
        return false;
    }
    if (rate < kMinRate || rate > kMaxRate) {
        error = "unsupported sample rate " + std::to_string(rate);
        return false;
    }
    const bool pcm = format == 1 && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
    const bool ieee = format == 3 && (bits == 32 || bits == 64);
    if (!pcm && !ieee) {
        error =
            "unsupported encoding (format " + std::to_string(format) + ", " + std::to_string(bits) + " bits)";
        return false;
    }
    const uint32_t bytesPerSample = bits / 8;
    // The loop below steps by bytesPerSample alone, so frames must be packed without gaps: 16-bit
    // stereo needs a block size of 4.
    if (blockAlign != bytesPerSample * uint32_t(channels)) {
        error = "block size does not match the format";
        return false;
    }
    // Rounds down to whole frames: 10 bytes of 16-bit stereo are 5 samples, of which 4 are kept. A
    // data chunk without a whole frame still succeeds and gives an empty clip.
    const size_t count = dataSize / bytesPerSample / size_t(channels) * size_t(channels);
    samples.resize(count);
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* p = data + i * bytesPerSample;
        float v = 0.0f;
        if (ieee && bits == 32) {
            uint32_t u = Read32(p);
            std::memcpy(&v, &u, 4);
        } else if (ieee) {
            const uint64_t u = uint64_t(Read32(p)) | uint64_t(Read32(p + 4)) << 32;
            double d;
            std::memcpy(&d, &u, 8);
            v = float(d);
        } else if (bits == 8) {
            // 8-bit WAV samples are unsigned with silence at 128: 0 becomes -1, 255 becomes about
            // 0.992.
            v = (float(p[0]) - 128.0f) / 128.0f;
        } else if (bits == 16) {
            v = float(int16_t(uint16_t(Read16(p)))) / 32768.0f;
        } else if (bits == 24) {
            // The three bytes go to the top of the word so that the shift back down copies the
            // sign bit: FF FF FF becomes 0xFFFFFF00, then -1.
            const int32_t s =
                int32_t((uint32_t(p[0]) << 8) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 24)) >> 8;
            v = float(s) / 8388608.0f;
        } else {
            v = float(int32_t(Read32(p))) / 2147483648.0f;
        }
        samples[i] = SafeSample(v);
    }
    return true;
}

// A decoder over the bytes (which must outlive it), or null with `error` set.
stb_vorbis* OpenVorbis(std::span<const uint8_t> bytes, std::string& error) {
    // stb_vorbis takes the length as an int, so a larger size could not be passed on intact.
    if (bytes.size() > size_t(std::numeric_limits<int>::max())) {
        error = "file too large";
        return nullptr;
    }
    int code = 0;
    stb_vorbis* vorbis = stb_vorbis_open_memory(bytes.data(), int(bytes.size()), &code, nullptr);
    if (!vorbis) error = "not a readable Ogg Vorbis stream (stb_vorbis error " + std::to_string(code) + ")";
    return vorbis;
}

// Decodes the whole stream in blocks until the decoder gives no more frames. Every exit after a
// successful open has to close the decoder.
bool DecodeVorbis(std::span<const uint8_t> bytes, std::vector<float>& samples, int& channels, int& rate,
                  std::string& error) {
    stb_vorbis* vorbis = OpenVorbis(bytes, error);
    if (!vorbis) return false;
    const stb_vorbis_info info = stb_vorbis_get_info(vorbis);
    channels = info.channels;
    rate = int(info.sample_rate);
    // A sample rate too large for int has become negative by now and fails the kMinRate test.
    if (channels < 1 || channels > kMaxChannels || rate < kMinRate || rate > kMaxRate) {
        stb_vorbis_close(vorbis);
        error = "unsupported stream layout";
        return false;
    }
    // The declared length only sizes the reservation; the loop below decides how many samples
    // there are.
    const unsigned length = stb_vorbis_stream_length_in_samples(vorbis);
    samples.clear();
    samples.reserve(size_t(length) * size_t(channels));
    std::vector<float> block(4096 * size_t(channels));
    for (;;) {
        // The buffer size is passed in floats but the result counts frames: for stereo, 8192
        // floats are offered, and a result of 1024 frames appends 2048 floats.
        const int frames =
            stb_vorbis_get_samples_float_interleaved(vorbis, channels, block.data(), int(block.size()));
        if (frames <= 0) break;
        samples.insert(samples.end(), block.begin(), block.begin() + ptrdiff_t(frames) * channels);
    }
    // A stream damaged part way keeps what decoded before the damage.
    stb_vorbis_close(vorbis);
    if (samples.empty()) {
        error = "the stream holds no audio";
        samples.clear();
        return false;
    }
    for (float& s : samples) s = SafeSample(s);
    return true;
}

}  // namespace

// An invalid shape leaves every member at its default, so the clip is empty with rate 0. Otherwise
// channels_ ends up as 1 or 2.
AudioClip::AudioClip(std::vector<float> samples, int channels, int sampleRate) {
    if (channels < 1 || sampleRate <= 0 || samples.size() % size_t(channels) != 0) return;
    FoldToStereo(samples, channels);
    samples_ = std::move(samples);
    channels_ = channels;
    sampleRate_ = sampleRate;
}

bool AudioClip::Decode(std::span<const uint8_t> bytes, AudioClip& out, std::string& error) {
    out = AudioClip();
    std::vector<float> samples;
    int channels = 0;
    int rate = 0;
    bool ok = false;
    // Bytes 4 to 7, between the two tags, hold the RIFF size, which is ignored; the chunk walk
    // relies on the real byte count.
    if (HasTag(bytes, 0, "RIFF") && HasTag(bytes, 8, "WAVE")) {
        ok = DecodeWav(bytes, samples, channels, rate, error);
    } else if (HasTag(bytes, 0, "OggS")) {
        ok = DecodeVorbis(bytes, samples, channels, rate, error);
    } else {
        error = "neither a WAV nor an Ogg Vorbis file";
    }
    if (!ok) return false;
    out = AudioClip(std::move(samples), channels, rate);
    return true;
}

AudioClip AudioClip::Load(const std::string& path) {
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(path, bytes)) {
        LogWarnF("audio: cannot read {}", path);
        return {};
    }
    AudioClip clip;
    std::string error;
    if (!Decode(bytes, clip, error)) {
        LogWarnF("audio: {}: {}", path, error);
        return {};
    }
    return clip;
}

// Unlike Decode, this takes the bytes by value because the clip keeps them.
bool AudioClip::Stream(std::vector<uint8_t> bytes, AudioClip& out, std::string& error) {
    out = AudioClip();
    if (!HasTag(bytes, 0, "OggS")) {
        error = "not an Ogg Vorbis file";
        return false;
    }
    stb_vorbis* vorbis = OpenVorbis(bytes, error);
    if (!vorbis) return false;
    const stb_vorbis_info info = stb_vorbis_get_info(vorbis);
    const unsigned length = stb_vorbis_stream_length_in_samples(vorbis);
    // The probing decoder reads from `bytes`, so it is closed before they are moved into the clip.
    stb_vorbis_close(vorbis);
    // More than two channels are refused because AudioStream::Read passes on the stream's own
    // channels without folding.
    if (info.channels < 1 || info.channels > 2 || int(info.sample_rate) < kMinRate ||
        int(info.sample_rate) > kMaxRate) {
        error = "unsupported stream layout for streaming";
        return false;
    }
    if (length == 0) {
        error = "the stream holds no audio";
        return false;
    }
    // Shared and const, so copies of the clip and all its voices read one buffer.
    out.stream_ = std::make_shared<const std::vector<uint8_t>>(std::move(bytes));
    out.streamFrames_ = int64_t(length);
    out.channels_ = info.channels;
    out.sampleRate_ = int(info.sample_rate);
    return true;
}

// For a null or unstreamed clip, or when the open fails, vorbis_ stays null: Read then returns 0
// and Seek false.
AudioStream::AudioStream(std::shared_ptr<const AudioClip> clip) : clip_(std::move(clip)) {
    if (!clip_ || !clip_->stream_) return;
    const std::vector<uint8_t>& bytes = *clip_->stream_;
    int code = 0;
    vorbis_ = stb_vorbis_open_memory(bytes.data(), int(bytes.size()), &code, nullptr);
}

AudioStream::~AudioStream() {
    if (vorbis_) stb_vorbis_close(vorbis_);
}

// `interleaved` must have room for `frames` times the clip's channels; floats past the returned
// frame count are not cleaned up or zeroed here.
int AudioStream::Read(float* interleaved, int frames) {
    if (!vorbis_ || frames <= 0) return 0;
    const int channels = clip_->channels_;
    int done = 0;
    // The decoder hands out what one packet holds; ask until the block is full or it runs dry.
    while (done < frames) {
        // For 512 stereo frames, if the first call gives 448, the next writes from float 896 on
        // and has room for 128 floats.
        const int got = stb_vorbis_get_samples_float_interleaved(
            vorbis_, channels, interleaved + size_t(done) * size_t(channels), (frames - done) * channels);
        if (got <= 0) break;
        done += got;
    }
    for (size_t i = 0; i < size_t(done) * size_t(channels); ++i) interleaved[i] = SafeSample(interleaved[i]);
    return done;
}

bool AudioStream::Seek(int64_t frame) {
    if (!vorbis_) return false;
    if (frame <= 0) return stb_vorbis_seek_start(vorbis_) != 0;
    // stb_vorbis takes an unsigned frame number, so a larger one is refused before the cast could
    // wrap it to a wrong place.
    if (frame > int64_t(std::numeric_limits<unsigned>::max()) || !stb_vorbis_seek(vorbis_, unsigned(frame))) {
        stb_vorbis_seek_start(vorbis_);
        return false;
    }
    return true;
}

// Carries just the rate and the flag: Empty() is true, and Frames() and Duration() are 0.
AudioClip AudioClip::Pending(int sampleRate) {
    AudioClip clip;
    clip.pending_ = true;
    clip.sampleRate_ = sampleRate;
    return clip;
}

AudioClip AudioClip::Resampled(int sampleRate) const {
    // A streamed clip is opened at the mixer's rate (AudioLibrary decodes any other whole).
    if (Empty() || Streamed() || sampleRate <= 0 || sampleRate == sampleRate_) {
        // A plain copy keeps the pending flag and the streamed bytes, which the converting path
        // would drop.
        AudioClip copy = *this;
        return copy;
    }
    return Resampled(Resampler(sampleRate_, sampleRate));
}

AudioClip AudioClip::Resampled(const Resampler& resampler) const {
    // Given a 48000 to 44100 converter, a clip at 22050 goes to the other overload, which builds a
    // 22050 to 44100 one and calls back here with matching rates.
    if (resampler.FromRate() != sampleRate_) return Resampled(resampler.ToRate());
    if (Empty() || Streamed() || resampler.ToRate() == sampleRate_) {
        AudioClip copy = *this;
        return copy;
    }
    return AudioClip(resampler.Convert(samples_, channels_), channels_, resampler.ToRate());
}

}  // namespace sn
