/*
 * Runs scenes and nodes through loading, copying, hiding, moving and destroying, and checks what
 * their components are told and when. Recorders append "id:event" to a shared log, which the tests
 * compare as an exact sequence. Creation can happen inside a call, while starts, deferred
 * destruction and background scene switches need the runner to advance frames, so where a test
 * calls Frame is part of what it checks.
 */
#include <glm/gtc/epsilon.hpp>

#include "engine/core/Log.h"
#include "unit/engine/Fixture.h"

namespace sn::test {
namespace {

// A persistent singleton in the style the game uses for its long-lived managers.
struct Keeper : Recorder {
    // Shared by the whole process, so it outlives any one engine and has to be cleared when its
    // holder is destroyed.
    static inline Keeper* instance = nullptr;
    using Recorder::Recorder;
    void OnCreated() override {
        // A later copy returns before KeepAcrossScenes, so it stays an ordinary object of its
        // scene. Destroy is deferred, which is why the rest of that scene is still created before
        // the copy reports "destroyed".
        if (instance && instance != this) {
            Put("duplicate");
            GetEngine().Destroy(&GetNode());
            return;
        }
        instance = this;
        KeepAcrossScenes();
        Put("created");
    }
    void OnDestroyed() override {
        // Only the holder clears the pointer; otherwise the end of a duplicate would lose the
        // keeper that is still alive.
        if (instance == this) instance = nullptr;
        Put("destroyed");
    }
};

TEST(SceneLifecycle, EventOrderAcrossALoadWithAPersistentObject) {
    // Declared before the engine so that it outlives the components, which still write to it while
    // being destroyed.
    std::vector<std::string> log;
    Engine engine;
    HeadlessRunner run(engine);
    // The tag marks which scene built a component, so the log can show keeperA living on under
    // scene B.
    auto build = [&log](const char* tag) {
        return [&log, tag](Scene& s) {
            s.CreateNode("keeper")->AddComponent<Keeper>(&log, std::string("keeper") + tag);
            s.CreateNode("local")->AddComponent<Recorder>(&log, std::string("local") + tag);
        };
    };
    engine.scenes.Register(0, "A", build("A"));
    engine.scenes.Register(1, "B", build("B"));
    ASSERT_TRUE(engine.scenes.LoadNow("A"));
    run.Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"keeperA:created", "keeperA:shown", "localA:created",
                                             "localA:shown", "keeperA:start", "localA:start"}));
    log.clear();

    auto load = engine.scenes.LoadAsync("B");
    ASSERT_TRUE(load);
    run.Seconds(1.0);
    EXPECT_TRUE(load->IsDone());
    EXPECT_EQ(engine.scenes.ActiveName(), "B");
    // The old scene's object goes; the keeper stays; the later copy removes itself before it starts.
    EXPECT_EQ(log, (std::vector<std::string>{"localA:hidden", "localA:destroyed", "keeperB:duplicate",
                                             "localB:created", "localB:shown", "keeperB:destroyed",
                                             "localB:start"}));
    EXPECT_EQ(Keeper::instance->id, "keeperA");
    // The surviving keeper no longer belongs to the active scene, and B's own copy is gone, so the
    // name finds nothing.
    EXPECT_EQ(engine.scenes.Active()->Find("keeper"), nullptr);

    log.clear();
    run.Pause();
    run.Resume();
    run.Quit();
    // The persistent object hears each event before the scene's own.
    EXPECT_EQ(log, (std::vector<std::string>{"keeperA:pause", "localB:pause", "keeperA:resume",
                                             "localB:resume", "keeperA:quit", "localB:quit"}));
    // Shutdown destroys the keeper too. A pointer left set would make the next engine's first
    // keeper take itself for a duplicate.
    engine.Shutdown();
    EXPECT_EQ(Keeper::instance, nullptr);
}

TEST_F(EngineTest, BackgroundLoadHoldsAtNinetyPercentUntilAllowedAndStartsBeforeItIsDrawn) {
    engine.scenes.Register(
        1, "Next", [this](Scene& s) { s.CreateNode("marker")->AddComponent<Recorder>(&log, "marker"); });
    auto load = engine.scenes.LoadAsync(1);
    // Held before any frame runs, so the load cannot switch scenes early; two seconds of frames
    // then show that progress waits at 0.9.
    load->SetAllowActivation(false);
    run.Seconds(2.0);
    EXPECT_FLOAT_EQ(load->Progress(), 0.9f);
    EXPECT_FALSE(load->IsDone());
    EXPECT_EQ(engine.scenes.ActiveName(), "Main");
    load->SetAllowActivation(true);
    run.Frame();
    EXPECT_FLOAT_EQ(load->Progress(), 1.0f);
    EXPECT_TRUE(load->IsDone());
    EXPECT_EQ(engine.scenes.ActiveName(), "Next");
    EXPECT_EQ(engine.scenes.ActiveBuildIndex(), 1);
    EXPECT_NE(engine.scenes.Active()->Find("marker"), nullptr);
    // The frame that switched to the scene also started it, so its first drawing is started.
    EXPECT_EQ(log.back(), "marker:start");
    // The clock restarts in the frame that switches, so it reads zero there and one 60 Hz step
    // after the next.
    EXPECT_EQ(engine.time.SinceSceneLoad(), 0.0);
    run.Frame();
    EXPECT_NEAR(engine.time.SinceSceneLoad(), 1.0 / 60.0, 1e-9);
}

TEST_F(EngineTest, UnknownScenesAndTemplatesGiveNullWithALogLine) {
    int warnings = 0;
    // The comparison adds 1 for a warning and 0 for other levels. The sink refers to a local, so
    // it is removed before the test returns.
    SetLogSink([&](LogLevel l, std::string_view) { warnings += l == LogLevel::Warn; });
    EXPECT_EQ(engine.scenes.LoadAsync("Nowhere"), nullptr);
    EXPECT_EQ(engine.scenes.LoadAsync(7), nullptr);
    EXPECT_EQ(engine.Instantiate("Level/999"), nullptr);
    SetLogSink(nullptr);
    EXPECT_EQ(warnings, 3);
}

TEST_F(EngineTest, ATemplateCopyIsCreatedAtOnceAndStartsWithTheFrame) {
    engine.templates.Register("Thing", [this](Engine& e) {
        auto root = std::make_unique<Node>(e, "Thing");
        root->SetLocalPosition({1, 2, 3});
        root->AddComponent<Recorder>(&log, "root");
        root->CreateChild("child")->AddComponent<Recorder>(&log, "child");
        return root;
    });
    Node* copy = engine.Instantiate("Thing");
    ASSERT_NE(copy, nullptr);
    // A parent is both created and shown before its child is created.
    EXPECT_EQ(log, (std::vector<std::string>{"root:created", "root:shown", "child:created", "child:shown"}));
    EXPECT_EQ(copy->Position(), glm::vec3(1, 2, 3));
    EXPECT_EQ(copy->Find("child")->Parent(), copy);
    run.Frame();
    EXPECT_EQ(log.back(), "child:start");

    // The position given is in world space: read as local to the copy at (1, 2, 3), it would come
    // out at (6, 2, 3). The quaternion takes w first, so this one is no rotation.
    Node* placed =
        engine.Instantiate(*engine.templates.Find("Thing"), {5, 0, 0}, glm::quat(1, 0, 0, 0), copy);
    EXPECT_EQ(placed->Parent(), copy);
    EXPECT_TRUE(glm::all(glm::epsilonEqual(placed->Position(), glm::vec3(5, 0, 0), 1e-5f)));
}

TEST_F(EngineTest, HiddenNodesComeAliveWhenFirstShownAndStopTicking) {
    Node* a = scene().CreateNode("a");
    a->SetActive(false);
    // Adding a component to a hidden node tells it nothing yet; even "created" waits for the first
    // showing.
    auto* r = a->AddComponent<Recorder>(&log, "a");
    r->logFrames = true;
    run.Frame();
    EXPECT_TRUE(log.empty());
    a->SetActive(true);
    run.Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"a:created", "a:shown", "a:start", "a:frame"}));
    log.clear();
    a->SetActive(false);
    run.Frame();
    // No "a:frame" follows, though a frame ran after the node was hidden.
    EXPECT_EQ(log, (std::vector<std::string>{"a:hidden"}));
}

TEST_F(EngineTest, DestructionIsDeferredAndWeakReferencesEmpty) {
    Node* a = scene().CreateNode("a");
    Node* b = a->CreateChild("b");
    b->AddComponent<Recorder>(&log, "b");
    Weak<Node> wa(a), wb(b);
    engine.Destroy(a);
    EXPECT_TRUE(wa);  // still there until the frame ends
    // Destroying a marks its whole subtree at once, though the nodes go only with the frame.
    EXPECT_TRUE(b->PendingDestroy());
    run.Frame();
    EXPECT_FALSE(wa);
    EXPECT_FALSE(wb);
    // There is no "b:start": a node destroyed before its first frame is never started.
    EXPECT_EQ(log, (std::vector<std::string>{"b:created", "b:shown", "b:hidden", "b:destroyed"}));
    EXPECT_EQ(scene().Find("a"), nullptr);
}

TEST_F(EngineTest, ReparentingKeepsTheWorldPoseAndFindsByPath) {
    Node* floorA = scene().CreateNode("A");
    floorA->SetLocalPosition({-1, 0, 2});
    Node* floorB = scene().CreateNode("B");
    floorB->SetLocalPosition({1, 0, -1});
    floorB->SetLocalScale(2.0f);
    Node* piece = floorA->CreateChild("piece");
    piece->SetLocalPosition({0, 0.26f, 0});
    // The world position (-1, 0.26, 2) is kept. Under B, at (1, 0, -1) and scale 2, that makes the
    // local position (-1, 0.13, 1.5) and the local scale 0.5.
    piece->SetParent(floorB);
    EXPECT_EQ(piece->Parent(), floorB);
    EXPECT_TRUE(glm::all(glm::epsilonEqual(piece->Position(), glm::vec3(-1, 0.26f, 2), 1e-5f)));
    EXPECT_TRUE(glm::all(glm::epsilonEqual(piece->LossyScale(), glm::vec3(1), 1e-5f)));
    const glm::vec3 localUnderB = piece->LocalPosition();
    // With false the local values are kept instead, so the piece moves in the world.
    piece->SetParent(floorA, false);
    EXPECT_EQ(piece->LocalPosition(), localUnderB);
    EXPECT_EQ(floorA->ChildCount(), 1);
    EXPECT_EQ(floorB->ChildCount(), 0);

    Node* ui = scene().CreateNode("GameObject");
    ui->CreateChild("Other");
    Node* coin = ui->CreateChild("CoinText");
    // A scene's path starts at a root node's name, a node's path at its children.
    EXPECT_EQ(scene().Find("GameObject/CoinText"), coin);
    EXPECT_EQ(ui->Find("CoinText"), coin);
    EXPECT_EQ(ui->Find("Missing/CoinText"), nullptr);
    EXPECT_EQ(coin->SiblingIndex(), 1);
    coin->SetSiblingIndex(0);
    EXPECT_EQ(ui->Child(0), coin);
    // An index past the last child gives null.
    EXPECT_EQ(ui->Child(5), nullptr);
}

}  // namespace
}  // namespace sn::test
