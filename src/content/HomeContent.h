#pragma once
#include <functional>

#include "state/Clock.h"

namespace sn {
class Engine;
}  // namespace sn

namespace sn::content {

// Scene 1 "Build", the home: five rooms stacked on a map, their income badges, the furniture shop
// and the balance (assets/ui/home.json), with the daily panels (assets/ui/daily.json) and the
// stored objects it copies in. Its sign-in reads the date from clock.
// gameLayout: what RegisterGameScene returned (the home flies the game's coin).
void RegisterHomeScene(Engine& engine, const Clock& clock = Clock::System(),
                       const std::function<void()>& gameLayout = {});

}  // namespace sn::content
