/*
 * Drives a mixer by hand, without an audio device: a test starts sounds on players bound to the
 * mixer, mixes a block of interleaved stereo frames, then examines the samples and the players'
 * state. Playback advances by the frames mixed and not by a clock, so positions and endings can be
 * predicted. The clips are mostly pure tones, and ToneAmplitude finds each in the mix by its
 * frequency, which shows what sounded, on which channel and how loud. The last test mixes on a
 * second thread while players come and go.
 */
#include "engine/audio/AudioMixer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "AudioTestUtil.h"
#include "engine/audio/AudioLibrary.h"
#include "engine/audio/AudioPlayer.h"

namespace sn {
namespace {

// The clips are made at this rate, and the expected times rely on a default AudioMixer running at
// it too: kRate / 5 frames are 0.2 s.
constexpr int kRate = 44100;

// Mixes one block with a single Mix call, so a volume ramp spans all of `frames`. Successive calls
// continue in time.
std::vector<float> MixFrames(AudioMixer& mixer, int frames) {
    std::vector<float> out(size_t(frames) * 2, 123.0f);  // garbage that Mix must overwrite
    mixer.Mix(out.data(), frames);
    return out;
}

TEST(AudioMixer, TwoOneShotsInOneBlockBothSound) {
    AudioMixer mixer;
    AudioPlayer sounds(mixer);
    sounds.PlayOneShot(test::SineClip(440.0, 0.5, kRate, 0.3f));
    sounds.PlayOneShot(test::SineClip(660.0, 0.5, kRate, 0.3f));
    EXPECT_EQ(sounds.ActiveOneShots(), 2);
    // 8820 frames hold 88 whole cycles of 440 Hz and 132 of 660 Hz, so neither tone leaks into the
    // measurement of the other.
    const auto out = MixFrames(mixer, 8820);
    for (int channel = 0; channel < 2; ++channel) {
        EXPECT_NEAR(test::ToneAmplitude(out, 2, channel, 440.0, kRate), 0.3, 0.02);
        EXPECT_NEAR(test::ToneAmplitude(out, 2, channel, 660.0, kRate), 0.3, 0.02);
    }
}

TEST(AudioMixer, OneShotsOverlapTheClipAndEndByThemselves) {
    AudioMixer mixer;
    AudioPlayer player(mixer);
    player.SetClip(test::SineClip(330.0, 2.0, kRate, 0.2f));
    player.Play();
    player.PlayOneShot(test::SineClip(880.0, 0.1, kRate, 0.2f));
    // The one-shot lasts 0.1 s, exactly these 4410 frames, so it must be gone from the count as
    // soon as this block is mixed.
    const auto first = MixFrames(mixer, 4410);
    EXPECT_NEAR(test::ToneAmplitude(first, 2, 0, 330.0, kRate), 0.2, 0.02);
    EXPECT_NEAR(test::ToneAmplitude(first, 2, 0, 880.0, kRate), 0.2, 0.02);
    EXPECT_EQ(player.ActiveOneShots(), 0);
    const auto later = MixFrames(mixer, 4410);
    EXPECT_LT(test::ToneAmplitude(later, 2, 0, 880.0, kRate), 0.005);
    EXPECT_TRUE(player.IsPlaying());
}

TEST(AudioMixer, VolumeZeroSilencesClipAndOneShots) {
    AudioMixer mixer;
    AudioPlayer player(mixer);
    player.SetVolume(0.0f);
    player.SetClip(test::SineClip(440.0, 1.0, kRate));
    player.SetLoop(true);
    player.Play();
    player.PlayOneShot(test::SineClip(660.0, 1.0, kRate));
    EXPECT_EQ(test::Peak(MixFrames(mixer, 2048)), 0.0f);
    // Muted music keeps its place in time.
    EXPECT_NEAR(player.Position(), 2048.0 / kRate, 1e-9);

    player.SetVolume(1.0f);
    // At frame 2048 both tones are in mid-wave and add up to about -0.2, so a gain that jumped to
    // 1 would show in the first sample.
    const auto ramp = MixFrames(mixer, 2048);
    EXPECT_GT(test::Peak(ramp), 0.3f);
    // The change is ramped over the block, not a step.
    EXPECT_LT(std::fabs(ramp[0]), 0.01f);
}

TEST(AudioMixer, VolumeScalesTheOutput) {
    AudioMixer mixer;
    AudioPlayer player(mixer);
    player.SetVolume(0.3f);
    player.PlayOneShot(test::SineClip(500.0, 0.5, kRate, 0.5f));
    // 0.5 * 0.3 = 0.15. A volume set before anything was mixed must hold from the first frame: a
    // ramp down from 1 would average 0.65 and read about 0.33.
    EXPECT_NEAR(test::ToneAmplitude(MixFrames(mixer, 8820), 2, 0, 500.0, kRate), 0.15, 0.01);
}

TEST(AudioMixer, AMissingClipPlaysNothing) {
    test::TempDir dir;
    test::LogCapture log;
    AudioLibrary library(dir.path.string());
    AudioMixer mixer;
    AudioPlayer player(mixer);
    const auto clip = library.Get("Sound/doesNotExist");
    ASSERT_NE(clip, nullptr);
    EXPECT_TRUE(clip->Empty());
    player.PlayOneShot(clip);
    player.SetClip(clip);
    player.Play();
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_EQ(player.ActiveOneShots(), 0);
    EXPECT_EQ(player.Position(), 0.0);
    player.PlayOneShot(nullptr);
    EXPECT_EQ(test::Peak(MixFrames(mixer, 1024)), 0.0f);
    // The one line comes from the library's lookup; playing an empty or null clip adds none.
    EXPECT_EQ(log.lines.size(), 1u);
}

TEST(AudioMixer, PositionIsReadAndSetInSeconds) {
    AudioMixer mixer;
    AudioPlayer music(mixer);
    music.SetClip(test::SineClip(220.0, 2.0, kRate));
    EXPECT_EQ(music.Position(), 0.0);
    music.SetPosition(1.25);
    EXPECT_DOUBLE_EQ(music.Position(), 1.25);
    // Play on a player that is not playing starts from the position set before, while Play on one
    // that is playing goes back to 0, as PlayWhilePlayingRestartsTheClip checks.
    music.Play();
    EXPECT_TRUE(music.IsPlaying());
    MixFrames(mixer, kRate / 2);
    EXPECT_NEAR(music.Position(), 1.75, 1e-9);

    // The ad break: remember, stop, resume from the remembered place.
    const double remembered = music.Position();
    music.Stop();
    EXPECT_FALSE(music.IsPlaying());
    EXPECT_EQ(music.Position(), 0.0);
    // Has to come after Stop, which rewinds to 0, and before Play, which starts from here.
    music.SetPosition(remembered);
    music.Play();
    EXPECT_NEAR(music.Position(), 1.75, 1e-9);

    music.Pause();
    MixFrames(mixer, 1000);
    EXPECT_NEAR(music.Position(), 1.75, 1e-9);

    music.SetPosition(-3.0);
    EXPECT_EQ(music.Position(), 0.0);
    // Positions are held inside the clip: below 0 becomes 0, and past the end becomes a place just
    // short of its 2 s.
    music.SetPosition(99.0);
    EXPECT_LT(music.Position(), 2.0);
    EXPECT_GT(music.Position(), 1.99);
}

TEST(AudioMixer, ALoopWrapsAndAOneTimeClipStopsAtItsEnd) {
    for (bool loop : {true, false}) {
        SCOPED_TRACE(loop ? "looping" : "once");
        AudioMixer mixer;
        AudioPlayer music(mixer);
        // 441 Hz has a period of exactly 100 frames, so the clip ends on a whole cycle and the
        // wave runs on unbroken across the wrap.
        music.SetClip(test::SineClip(441.0, 1.0, kRate, 0.5f));
        music.SetLoop(loop);
        music.SetPosition(0.9);
        music.Play();
        // From 0.9 s, the first half of these 0.2 s plays out the clip; the second half is the
        // wrapped start when looping, or silence.
        const auto out = MixFrames(mixer, kRate / 5);
        const size_t end = size_t(kRate / 10);
        EXPECT_NEAR(test::ToneAmplitude(out, 2, 0, 441.0, kRate, 0, end), 0.5, 0.02);
        const double after = test::ToneAmplitude(out, 2, 0, 441.0, kRate, end, end);
        if (loop) {
            EXPECT_TRUE(music.IsPlaying());
            // 0.9 + 0.2 - 1.0 = 0.1.
            EXPECT_NEAR(music.Position(), 0.1, 1e-6);
            EXPECT_NEAR(after, 0.5, 0.02);
        } else {
            EXPECT_FALSE(music.IsPlaying());
            EXPECT_EQ(music.Position(), 0.0);
            EXPECT_LT(after, 1e-6);
        }
    }
}

TEST(AudioMixer, PlayWhilePlayingRestartsTheClip) {
    AudioMixer mixer;
    AudioPlayer music(mixer);
    music.SetClip(test::SineClip(220.0, 2.0, kRate));
    music.Play();
    MixFrames(mixer, 4410);
    music.Play();
    EXPECT_EQ(music.Position(), 0.0);
}

TEST(AudioMixer, ManyOverlappingSoundsAreLimitedNotClipped) {
    AudioMixer mixer;
    AudioPlayer sounds(mixer);
    // Ten copies in phase add up to a peak of 9.0, ten times the level allowed below.
    for (int i = 0; i < 10; ++i) sounds.PlayOneShot(test::SineClip(300.0, 0.3, kRate, 0.9f));
    const auto out = MixFrames(mixer, 8192);
    EXPECT_LE(test::Peak(out), 0.9f + 1e-6f);
    EXPECT_GT(test::Peak(out), 0.8f);
    // Gain reduction, not flattened tops: the tone stays a clean sine, almost no third harmonic.
    const double fundamental = test::ToneAmplitude(out, 2, 0, 300.0, kRate, 1000, 7000);
    // Flattened tops would put energy at 3 * 300 = 900 Hz, up to a third of the fundamental for a
    // square wave.
    EXPECT_LT(test::ToneAmplitude(out, 2, 0, 900.0, kRate, 1000, 7000), fundamental * 0.01);
}

TEST(AudioMixer, OneShotsBeyondTheCapReplaceTheOldest) {
    AudioMixer mixer;
    AudioPlayer sounds(mixer);
    for (int i = 0; i < 40; ++i) sounds.PlayOneShot(test::SineClip(300.0, 0.3, kRate));
    // Nothing is mixed between the calls, so no sound could end by itself and the count comes from
    // the cap.
    EXPECT_EQ(sounds.ActiveOneShots(), int(AudioPlayer::kMaxOneShots));
    sounds.Stop();
    EXPECT_EQ(sounds.ActiveOneShots(), 0);
}

TEST(AudioMixer, MasterVolumeAppliesToEveryPlayer) {
    AudioMixer mixer;
    AudioPlayer a(mixer), b(mixer);
    mixer.SetMasterVolume(0.5f);
    MixFrames(mixer, 64);  // let the master ramp settle
    a.PlayOneShot(test::SineClip(400.0, 0.5, kRate, 0.4f));
    b.PlayOneShot(test::SineClip(600.0, 0.5, kRate, 0.4f));
    const auto out = MixFrames(mixer, 8820);
    // 0.4 * 0.5 = 0.2 for each tone. Mono clips sound on both sides, so one is read on the left
    // and the other on the right.
    EXPECT_NEAR(test::ToneAmplitude(out, 2, 0, 400.0, kRate), 0.2, 0.01);
    EXPECT_NEAR(test::ToneAmplitude(out, 2, 1, 600.0, kRate), 0.2, 0.01);
}

TEST(AudioMixer, StereoClipsKeepTheirChannels) {
    std::vector<float> samples;
    const auto left = test::Sine(300.0, 0.2, kRate, 0.4f);
    const auto right = test::Sine(700.0, 0.2, kRate, 0.4f);
    for (size_t i = 0; i < left.size(); ++i) {
        samples.push_back(left[i]);
        samples.push_back(right[i]);
    }
    AudioMixer mixer;
    AudioPlayer player(mixer);
    player.PlayOneShot(std::make_shared<const AudioClip>(std::move(samples), 2, kRate));
    const auto out = MixFrames(mixer, 8000);
    EXPECT_NEAR(test::ToneAmplitude(out, 2, 0, 300.0, kRate), 0.4, 0.02);
    // Swapped or folded channels would let the right side's 700 Hz through here.
    EXPECT_LT(test::ToneAmplitude(out, 2, 0, 700.0, kRate), 0.01);
    EXPECT_NEAR(test::ToneAmplitude(out, 2, 1, 700.0, kRate), 0.4, 0.02);
}

TEST(AudioMixer, PlayersAndMixerMayGoInEitherOrder) {
    auto mixer = std::make_unique<AudioMixer>();
    AudioPlayer player(*mixer);
    player.SetClip(test::SineClip(300.0, 0.5, kRate));
    player.Play();
    // The player now outlives its mixer, so its calls and its destructor must work without one.
    // The other tests cover the reverse order, since their players are declared after the mixer
    // and destroyed first.
    mixer.reset();
    player.Stop();
    player.Play();
    EXPECT_TRUE(player.IsPlaying());
}

// The device thread mixes while the game thread plays, stops and replaces players.
TEST(AudioMixer, MixesSafelyWhileTheGameChangesPlayers) {
    AudioMixer mixer;
    // 2205 frames, a little over four blocks of 512, so sounds can also run out on the device
    // thread while players change.
    const auto clip = test::SineClip(300.0, 0.05, kRate);
    std::atomic<bool> done{false};
    std::atomic<int> blocks{0};
    std::thread device([&] {
        std::vector<float> out(size_t(512) * 2);
        while (!done) {
            mixer.Mix(out.data(), 512);
            for (float s : out) ASSERT_LE(std::fabs(s), 1.0f);
            ++blocks;
        }
    });
    for (int i = 0; i < 300; ++i) {
        AudioPlayer player(mixer);
        player.SetClip(clip);
        player.SetLoop(i % 2 == 0);
        player.Play();
        player.PlayOneShot(clip);
        player.SetVolume(float(i % 5) / 4.0f);
        player.SetPosition(0.01);
        (void)player.Position();
        // The players that are not stopped here are destroyed while they may still be sounding.
        if (i % 3 == 0) player.Stop();
        if (i % 50 == 0) std::this_thread::yield();
    }
    while (blocks < 10) std::this_thread::yield();
    done = true;
    // The thread uses the mixer and both counters by reference, so it must end before they go out
    // of scope.
    device.join();
}

}  // namespace
}  // namespace sn
