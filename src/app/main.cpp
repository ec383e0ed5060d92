#include <cstdio>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "app/Options.h"
#include "app/Runner.h"
#include "engine/platform/headless/HeadlessPlatform.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    auto parsed = sn::app::ParseOptions(args);
    if (!parsed.ok) {
        fmt::print(stderr, "stacknest: {}\n{}", parsed.error, sn::app::Usage());
        return 2;
    }
    const auto& options = parsed.options;
    if (options.help) {
        fmt::print("{}", sn::app::Usage());
        return 0;
    }
    if (!options.headless) {
        fmt::print(stderr, "stacknest: this build has no window yet; run with --headless\n");
        return 1;
    }
    sn::HeadlessPlatform platform;
    return sn::app::Run(options, platform);
}
