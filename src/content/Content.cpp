#include "content/Content.h"

#include "engine/Engine.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"

namespace sn::content {
namespace {

// The frame every scene stands in: a main camera and an interface root.
void BuildFrame(Scene& scene) {
    Node* cam = scene.CreateNode("Main Camera");
    cam->tag = "MainCamera";
    auto* camera = cam->AddComponent<Camera>();
    camera->orthographic = true;
    camera->orthographicSize = 3.0f;
    cam->SetLocalPosition({0.0f, 5.0f, -6.0f});
    cam->SetLocalEulerAngles({40.0f, 0.0f, 0.0f});
    Node* canvas = scene.CreateNode("Canvas");
    canvas->AddComponent<Canvas>();
}

}  // namespace

void Register(Engine& engine, const ContentOptions&) {
    engine.scenes.Register(0, "Load", BuildFrame);
    engine.scenes.Register(1, "Build", BuildFrame);
    engine.scenes.Register(2, "Game", BuildFrame);
}

bool Start(Engine& engine, const ContentOptions& options) {
    return engine.scenes.LoadNow(options.level ? 2 : 0);
}

}  // namespace sn::content
