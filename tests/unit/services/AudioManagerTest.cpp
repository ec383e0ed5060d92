/*
 * Runs the audio manager in a headless engine over in-memory stores and checks the volumes it
 * applies, overlapping sounds, preloading, survival of a scene load and the samples that reach the
 * mixer. Preferences a test depends on are written before Start, which loads scene 0 and runs one
 * frame. From then on the manager is reached through its static Instance, while the library and
 * mixer are read from the engine.
 */
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TestPaths.h"
#include "engine/Engine.h"
#include "engine/audio/AudioLibrary.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/store/MemoryBackend.h"
#include "engine/store/PreferenceStore.h"
#include "engine/store/SaveStore.h"
#include "services/AudioManager.h"

namespace sn::test {
namespace {

struct AudioManagerTest : ::testing::Test {
    // Members are destroyed in reverse order of declaration, so this must stay above the engine.
    AudioMixer device;  // outlives the engine, as the platform's does
    Engine engine;
    HeadlessRunner run{engine};
    void SetUp() override {
        engine.SetStores(std::make_unique<PreferenceStore>(std::make_unique<MemoryBackend>()),
                         std::make_unique<SaveStore>(std::make_unique<MemoryBackend>()));
        // The sounds are built into the build tree's assets folder.
        engine.app.assetsDir = test::BuildPath("assets");
        // Both scenes create an AudioManager, so loading "Build" after "Load" brings in the second
        // copy that ALaterCopyRemovesItselfAndTheMusicPlaysOn needs.
        for (int i = 0; i < 2; ++i)
            engine.scenes.Register(i, i == 0 ? "Load" : "Build", [](Scene& s) {
                s.CreateNode("AudioManager")->AddComponent<AudioManager>();
            });
    }
    void Start() {
        ASSERT_TRUE(engine.scenes.LoadNow(0));
        run.Frame();
        ASSERT_NE(AudioManager::Instance, nullptr);
    }
    AudioManager& audio() { return *AudioManager::Instance; }
};

TEST_F(AudioManagerTest, StartUpAppliesTheStoredSettings) {
    struct Case {
        int music, sound;
        float musicVolume, soundVolume;
    } cases[] = {{1, 1, 0.3f, 1.0f}, {0, 1, 0.0f, 1.0f}, {1, 0, 0.3f, 0.0f}, {0, 0, 0.0f, 0.0f}};
    for (const Case& c : cases) {
        engine.Prefs().SetInt("Music", c.music);
        engine.Prefs().SetInt("Sound", c.sound);
        // The settings are checked as start-up leaves them, so each case ends the previous run and
        // loads scene 0 again with the new preferences.
        engine.Shutdown();
        Start();
        EXPECT_FLOAT_EQ(audio().MusicPlayer->Volume(), c.musicVolume) << c.music << c.sound;
        EXPECT_FLOAT_EQ(audio().SoundPlayer->Volume(), c.soundVolume) << c.music << c.sound;
        // Music switched off is muted, not stopped: with "Music" at 0 the volume is 0 and the
        // player still runs.
        EXPECT_TRUE(audio().MusicPlayer->IsPlaying());
    }
    EXPECT_EQ(engine.time.TargetFrameRate(), 60);
    EXPECT_TRUE(engine.app.quitOnBack);
}

TEST_F(AudioManagerTest, SoundsOverlapAndAMissingOnePlaysNothing) {
    Start();
    audio().PlaySound("NoSuchSound");
    EXPECT_EQ(audio().SoundPlayer->ActiveOneShots(), 0);
    audio().PlaySound("click");
    audio().PlaySound("PickUp");
    EXPECT_EQ(audio().SoundPlayer->ActiveOneShots(), 2);
}

// Every built sound is read and converted to the mixer's rate in the first frames, one a frame,
// so playing one later finds it loaded.
TEST_F(AudioManagerTest, TheSoundsAreLoadedBeforeTheyFirstPlay) {
    const std::vector<std::string> sounds = engine.Audio().library->ClipNames("Sound/");
    ASSERT_GE(sounds.size(), 5u);
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), "Sound/PickUp"), sounds.end());
    Start();
    // Start has already run one frame, so N sounds get N + 1 frames in all, enough at one sound a
    // frame.
    for (size_t i = 0; i < sounds.size(); ++i) run.Frame();
    const size_t loaded = engine.Audio().library->CachedCount();
    EXPECT_EQ(loaded, sounds.size() + 1);  // and the music
    audio().PlaySound("PickUp");
    audio().PlaySound("win");
    // An unchanged count shows that neither play had to load a clip.
    EXPECT_EQ(engine.Audio().library->CachedCount(), loaded);
    EXPECT_EQ(audio().SoundPlayer->ActiveOneShots(), 2);
}

TEST_F(AudioManagerTest, ALaterCopyRemovesItselfAndTheMusicPlaysOn) {
    Start();
    AudioManager* first = AudioManager::Instance;
    // Two floats for each of the 4410 frames, one per channel.
    float mix[2 * 4410];
    engine.Audio().mixer->Mix(mix, 4410);  // a tenth of a second of music
    const double position = first->MusicPlayer->Position();
    // The mix moves the position on by about 0.1 s; half of that leaves room for rounding.
    EXPECT_GT(position, 0.05);
    auto load = engine.scenes.LoadAsync("Build");
    run.Seconds(1.0);
    ASSERT_TRUE(load->IsDone());
    EXPECT_EQ(AudioManager::Instance, first);
    EXPECT_GE(first->MusicPlayer->Position(), position);  // not restarted
    // Null here means two things: the copy made by "Build" is gone, and the surviving manager does
    // not belong to the active scene.
    EXPECT_EQ(engine.scenes.Active()->Find("AudioManager"), nullptr);
}

TEST_F(AudioManagerTest, SoundsReachTheMixerTheAudioDevicePlays) {
    // The mixer is swapped before the scene loads, so the manager starts with this one in place.
    engine.UseMixer(&device);
    engine.Prefs().SetInt("Music", 0);  // only the sound under test
    Start();
    audio().PlaySound("click");
    std::vector<float> out(2 * 2048, 0.0f);
    device.Mix(out.data(), 2048);
    float energy = 0.0f;
    // Squares cannot cancel out as positive and negative samples would, so one non-zero sample is
    // enough.
    for (float v : out) energy += v * v;
    EXPECT_GT(energy, 0.0f);
}

}  // namespace
}  // namespace sn::test
