/*
 * Builds a small home scene in code, calls the button handlers on it directly, and checks what
 * they do to the rooms, lights, camera and guide hand. Build must run before a handler is called,
 * because it creates the components and connects them through the public fields of UIManager.
 * Tests that need a second scene load one, run a frame and call Build again, which points the
 * fixture at the new objects.
 */
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/ui/Graphic.h"
#include "home/ButtonControl.h"
#include "home/DragMap.h"
#include "home/UIManager.h"
#include "services/DataManager.h"
#include "state/OfflineTimeManager.h"
#include "state/Save.h"
#include "unit/state/StateFixture.h"

namespace sn::test {
namespace {

// A home with five rooms stacked 1.07 apart, viewed in room r with rooms 0 to k unlocked.
struct ReturnTest : StateTest {
    UIManager* ui = nullptr;
    ButtonControl* buttons = nullptr;
    Camera* camera = nullptr;

    void Build(int k, int r) {
        // Stored before any component is created, so that whatever reads it on start-up sees k.
        prefs().SetInt("Illustrations", k);
        // The data holder lives for the run: a copy in a later scene removes its own node.
        Node* data = scene().CreateNode("Data");
        data->AddComponent<OfflineTimeManager>();
        data->AddComponent<DataManager>();
        scene().CreateNode("Save")->AddComponent<Save>();
        scene().CreateNode("Drag")->AddComponent<DragMap>();
        Node* cam = scene().CreateNode("Camera");
        camera = cam->AddComponent<Camera>();
        camera->orthographic = true;
        camera->orthographicSize = UIManager::kRoomViewSize;
        Node* canvas = scene().CreateNode("Canvas");
        ui = canvas->AddComponent<UIManager>();
        buttons = canvas->AddComponent<ButtonControl>();
        ui->camera = camera;
        ui->roomIndex = r;
        for (int i = 0; i < 5; ++i) {
            Node* room = scene().CreateNode(std::to_string(i));
            // In a room view the others stand 10 away from the selected room.
            room->SetPosition({0.0f, float(i) * 1.07f + (i > r ? 10.0f : i < r ? -10.0f : 0.0f), 0.0f});
            ui->room.push_back(room);
            ui->lights.push_back(room->AddComponent<Light>(Light::Type::Point));
            // Starts away from the overview's range of 5, so a light that was changed can be told
            // from one left alone.
            ui->lights.back()->range = 7.0f;
        }
        ui->returnBtn = canvas->CreateChild("Return");
        ui->gameBtn = canvas->CreateChild("Play");
        ui->hand = canvas->CreateChild("Hand");
        ui->handText = ui->hand->AddComponent<Text>();
        ui->_canvas.push_back(canvas->CreateChild("Overview"));
        // Hidden at first, so finding it active later shows that Return turned it on.
        ui->_canvas.back()->SetActive(false);
        run.Frame();
    }
};

TEST_F(ReturnTest, TheRoomsCloseUpAroundTheSelectedOneAndTheCameraZoomsOut) {
    struct Case {
        // The selected room is in the middle, at the top of the unlocked ones, at the bottom, or
        // the only one unlocked.
        int k, r;
    } cases[] = {{4, 2}, {2, 2}, {3, 0}, {0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "k " << c.k << ", r " << c.r);
        engine.scenes.LoadNow("Build");
        run.Frame();
        Build(c.k, c.r);
        buttons->Return();
        EXPECT_FALSE(ui->returnBtn->ActiveSelf());
        EXPECT_EQ(DragMap::instance->curOperate, Operate::Scroll);
        // The wait grows by 0.3 s for each unlocked room above room 0: 2.4 s for k = 4, 1.2 s for
        // k = 0.
        run.Seconds(float(c.k) * 0.3f + 1.2f);
        for (int i = 0; i < 5; ++i) {
            // Locked rooms stay where they were.
            const float moved = float(i) * 1.07f;
            if (i <= c.k) {
                EXPECT_NEAR(ui->room[size_t(i)]->Position().y, moved, 1e-3f) << "room " << i;
            }
            // Rooms past k keep the range that Build gave them.
            EXPECT_EQ(ui->lights[size_t(i)]->range, i <= c.k ? 5.0f : 7.0f);
        }
        EXPECT_FLOAT_EQ(camera->orthographicSize, UIManager::kOverviewSize);
        EXPECT_NEAR(camera->GetNode().Position().y, UIManager::kOverviewHeight, 1e-4f);
        EXPECT_TRUE(ui->_canvas[0]->ActiveSelf());
    }
}

TEST_F(ReturnTest, DuringTheFirstRunGuideTheHandMovesToThePlayButton) {
    // Novice has not been set here, so the guide is still running and Return hands the hand over
    // to the play button.
    Build(1, 1);
    buttons->Return();
    EXPECT_EQ(ui->hand->Parent(), ui->gameBtn);
    EXPECT_EQ(ui->hand->LocalPosition(), glm::vec3(30.0f, -50.0f, 0.0f));
    EXPECT_EQ(ui->handText->text, "Enter the game to earn more coins");

    engine.scenes.LoadNow("Build");
    run.Frame();
    // Must be set before Build, so the new scene starts with the guide already finished.
    prefs().SetInt("Novice", 1);
    Build(1, 1);
    // Remembered before the handlers run, since neither Return nor Game may now move or hide the
    // hand.
    Node* parent = ui->hand->Parent();
    buttons->Return();
    buttons->Game();
    EXPECT_EQ(ui->hand->Parent(), parent);
    EXPECT_TRUE(ui->hand->ActiveSelf());
}

}  // namespace
}  // namespace sn::test
