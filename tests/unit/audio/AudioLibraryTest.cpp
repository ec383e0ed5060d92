/*
 * Checks how sound names become decoded clips: lookup below a root folder, conversion to one
 * sample rate, caching, and the empty clip that answers a bad name or file. The fixture writes
 * small WAV files to a temporary folder and captures the log, and its tests each open their own
 * library on that folder. The last test reads the built game assets instead.
 */
#include "engine/audio/AudioLibrary.h"

#include <gtest/gtest.h>

#include "AudioTestUtil.h"

namespace sn {
namespace {

class AudioLibraryTest : public testing::Test {
  protected:
    void SetUp() override {
        test::WriteFile(dir.path / "Sound" / "click.wav",
                        test::MakeWav(test::Sine(1000.0, 0.1, 22050), 1, 22050, 16));
        test::WriteFile(dir.path / "Music" / "theme.wav",
                        test::MakeWav(test::Sine(220.0, 0.5, 44100, 0.5f, 2), 2, 44100, 16));
        // Seven bytes, too short for a WAV header: the file exists but cannot be decoded.
        test::WriteFile(dir.path / "Sound" / "broken.wav", {'R', 'I', 'F', 'F', 1, 2, 3});
    }
    test::TempDir dir;
    test::LogCapture log;
};

TEST_F(AudioLibraryTest, MapsNamesToFilesAtTheMixerRate) {
    AudioLibrary library(dir.path.string());
    const auto click = library.Get("Sound/click");
    ASSERT_FALSE(click->Empty());
    // The file was written at 22050 Hz, so 44100 here means it was resampled, and the duration
    // below shows that it still plays equally long.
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
    // With the file gone, only the cache can still give the same clip.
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
        // Cleared for each name, so the one line counted below covers both Get calls: the second
        // must stay quiet.
        log.lines.clear();
        ASSERT_NE(library.Get(name), nullptr);
        EXPECT_TRUE(library.Get(name)->Empty());
        EXPECT_EQ(log.lines.size(), 1u);
    }
}

TEST(AudioLibraryAssets, EverySoundOfTheGameIsBuilt) {
    const auto assets = test::BuiltAssets();
    if (assets.empty()) GTEST_SKIP() << "STACKNEST_BUILD_DIR is not set";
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
