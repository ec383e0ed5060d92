#include "engine/audio/AudioLibrary.h"

#include <gtest/gtest.h>

#include "AudioTestUtil.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioPlayer.h"

namespace sn {
namespace {

class AudioLibraryTest : public testing::Test {
  protected:
    void SetUp() override {
        test::WriteFile(dir.path / "Sound" / "click.wav",
                        test::MakeWav(test::Sine(1000.0, 0.1, 22050), 1, 22050, 16));
        test::WriteFile(dir.path / "Music" / "theme.wav",
                        test::MakeWav(test::Sine(220.0, 0.5, 44100, 0.5f, 2), 2, 44100, 16));
        test::WriteFile(dir.path / "Sound" / "broken.wav", {'R', 'I', 'F', 'F', 1, 2, 3});
    }
    test::TempDir dir;
    test::LogCapture log;
};

TEST_F(AudioLibraryTest, MapsNamesToFilesAtTheMixerRate) {
    AudioLibrary library(dir.path.string());
    const auto click = library.Get("Sound/click");
    ASSERT_FALSE(click->Empty());
    EXPECT_EQ(click->SampleRate(), 44100);
    EXPECT_NEAR(click->Duration(), 0.1, 1e-3);
    const auto theme = library.Get("Music/theme");
    ASSERT_FALSE(theme->Empty());
    EXPECT_EQ(theme->Channels(), 2);
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(AudioLibraryTest, LoadsEachClipOnce) {
    AudioLibrary library(dir.path.string());
    const auto first = library.Get("Sound/click");
    std::filesystem::remove(dir.path / "Sound" / "click.wav");
    EXPECT_EQ(library.Get("Sound/click"), first);
    EXPECT_EQ(library.CachedCount(), 1u);
    // A new root forgets what was loaded from the old one.
    library.SetRoot((dir.path / "elsewhere").string());
    EXPECT_EQ(library.CachedCount(), 0u);
    EXPECT_TRUE(library.Get("Sound/click")->Empty());
}

TEST_F(AudioLibraryTest, BadNamesAndFilesGiveEmptyClipsLoggedOnce) {
    AudioLibrary library(dir.path.string());
    for (const char* name : {"Sound/missing", "Sound/broken", "Texture/click", "Sound/../Music/theme",
                             "Sound/", "", "click", "Music/a/b"}) {
        SCOPED_TRACE(name);
        log.lines.clear();
        ASSERT_NE(library.Get(name), nullptr);
        EXPECT_TRUE(library.Get(name)->Empty());
        EXPECT_EQ(log.lines.size(), 1u);
    }
}

// The web build's music arrives after the game has started it: until then its player keeps time
// in silence, and then plays on from there, as if the file had been there all along.
TEST_F(AudioLibraryTest, AClipExpectedLaterPlaysFromWhereItsTimeHasGotToWhenItArrives) {
    AudioMixer mixer;
    AudioLibrary library(dir.path.string());
    library.ExpectLater("Music/late");
    library.ExpectLater("Music/garbled");
    const auto pending = library.Get("Music/late");
    EXPECT_TRUE(pending->Pending());
    EXPECT_TRUE(pending->Empty());
    EXPECT_EQ(library.Get("Music/late"), pending);
    AudioPlayer looping(mixer), once(mixer), paused(mixer), garbled(mixer);
    for (AudioPlayer* p : {&looping, &once, &paused}) p->SetClip(pending);
    looping.SetLoop(true);
    looping.Play();
    once.Play();
    garbled.SetClip(library.Get("Music/garbled"));
    garbled.Play();
    std::vector<float> out(441 * 2);
    for (int i = 0; i < 120; ++i) {  // 1.2 s
        mixer.Mix(out.data(), 441);
        ASSERT_EQ(test::Peak(out), 0.0f);
    }
    EXPECT_NEAR(looping.Position(), 1.2, 1e-9);
    EXPECT_TRUE(looping.IsPlaying());
    EXPECT_TRUE(log.lines.empty());

    // Half a second whose left channel rises from 0 to 0.5, so a sample tells where it was taken.
    const int frames = 22050;
    std::vector<float> ramp(size_t(frames) * 2);
    for (int f = 0; f < frames; ++f) ramp[size_t(f) * 2] = 0.5f * float(f) / float(frames);
    test::WriteFile(dir.path / "Music" / "late.wav", test::MakeWav(ramp, 2, 44100, 16));
    library.Arrived("Music/late", mixer);
    const auto arrived = library.Get("Music/late");
    EXPECT_FALSE(arrived->Pending());
    EXPECT_EQ(looping.Clip(), arrived);
    // 1.2 s into a loop of 0.5 s is 0.2 s in; the one that does not loop has played out, the
    // paused one waits at the start.
    EXPECT_NEAR(looping.Position(), 0.2, 1e-9);
    EXPECT_FALSE(once.IsPlaying());
    EXPECT_FALSE(paused.IsPlaying());
    EXPECT_NEAR(paused.Position(), 0.0, 1e-9);
    mixer.Mix(out.data(), 441);
    EXPECT_NEAR(out[0], 0.5f * 0.4f, 2e-3);
    EXPECT_GT(out[2 * 440], out[0]);

    // A file that arrives damaged silences its players, with one line; it is not expected again.
    test::WriteFile(dir.path / "Music" / "garbled.wav", {'R', 'I', 'F', 'F', 9, 9});
    library.Arrived("Music/garbled", mixer);
    EXPECT_FALSE(garbled.IsPlaying());
    EXPECT_TRUE(library.Get("Music/garbled")->Empty());
    EXPECT_FALSE(library.Get("Music/garbled")->Pending());
    EXPECT_EQ(log.lines.size(), 1u);
    library.Arrived("Music/garbled", mixer);
    EXPECT_EQ(log.lines.size(), 1u);
}

TEST(AudioLibraryAssets, EverySoundOfTheGameIsBuilt) {
    const auto assets = test::BuiltAssets();
    test::LogCapture log;
    AudioLibrary library(assets.string());
    for (const char* name :
         {"click", "PickUp", "LayDown", "error", "synthesis", "win", "getCoin", "buy", "prop"}) {
        SCOPED_TRACE(name);
        const auto clip = library.Get(std::string("Sound/") + name);
        ASSERT_FALSE(clip->Empty());
        EXPECT_EQ(clip->SampleRate(), 44100);
        EXPECT_GT(clip->Duration(), 0.05);
        EXPECT_LT(clip->Duration(), 4.0);
        const float peak = test::Peak(clip->Samples());
        EXPECT_GT(peak, 0.2f);
        EXPECT_LT(peak, 0.95f);
        // Starts and ends on silence: no click when it starts or stops.
        EXPECT_LT(std::fabs(clip->Samples().front()), 0.01f);
        EXPECT_LT(std::fabs(clip->Samples().back()), 0.01f);
    }
    EXPECT_FALSE(library.Get("Music/bgm")->Empty());
    EXPECT_TRUE(log.lines.empty());
}

}  // namespace
}  // namespace sn
