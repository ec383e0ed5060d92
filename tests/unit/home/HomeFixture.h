/*
 * Builds a working home scene on top of StateTest's stores, scene and frame runner. A test first
 * fills the stores with Stored and Lists, then calls Start, which creates the data components,
 * camera, UI, rooms and cards and runs one frame. EnterRoom then opens a room's shop, and the
 * small query methods read back coins, shop state and placed pieces. The stores must be filled
 * before Start, since the scene takes its opening state from them.
 */
#pragma once
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "home/Build.h"
#include "home/DragMap.h"
#include "home/Room.h"
#include "home/UIManager.h"
#include "services/DataManager.h"
#include "state/OfflineTimeManager.h"
#include "state/Save.h"
#include "unit/state/StateFixture.h"

namespace sn::test {

// The parts of a home scene the room, shop and drag logic work with, wired as the scene wires
// them, without its looks: five rooms of hidden pieces, two shop cards, the home camera.
struct HomeFixture : StateTest {
    // Start gives the manual clock this field's address, so the field has to outlive the scene's
    // use of the clock.
    std::int64_t now = 638'000'000'000'000'000;
    // This and the pointers below stay null, and the lists empty, until Start has run. They refer
    // to components on the scene's nodes, and the fixture deletes none of them.
    Save* save = nullptr;
    DataManager* data = nullptr;
    UIManager* ui = nullptr;
    DragMap* drag = nullptr;
    Camera* camera = nullptr;
    std::vector<Room*> rooms;
    std::vector<Build*> cards;

    // Stored state of a previous run that left just now, with the guide over.
    void Stored(int coins, int k = 0) {
        // Equal to the clock's own time, so no time has passed since the stored run and a test's
        // numbers start from what it stored.
        prefs().SetString("LastTime", OfflineTimeManager::EncodeLastTime(now));
        prefs().SetInt("Novice", 1);
        prefs().SetInt("Coin", coins);
        prefs().SetInt("Illustrations", k);
    }
    // Room r's pool and offer in the save store, before the scene starts.
    void Lists(int r, std::vector<int> pool, std::vector<int> offer, std::vector<int> placed = {}) {
        static const char* names[] = {"One", "Two", "Three", "Four", "Five"};
        // r indexes the names directly, so it must be 0 to 4. For r = 0 the keys are One for the
        // pieces still to be offered, RandomOne for those on the cards and OneRoom for those
        // already placed.
        saves().WriteIntList(names[r], pool);
        saves().WriteIntList(fmt::format("Random{}", names[r]), offer);
        saves().WriteIntList(fmt::format("{}Room", names[r]), placed);
    }

    Text* Label(Node* parent, const std::string& name) {
        return parent->CreateChild(name)->AddComponent<Text>();
    }

    void Start() {
        Node* d = scene().CreateNode("Data");
        d->AddComponent<OfflineTimeManager>(Clock::Manual(&now));
        save = d->AddComponent<Save>();
        data = d->AddComponent<DataManager>();

        Node* cam = scene().CreateNode("Main Camera");
        cam->tag = "MainCamera";
        camera = cam->AddComponent<Camera>();
        camera->orthographicSize = UIManager::kOverviewSize;
        cam->SetLocalPosition({0.0f, UIManager::kOverviewHeight, -3.0f});

        Node* home = scene().CreateNode("Home");
        ui = home->AddComponent<UIManager>();
        drag = home->AddComponent<DragMap>();
        ui->camera = camera;
        ui->coinText = Label(home, "Coins");
        ui->timerText = Label(home, "Timer");
        ui->timesTextObj = home->CreateChild("TimesHolder");
        ui->timesText = ui->timesTextObj->AddComponent<Text>();
        ui->timesTextObj->SetActive(false);
        Node* panel = home->CreateChild("Panel");
        ui->panel = panel->AddComponent<Image>();
        panel->SetActive(false);
        ui->returnBtn = home->CreateChild("Return");
        ui->returnBtn->SetActive(false);

        ui->roomManager = scene().CreateNode("Rooms");
        for (int r = 0; r < rules::kRoomCount; ++r) {
            Node* room = ui->roomManager->CreateChild(std::to_string(r));
            // Rooms stack upwards from y = 0, so room 2 stands at twice kRoomSpacing.
            room->SetLocalPosition({0.0f, float(r) * UIManager::kRoomSpacing, 0.0f});
            // The shell takes child place 0, so piece f, created next, is also child f. Shown
            // looks pieces up by that number, and a child added before the pieces would shift them
            // all by one.
            room->CreateChild("Shell");
            for (int f = 1; f <= rules::kRoomPieces[size_t(r)]; ++f)
                room->CreateChild(fmt::format("Piece {}", f))->SetActive(false);
            auto* behaviour = room->AddComponent<Room>();
            behaviour->coinText = Label(room, "Income");
            // Lights, progress images, room nodes and Room components are each pushed once per
            // pass, so entry r of every list belongs to the same room.
            ui->lights.push_back(room->CreateChild("Light")->AddComponent<Light>(Light::Type::Point));
            ui->img.push_back(room->CreateChild("Progress")->AddComponent<Image>());
            room->SetActive(false);
            ui->room.push_back(room);
            rooms.push_back(behaviour);
        }

        ui->buildBg = home->CreateChild("ShopBackdrop");
        ui->build = ui->buildBg->CreateChild("Shop");
        ui->build->SetLocalScale(0.0f);
        for (int p = 1; p <= 2; ++p) {
            Node* n = ui->build->CreateChild(std::to_string(p));
            auto* card = n->AddComponent<Build>();
            card->nameText = Label(n, "Name");
            card->currentPrice = Label(n, "Discount");
            card->originalPriceOne = Label(n, "Price");
            card->originalPriceTwo = Label(n, "PriceOnButton");
            card->incomeText = Label(n, "Income");
            card->commodities = n->CreateChild("Picture")->AddComponent<Image>();
            card->currentPriceBtn = n->CreateChild("DiscountButton")->AddComponent<Button>();
            card->originalPriceBtn = n->CreateChild("PriceButton")->AddComponent<Button>();
            ui->_build.push_back(card);
            cards.push_back(card);
        }
        ui->buildBg->SetActive(false);
        // The references above are set before this first frame, so a component that reads them as
        // it starts finds them filled.
        run.Frame();
    }

    int Coins() { return prefs().GetInt("Coin", 0); }
    // ActiveInHierarchy also counts the backdrop above the shop. Start switches off only the
    // backdrop, so the shop node's own flag would still read as open.
    bool ShopOpen() { return ui->build->ActiveInHierarchy(); }
    // r counts from 0 and f from 1. ActiveSelf ignores the room above, so a placed piece counts as
    // shown even while its room is hidden.
    bool Shown(int r, int f) { return ui->room[size_t(r)]->Child(f)->ActiveSelf(); }
    // Into room r's view with its shop open, as the tap on the room leaves it.
    void EnterRoom(int r) {
        // Build takes no argument and works on the room in roomIndex, so the index has to be set
        // first.
        ui->roomIndex = r;
        ui->Build();
        // The opening gets a second to finish, and the offer timer runs meanwhile: one stored as 3
        // stands at about 2 on return.
        run.Seconds(1.0);
    }
};

}  // namespace sn::test
