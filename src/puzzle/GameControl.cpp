#include "puzzle/GameControl.h"

#include <string_view>
#include <utility>

#include <fmt/format.h>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/store/PreferenceStore.h"
#include "engine/store/SaveStore.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Graphic.h"
#include "puzzle/UIControl.h"
#include "rules/Board.h"
#include "rules/BoardLayout.h"
#include "services/AudioManager.h"
#include "services/DataManager.h"
#include "state/Save.h"

namespace sn {

GameControl* GameControl::instance = nullptr;

namespace {
const std::string& TagOf(const Node* floorNode, int index) {
    return floorNode->Child(index)->tag;
}
const std::string& TopTag(const Node* floorNode) {
    return TagOf(floorNode, floorNode->ChildCount() - 1);
}
}  // namespace

void GameControl::OnCreated() {
    instance = this;
}

void GameControl::OnDestroyed() {
    if (instance == this) instance = nullptr;
}

void GameControl::OnSceneStart() {
    if (hand && !GetEngine().Prefs().HasKey("Novice")) hand->SetActive(true);
}

void GameControl::PlaySound(const char* name) {
    AudioManager* audio = AudioManager::Instance;
    if (!audio) return;
    audio->PlaySound(name);
    // A merge, a win and a refused move are felt as well as heard.
    static constexpr std::pair<std::string_view, int> kVibrations[] = {
        {"synthesis", 30}, {"win", 150}, {"error", 60}};
    for (const auto& [sound, ms] : kVibrations)
        if (sound == name) audio->Vibrate(ms);
}

void GameControl::OnFrame() {
    Engine& e = GetEngine();
    UIControl* ui = UIControl::instance;
    if (!e.input.Released()) return;
    if (ui && ui->panel && ui->panel->GetNode().ActiveSelf()) return;
    if (isEnd) return;
    // The engine cast this release's ray once already; its nearest hit is the one to take.
    const PointerPick& pick = e.ReleasePick();
    if (!pick.made) return;
    ray = pick.ray;
    Node* picked = pick.node.get();
    if (!picked || picked->PendingDestroy() || pick.distance > kPickDistance)
        return;  // a miss leaves a lifted selection lifted
    hit = RayHit{picked, pick.distance, pick.point};
    if (status == Status::NotSelected) {
        if (picked->ChildCount() == 0) return;
        isEnd = true;
        choiceOne = picked;
        status = Status::Chosen;
        colorInt = 0;
        Continuous(choiceOne, colorInt);
        StartRoutine(Rising());
        return;
    }
    if (status != Status::Chosen) return;
    isEnd = true;
    choiceTwo = picked;
    const int held = choiceTwo->ChildCount();
    if (choiceTwo == choiceOne) {
        status = Status::NotSelected;
        StartRoutine(Fall());
    } else if (rules::PiecesMoved(colorInt, held, held > 0 && TopTag(choiceTwo) == TopTag(choiceOne),
                                  layerNum) > 0) {
        SameColor();
    } else if (held < layerNum) {
        PlaySound("error");
        status = Status::NotSelected;
        StartRoutine(Fall());
    } else {
        PlaySound("error");
        status = Status::NotSelected;
        CancelInvoke("Hint");
        if (ui && ui->hint) ui->hint->SetActive(true);
        Invoke("Hint", 2.0f, [this] { Hint(); });
        StartRoutine(Fall());
    }
}

void GameControl::Continuous(const Node* tf, int& num) const {
    num += rules::TopRun(tf->ChildCount(), [tf](int i) -> const std::string& { return TagOf(tf, i); });
}

Routine GameControl::Rising() {
    const int k = colorInt;
    Node* source = choiceOne;
    PlaySound("PickUp");
    for (int i = 0; i < k; ++i) {
        Node* piece = source->Child(source->ChildCount() - 1 - i);
        if (piece) tween::MoveY(*piece, kHover - kSlot * float(i), 0.1f).SetEase(Ease::Linear);
        co_await Wait(0.05);
    }
    // The first level's guide points next at the last floor of its one row of three.
    if (hand && !GetEngine().Prefs().HasKey("Novice"))
        hand->SetPosition({float(rules::ColumnPoints(3)[2]), float(rules::kHandY), float(rules::kBoardZ)});
    Invoke("IsEnd", float(k) * 0.1f, [this] { IsEnd(); });
}

Routine GameControl::Fall() {
    const int k = colorInt;
    Node* source = choiceOne;
    const int n = source->ChildCount();
    PlaySound("LayDown");
    for (int i = k - 1; i >= 0; --i) {
        Node* piece = source->Child(n - 1 - i);
        if (piece) tween::MoveY(*piece, float(n - 1 - i) * kSlot, 0.1f).SetEase(Ease::Linear);
        co_await Wait(0.05);
    }
    Invoke("IsEnd", float(k) * 0.1f, [this] { IsEnd(); });
}

void GameControl::SameColor() {
    const int t = choiceTwo->ChildCount();
    if (const int fit = rules::PiecesMoved(colorInt, t, true, layerNum); fit < colorInt) {
        colorInt = fit;
        for (int i = 0; i < choiceOne->ChildCount(); ++i)
            tween::MoveY(*choiceOne->Child(i), float(i) * kSlot, 0.1f).SetEase(Ease::Linear);
    }
    const glm::vec3 dest = choiceTwo->Position();
    for (int i = 0; i < colorInt; ++i) {
        Node* piece = choiceOne->Child(choiceOne->ChildCount() - 1 - i);
        glm::vec3 d{dest.x, kHover - kSlot * float(i), dest.z};
        dis = glm::distance(piece->Position(), d);
        // The flight replaces the sinking tween started above for the pieces that move.
        GetEngine().tweens.KillTweensOf(piece);
        tween::Move(*piece, d, dis / 15.0f).SetEase(Ease::Linear);
    }
    StartRoutine(Drop(t));
}

Routine GameControl::Drop(int t) {
    co_await Wait(dis / 15.0f);
    Node* source = choiceOne;
    Node* destination = choiceTwo;
    const int moving = colorInt;
    PlaySound("LayDown");
    status = Status::NotSelected;
    count = 0;
    for (int i = moving - 1; i >= 0; --i) {
        Node* piece = source->Child(source->ChildCount() - 1 - i);
        if (piece) tween::MoveY(*piece, float(t + count) * kSlot, 0.2f).SetEase(Ease::Linear);
        ++count;
        co_await Wait(0.05);
    }
    for (int moved = 0; moved < moving; ++moved) {
        Node* piece = source->Child(source->ChildCount() - moving + moved);
        if (piece) piece->SetParent(destination, true);
    }
    isEnd = false;
    Weak<Node> filled(destination);
    Invoke("Synthesis", float(moving) * 0.1f, [this, filled] {
        if (Node* f = filled.get()) Synthesis(f);
    });
    if (!IsNull() && IsDie()) {
        if (UIControl* ui = UIControl::instance; ui && ui->dead) ui->dead->SetActive(true);
    }
}

void GameControl::IsEnd() {
    isEnd = false;
}

void GameControl::Hint() {
    if (UIControl* ui = UIControl::instance; ui && ui->hint) ui->hint->SetActive(false);
}

bool GameControl::IsNull() const {
    for (const Node* f : floor)
        if (f->ChildCount() == 0) return true;
    return false;
}

bool GameControl::IsSynthesis(const Node* f) const {
    const int pieces = f->ChildCount();
    return pieces > 0 &&
           rules::TopRun(pieces, [f](int i) -> const std::string& { return TagOf(f, i); }) == pieces;
}

void GameControl::Synthesis(Node* f) {
    if (f->ChildCount() != layerNum || !IsSynthesis(f)) return;
    Merge(f);
}

void GameControl::Merge(Node* f) {
    Engine& e = GetEngine();
    PlaySound("synthesis");
    if (!e.Prefs().HasKey("Novice")) {
        e.Prefs().SetInt("Novice", 1);
        if (hand) hand->SetActive(false);
    }
    UIControl* ui = UIControl::instance;
    Node* parent = f->Parent();
    const std::string tagName = TopTag(f);
    Node* effs = ui && ui->effs ? e.Instantiate(*ui->effs, parent) : nullptr;
    f->SetActive(false);
    Weak<Node> weakParent(parent);
    auto showDoll = [this, tagName, weakParent] {
        Node* dollParent = weakParent.get();
        const Template* t = GetEngine().templates.Find("Doll/" + tagName);
        if (!dollParent || !t) return;
        Node* doll = GetEngine().Instantiate(*t, dollParent);
        if (!doll) return;
        Weak<Node> weakDoll(doll);
        tween::Scale(*doll, 1.3f, 1.0f).SetEase(Ease::OutBack).OnComplete([this, weakDoll] {
            ++synthesisCount;
            Invoke("Win", 0.5f, [this] { Win(); });
            if (Node* d = weakDoll.get())
                tween::RotateBy(*d, {0, 1, 0}, 180.0f, 1.0f, tween::Space::World)
                    .SetEase(Ease::Linear)
                    .SetLoops(-1, LoopType::Incremental);
        });
    };
    if (effs) {
        tween::Scale(*effs, 0.2f, 1.0f).SetEase(Ease::Linear).OnComplete(showDoll);
    } else {
        // Without an effect template the figure still appears after the effect's second.
        Invoke("Doll", 1.0f, showDoll);
    }
}

void GameControl::Win() {
    if (won_ || synthesisCount != winNum) return;
    won_ = true;
    Engine& e = GetEngine();
    UIControl* ui = UIControl::instance;
    DataManager* dm = DataManager::instance;
    PlaySound("win");
    if (!ui) {
        LogMissing("GameControl::Win", "the game interface (UIControl); the level's coins are not offered");
        return;
    }
    if (ui->panel) {
        ui->panel->GetNode().SetActive(true);
        if (Tween* t = ui->panelOpenTween.get()) t->Restart();
    }
    ui->winCoin = e.random.Range(60, 101);
    ui->CoinShow();
    const int u = dm ? dm->ReadIllustrationsData() : 0;
    if (u > 3) {
        if (ui->winTwo) ui->winTwo->SetActive(true);
        if (ui->winTwoCoinText) ui->winTwoCoinText->text = fmt::format("{}", ui->winCoin);
        return;
    }
    const float s0 = dm ? dm->ReadSilhouettesScheduleData() : 0.0f;
    auto picture = [](const std::vector<std::string>* table, int index) -> std::string {
        if (!table || index < 0 || index >= int(table->size())) return {};
        return (*table)[size_t(index)];
    };
    if (ui->silhouettes) ui->silhouettes->sprite.texture = picture(dm ? &dm->get : nullptr, u);
    if (ui->silhouettesMask) ui->silhouettesMask->sprite.texture = picture(dm ? &dm->getMask : nullptr, u);
    if (ui->winOne) ui->winOne->SetActive(true);
    schedule = e.random.Range(0.01f, 0.05f) + s0;
    if (ui->silhouettes) ui->silhouettes->fillAmount = s0;
    if (schedule >= 1.0f) {
        if (ui->silhouettes) tween::Fill(*ui->silhouettes, 1.0f, 0.5f);
        schedule = 1.0f;
        StartRoutine(Get());
        e.Prefs().SetFloat("SilhouettesSchedule", 0.0f);
    } else {
        if (ui->silhouettes) tween::Fill(*ui->silhouettes, schedule, 0.5f);
        e.Prefs().SetFloat("SilhouettesSchedule", schedule);
    }
    if (ui->silhouettesSchedule) ui->silhouettesSchedule->text = fmt::format("{}%", int(schedule * 100.0f));
    if (ui->winOneCoinText) ui->winOneCoinText->text = fmt::format("{}", ui->winCoin);
}

Routine GameControl::Get() {
    co_await Wait(0.5);
    Engine& e = GetEngine();
    UIControl* ui = UIControl::instance;
    DataManager* dm = DataManager::instance;
    if (ui && ui->buildPoint) ui->buildPoint->SetActive(true);
    if (Save::instance) Save::instance->isIll = true;
    e.Saves().WriteBool("IsIll", true);
    const int before = dm ? dm->ReadIllustrationsData() : e.Prefs().GetInt("Illustrations", 0);
    e.Prefs().SetInt("Illustrations", before + 1);
    const int unlocked = dm ? dm->ReadIllustrationsData() : before + 1;
    if (ui && ui->unlockSilhouettes && dm && unlocked - 1 >= 0 && unlocked - 1 < int(dm->get.size()))
        ui->unlockSilhouettes->sprite.texture = dm->get[size_t(unlocked - 1)];
    if (ui && ui->get) {
        ui->get->SetActive(true);
        if (Tween* t = ui->getOpenTween.get()) t->Restart();
    }
}

bool GameControl::IsDie() {
    for (Node* i : floor) {
        sameColorCount = 0;
        Continuous(i, sameColorCount);
        for (Node* j : floor) {
            if (j == i || i->ChildCount() == 0 || j->ChildCount() == 0) continue;
            if (TopTag(i) == TopTag(j) && j->ChildCount() + sameColorCount < 5) {
                isTrueOrFalse = false;
                return false;
            }
        }
    }
    isTrueOrFalse = true;
    return true;
}

void GameControl::AddFloor() {
    if (!floorManager || !floorPrefabs || floor.empty() || rows <= 0) return;
    number = int(floor.size());
    remainder = number % rows;
    float x = 0.0f, z = 0.0f;
    if (remainder == 0) {
        glm::vec3 p = floorManager->Position();
        floorManager->SetPosition({0.0f, 0.0f, p.z + float(rules::kSpareRowShift)});
        x = point.empty() ? 0.0f : point[0];
        z = floor.back()->Position().z - float(rules::kRowStep);
    } else {
        x = remainder < int(point.size()) ? point[size_t(remainder)] : 0.0f;
        z = floor.back()->Position().z;
    }
    floors = GetEngine().Instantiate(*floorPrefabs, {x, 0.0f, z}, glm::quat(1, 0, 0, 0), floorManager);
    if (floors && floors->Child(0)) floor.push_back(floors->Child(0));
    if (floor.size() > 10) {
        if (UIControl* ui = UIControl::instance; ui && ui->addFloor) ui->addFloor->SetActive(false);
    }
}

}  // namespace sn
