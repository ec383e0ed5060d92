#pragma once
#include <string>

#include "app/Options.h"

namespace sn {
class Platform;
}

namespace sn::app {

// Runs the game on a platform until it quits or the asked-for frames or seconds have passed.
// Returns the process exit status.
int Run(const Options& options, Platform& platform);
// Where the game's data and artwork are: $STACKNEST_ASSETS, else the build's assets folder.
std::string AssetsDir();

}  // namespace sn::app
