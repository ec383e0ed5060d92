#pragma once

namespace sn {
class Engine;
class Scene;
}  // namespace sn

namespace sn::content {

// Scene 0 "Load" (assets/ui/load.json) and the stored transition that covers a scene change.
void RegisterShellScenes(Engine& engine);
// The run's scene loader with its transition; a copy in a later scene removes itself.
void AddSceneLoader(Scene& scene);

}  // namespace sn::content
