// The music and the mixer: what getting the music ready costs (kept compressed and streamed, or
// decoded whole), what it holds in memory, and the mixer's cost per block with the music and eight
// one-shot sounds playing.
#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "app/Runner.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioLibrary.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
}

}  // namespace

int main() {
    sn::SetLogQuiet(true);
    const std::string assets = sn::app::AssetsDir();
    const std::string music = assets + "/Music/bgm.ogg";
    std::vector<uint8_t> bytes;
    if (!sn::ReadWholeFile(music, bytes)) {
        fmt::print(stderr, "bench_audio_mix: no music at {}\n", music);
        return 1;
    }

    // Getting the music ready, five times each way; the library reads the file as the game does.
    double streamMs = 1e9, wholeMs = 1e9;
    for (int i = 0; i < 5; ++i) {
        sn::AudioLibrary library(assets, sn::AudioMixer::kDefaultSampleRate);
        sn::AudioMixer mixer;
        sn::AudioPlayer player(mixer);
        const auto t0 = Clock::now();
        player.SetClip(library.Get("Music/bgm"));
        const auto t1 = Clock::now();
        const sn::AudioClip whole = sn::AudioClip::Load(music);
        const auto t2 = Clock::now();
        streamMs = std::min(streamMs, Ms(t0, t1));
        wholeMs = std::min(wholeMs, Ms(t1, t2));
    }
    const sn::AudioClip whole = sn::AudioClip::Load(music);
    fmt::print("audio_mix: music {:.1f} s, {} KB as Ogg Vorbis\n", whole.Duration(), bytes.size() / 1024);
    fmt::print("  ready to play, streamed:     {:.2f} ms, holds {} KB (the file) plus the decoder\n",
               streamMs, bytes.size() / 1024);
    fmt::print("  ready to play, decoded whole: {:.2f} ms, holds {} KB of samples\n", wholeMs,
               whole.Samples().size() * sizeof(float) / 1024);

    // The mixer: streamed music looping, eight one-shots restarted as they end.
    sn::AudioLibrary library(assets, sn::AudioMixer::kDefaultSampleRate);
    sn::AudioMixer mixer;
    sn::AudioPlayer musicPlayer(mixer), soundPlayer(mixer);
    musicPlayer.SetClip(library.Get("Music/bgm"));
    musicPlayer.SetLoop(true);
    musicPlayer.Play();
    const auto sound = library.Get("Sound/LayDown");
    constexpr int kBlock = 512, kBlocks = 20000;
    std::vector<float> out(size_t(kBlock) * 2);
    std::vector<double> us;
    us.reserve(kBlocks);
    for (int i = 0; i < kBlocks; ++i) {
        while (soundPlayer.ActiveOneShots() < 8) soundPlayer.PlayOneShot(sound, 0.5f);
        const auto a = Clock::now();
        mixer.Mix(out.data(), kBlock);
        us.push_back(Ms(a, Clock::now()) * 1000.0);
    }
    std::sort(us.begin(), us.end());
    double sum = 0.0;
    for (double v : us) sum += v;
    fmt::print(
        "  mix {} frames (music streamed + 8 one-shots), {} blocks: mean {:.1f} us  p50 {:.1f} us  p99 "
        "{:.1f} us  max {:.1f} us (a block lasts {:.0f} us)\n",
        kBlock, kBlocks, sum / kBlocks, us[us.size() / 2], us[size_t(0.99 * double(us.size() - 1))],
        us.back(), 1e6 * kBlock / sn::AudioMixer::kDefaultSampleRate);
    return 0;
}
