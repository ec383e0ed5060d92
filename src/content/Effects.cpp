#include "content/Effects.h"

#include "effects/MoveableLineRenderer.h"
#include "effects/PEDestoryTimed.h"
#include "effects/TestScript.h"
#include "engine/Engine.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace sn::content::effects {

void RegisterTemplates(Engine& engine) {
    engine.templates.Register("Effect/Trail", [](Engine& e) {
        auto node = std::make_unique<Node>(e, "Trail");
        auto* line = node->AddComponent<LineRenderer>();
        // Drawn once the trail takes it over; thin and faded at its old end.
        line->enabled = false;
        line->startWidth = 0.07f;
        line->endWidth = 0.0f;
        line->startColor = {1.0f, 0.95f, 0.7f, 0.9f};
        line->endColor = {1.0f, 0.75f, 0.9f, 0.0f};
        return node;
    });
}

void FigureSpark(Node& figure) {
    Engine& engine = figure.GetEngine();
    if (!engine.templates.Has("Effect/Trail")) return;
    Node* spark = figure.CreateChild("Spark");
    spark->SetLocalPosition({0.26f, 0.3f, 0.0f});
    auto* glow = spark->AddComponent<SpriteRenderer>();
    glow->texture = "Builtin/Glow";
    glow->size = {0.16f, 0.16f};
    glow->color = {1.0f, 0.95f, 0.75f, 1.0f};
    glow->additive = true;
    auto* trail = spark->AddComponent<MoveableLineRenderer>();
    trail->LineRendererPrefab = engine.templates.Find("Effect/Trail");
    // At the figure's half turn a second the spark runs about 0.015 units a frame: a point every
    // third frame, a tail of a third of a turn that quivers a little.
    trail->MinVertexDistance = 0.04f;
    trail->LifeTime = 0.6f;
    trail->Scale = 3.0f;
    trail->Height = 0.008f;
    MarkTimed(*spark);
}

void MarkTimed(Node& effect) {
    if (!effect.GetComponent<PEDestoryTimed>()) effect.AddComponent<PEDestoryTimed>();
}

void AddTestScript(Scene& scene) {
    scene.CreateNode("TestScript")->AddComponent<TestScript>();
}

}  // namespace sn::content::effects
