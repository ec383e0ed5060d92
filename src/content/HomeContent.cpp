/*
 * Registers the home scene and builds it: the stacked rooms with their furniture, the camera, the
 * interface, the income badges and the shop cards. The first build reads the layouts and furniture
 * and keeps them in a shared record for later builds. Rooms are made before the interface, because
 * UIManager and the badges are then given pointers to them. Room number r ties the parts together:
 * it indexes the furniture and UIManager's rooms, lights and badge pictures, and it names the
 * badge in the layout.
 */
#include <glm/gtc/quaternion.hpp>

#include "content/HomeContent.h"

#include <cmath>
#include <memory>

#include <fmt/format.h>

#include "content/DailyContent.h"
#include "content/FurnitureLooks.h"
#include "content/GameContent.h"
#include "content/HomeLooks.h"
#include "content/Layout.h"
#include "content/LayoutBinding.h"
#include "content/MainCamera.h"
#include "content/RoomBatch.h"
#include "content/ShellContent.h"
#include "effects/Flash.h"
#include "engine/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Picking.h"
#include "engine/scene/Scene.h"
#include "engine/ui/WorldFollower.h"
#include "home/Build.h"
#include "home/ButtonControl.h"
#include "home/DragMap.h"
#include "home/OverviewFraming.h"
#include "home/Room.h"
#include "home/UIManager.h"
#include "services/DataManager.h"
#include "state/Save.h"

namespace sn::content {
namespace {

// The camera sits this far in front of what it looks at, so that from its height it centres the
// floor of the room it is 1.7 units above.
constexpr float kCameraBack = 1.7f;

const FieldBinding<UIManager> kUIManagerFields[] = {
    {"Safe/Times", &UIManager::timesTextObj},
    {"Safe/Times/Label", &UIManager::timesText},
    {"ShopBackdrop", &UIManager::buildBg},
    {"ShopBackdrop/Shop", &UIManager::build},
    {"ShopBackdrop/Shop/Refresh/Timer", &UIManager::timerText},
    {"Safe/CoinBar/CoinIcon", &UIManager::coinImg},
    {"Safe/CoinBar/CoinText", &UIManager::coinText},
    {"Safe/Return", &UIManager::returnBtn},
    {"Safe/Overview", &UIManager::_canvas},
    {"Safe/Overview/Play", &UIManager::gameBtn},
    {"Hand", &UIManager::hand},
    {"Hand/Hint/Label", &UIManager::handText},
    {"Panel", &UIManager::panel},
};

// These paths start at the card, not at the canvas, so one table serves every numbered card of the
// shop.
const FieldBinding<Build> kCardFields[] = {
    {"Name", &Build::nameText},
    {"DiscountButton/Price", &Build::currentPrice},
    {"DiscountButton/Full", &Build::originalPriceOne},
    {"PriceButton/Price", &Build::originalPriceTwo},
    {"Gain/Income", &Build::incomeText},
    {"Picture", &Build::commodities},
    {"DiscountButton", &Build::currentPriceBtn},
    {"PriceButton", &Build::originalPriceBtn},
};

// The interface's other clicks come from ButtonControlClicks(), bound separately in
// BuildHomeScene.
const ClickBinding<UIManager> kUIManagerClicks[] = {{"Build", &UIManager::Build}};

void RegisterHomeTemplates(Engine& engine) {
    engine.templates.Register("Effect/Place", [](Engine& e) {
        auto eff = std::make_unique<Node>(e, "Place");
        eff->SetLocalPosition({0.0f, 0.2f, -0.05f});
        looks::Sparkle(*eff, {1.0f, 0.95f, 0.7f, 1.0f}, 0.7f);
        // A copy of this effect removes itself when its flash is over. The "Collected" effect in
        // BuildRoom is a fixed part of its room and doesn't ask for that.
        eff->AddComponent<Flash>()->removeWhenDone = true;
        return eff;
    });
}

// Builds one room, hidden, with all its pieces hidden too. The order in which children are created
// matters, because furniture is found by child index.
Node* BuildRoom(Node& manager, int r, const rules::FurnitureRoom& furniture) {
    Node* room = manager.CreateChild(std::to_string(r));
    room->SetLocalPosition({0.0f, float(r) * UIManager::kRoomSpacing, 0.0f});
    // The shell must be the first child: it takes index 0, so that furniture number 1 lands at
    // index 1, number 2 at index 2 and so on.
    looks::RoomShell(*room->CreateChild("Shell"), r, furniture.theme);
    // Child f of the room is furniture number f, hidden until it is bought.
    std::vector<Node*> pieces;
    for (size_t i = 0; i < furniture.pieces.size(); ++i) {
        Node* piece = room->CreateChild(fmt::format("Piece {}", i + 1));
        looks::BuildPiece(*piece, furniture.pieces[i]);
        piece->SetActive(false);
        pieces.push_back(piece);
    }
    // Waits until every piece exists, since a piece may stand on one with a higher number. Entry 0
    // of both lists is furniture number 1.
    looks::SeatPieces(pieces, furniture.pieces);
    // The room's origin is at floor level, so the volume's centre is raised by half the height to
    // cover the room from floor to top.
    room->AddComponent<PickVolume>(glm::vec3(0.0f, looks::kRoomHeight * 0.5f, 0.0f),
                                   glm::vec3(looks::kRoomWidth, looks::kRoomHeight, looks::kRoomDepth));
    auto* behaviour = room->AddComponent<Room>();
    // Made after the furniture, as the lamp is, so that neither shifts the furniture's child
    // numbers.
    Node* eff = room->CreateChild("Collected");
    eff->SetLocalPosition({0.75f, 0.75f, -0.3f});
    looks::Sparkle(*eff, {1.0f, 0.85f, 0.3f, 1.0f}, 0.9f);
    eff->AddComponent<Flash>();
    eff->SetActive(false);
    behaviour->eff = eff;
    looks::RoomLamp(*room->CreateChild("Lamp"), furniture.theme);
    // The camera tilts between the overview's pitch and the room view's as it zooms.
    const auto looking = [](float pitch) {
        // Tips the forward direction +z down by the pitch: 0 degrees gives (0, 0, 1), straight at
        // the back wall, and 90 gives (0, -1, 0), straight down.
        return glm::quat(glm::radians(glm::vec3(pitch, 0.0f, 0.0f))) * glm::vec3(0, 0, 1);
    };
    // Called once the shell, furniture, effect and lamp all hang in the room, with the view
    // directions at both ends of the camera's tilt.
    looks::BatchRoom(*room, {looking(looks::kOverviewPitch), looking(looks::kHomePitch)});
    room->SetActive(false);  // the interface shows the unlocked rooms
    return room;
}

void BuildHomeScene(Scene& scene, const Layout& layout, const Layout& daily,
                    const looks::HomeFurniture& furniture, const Clock& clock) {
    Engine& e = scene.GetEngine();
    AddManagers(scene);
    scene.CreateNode("Save")->AddComponent<Save>();

    Camera* camera = &AddMainCamera(scene, UIManager::kOverviewSize, 0.1f, 60.0f);
    // A room view shows the room's whole width on a phone narrower than 9:16, as it does at 9:16.
    camera->minHalfWidth = UIManager::kRoomViewSize * 9.0f / 16.0f;
    Node* camNode = &camera->GetNode();
    camNode->SetLocalEulerAngles({looks::kOverviewPitch, 0.0f, 0.0f});
    // Over this distance a view at the room pitch drops by exactly kCameraBack. At a pitch of 30
    // degrees, for example, 1.7 / 0.577 gives about 2.94 units. The home pitch is used even though
    // the camera starts at the overview's; it must not be 0, or this divides by zero.
    const float back = kCameraBack / std::tan(glm::radians(looks::kHomePitch));
    camNode->SetLocalPosition({0.0f, UIManager::kOverviewHeight, -back});
    looks::HomeLights(scene);

    Node* manager = scene.CreateNode("RoomManager");
    std::vector<Node*> rooms;
    // Rooms are added in number order, so rooms[r] is room r; the badge loop and UIManager rely on
    // that.
    for (int r = 0; r < rules::kRoomCount; ++r) rooms.push_back(BuildRoom(*manager, r, furniture[size_t(r)]));

    BuiltNodes built = layout.Build(scene);
    Node* canvas = scene.Find("Canvas");
    // Returning here leaves the rooms hidden and skips the shop, the badges and the daily panels
    // as well.
    if (!canvas) {
        layout.Report("the home scene finds no element \"Canvas\"");
        return;
    }
    auto* ui = canvas->AddComponent<UIManager>();
    canvas->AddComponent<DragMap>();
    // Before the badges' followers: they place themselves through the lens of this frame.
    auto* framing = canvas->AddComponent<OverviewFraming>();
    looks::RoomExtent(framing->roomMin, framing->roomMax);
    framing->overviewPitch = looks::kOverviewPitch;
    framing->roomViewPitch = looks::kHomePitch;
    auto* buttons = canvas->AddComponent<ButtonControl>();
    AddSaveNotice(layout, *canvas);
    ui->canvas = canvas;
    ui->camera = camera;
    ui->roomManager = manager;
    ui->room = rooms;
    // The coin is stored by the game's layout, not the home's, so it is null here if that layout
    // hasn't been read.
    ui->coin = e.templates.Has("Coin") ? e.templates.Find("Coin") : nullptr;
    ui->eff = e.templates.Has("Effect/Place") ? e.templates.Find("Effect/Place") : nullptr;
    BindFields<UIManager>(layout, *canvas, *ui, kUIManagerFields, "UIManager");
    BindClicks<UIManager>(layout, built, *ui, kUIManagerClicks, "UIManager");
    BindClicks<ButtonControl>(layout, built, *buttons, ButtonControlClicks(), "ButtonControl");

    for (int r = 0; r < rules::kRoomCount; ++r) {
        Node* room = rooms[size_t(r)];
        ui->lights.push_back(room->Find("Lamp")->GetComponent<Light>());
        Node* badge = canvas->Find(fmt::format("Badges/Badge{}", r));
        if (!badge) {
            layout.Report(fmt::format("the home scene finds no badge \"Badges/Badge{}\"", r));
            // A null keeps the list in step with the room numbers: with Badge2 missing, img[2] is
            // null and room 3 still finds its picture at img[3].
            ui->img.push_back(nullptr);
            continue;
        }
        auto* follow = badge->AddComponent<WorldFollower>();
        follow->target = room;
        // Puts the badge near the room's upper right front corner: 0.33 in from the right edge,
        // 0.12 below the top and level with the open front.
        follow->offset = {looks::kRoomWidth * 0.5f - 0.33f, looks::kRoomHeight - 0.12f,
                          -looks::kRoomDepth * 0.5f};
        follow->camera = camera;
        Node* progress = badge->Find("Bubble/Progress");
        // Adds an entry even when the progress picture isn't found, for the same reason as above.
        ui->img.push_back(progress ? progress->GetComponent<Image>() : nullptr);
        auto* behaviour = room->GetComponent<Room>();
        if (Node* income = badge->Find("Bubble/Income")) behaviour->coinText = income->GetComponent<Text>();
        if (Node* bubble = badge->Find("Bubble"))
            if (auto* b = bubble->GetComponent<Button>())
                b->AddListener([target = Weak<Room>(behaviour)] {
                    // The listener holds the room weakly, so a tap that comes after the room has
                    // gone does nothing.
                    if (Room* tapped = target.get()) tapped->Income();
                });
    }

    for (int p = 1;; ++p) {
        Node* n = canvas->Find(fmt::format("ShopBackdrop/Shop/{}", p));
        // Cards are numbered from 1 without gaps, and the first missing number ends the search:
        // with cards 1, 2 and 4, the fourth would stay unbound.
        if (!n) break;
        auto* card = n->AddComponent<Build>();
        // Fills the card's button pointers, which the two tests below read; a card lacking one of
        // the buttons still works with the other.
        BindFields<Build>(layout, *n, *card, kCardFields, "Build");
        Weak<Build> weak(card);
        if (card->originalPriceBtn)
            card->originalPriceBtn->AddListener([weak] {
                if (Build* c = weak.get()) c->Price();
            });
        if (card->currentPriceBtn)
            card->currentPriceBtn->AddListener([weak] {
                if (Build* c = weak.get()) c->Discount();
            });
        // Card p ends up at index p - 1.
        ui->_build.push_back(card);
    }
    AddHomeDaily(scene, daily, clock);
}

}  // namespace

void RegisterHomeScene(Engine& engine, const Clock& clock, const std::function<void()>& gameLayout) {
    RegisterHomeTemplates(engine);
    // The home's files are read when it is first built, behind the loading screen, rather than
    // before the loading screen's first frame (a phone's browser spends about 0.1 s on them).
    struct Files {
        std::shared_ptr<const Layout> layout, daily;
        std::shared_ptr<const looks::HomeFurniture> furniture;
    };
    // Shared with the scene's builder, so what the first build reads lasts beyond this call and
    // serves every later one.
    auto files = std::make_shared<Files>();
    engine.scenes.Register(1, "Build", [files, clock, gameLayout](Scene& scene) {
        Engine& e = scene.GetEngine();
        // The home layout stands for the whole set: once it is there, nothing is read again.
        if (!files->layout) {
            // Run before the scene is built, so that the game's coin is stored when UIManager
            // looks for it. The function may be empty, as it is by default.
            if (gameLayout) gameLayout();
            files->layout = Layout::Load(e.app.assetsDir + "/ui/home.json");
            files->daily = LoadDailyLayout(e);
            files->furniture = looks::LoadFurniture(e.app.assetsDir);
            files->layout->RegisterTemplates(e);
        }
        BuildHomeScene(scene, *files->layout, *files->daily, *files->furniture, clock);
    });
}

}  // namespace sn::content
