#include "content/Content.h"

#include "content/Demo.h"
#include "content/GameContent.h"
#include "content/HomeContent.h"
#include "engine/Engine.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"

namespace sn::content {
namespace {

// Until the loading screen and the home have their own content, they are a camera, an interface
// root and the persistent managers.
void BuildFrame(Scene& scene) {
    AddManagers(scene);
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

void Register(Engine& engine, const ContentOptions& options) {
    if (options.demo) RegisterDemo(engine, options.mixer);
    RegisterGameTemplates(engine, engine.app.assetsDir + "/levels");
    engine.scenes.Register(0, "Load", BuildFrame);
    RegisterHomeScene(engine, options.clock);
    RegisterGameScene(engine, options.level.value_or(0));
}

bool Start(Engine& engine, const ContentOptions& options) {
    if (options.demo) return engine.scenes.LoadNow(kDemoScene);
    // The game scene is where play happens; the loading screen and the home come later.
    return engine.scenes.LoadNow(2);
}

}  // namespace sn::content
