#pragma once

namespace sn {
class Camera;
class Scene;
}  // namespace sn

namespace sn::content {

// The scene's main camera: a node named and tagged as the engine finds it, with an orthographic
// camera of this half-height and clip range; the caller turns and places the node.
Camera& AddMainCamera(Scene& scene, float size, float nearClip, float farClip);

}  // namespace sn::content
