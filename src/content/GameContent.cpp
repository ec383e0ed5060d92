#include "content/GameContent.h"

#include <fmt/format.h>

#include "content/LevelData.h"
#include "content/Looks.h"
#include "content/UiBuild.h"
#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Picking.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiRect.h"
#include "home/DataManager.h"
#include "puzzle/GameCamera.h"
#include "puzzle/GameControl.h"
#include "puzzle/UIControl.h"
#include "rules/BoardLayout.h"
#include "rules/ColourTag.h"
#include "shell/AudioManager.h"
#include "shell/Localization.h"
#include "state/OfflineTimeManager.h"
#include "state/Save.h"

namespace sn::content {

namespace {

// A floor stands in a holder node: the holder carries its place on the board, and the figure and
// the merge effect appear in it; the floor itself (child 0) is what a tap picks and holds the pieces.
Node* FillFloorHolder(Node& holder) {
    Node* stack = holder.CreateChild("Stack");
    stack->AddComponent<PickVolume>(glm::vec3(0.0f, 0.3f, 0.0f), glm::vec3(0.62f, 0.78f, 0.62f));
    looks::Floor(holder, *stack);
    return stack;
}

static_assert(GameControl::kSlot == looks::kPieceSlot, "the looks stack pieces as the board does");

void AddPiece(Node& stack, const std::string& tag, int index) {
    Node* p = stack.CreateChild("Piece");
    p->tag = tag;
    p->SetLocalPosition({0.0f, GameControl::kSlot * float(index), 0.0f});
    looks::Piece(*p, tag);
}

TemplateBuilder LevelBuilder(rules::LevelFile data) {
    return [data](Engine& e) {
        auto root = std::make_unique<Node>(e, fmt::format("Level {}", data.level));
        auto* gc = root->AddComponent<GameControl>();
        gc->layerNum = data.layerNum;
        gc->winNum = data.winNum;
        gc->rows = data.rows;
        gc->point.assign(data.point.begin(), data.point.end());
        gc->floorPrefabs = e.templates.Has("Floor") ? e.templates.Find("Floor") : nullptr;
        Node* manager = root->CreateChild("FloorManager");
        const int floorCount = int(data.floors.size());
        manager->SetLocalPosition({0.0f, 0.0f, float(rules::BoardZ(floorCount, data.rows))});
        gc->floorManager = manager;
        for (size_t i = 0; i < data.floors.size(); ++i) {
            const int row = int(i) / data.rows, col = int(i) % data.rows;
            Node* holder = manager->CreateChild(fmt::format("Floor {}", i + 1));
            holder->SetLocalPosition({float(data.point[size_t(col)]), 0.0f, float(rules::RowZ(row))});
            Node* stack = FillFloorHolder(*holder);
            for (size_t k = 0; k < data.floors[i].size(); ++k) AddPiece(*stack, data.floors[i][k], int(k));
            gc->floor.push_back(stack);
        }
        Node* hand = root->CreateChild("Hand");
        const auto h = data.hand.value_or(rules::HandOverFirstFloor(data.point[0], floorCount, data.rows));
        hand->SetLocalPosition({float(h[0]), float(h[1]), float(h[2])});
        looks::Hand(*hand);
        hand->SetActive(false);
        gc->hand = hand;
        return root;
    };
}

// The spare floor, the figures, the merge effect and the coin: what every board needs.
void RegisterBoardObjects(Engine& engine) {
    engine.templates.Register("Floor", [](Engine& e) {
        auto holder = std::make_unique<Node>(e, "Floor");
        FillFloorHolder(*holder);
        return holder;
    });
    for (int colour = 0; colour < rules::kColourTagCount; ++colour) {
        const std::string tag(rules::ColourTagName(colour));
        engine.templates.Register("Doll/" + tag, [tag](Engine& e) {
            auto doll = std::make_unique<Node>(e, "Doll " + tag);
            doll->SetLocalPosition({0.0f, 0.35f, 0.0f});
            doll->SetLocalScale(0.0f);  // grows in when a floor merges
            looks::Doll(*doll, tag);
            return doll;
        });
    }
    engine.templates.Register("Effect/Merge", [](Engine& e) {
        auto eff = std::make_unique<Node>(e, "Merge");
        eff->SetLocalPosition({0.0f, 0.3f, 0.0f});
        eff->SetLocalScale(1.4f);
        looks::MergeEffect(*eff);
        return eff;
    });
    engine.templates.Register("Coin", [](Engine& e) {
        auto coin = std::make_unique<Node>(e, "Coin");
        coin->AddComponent<UiRect>(glm::vec2(90.0f, 90.0f));
        ui::AddImage(coin.get(), "Coin")->raycastTarget = false;
        return coin;
    });
}

}  // namespace

void RegisterGameTemplates(Engine& engine, const std::string& levelsDir) {
    RegisterBoardObjects(engine);
    if (levelsDir.empty()) return;
    int loaded = 0;
    for (int n = 1; n <= rules::kPackLevels; ++n) {
        auto data = LoadLevelFile(levelsDir, n);
        if (!data) continue;  // the loader said why; the game falls back to level 1
        RegisterLevel(engine, *data);
        ++loaded;
    }
    if (loaded < rules::kPackLevels)
        LogWarnF("{} of {} levels could be loaded from {}", loaded, rules::kPackLevels, levelsDir);
}

void RegisterLevel(Engine& engine, const rules::LevelFile& level) {
    engine.templates.Register(fmt::format("Level/{}", level.level), LevelBuilder(level));
}

void AddManagers(Scene& scene) {
    Node* managers = scene.CreateNode("Managers");
    managers->AddComponent<OfflineTimeManager>();
    managers->AddComponent<DataManager>();
    Node* audio = scene.CreateNode("AudioManager");
    audio->AddComponent<AudioManager>();
    Node* language = scene.CreateNode("Localization");
    language->AddComponent<Localization>();
}

namespace {

void BuildGameInterface(Scene& scene, Camera* camera) {
    using namespace ui;
    Node* canvasNode = scene.CreateNode("Canvas");
    auto* canvas = canvasNode->AddComponent<Canvas>();
    canvas->mode = Canvas::Mode::Camera;
    canvas->camera = camera;
    canvas->planeDistance = 5.0f;
    auto* uc = canvasNode->AddComponent<UIControl>();
    uc->canvas = canvasNode;
    uc->coin = scene.GetEngine().templates.Has("Coin") ? scene.GetEngine().templates.Find("Coin") : nullptr;
    uc->effs = scene.GetEngine().templates.Has("Effect/Merge")
                   ? scene.GetEngine().templates.Find("Effect/Merge")
                   : nullptr;

    // Top bar: the balance on the left, the level title in the middle, home on the right.
    Node* coinBar = Anchored(canvasNode, "CoinBar", {0.0f, 1.0f}, {40.0f, -60.0f}, {300.0f, 100.0f});
    AddImage(coinBar, "Panel_Pill", glm::vec4(0.0f, 0.0f, 0.0f, 0.25f));
    Node* coinIcon = Element(coinBar, "CoinIcon", {-100.0f, 0.0f}, {90.0f, 90.0f});
    AddImage(coinIcon, "Coin");
    uc->coinImg = coinIcon;
    uc->coinOneText =
        AddText(Element(coinBar, "CoinText", {40.0f, 0.0f}, {180.0f, 80.0f}), "0", 54.0f, kWhite);
    uc->levelText = AddText(Anchored(canvasNode, "LevelText", {0.5f, 1.0f}, {0.0f, -70.0f}, {500.0f, 100.0f}),
                            "", 64.0f, kWhite);
    Node* home = Anchored(canvasNode, "HomeButton", {1.0f, 1.0f}, {-40.0f, -55.0f}, {110.0f, 110.0f});
    AddImage(home, "Icon_Home");
    AddButton(home);
    Node* point = Element(home, "RedPoint", {42.0f, 42.0f}, {34.0f, 34.0f});
    AddImage(point, "Dot_Red", kRed)->raycastTarget = false;
    point->SetActive(false);
    uc->buildPoint = point;
    Node* replay = Anchored(canvasNode, "ReplayButton", {1.0f, 1.0f}, {-170.0f, -55.0f}, {110.0f, 110.0f});
    AddImage(replay, "Icon_Replay");
    AddButton(replay);

    // The spare-floor button: clickable only while a rewarded ad is ready; its last child says so.
    Node* add = Anchored(canvasNode, "AddFloor", {0.5f, 0.0f}, {0.0f, 90.0f}, {360.0f, 120.0f});
    AddImage(add, "Panel_Button", kGreen);
    AddTerm(Element(add, "Label", {20.0f, 0.0f}, {260.0f, 90.0f}), "game.add_floor", 46.0f, kWhite);
    Node* addAd = Element(add, "AdMarker", {-140.0f, 0.0f}, {70.0f, 70.0f});
    AddImage(addAd, "Icon_Ad")->raycastTarget = false;
    uc->addFloor = add;
    uc->btn.push_back(AddButton(add));

    Node* hint = Anchored(canvasNode, "Hint", {0.5f, 0.0f}, {0.0f, 260.0f}, {640.0f, 110.0f});
    AddImage(hint, "Panel_Pill", glm::vec4(0.0f, 0.0f, 0.0f, 0.6f))->raycastTarget = false;
    AddTerm(Element(hint, "Label", {0.0f, 0.0f}, {600.0f, 90.0f}), "game.hint_full", 44.0f, kWhite);
    hint->SetActive(false);
    uc->hint = hint;

    Node* dead = Anchored(canvasNode, "Dead", {0.5f, 0.0f}, {0.0f, 260.0f}, {820.0f, 220.0f});
    AddImage(dead, "Panel_Card", kCard)->raycastTarget = false;
    AddTerm(Element(dead, "Title", {0.0f, 50.0f}, {760.0f, 80.0f}), "game.dead_title", 54.0f, kInk);
    AddTerm(Element(dead, "Body", {0.0f, -40.0f}, {760.0f, 80.0f}), "game.dead_body", 34.0f, kInk);
    dead->SetActive(false);
    uc->dead = dead;

    // The result: a dimming overlay, then one of two panels.
    Node* panelNode = Stretched(canvasNode, "Panel");
    uc->panel = AddImage(panelNode, "", glm::vec4(0.0f, 0.0f, 0.0f, 0.0f));
    panelNode->SetActive(false);

    auto resultPanel = [&](const char* name, float height) {
        Node* p = Element(canvasNode, name, {0.0f, 40.0f}, {860.0f, height});
        AddImage(p, "Panel_Card", kCard);
        AddTerm(Element(p, "Title", {0.0f, height * 0.5f - 90.0f}, {760.0f, 100.0f}), "game.win_title", 72.0f,
                kInk);
        Node* reward = Element(p, "Reward", {0.0f, -height * 0.5f + 330.0f}, {400.0f, 100.0f});
        AddImage(Element(reward, "Coin", {-90.0f, 0.0f}, {90.0f, 90.0f}), "Coin");
        Text* coins = AddText(Element(reward, "Amount", {50.0f, 0.0f}, {200.0f, 90.0f}), "0", 64.0f, kAccent);
        Node* collect = Element(p, "Collect", {-200.0f, -height * 0.5f + 130.0f}, {340.0f, 120.0f});
        AddImage(collect, "Panel_Button", kBlue);
        AddTerm(Element(collect, "Label", {0.0f, 0.0f}, {300.0f, 90.0f}), "game.win_collect", 46.0f, kWhite);
        AddButton(collect);
        Node* twice = Element(p, "Double", {200.0f, -height * 0.5f + 130.0f}, {340.0f, 120.0f});
        AddImage(twice, "Panel_Button", kGreen);
        AddTerm(Element(twice, "Label", {30.0f, 0.0f}, {260.0f, 90.0f}), "game.win_double", 40.0f, kWhite);
        AddImage(Element(twice, "AdMarker", {-130.0f, 0.0f}, {70.0f, 70.0f}), "Icon_Ad")->raycastTarget =
            false;
        uc->btn.push_back(AddButton(twice));
        p->SetActive(false);
        return std::pair<Node*, Text*>{p, coins};
    };
    auto [winOne, winOneCoins] = resultPanel("WinOne", 1060.0f);
    uc->winOne = winOne;
    uc->winOneCoinText = winOneCoins;
    Node* progress = Element(winOne, "Progress", {0.0f, 110.0f}, {340.0f, 340.0f});
    uc->silhouettesMask = AddImage(Element(progress, "Mask", {0.0f, 0.0f}, {320.0f, 320.0f}), "Silhouette_1");
    uc->silhouettes =
        AddImage(Element(progress, "Picture", {0.0f, 0.0f}, {320.0f, 320.0f}), "Illustration_1");
    uc->silhouettes->type = Image::Type::Filled;
    uc->silhouettes->fillMethod = Image::FillMethod::Vertical;
    uc->silhouettesSchedule =
        AddText(Element(winOne, "Percent", {0.0f, -90.0f}, {300.0f, 70.0f}), "0%", 50.0f, kInk);
    auto [winTwo, winTwoCoins] = resultPanel("WinTwo", 760.0f);
    uc->winTwo = winTwo;
    uc->winTwoCoinText = winTwoCoins;

    // The unlock panel: its first child pops in and out.
    Node* get = Stretched(canvasNode, "Get");
    AddImage(get, "", glm::vec4(0.0f, 0.0f, 0.0f, 0.55f));
    Node* pop = Element(get, "Pop", {0.0f, 0.0f}, {820.0f, 980.0f});
    pop->SetLocalScale(0.0f);
    AddImage(pop, "Panel_Card", kCard);
    AddTerm(Element(pop, "Title", {0.0f, 380.0f}, {760.0f, 100.0f}), "game.unlock_title", 64.0f, kInk);
    uc->unlockSilhouettes =
        AddImage(Element(pop, "Picture", {0.0f, 40.0f}, {460.0f, 460.0f}), "Illustration_1");
    Node* ok = Element(pop, "Close", {0.0f, -360.0f}, {340.0f, 120.0f});
    AddImage(ok, "Panel_Button", kBlue);
    AddTerm(Element(ok, "Label", {0.0f, 0.0f}, {300.0f, 90.0f}), "game.unlock_ok", 46.0f, kWhite);
    AddButton(ok);
    get->SetActive(false);
    uc->get = get;
}

}  // namespace

void BuildGameScene(Scene& scene) {
    AddManagers(scene);
    scene.CreateNode("Save")->AddComponent<Save>();
    Node* camNode = scene.CreateNode("Main Camera");
    camNode->tag = "MainCamera";
    auto* camera = camNode->AddComponent<Camera>();
    camera->orthographic = true;
    camera->orthographicSize = 3.0f;
    camera->nearClip = 0.1f;
    camera->farClip = 100.0f;
    // Tilted over the board so the stacks read as stacks, not as rings.
    camNode->SetLocalEulerAngles({looks::kCameraPitch, 0.0f, 0.0f});
    camNode->SetLocalPosition(glm::vec3(0.0f, 0.3f, -0.75f) - camNode->Forward() * 20.0f);
    camNode->AddComponent<GameCamera>();
    looks::GameLights(scene);
    looks::GameBackground(*camNode);
    scene.CreateNode("LoadLevel")->AddComponent<LoadLevel>();
    BuildGameInterface(scene, camera);
}

}  // namespace sn::content
