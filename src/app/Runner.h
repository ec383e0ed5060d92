#pragma once
#include "app/Options.h"

namespace sn {
class Platform;
}

namespace sn::app {

// Runs the game on a platform until it quits or the asked-for frames or seconds have passed.
// Returns the process exit status.
int Run(const Options& options, Platform& platform);

}  // namespace sn::app
