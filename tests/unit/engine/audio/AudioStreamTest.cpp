#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "AudioTestUtil.h"
#include "engine/audio/AudioLibrary.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioPlayer.h"

namespace sn {
namespace {

constexpr int kRate = 44100;

std::vector<uint8_t> MusicBytes() {
    std::ifstream in(test::BuiltAssets() / "Music" / "bgm.ogg", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Track {
    AudioMixer mixer{kRate};
    AudioPlayer player{mixer};
    explicit Track(std::shared_ptr<const AudioClip> clip) {
        player.SetClip(std::move(clip));
        player.SetLoop(true);
        player.Play();
    }
    std::vector<float> Block(int frames) {
        std::vector<float> out(size_t(frames) * 2);
        mixer.Mix(out.data(), frames);
        return out;
    }
};

// The streamed music must be the very samples of the decoded one: from the start, across the
// loop's wrap, and after a jump.
TEST(AudioStream, PlaysTheSamplesOfTheWholeDecodeAcrossTheLoop) {
    const std::vector<uint8_t> bytes = MusicBytes();
    ASSERT_FALSE(bytes.empty()) << "the built music is not there";
    auto whole = std::make_shared<AudioClip>();
    std::string error;
    ASSERT_TRUE(AudioClip::Decode(bytes, *whole, error)) << error;
    auto streamed = std::make_shared<AudioClip>();
    ASSERT_TRUE(AudioClip::Stream(bytes, *streamed, error)) << error;
    ASSERT_TRUE(streamed->Streamed());
    EXPECT_TRUE(streamed->Samples().empty());
    EXPECT_EQ(streamed->Frames(), whole->Frames());
    EXPECT_EQ(streamed->Channels(), whole->Channels());

    Track a(whole), b(streamed);
    // Odd block sizes, so blocks and the decoder's packets never line up.
    const int64_t total = whole->Frames() + kRate * 3;
    int64_t done = 0;
    for (int i = 0; done < total; ++i) {
        const int frames = 997 + (i % 7) * 311;
        ASSERT_EQ(a.Block(frames), b.Block(frames)) << "at frame " << done;
        done += frames;
    }
    EXPECT_NEAR(a.player.Position(), b.player.Position(), 1e-9);
    a.player.SetPosition(12.5);
    b.player.SetPosition(12.5);
    EXPECT_NEAR(b.player.Position(), 12.5, 1e-4);
    for (int i = 0; i < 20; ++i) ASSERT_EQ(a.Block(1500), b.Block(1500)) << "after the jump, block " << i;
}

// Damage after the headers: what decodes plays, then the voice ends or starts over, and the
// mixer never hangs on a stream that yields nothing.
TEST(AudioStream, ADamagedStreamPlaysWhatItHasAndNeverHangs) {
    std::vector<uint8_t> bytes = MusicBytes();
    ASSERT_FALSE(bytes.empty()) << "the built music is not there";
    for (size_t keep : {size_t(5000), bytes.size() / 3}) {
        auto clip = std::make_shared<AudioClip>();
        std::string error;
        if (!AudioClip::Stream(std::vector<uint8_t>(bytes.begin(), bytes.begin() + ptrdiff_t(keep)), *clip,
                               error))
            continue;  // refused at the headers: decoded whole (or not at all) instead
        for (bool loop : {true, false}) {
            Track t(clip);
            t.player.SetLoop(loop);
            for (int i = 0; i < 2000; ++i) t.Block(4096);  // three minutes of mixing
            if (!loop) {
                EXPECT_FALSE(t.player.IsPlaying()) << keep;
            }
        }
    }
    auto none = std::make_shared<AudioClip>();
    std::string error;
    EXPECT_FALSE(AudioClip::Stream({'R', 'I', 'F', 'F'}, *none, error));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(none->Empty());
}

// The music that arrives late is streamed too: it must join at the very sample the whole decode
// plays at that time.
TEST(AudioStream, MusicArrivingLateJoinsTheWholeDecodeAtItsTime) {
    const std::vector<uint8_t> bytes = MusicBytes();
    ASSERT_FALSE(bytes.empty()) << "the built music is not there";
    test::TempDir dir;
    AudioMixer mixer{kRate};
    AudioLibrary library(dir.path.string(), kRate);
    library.ExpectLater("Music/bgm");
    AudioPlayer late(mixer);
    late.SetClip(library.Get("Music/bgm"));
    late.SetLoop(true);
    late.Play();
    std::vector<float> out(1500 * 2);
    for (int i = 0; i < 400; ++i) mixer.Mix(out.data(), 1500);  // 13.6 s
    test::WriteFile(dir.path / "Music" / "bgm.ogg", bytes);
    library.Arrived("Music/bgm", mixer);
    ASSERT_TRUE(late.Clip()->Streamed());

    auto whole = std::make_shared<AudioClip>();
    std::string error;
    ASSERT_TRUE(AudioClip::Decode(bytes, *whole, error)) << error;
    Track reference(whole);
    reference.player.SetPosition(double(400 * 1500 % whole->Frames()) / kRate);
    EXPECT_NEAR(late.Position(), reference.player.Position(), 1e-9);
    for (int i = 0; i < 10; ++i) {
        mixer.Mix(out.data(), 1500);
        ASSERT_EQ(out, reference.Block(1500)) << "block " << i;
    }
}

TEST(AudioStream, TheLibraryStreamsMusicAndDecodesSounds) {
    const auto assets = test::BuiltAssets();
    ASSERT_FALSE(MusicBytes().empty()) << "the built music is not there";
    AudioLibrary library(assets.string(), kRate);
    EXPECT_TRUE(library.Get("Music/bgm")->Streamed());
    const auto sound = library.Get("Sound/LayDown");
    EXPECT_FALSE(sound->Empty());
    EXPECT_FALSE(sound->Streamed());
}

}  // namespace
}  // namespace sn
