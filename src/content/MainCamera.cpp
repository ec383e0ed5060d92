/*
 * Makes the node and orthographic camera that a scene is seen through, and hands the camera back
 * so that the caller can set its colour and place.
 */
#include "content/MainCamera.h"

#include "engine/render/Camera.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace sn::content {

Camera& AddMainCamera(Scene& scene, float size, float nearClip, float farClip) {
    Node* node = scene.CreateNode("Main Camera");
    node->tag = "MainCamera";
    auto* camera = node->AddComponent<Camera>();
    camera->orthographic = true;
    camera->orthographicSize = size;
    camera->nearClip = nearClip;
    camera->farClip = farClip;
    return *camera;
}

}  // namespace sn::content
