#pragma once
#include <optional>

#include "state/Clock.h"

namespace sn {
class Engine;
class AudioMixer;
}  // namespace sn

namespace sn::content {

struct ContentOptions {
    std::optional<int> level;
    bool demo = false;
    // The mixer the audio device plays, when there is one (headless runs have none).
    AudioMixer* mixer = nullptr;
    // The wall clock the daily sign-in reads its date from; tests put a fixed one in.
    Clock clock = Clock::System();
};

// Registers the scenes and stored objects of the game with the engine.
void Register(Engine& engine, const ContentOptions& options);
// Loads the first scene; false when there is none.
bool Start(Engine& engine, const ContentOptions& options);

}  // namespace sn::content
