#pragma once

namespace sn {
class Engine;
class Node;
class Scene;
}  // namespace sn

namespace sn::content {

class Layout;

// Scene 0 "Load" (assets/ui/load.json) and the stored transition that covers a scene change.
void RegisterShellScenes(Engine& engine);
// The run's scene loader with its transition; a copy in a later scene removes itself.
void AddSceneLoader(Scene& scene);
// The notice that progress cannot be saved right now, on canvas, from the layout's
// "Safe/SaveNotice" (home and game scenes).
void AddSaveNotice(const Layout& layout, Node& canvas);

}  // namespace sn::content
