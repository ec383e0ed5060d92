#pragma once

namespace sn {
class Engine;
}  // namespace sn

namespace sn::content {

// Scene 1 "Build", the home: five rooms stacked on a map, their income badges, the furniture shop
// and the balance (assets/ui/home.json), with the stored objects it copies in.
void RegisterHomeScene(Engine& engine);

}  // namespace sn::content
