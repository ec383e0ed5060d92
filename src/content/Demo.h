#pragma once

namespace sn {
class Engine;
class AudioMixer;
}  // namespace sn

namespace sn::content {

// The engine demo: lit floors of coloured pieces under a tilted orthographic camera (tap a floor
// to lift its top piece, tap another to move it there), an interface panel, a button and fills
// that grow, a floating coin and a comet with a trail. It exercises everything the renderer draws.
inline constexpr const char* kDemoScene = "Demo";
inline constexpr int kDemoBuildIndex = 100;

// mixer may be null (no sound).
void RegisterDemo(Engine& engine, AudioMixer* mixer);

}  // namespace sn::content
