/*
 * Gives the audio tests inputs with known contents and the means to measure what comes out. Sample
 * vectors are interleaved: channel c of frame i sits at i * channels + c. Tones from Sine become
 * clips or WAV bytes, and ToneAmplitude reads their level back on the same scale as the amplitude
 * they were made with. LogCapture and TempDir work by scope, setting up in the constructor and
 * undoing it in the destructor.
 */
#pragma once
#include <unistd.h>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "TestPaths.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

namespace sn::test {

inline std::vector<float> Sine(double freq, double seconds, int rate, float amp = 0.5f, int channels = 1) {
    // Any fraction of a frame is cut off.
    const size_t frames = size_t(seconds * rate);
    std::vector<float> out(frames * size_t(channels));
    for (size_t i = 0; i < frames; ++i) {
        for (int c = 0; c < channels; ++c)
            out[i * size_t(channels) + size_t(c)] =
                amp * float(std::sin(2.0 * M_PI * freq * double(i) / rate));
    }
    return out;
}

inline std::shared_ptr<const AudioClip> SineClip(double freq, double seconds, int rate = 44100,
                                                 float amp = 0.5f) {
    return std::make_shared<const AudioClip>(Sine(freq, seconds, rate, amp), 1, rate);
}

// Amplitude of one frequency in one channel of an interleaved buffer (Goertzel).
inline double ToneAmplitude(const std::vector<float>& samples, int channels, int channel, double freq,
                            int rate, size_t firstFrame = 0, size_t frameCount = 0) {
    const size_t total = samples.size() / size_t(channels);
    // A frameCount of 0 means up to the end, and one that is too long is cut short. firstFrame
    // must lie below `end`, as the result is divided by their difference.
    const size_t end = frameCount ? std::min(total, firstFrame + frameCount) : total;
    const double w = 2.0 * M_PI * freq / rate;
    const double coeff = 2.0 * std::cos(w);
    double s1 = 0.0, s2 = 0.0;
    for (size_t i = firstFrame; i < end; ++i) {
        const double s = samples[i * size_t(channels) + size_t(channel)] + coeff * s1 - s2;
        s2 = s1;
        s1 = s;
    }
    const double power = s1 * s1 + s2 * s2 - coeff * s1 * s2;
    // A tone of amplitude A over N frames of whole cycles has magnitude A * N / 2: 0.3 over 8820
    // frames gives 1323, and 2 * 1323 / 8820 = 0.3. Rounding can push the power of an absent tone
    // just below 0, hence the max.
    return 2.0 * std::sqrt(std::max(0.0, power)) / double(end - firstFrame);
}

inline float Peak(const std::vector<float>& samples) {
    float peak = 0.0f;
    for (float s : samples) peak = std::max(peak, std::fabs(s));
    return peak;
}

// A WAV file in memory. format 1 is integer PCM, 3 float; `extensible` wraps it in
// WAVE_FORMAT_EXTENSIBLE.
inline std::vector<uint8_t> MakeWav(const std::vector<float>& samples, int channels, int rate, int bits,
                                    int format = 1, bool extensible = false) {
    std::vector<uint8_t> out;
    // Little-endian, low byte first: put(0xFFFE, 2) appends FE, then FF.
    auto put = [&](uint64_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) out.push_back(uint8_t(v >> (8 * i)));
    };
    auto tag = [&](const char* t) { out.insert(out.end(), t, t + 4); };
    const int bytesPerSample = bits / 8;
    const uint32_t dataBytes = uint32_t(samples.size()) * uint32_t(bytesPerSample);
    const uint32_t fmtBytes = extensible ? 40 : 16;
    tag("RIFF");
    // Counts what follows this field. Four 16-bit mono samples give 4 + 8 + 16 + 8 + 8 = 44, in a
    // file of 52 bytes.
    put(4 + 8 + fmtBytes + 8 + dataBytes, 4);
    tag("WAVE");
    tag("fmt ");
    put(fmtBytes, 4);
    put(extensible ? 0xFFFE : uint32_t(format), 2);
    put(uint32_t(channels), 2);
    put(uint32_t(rate), 4);
    put(uint32_t(rate * channels * bytesPerSample), 4);
    put(uint32_t(channels * bytesPerSample), 2);
    put(uint32_t(bits), 2);
    if (extensible) {
        // The 22 bytes that follow: 2 for the valid bits, 4 for the channel mask and 16 for the
        // sub-format, which starts with the real format code.
        put(22, 2);
        put(uint32_t(bits), 2);
        put(0, 4);
        put(uint32_t(format), 2);
        for (int i = 0; i < 14; ++i) out.push_back(0);
    }
    tag("data");
    put(dataBytes, 4);
    for (float s : samples) {
        if (format == 3) {
            uint32_t u;
            std::memcpy(&u, &s, 4);
            put(u, 4);
        } else if (bits == 8) {
            // 8-bit WAV samples are unsigned around 128: 0.0 becomes 128 and -1.0 becomes 1.
            put(uint8_t(std::lround(s * 127.0f) + 128), 1);
        } else {
            const double scale = double((1ll << (bits - 1)) - 1);
            // Nothing is clamped, so samples must stay within -1 to 1. At 16 bits, -1.0 becomes
            // -32767, whose low two bytes are 01 80.
            put(uint64_t(int64_t(std::llround(s * scale))), bytesPerSample);
        }
    }
    return out;
}

inline void WriteFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    std::filesystem::create_directories(path.parent_path());
    // The temporary stream closes at the end of the statement, so the file can be read straight
    // afterwards.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// Collects log lines for the life of the object.
class LogCapture {
  public:
    LogCapture() {
        // The sink keeps a pointer to this object, which must therefore stay where it is.
        SetLogSink([this](LogLevel level, std::string_view message) {
            if (level != LogLevel::Info) lines.emplace_back(message);
        });
    }
    // Installs an empty sink, not the previous one, so captures cannot be nested.
    ~LogCapture() { SetLogSink({}); }
    std::vector<std::string> lines;
};

// A fresh directory under the system's temporary folder, removed afterwards.
class TempDir {
  public:
    TempDir() {
        static int counter = 0;
        // The process id separates test processes running side by side, the counter the folders
        // within one.
        path = std::filesystem::temp_directory_path() /
               ("stacknest-audio-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::create_directories(path);
    }
    ~TempDir() {
        // With an error code remove_all reports failure without throwing, which a destructor must
        // not do.
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::filesystem::path path;
};

// The asset folder of this build.
inline std::filesystem::path BuiltAssets() {
    return BuildPath("assets");
}

}  // namespace sn::test
