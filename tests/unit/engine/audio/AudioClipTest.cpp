/*
 * Checks how clips are decoded from bytes, loaded from disk and resampled. Most inputs are built
 * in memory with MakeWav or Sine, so the expected samples and levels are known beforehand; the
 * last two tests read the built music instead. Decode answers with a bool, a clip and an error
 * string, and the tests hold the three to agree: success fills the clip, failure leaves it empty
 * and gives a reason. Load returns just a clip, so its failure is looked for in the captured log.
 */
#include "engine/audio/AudioClip.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "AudioTestUtil.h"

namespace sn {
namespace {

using test::MakeWav;

struct WavCase {
    const char* name;
    int channels;
    int bits;
    int format;
    bool extensible;
    // Largest error allowed per sample, which follows the step of the format: 8 bits step by about
    // 1/127, so they need 1e-2, 16 bits by 1/32767, and float must come back exactly.
    float tolerance;
};

class WavDecoding : public testing::TestWithParam<WavCase> {};

TEST_P(WavDecoding, RecoversTheSamples) {
    const WavCase& c = GetParam();
    // Six values make whole frames in mono (6) and in stereo (3), and -1.0 and 0.99 reach towards
    // both ends of the range.
    const std::vector<float> source = {0.0f, 0.5f, -0.5f, 0.25f, -1.0f, 0.99f};
    AudioClip clip;
    std::string error;
    ASSERT_TRUE(
        AudioClip::Decode(MakeWav(source, c.channels, 22050, c.bits, c.format, c.extensible), clip, error))
        << error;
    EXPECT_EQ(clip.Channels(), c.channels);
    EXPECT_EQ(clip.SampleRate(), 22050);
    ASSERT_EQ(clip.Samples().size(), source.size());
    for (size_t i = 0; i < source.size(); ++i) EXPECT_NEAR(clip.Samples()[i], source[i], c.tolerance) << i;
}

// GoogleTest builds the test names from these strings, so each must be unique and hold just
// letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Formats, WavDecoding,
    testing::Values(WavCase{"pcm16mono", 1, 16, 1, false, 1e-4f},
                    WavCase{"pcm16stereo", 2, 16, 1, false, 1e-4f}, WavCase{"pcm8", 1, 8, 1, false, 1e-2f},
                    WavCase{"pcm24", 2, 24, 1, false, 1e-6f}, WavCase{"pcm32", 1, 32, 1, false, 1e-6f},
                    WavCase{"float32", 2, 32, 3, false, 0.0f}, WavCase{"extensible", 1, 16, 1, true, 1e-4f}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(AudioClip, FoldsManyChannelsToStereo) {
    // Four channels: 1 and 3 go left, 2 and 4 right, averaged.
    const AudioClip clip({0.2f, 0.4f, 0.6f, 0.8f}, 4, 44100);
    ASSERT_EQ(clip.Channels(), 2);
    ASSERT_EQ(clip.Frames(), 1);
    // (0.2 + 0.6) / 2 = 0.4 on the left, (0.4 + 0.8) / 2 = 0.6 on the right.
    EXPECT_NEAR(clip.Samples()[0], 0.4f, 1e-6f);
    EXPECT_NEAR(clip.Samples()[1], 0.6f, 1e-6f);
}

TEST(AudioClip, RejectsDamagedFilesWithAReason) {
    const std::vector<uint8_t> good = MakeWav({0.1f, 0.2f, 0.3f, 0.4f}, 1, 22050, 16);
    // Damages one field of a valid file. The offsets follow the header MakeWav writes: format at
    // 20, channels at 22, sample rate at 24, block size at 32, bits at 34. Numbers are
    // little-endian, so for the small values the low byte is enough.
    auto withByte = [&](size_t at, uint8_t value) {
        std::vector<uint8_t> bytes = good;
        bytes[at] = value;
        return bytes;
    };
    const std::vector<std::pair<const char*, std::vector<uint8_t>>> cases = {
        {"empty", {}},
        {"not audio", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!'}},
        {"truncated data", std::vector<uint8_t>(good.begin(), good.end() - 3)},
        {"header only", std::vector<uint8_t>(good.begin(), good.begin() + 12)},
        {"no channels", withByte(22, 0)},
        {"zero sample rate",
         [&] {
             // 22050 fills more than one byte, so all four bytes of the rate are cleared to make
             // it 0.
             auto b = withByte(24, 0);
             b[25] = b[26] = b[27] = 0;
             return b;
         }()},
        {"odd bit depth", withByte(34, 12)},
        {"compressed format", withByte(20, 2)},
        {"block size lies", withByte(32, 7)},
        {"ogg garbage", {'O', 'g', 'g', 'S', 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 4, 5}},
    };
    for (const auto& [name, bytes] : cases) {
        // Starts out with a sample in it, so that Empty() below proves a failed Decode clears the
        // old contents.
        AudioClip clip(std::vector<float>{1.0f}, 1, 8000);
        std::string error;
        EXPECT_FALSE(AudioClip::Decode(bytes, clip, error)) << name;
        EXPECT_FALSE(error.empty()) << name;
        EXPECT_TRUE(clip.Empty()) << name;
    }
}

TEST(AudioClip, MissingFileGivesAnEmptyClipAndOneLogLine) {
    test::LogCapture log;
    const AudioClip clip = AudioClip::Load("/nonexistent/stacknest/click.wav");
    EXPECT_TRUE(clip.Empty());
    EXPECT_EQ(clip.Duration(), 0.0);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("click.wav"), std::string::npos);
}

TEST(AudioClip, ResamplingKeepsPitchAndLevelWithoutImages) {
    const AudioClip source(test::Sine(1000.0, 0.5, 22050, 0.5f), 1, 22050);
    const AudioClip up = source.Resampled(44100);
    ASSERT_EQ(up.SampleRate(), 44100);
    // Half a second at 22050 Hz is 11025 frames, and doubling the rate must give exactly 22050.
    EXPECT_EQ(up.Frames(), 2 * source.Frames());
    EXPECT_NEAR(up.Duration(), source.Duration(), 1e-9);
    // Away from the edges, where the kernel sees zeros.
    const size_t from = 2000, count = 40000;
    EXPECT_NEAR(test::ToneAmplitude(up.Samples(), 1, 0, 1000.0, 44100, from, count), 0.5, 0.01);
    // Linear interpolation would leave its mirror image at 22050 - 1000 Hz near -30 dB.
    EXPECT_LT(test::ToneAmplitude(up.Samples(), 1, 0, 21050.0, 44100, from, count), 0.5 * 1e-3);
    // A pair of rates with too many phases between their frames to keep their weights in a table.
    const AudioClip odd = source.Resampled(44101);
    EXPECT_NEAR(test::ToneAmplitude(odd.Samples(), 1, 0, 1000.0, 44101, from, count), 0.5, 0.01);
    EXPECT_LT(test::ToneAmplitude(odd.Samples(), 1, 0, 21050.0, 44101, from, count), 0.5 * 1e-3);
}

TEST(AudioClip, DownsamplingFiltersWhatTheNewRateCannotHold) {
    // 23.5 kHz fits at 48 kHz but not at 44.1 kHz, where it would fold to 20.6 kHz.
    const AudioClip source(test::Sine(23500.0, 0.25, 48000, 0.5f, 2), 2, 48000);
    const AudioClip down = source.Resampled(44100);
    // 12000 frames * 44100 / 48000 = 11025.
    EXPECT_EQ(down.Frames(), 11025);
    for (int channel = 0; channel < 2; ++channel) {
        EXPECT_LT(test::ToneAmplitude(down.Samples(), 2, channel, 20600.0, 44100, 1000, 9000), 0.5 * 1e-2);
    }
    // A tone that both rates can hold must keep its level, so a filter that simply silences
    // everything fails here.
    const AudioClip keep(test::Sine(440.0, 0.25, 48000, 0.5f), 1, 48000);
    EXPECT_NEAR(test::ToneAmplitude(keep.Resampled(44100).Samples(), 1, 0, 440.0, 44100, 1000, 9000), 0.5,
                0.01);
}

TEST(AudioClip, TheBuiltMusicDecodesAndLoopsSeamlessly) {
    const auto assets = test::BuiltAssets();
    const AudioClip music = AudioClip::Load((assets / "Music" / "bgm.ogg").string());
    ASSERT_FALSE(music.Empty());
    EXPECT_EQ(music.Channels(), 2);
    EXPECT_EQ(music.SampleRate(), 44100);
    EXPECT_GT(music.Duration(), 30.0);
    EXPECT_LT(music.Duration(), 60.0);
    // Across the wrap, the step between samples is no bigger than the music's own steps.
    const auto& s = music.Samples();
    const size_t frames = size_t(music.Frames());
    float largestStep = 0.0f;
    // Reads the left channel alone (index 2 * i); the step found there is the limit for both
    // channels at the wrap.
    for (size_t i = 1; i < frames; ++i)
        largestStep = std::max(largestStep, std::fabs(s[2 * i] - s[2 * (i - 1)]));
    EXPECT_LT(std::fabs(s[0] - s[2 * (frames - 1)]), largestStep);
    EXPECT_LT(std::fabs(s[1] - s[2 * (frames - 1) + 1]), largestStep);
    EXPECT_LE(test::Peak(s), 1.0f);
}

TEST(AudioClip, ATruncatedOggKeepsWhatDecodedOrFailsCleanly) {
    const auto assets = test::BuiltAssets();
    std::ifstream in(assets / "Music" / "bgm.ogg", std::ios::binary);
    ASSERT_TRUE(in);
    // The extra parentheses keep this line from being parsed as a function declaration.
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (size_t keep : {size_t(60), size_t(5000), bytes.size() / 2}) {
        AudioClip clip;
        std::string error;
        // Either outcome is accepted for a cut file, but the result, the clip and the error must
        // tell the same story.
        const bool ok = AudioClip::Decode(std::span(bytes.data(), keep), clip, error);
        EXPECT_EQ(ok, !clip.Empty()) << keep;
        EXPECT_EQ(ok, error.empty()) << keep;
        if (ok) {
            EXPECT_LT(clip.Duration(), 40.0) << keep;
        }
    }
}

}  // namespace
}  // namespace sn
