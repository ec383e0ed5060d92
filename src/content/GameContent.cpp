/*
 * Stores builders for the puzzle's nodes under string names and assembles the game scene from a
 * JSON layout. A level's nodes are made only when its stored builder runs; the layout is read by
 * the function that RegisterGameScene returns, at the latest when the scene is first built. The
 * scene gets its managers, camera and lights first, then the interface, whose fields and clicks
 * are bound once the canvas exists. The spare floor and the merge effect must be stored beforehand
 * through RegisterGameTemplates, because a board or interface built without them gets null in
 * their place.
 */
#include "content/GameContent.h"

#include <fmt/format.h>

#include "content/AdContent.h"
#include "content/Effects.h"
#include "content/Layout.h"
#include "content/LayoutBinding.h"
#include "content/LevelData.h"
#include "content/Looks.h"
#include "content/MainCamera.h"
#include "content/ShellContent.h"
#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Picking.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiRect.h"
#include "puzzle/ButtonManager.h"
#include "puzzle/FailWait.h"
#include "puzzle/GameCamera.h"
#include "puzzle/GameControl.h"
#include "puzzle/LoadLevel.h"
#include "puzzle/UIControl.h"
#include "rules/BoardLayout.h"
#include "rules/ColourTag.h"
#include "services/AudioManager.h"
#include "services/DataManager.h"
#include "services/Localization.h"
#include "state/OfflineTimeManager.h"
#include "state/Save.h"

namespace sn::content {

namespace {

// A floor stands in a holder node: the holder carries its place on the board, and the figure and
// the merge effect appear in it; the floor itself (child 0) is what a tap picks and holds the pieces.
Node* FillFloorHolder(Node& holder) {
    // Created before anything else is put in the holder, which is what makes it child 0.
    Node* stack = holder.CreateChild("Stack");
    stack->AddComponent<PickVolume>(glm::vec3(0.0f, 0.3f, 0.0f), glm::vec3(0.62f, 0.78f, 0.62f));
    looks::Floor(holder, *stack);
    return stack;
}

// AddPiece spaces the pieces by the board's slot height while their shapes come from the looks, so
// the build stops if the two heights ever part.
static_assert(GameControl::kSlot == looks::kPieceSlot, "the looks stack pieces as the board does");

// index counts from 0 at the bottom of the stack: the piece with index 3 sits 3 * kSlot above the
// stack's origin. The colour is kept as the node's tag as well as in its shape.
void AddPiece(Node& stack, const std::string& tag, int index) {
    Node* p = stack.CreateChild("Piece");
    p->tag = tag;
    p->SetLocalPosition({0.0f, GameControl::kSlot * float(index), 0.0f});
    looks::Piece(*p, tag);
}

// Turns level data into a builder that can run any number of times, each run giving a fresh board.
// An empty path starts the flag as already checked, so such a level is never compared with its
// recorded moves.
TemplateBuilder LevelBuilder(const rules::LevelFile& data, const std::string& path) {
    // Checked the first time the level is placed, not at start-up: one solve per level played.
    auto checked = std::make_shared<bool>(path.empty());
    // Data and path are captured by value because the builder outlives the caller's copies. The
    // flag is a shared pointer, so copies of the builder share one flag and the check isn't
    // repeated by each of them.
    return [data, path, checked](Engine& e) {
        if (!*checked) {
            *checked = true;
            CheckRecordedMoves(data, path);
        }
        auto root = std::make_unique<Node>(e, fmt::format("Level {}", data.level));
        auto* gc = root->AddComponent<GameControl>();
        gc->layerNum = data.layerNum;
        gc->winNum = data.winNum;
        gc->rows = data.rows;
        gc->point.assign(data.point.begin(), data.point.end());
        gc->level = data.level;
        gc->optimalMoves = data.optimalMoves;
        // Null when no "Floor" has been stored; Has is asked first so that Find is called only for
        // a name that exists.
        gc->floorPrefabs = e.templates.Has("Floor") ? e.templates.Find("Floor") : nullptr;
        Node* manager = root->CreateChild("FloorManager");
        const int floorCount = int(data.floors.size());
        manager->SetLocalPosition({0.0f, 0.0f, float(rules::BoardZ(floorCount, data.rows))});
        gc->floorManager = manager;
        for (size_t i = 0; i < data.floors.size(); ++i) {
            // Here data.rows is the number of floors side by side: with 3, floor index 4 lands in
            // row 1, column 1. It must be above 0, and data.point needs an entry for each column
            // in use.
            const int row = int(i) / data.rows, col = int(i) % data.rows;
            Node* holder = manager->CreateChild(fmt::format("Floor {}", i + 1));
            holder->SetLocalPosition({float(data.point[size_t(col)]), 0.0f, float(rules::RowZ(row))});
            Node* stack = FillFloorHolder(*holder);
            for (size_t k = 0; k < data.floors[i].size(); ++k) AddPiece(*stack, data.floors[i][k], int(k));
            // The board keeps the stacks, not their holders, in the order of the level data; a
            // holder is reached as the stack's parent.
            gc->floor.push_back(stack);
        }
        Node* hand = root->CreateChild("Hand");
        // The argument of value_or is worked out even when the level gives its own hand position,
        // so data.point must not be empty in either case.
        const auto h = data.hand.value_or(rules::HandOverFirstFloor(data.point[0], floorCount, data.rows));
        hand->SetLocalPosition({float(h[0]), float(h[1]), float(h[2])});
        looks::Hand(*hand);
        hand->SetActive(false);
        gc->hand = hand;
        return root;
    };
}

// The spare floor, the figures and the merge effect: what every board needs.
void RegisterBoardObjects(Engine& engine) {
    effects::RegisterTemplates(engine);
    // Uses the same FillFloorHolder as the level's own floors, so an added floor has its stack at
    // child 0 too, but with no pieces on it.
    engine.templates.Register("Floor", [](Engine& e) {
        auto holder = std::make_unique<Node>(e, "Floor");
        FillFloorHolder(*holder);
        return holder;
    });
    // One figure is stored per colour, named "Doll/" plus the colour's tag. The tag is captured by
    // value, since the loop's string is gone by the time a figure is built.
    for (int colour = 0; colour < rules::kColourTagCount; ++colour) {
        const std::string tag(rules::ColourTagName(colour));
        engine.templates.Register("Doll/" + tag, [tag](Engine& e) {
            auto doll = std::make_unique<Node>(e, "Doll " + tag);
            doll->SetLocalPosition({0.0f, 0.35f, 0.0f});
            doll->SetLocalScale(0.0f);  // grows in when a floor merges
            looks::Doll(*doll, tag);
            effects::FigureSpark(*doll);
            return doll;
        });
    }
    engine.templates.Register("Effect/Merge", [](Engine& e) {
        auto eff = std::make_unique<Node>(e, "Merge");
        eff->SetLocalPosition({0.0f, 0.3f, 0.0f});
        eff->SetLocalScale(1.4f);
        looks::MergeEffect(*eff);
        effects::MarkTimed(*eff);
        return eff;
    });
}

}  // namespace

// With an empty levelsDir only the board objects are stored; the levels can then come later,
// through the function RegisterGameScene returns.
void RegisterGameTemplates(Engine& engine, const std::string& levelsDir) {
    RegisterBoardObjects(engine);
    RegisterLevels(engine, levelsDir);
}

void RegisterLevels(Engine& engine, const std::string& levelsDir) {
    // No directory means no levels were asked for, so this returns before the warning about
    // missing ones.
    if (levelsDir.empty()) return;
    int loaded = 0;
    for (int n = 1; n <= rules::kPackLevels; ++n) {
        auto data = LoadLevelFile(levelsDir, n);
        if (!data) continue;  // the loader said why; the game falls back to level 1
        // The stored name comes from the number inside the data, not from n; n only picks the file
        // and forms the path used for the moves check.
        RegisterLevel(engine, *data, fmt::format("{}/{}.json", levelsDir, n));
        ++loaded;
    }
    if (loaded < rules::kPackLevels)
        LogWarnF("{} of {} levels could be loaded from {}", loaded, rules::kPackLevels, levelsDir);
}

void RegisterLevel(Engine& engine, const rules::LevelFile& level, const std::string& path) {
    engine.templates.Register(fmt::format("Level/{}", level.level), LevelBuilder(level, path));
}

// Both the home and the game scene call this before adding their own Save node, so either can be
// the first scene to run.
void AddManagers(Scene& scene) {
    Node* managers = scene.CreateNode("Managers");
    managers->AddComponent<OfflineTimeManager>();
    managers->AddComponent<DataManager>();
    Node* audio = scene.CreateNode("AudioManager");
    audio->AddComponent<AudioManager>();
    Node* language = scene.CreateNode("Localization");
    language->AddComponent<Localization>();
    AddAds(scene);
    AddSceneLoader(scene);
}

namespace {

// The game interface's elements as UIControl knows them, by their paths under the canvas.
const FieldBinding<UIControl> kUIControlFields[] = {
    {"Safe/CoinBar/CoinIcon", &UIControl::coinImg},
    {"Safe/CoinBar/CoinText", &UIControl::coinOneText},
    {"Safe/LevelText", &UIControl::levelText},
    {"Safe/HomeButton/RedPoint", &UIControl::buildPoint},
    {"Safe/AddFloor", &UIControl::addFloor},
    {"Safe/AddFloor", &UIControl::btn},
    {"Safe/Hint", &UIControl::hint},
    {"Safe/Dead", &UIControl::dead},
    {"Safe/Undo", &UIControl::undoBtn},
    {"Safe/Lost/Card/Ways/Undo", &UIControl::undoBtn},
    {"Safe/Lost/Beside/Undo", &UIControl::undoBtn},
    {"Safe/SolverHint", &UIControl::hintBtn},
    {"Safe/UndoNote", &UIControl::undoNote},
    {"Safe/Lost", &UIControl::lost},
    {"Safe/Lost/Card", &UIControl::lostCard},
    {"Safe/Lost/Beside", &UIControl::lostWays},
    {"Safe/Lost/Card/Ways/AddFloor", &UIControl::btn},
    {"Safe/Lost/Beside/AddFloor", &UIControl::btn},
    {"WinOne/Moves", &UIControl::winOneMoves},
    {"WinTwo/Moves", &UIControl::winTwoMoves},
    {"Panel", &UIControl::panel},
    {"WinOne", &UIControl::winOne},
    {"WinOne/Reward/Amount", &UIControl::winOneCoinText},
    {"WinOne/Double", &UIControl::btn},
    {"WinOne/Progress/Mask", &UIControl::silhouettesMask},
    {"WinOne/Progress/Picture", &UIControl::silhouettes},
    {"WinOne/Percent", &UIControl::silhouettesSchedule},
    {"WinTwo", &UIControl::winTwo},
    {"WinTwo/Reward/Amount", &UIControl::winTwoCoinText},
    {"WinTwo/Double", &UIControl::btn},
    {"Get", &UIControl::get},
    {"Get/Pop/Picture", &UIControl::unlockSilhouettes},
};

// Both win panels go to the one member, just as several ad buttons go to UIControl::btn.
const FieldBinding<ButtonManager> kButtonManagerFields[] = {
    {"WinOne", &ButtonManager::get},
    {"WinTwo", &ButtonManager::get},
};
// Keyed by action name instead of by path, so these must match the names the layout gives its
// clicks.
const ClickBinding<ButtonManager> kButtonManagerClicks[] = {
    {"Build", &ButtonManager::Build},
    {"Replay", &ButtonManager::Replay},
    {"GetWinCoin", &ButtonManager::GetWinCoin},
    {"GetWinCoinDouble", &ButtonManager::GetWinCoinDouble},
    {"AddFloor", &ButtonManager::AddFloor},
    {"CloseGet", &ButtonManager::CloseGet},
    {"Undo", &ButtonManager::Undo},
    {"SolverHint", &ButtonManager::SolverHint},
};

void BuildGameInterface(Scene& scene, const Layout& layout) {
    BuiltNodes built = layout.Build(scene);
    // The canvas is made by layout.Build, so the search has to come after it. Without a canvas the
    // fault is reported and the scene is left with no interface.
    Node* canvas = scene.Find("Canvas");
    if (!canvas) {
        layout.Report("the game scene finds no element \"Canvas\"");
        return;
    }
    Engine& e = scene.GetEngine();
    auto* uc = canvas->AddComponent<UIControl>();
    uc->canvas = canvas;
    uc->coin = e.templates.Has("Coin") ? e.templates.Find("Coin") : nullptr;
    uc->effs = e.templates.Has("Effect/Merge") ? e.templates.Find("Effect/Merge") : nullptr;
    // Has to run before the loop below, which walks the buttons this puts in uc->btn.
    BindFields<UIControl>(layout, *canvas, *uc, kUIControlFields, "UIControl");
    // Each ad button's last element is its waiting sign, turning while no ad is ready.
    for (Button* b : uc->btn) {
        // The last child is at ChildCount() - 1, so a button without children is skipped rather
        // than asked for child -1. A new element added to an ad button in the layout must go
        // before its waiting sign.
        Node& n = b->GetNode();
        if (n.ChildCount() > 0) n.Child(n.ChildCount() - 1)->AddComponent<FailWait>()->speed = 0.8f;
    }
    auto* buttons = canvas->AddComponent<ButtonManager>();
    BindFields<ButtonManager>(layout, *canvas, *buttons, kButtonManagerFields, "ButtonManager");
    BindClicks<ButtonManager>(layout, built, *buttons, kButtonManagerClicks, "ButtonManager");
    AddSaveNotice(layout, *canvas);
}

// playTestLevel is handed on as a shared pointer, so every build of the scene works on the same
// number and not on a fresh copy.
void BuildGameScene(Scene& scene, const Layout& layout, const std::shared_ptr<int>& playTestLevel) {
    AddManagers(scene);
    scene.CreateNode("Save")->AddComponent<Save>();
    Node* camNode = &AddMainCamera(scene, 3.0f, 0.1f, 100.0f).GetNode();
    // Tilted over the board so the stacks read as stacks, not as rings.
    camNode->SetLocalEulerAngles({looks::kCameraPitch, 0.0f, 0.0f});
    // Starts at the point to look at and steps back 20 units along the view, which keeps that
    // point in the middle of the picture whatever the pitch. The angles must be set first, because
    // Forward depends on them.
    camNode->SetLocalPosition(glm::vec3(0.0f, 0.3f, -0.75f) - camNode->Forward() * 20.0f);
    camNode->AddComponent<GameCamera>();
    looks::GameLights(scene);
    looks::GameBackground(*camNode);
    scene.CreateNode("LoadLevel")->AddComponent<LoadLevel>()->forcedLevel = playTestLevel;
    BuildGameInterface(scene, layout);
    effects::AddTestScript(scene);
}

}  // namespace

std::function<void()> RegisterGameScene(Engine& engine, int playTestLevel, const std::string& levelsDir) {
    // A shared pointer to a shared pointer: the outer one is held by both functions below, so
    // whichever reads the layout first fills it for the other.
    auto layout = std::make_shared<std::shared_ptr<const Layout>>();
    // Holds the engine by reference, so the returned function must not be called after the engine
    // is gone.
    std::function<void()> read = [&engine, layout, levelsDir] {
        // Makes every call after the first do nothing, so the home and the game scene may both
        // call this in any order.
        if (*layout) return;
        *layout = Layout::Load(engine.app.assetsDir + "/ui/game.json");
        (*layout)->RegisterTemplates(engine);
        RegisterLevels(engine, levelsDir);
    };
    auto playTest = std::make_shared<int>(playTestLevel);
    engine.scenes.Register(2, "Game", [layout, read, playTest](Scene& scene) {
        // Must come before the layout is dereferenced: the inner pointer is null until the first
        // read.
        read();
        BuildGameScene(scene, **layout, playTest);
    });
    return read;
}

}  // namespace sn::content
