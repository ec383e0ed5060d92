#pragma once
#include <string>
#include <string_view>

namespace sn {

// How the simulated ad network behaves: the faults a real network shows, set from tests and from
// the command line as KEY=VALUE[,KEY=VALUE...].
struct AdKnobs {
    // When the reward-earned notification comes, for an ad watched to the end.
    enum class RewardTiming { BeforeClose, AfterClose, Twice, Never };
    // Where the notifications are delivered.
    enum class Thread { Worker, Main };
    // What the viewer of a full-screen ad does: watch to the end and close, skip it, or nothing
    // by itself (the player taps close or skip).
    enum class Viewer { End, Skip, Player };

    double fill = 1.0;     // fill: share of loads that fill, 0..1
    double latency = 0.5;  // latency: seconds a load (and the initialisation) takes
    bool offline = false;  // offline=1: no network reachable
    int fail = 0;          // fail: the first N rewarded loads fail
    RewardTiming reward = RewardTiming::BeforeClose;
    bool closeTwice = false;  // close=twice: the closed notification delivered twice
    Thread thread = Thread::Worker;
    Viewer watch = Viewer::End;
    bool watchSet = false;   // watch= was given (a window leaves the viewer to the player otherwise)
    double countdown = 5.0;  // countdown: seconds before a full-screen ad can be closed
};

// Applies "KEY=VALUE,..." onto knobs. False with a one-line reason for an unknown key or value.
bool ParseAdKnobs(std::string_view text, AdKnobs& knobs, std::string& error);
// The keys and values, for --help.
const char* AdKnobsHelp();

}  // namespace sn
