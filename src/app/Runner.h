#pragma once
#include <string>

#include "app/Options.h"

namespace sn {
class Platform;
class AudioMixer;
}  // namespace sn

namespace sn::app {

// Runs the game on a platform until it quits or the asked-for frames or seconds have passed.
// Returns the process exit status.
// mixer: what the platform's audio device plays, if it has one.
int Run(const Options& options, Platform& platform, AudioMixer* mixer = nullptr);
// Where the game's data and artwork are: $STACKNEST_ASSETS, else the build's assets folder.
std::string AssetsDir();

}  // namespace sn::app
