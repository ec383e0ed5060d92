#pragma once
#include <optional>

namespace sn {
class Engine;
}

namespace sn::content {

struct ContentOptions {
    std::optional<int> level;
    bool demo = false;
};

// Registers the scenes and stored objects of the game with the engine.
void Register(Engine& engine, const ContentOptions& options);
// Loads the first scene; false when there is none.
bool Start(Engine& engine, const ContentOptions& options);

}  // namespace sn::content
