#include <cstdio>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "app/Options.h"
#include "app/Runner.h"
#include "engine/audio/AudioMixer.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/platform/sdl/SdlPlatform.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    auto parsed = sn::app::ParseOptions(args);
    if (!parsed.ok) {
        fmt::print(stderr, "stacknest: {}\n{}", parsed.error, parsed.showUsage ? sn::app::Usage() : "");
        return 2;
    }
    const auto& options = parsed.options;
    if (options.help) {
        fmt::print("{}", sn::app::Usage());
        return 0;
    }
    if (options.headless) {
        sn::HeadlessPlatform platform;
        return sn::app::Run(options, platform);
    }
    // The mixer outlives the platform, whose audio device calls it from its own thread.
    sn::AudioMixer mixer;
    sn::SdlPlatform platform;
    platform.SetAudioSource([&mixer](float* out, int frames) { mixer.Mix(out, frames); });
    return sn::app::Run(options, platform, &mixer);
}
