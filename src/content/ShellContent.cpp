/*
 * Registers scene 0, the loading screen, and supplies the scene loader and the save notice for
 * scenes built elsewhere. The layout is loaded once at registration: its templates go to the
 * engine, and the scene's builder reuses it on each build. A scene loader gets its covering
 * animation only when the engine already holds a "Transition" template.
 */
#include "content/ShellContent.h"

#include <memory>

#include "content/GameContent.h"
#include "content/Layout.h"
#include "content/LayoutBinding.h"
#include "content/MainCamera.h"
#include "engine/Engine.h"
#include "engine/anim/Animator.h"
#include "engine/render/Camera.h"
#include "engine/tween/Ease.h"
#include "engine/ui/Graphic.h"
#include "services/Loading.h"
#include "services/SaveNotice.h"
#include "services/SceneLoader.h"
#include "services/Transition.h"
#include "state/Save.h"

namespace sn::content {
namespace {

constexpr float kCoverSeconds = 0.35f;

const FieldBinding<Loading> kLoadingFields[] = {
    {"Safe/Bar/Fill", &Loading::slider},
    {"Safe/Percent", &Loading::text},
};

const FieldBinding<SaveNotice> kSaveNoticeFields[] = {{"Safe/SaveNotice", &SaveNotice::notice}};

void AddCamera(Scene& scene, glm::vec4 clear) {
    Camera& camera = AddMainCamera(scene, 3.0f, 0.1f, 100.0f);
    camera.clearColor = clear;
    camera.GetNode().SetLocalPosition({0.0f, 0.0f, -10.0f});
}

void BuildLoadScene(Scene& scene, const Layout& layout) {
    AddManagers(scene);
    // The run's managers start here and read the save as they start.
    scene.CreateNode("Save")->AddComponent<Save>();
    AddCamera(scene, {0.42f, 0.52f, 0.93f, 1.0f});
    layout.Build(scene);
    // The canvas is looked up in what the layout has just built, so Build must run first. Without
    // it the scene keeps its managers and camera but gets no Loading component.
    Node* canvas = scene.Find("Canvas");
    if (!canvas) {
        layout.Report("the loading screen finds no element \"Canvas\"");
        return;
    }
    auto* loading = canvas->AddComponent<Loading>();
    BindFields<Loading>(layout, *canvas, *loading, kLoadingFields, "Loading");
}

// The cover fades in over the screen while the coin pops up and turns; uncovering plays it back.
void AddTransitionAnimation(Node& root) {
    Node* cover = root.Find("Cover");
    Image* image = cover ? cover->GetComponent<Image>() : nullptr;
    Node* coin = cover ? cover->Find("Coin") : nullptr;
    auto* animator = root.AddComponent<Animator>();
    // The animator's states keep copies of show after this function returns, so it holds weak
    // references and tests them on each call; a missing cover, image or coin is just skipped.
    Weak<Node> coverRef(cover), coinRef(coin);
    Weak<Image> imageRef(image);
    auto show = [=](float covered, float turn) {
        if (Node* c = coverRef.get()) c->SetActive(covered > 0.0f);
        if (Image* i = imageRef.get()) i->SetAlpha(covered);
        if (Node* c = coinRef.get()) {
            c->SetLocalScale(Evaluate(Ease::OutBack, covered));
            c->SetLocalEulerAngles({0.0f, 0.0f, -180.0f * turn});
        }
    };
    animator->AddState("Idle", {0.01f, false, [show](float) { show(0.0f, 0.0f); }});
    animator->AddState("Cover",
                       {kCoverSeconds, false, [show](float t) { show(Evaluate(Ease::OutQuad, t), t); }});
    // The fade mirrors Cover: halfway through, Cover has reached 0.75 and Uncover has fallen to
    // 0.75. The turn runs on instead of back, from -180 to -360 degrees, so the coin ends upright,
    // as Idle shows it.
    animator->AddState("Uncover", {kCoverSeconds, false,
                                   [show](float t) { show(1.0f - Evaluate(Ease::InQuad, t), 1.0f + t); }});
    animator->SetDefaultState("Idle");
    animator->AddTrigger("Start", "Cover");
    animator->AddTrigger("End", "Uncover");
    root.AddComponent<Transition>();
}

}  // namespace

void RegisterShellScenes(Engine& engine) {
    std::shared_ptr<const Layout> load = Layout::Load(engine.app.assetsDir + "/ui/load.json");
    load->RegisterTemplates(engine);
    // The builder holds its own shared pointer, which keeps the layout alive after this function
    // returns.
    engine.scenes.Register(0, "Load", [load](Scene& scene) { BuildLoadScene(scene, *load); });
}

void AddSceneLoader(Scene& scene) {
    Node* node = scene.CreateNode("SceneLoader");
    auto* loader = node->AddComponent<SceneLoader>();
    Engine& engine = scene.GetEngine();
    // Built with every copy: a copy in a later scene removes itself, its transition with it.
    if (!engine.templates.Has("Transition")) return;
    Node* transition = engine.Instantiate("Transition", node);
    // This also adds the Transition component, so it must come before the GetComponent call that
    // hands it to the loader.
    AddTransitionAnimation(*transition);
    loader->currentTransition = Weak<Transition>(transition->GetComponent<Transition>());
}

void AddSaveNotice(const Layout& layout, Node& canvas) {
    auto* notice = canvas.AddComponent<SaveNotice>();
    BindFields<SaveNotice>(layout, canvas, *notice, kSaveNoticeFields, "SaveNotice");
}

}  // namespace sn::content
