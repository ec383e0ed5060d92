#include <cstdio>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "app/Options.h"
#include "app/Runner.h"
#include "engine/audio/AudioMixer.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/platform/sdl/SdlPlatform.h"

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer build's leak check at exit, told of a library's memory: libdbus, which SDL starts
// on X11 and never shuts down (another user in the process might still need it), keeps its
// connection buffers until dbus_shutdown().
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n";
}
// Said once here; the table of what was suppressed after every windowed run is noise.
extern "C" const char* __lsan_default_options() {
    return "print_suppressions=0";
}
#endif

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
