#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiRect.h"
#include "unit/engine/Fixture.h"

namespace sn::test {
namespace {

struct SceneTreeTest : EngineTest {
    template <class T>
    std::string Registered() {
        std::string names;
        for (T* c : engine.tree.InHierarchyOrder<T>())
            names += (names.empty() ? "" : " ") + c->GetNode().name;
        return names;
    }
    Node* Drawn(Node* parent, const char* name) {
        Node* n = parent ? parent->CreateChild(name) : scene().CreateNode(name);
        n->AddComponent<MeshRenderer>();
        return n;
    }
};

// The registries follow every way a node can come, go, show or hide, without a walk of the scene.
TEST_F(SceneTreeTest, RegistriesFollowAttachShowHideMoveAndDestroy) {
    Node* a = Drawn(nullptr, "a");
    Node* b = Drawn(a, "b");
    Node* c = Drawn(nullptr, "c");
    EXPECT_EQ(Registered<MeshRenderer>(), "a b c");

    a->SetActive(false);  // hides its subtree
    EXPECT_EQ(Registered<MeshRenderer>(), "c");
    Node* d = Drawn(a, "d");  // attached under a hidden parent
    EXPECT_EQ(Registered<MeshRenderer>(), "c");
    a->SetActive(true);
    EXPECT_EQ(Registered<MeshRenderer>(), "a b d c");

    b->SetActive(false);
    c->SetParent(b);  // into a hidden subtree
    EXPECT_EQ(Registered<MeshRenderer>(), "a d");
    b->SetActive(true);
    EXPECT_EQ(Registered<MeshRenderer>(), "a b c d");

    engine.Destroy(b);  // left out at once, gone at the end of the frame
    EXPECT_EQ(Registered<MeshRenderer>(), "a d");
    run.Frame();
    EXPECT_EQ(Registered<MeshRenderer>(), "a d");
    EXPECT_EQ(engine.tree.RegisteredCount(typeid(MeshRenderer)), 2u);

    // A subtree built off the scene joins when placed; one moved to the persistent scene stays.
    engine.templates.Register("piece", [](Engine& e) {
        auto n = std::make_unique<Node>(e, "copy");
        n->AddComponent<MeshRenderer>();
        return n;
    });
    engine.Instantiate("piece", d);
    EXPECT_EQ(Registered<MeshRenderer>(), "a d copy");
    auto* keeper = a->AddComponent<Recorder>(nullptr, "a");
    keeper->KeepAcrossScenes();
    EXPECT_EQ(Registered<MeshRenderer>(), "a d copy");
}

TEST_F(SceneTreeTest, HierarchyOrderFollowsSiblingMovesAndPutsTheActiveSceneFirst) {
    Node* kept = Drawn(nullptr, "kept");
    kept->AddComponent<Recorder>(nullptr, "kept")->KeepAcrossScenes();
    Node* row = scene().CreateNode("row");
    Drawn(row, "x");
    Node* y = Drawn(row, "y");
    Drawn(nullptr, "z");
    EXPECT_EQ(Registered<MeshRenderer>(), "x y z kept");
    y->SetSiblingIndex(0);
    EXPECT_EQ(Registered<MeshRenderer>(), "y x z kept");
    row->SetSiblingIndex(5);
    EXPECT_EQ(Registered<MeshRenderer>(), "z y x kept");
}

TEST_F(SceneTreeTest, AScenesComponentsRegisterOnlyOnceItIsLive) {
    engine.scenes.Register(1, "Next", [](Scene& s) {
        s.CreateNode("cam")->AddComponent<Camera>();
        s.CreateNode("drawn")->AddComponent<MeshRenderer>();
    });
    Drawn(nullptr, "old");
    auto load = engine.scenes.LoadAsync(1);
    load->SetAllowActivation(false);
    run.Seconds(1.0);
    EXPECT_EQ(Registered<MeshRenderer>(), "old");  // built, held back
    EXPECT_EQ(engine.MainCamera(), nullptr);
    load->SetAllowActivation(true);
    run.Frame();
    EXPECT_EQ(Registered<MeshRenderer>(), "drawn");
    ASSERT_NE(engine.MainCamera(), nullptr);
    EXPECT_EQ(engine.MainCamera()->GetNode().name, "cam");
}

// Interface graphics draw, and are hit, in hierarchy order whenever they were shown.
TEST_F(SceneTreeTest, InterfaceDrawOrderIsTheHierarchyOrder) {
    Node* canvas = scene().CreateNode("canvas");
    canvas->AddComponent<Canvas>();
    auto element = [&](const char* name) {
        Node* n = canvas->CreateChild(name);
        n->AddComponent<UiRect>(glm::vec2(400, 400));
        n->AddComponent<Image>();
        return n;
    };
    Node* back = element("back");
    Node* front = element("front");
    back->SetActive(false);
    run.Frame();
    back->SetActive(true);  // registered after front, drawn before it
    run.Frame();
    const auto& order = engine.events.DrawOrder();
    ASSERT_EQ(order.size(), 1u);
    ASSERT_EQ(order[0]->graphics.size(), 2u);
    EXPECT_EQ(order[0]->graphics[0]->NodePtr(), back);
    auto under = engine.events.ElementsUnder({540, 960});
    ASSERT_EQ(under.size(), 2u);
    EXPECT_EQ(under.front(), front);
}

}  // namespace
}  // namespace sn::test
