/*
 * Runs the board as a small state machine: a released tap picks a floor, the first lifts its top
 * run of one colour, and the second lowers the run or sends it to another floor. A floor's
 * children are its stack, lowest piece first, and their tags are the colours. The flag isEnd locks
 * input while a timed routine plays, and the routine or a timer it starts opens it again. A
 * finished move, undo or spare floor goes through BoardChanged, which raises the version, stores a
 * snapshot and asks the search, whose answer comes back to Answered. Merging runs beside this on
 * timers, from Synthesis through Merge to Win.
 */
#include "puzzle/GameControl.h"

#include <string_view>
#include <utility>

#include <fmt/format.h>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/MeshRenderer.h"
#include "engine/store/PreferenceStore.h"
#include "engine/store/SaveStore.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Graphic.h"
#include "puzzle/BoardSearch.h"
#include "puzzle/UIControl.h"
#include "rules/Board.h"
#include "rules/BoardLayout.h"
#include "rules/ColourTag.h"
#include "services/AudioManager.h"
#include "services/DataManager.h"
#include "state/Save.h"

namespace sn {

GameControl* GameControl::instance = nullptr;

namespace {
const std::string& TagOf(const Node* floorNode, int index) {
    return floorNode->Child(index)->tag;
}
// The top piece is the last child, so the floor must hold at least one; callers test for empty
// floors first.
const std::string& TopTag(const Node* floorNode) {
    return TagOf(floorNode, floorNode->ChildCount() - 1);
}
}  // namespace

GameControl::GameControl() = default;
GameControl::~GameControl() = default;

void GameControl::OnCreated() {
    instance = this;
}

void GameControl::OnDestroyed() {
    search_.reset();
    // Cleared only while it still points here, so a controller that has since taken the slot keeps
    // it.
    if (instance == this) instance = nullptr;
}

// The board is resumed before search_ exists, because Ready() reports true as soon as search_ is
// set. The closing Search gets past its version test even on an untouched board, since
// searchedVersion_ starts at -1 and version_ at 0.
void GameControl::OnSceneStart() {
    if (hand && !GetEngine().Prefs().HasKey("Novice")) hand->SetActive(true);
    ResumeBoard();
    search_ = std::make_unique<BoardSearch>(GetEngine());
    Search();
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
    const bool resultOpen = ui && ui->panel && ui->panel->GetNode().ActiveSelf();
    // Refreshed before the early returns below, so the buttons follow the lock and the result
    // panel on frames without a tap too.
    if (ui)
        ui->RefreshSafetyButtons(CanUndo(), MergeBanked() && !isEnd && !resultOpen, !isEnd && !resultOpen);
    if (!e.input.Released()) return;
    // Any tap after the one that asked for it ends the hint.
    if (hintMove_ && e.time.FrameCount() != hintFrame_) ClearHint();
    if (resultOpen) return;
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
        // The lock is set before the routine starts and opened by the IsEnd timer at its end, so
        // taps during the lift are ignored.
        isEnd = true;
        choiceOne = picked;
        status = Status::Chosen;
        // Continuous adds to the number it is given, so the count must start from zero.
        colorInt = 0;
        Continuous(choiceOne, colorInt);
        StartRoutine(Rising());
        return;
    }
    if (status != Status::Chosen) return;
    isEnd = true;
    choiceTwo = picked;
    // The second tap ends in one of four ways: the same floor lowers the run, a legal target
    // starts the flight, a refused target with room left plays the error sound, and a refused full
    // one also shows a note. The held > 0 test keeps TopTag away from an empty target.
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
        // Dropping the pending timer first gives the note its full two seconds again when a full
        // floor is tapped twice in a row.
        CancelInvoke("Hint");
        if (ui && ui->hint) ui->hint->SetActive(true);
        Invoke("Hint", 2.0f, [this] { Hint(); });
        StartRoutine(Fall());
    }
}

// Adds the length of the run of equal tags at the top of the stack to num, without resetting it.
void GameControl::Continuous(const Node* tf, int& num) const {
    num += rules::TopRun(tf->ChildCount(), [tf](int i) -> const std::string& { return TagOf(tf, i); });
}

Routine GameControl::Rising() {
    // The count and the floor are copied into locals because the routine is suspended between
    // pieces and the members may change meanwhile.
    const int k = colorInt;
    Node* source = choiceOne;
    PlaySound("PickUp");
    for (int i = 0; i < k; ++i) {
        Node* piece = source->Child(source->ChildCount() - 1 - i);
        // The run keeps its spacing in the air: the top piece goes to 0.52, the next to 0.39, the
        // third to 0.26.
        if (piece) tween::MoveY(*piece, kHover - kSlot * float(i), 0.1f).SetEase(Ease::Linear);
        co_await Wait(0.05);
    }
    // The first level's guide points next at the last floor of its one row of three.
    if (hand && !GetEngine().Prefs().HasKey("Novice"))
        hand->SetPosition({float(rules::ColumnPoints(3)[2]), float(rules::kHandY), float(rules::kBoardZ)});
    // Input opens after the last tween has had time to end. For three pieces the waits take 0.15
    // seconds and this timer another 0.3.
    Invoke("IsEnd", float(k) * 0.1f, [this] { IsEnd(); });
}

// Puts the lifted run back, lowest piece first. On a floor of four with a run of two, child 2
// returns to 0.26 and then child 3 to 0.39.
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
    // Counted before the flight, this is the slot where the lowest moving piece will land.
    const int t = choiceTwo->ChildCount();
    // When the target has room for only part of the lifted run, colorInt is cut to what fits. The
    // whole source stack is sent back to its slots, and the loop below then takes over the pieces
    // that do move.
    if (const int fit = rules::PiecesMoved(colorInt, t, true, layerNum); fit < colorInt) {
        colorInt = fit;
        for (int i = 0; i < choiceOne->ChildCount(); ++i)
            tween::MoveY(*choiceOne->Child(i), float(i) * kSlot, 0.1f).SetEase(Ease::Linear);
    }
    const glm::vec3 dest = choiceTwo->Position();
    for (int i = 0; i < colorInt; ++i) {
        Node* piece = choiceOne->Child(choiceOne->ChildCount() - 1 - i);
        glm::vec3 d{dest.x, kHover - kSlot * float(i), dest.z};
        // Pieces fly at 15 units a second, so 3 units take 0.2 seconds. After the loop dis holds
        // the distance of the lowest moving piece, and Drop waits that long before landing them.
        dis = glm::distance(piece->Position(), d);
        // The flight replaces the sinking tween started above for the pieces that move.
        GetEngine().tweens.KillTweensOf(piece);
        tween::Move(*piece, d, dis / 15.0f).SetEase(Ease::Linear);
    }
    StartRoutine(Drop(t));
}

// Finishes the move after the flight: the pieces sink into place, change parent, and then the
// counters, history and store follow. They stay children of the source until they have all been
// sent down, so the indices from its top hold throughout the first loop.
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
        // The lowest moving piece lands first. With one piece already there and two arriving, they
        // go to 0.13 and 0.26.
        if (piece) tween::MoveY(*piece, float(t + count) * kSlot, 0.2f).SetEase(Ease::Linear);
        ++count;
        co_await Wait(0.05);
    }
    for (int moved = 0; moved < moving; ++moved) {
        // The index stays put while the source shrinks: with four children and two moving it is 4
        // - 2 + 0 = 2, then 3 - 2 + 1 = 2. The lower piece thus joins the target first and the
        // stacking order is kept.
        Node* piece = source->Child(source->ChildCount() - moving + moved);
        if (piece) piece->SetParent(destination, true);
    }
    isEnd = false;
    // The floor is held weakly because the timer may fire after the node has gone.
    Weak<Node> filled(destination);
    Invoke("Synthesis", float(moving) * 0.1f, [this, filled] {
        if (Node* f = filled.get()) Synthesis(f);
    });
    // IsDie skips empty floors, so its answer counts only when there are none.
    if (!IsNull() && IsDie()) {
        if (UIControl* ui = UIControl::instance; ui && ui->dead) ui->dead->SetActive(true);
    }
    ++moves_;
    // A merged floor is banked: the moves before it can no longer be taken back.
    mergeBanked_ = IsSynthesis(destination) && destination->ChildCount() == layerNum;
    if (mergeBanked_)
        history_.clear();
    else
        history_.push_back({IndexOf(source), IndexOf(destination), moving});
    // Comes last because the snapshot it stores includes the move count and the history set just
    // above.
    BoardChanged();
}

void GameControl::IsEnd() {
    isEnd = false;
}

void GameControl::Hint() {
    if (UIControl* ui = UIControl::instance; ui && ui->hint) ui->hint->SetActive(false);
}

// True as soon as one floor has no pieces. A merged floor is hidden but keeps its pieces, so it
// doesn't count as empty.
bool GameControl::IsNull() const {
    for (const Node* f : floor)
        if (f->ChildCount() == 0) return true;
    return false;
}

// Tests for a single colour at any height, and an empty floor fails. Callers compare the height
// with layerNum themselves.
bool GameControl::IsSynthesis(const Node* f) const {
    const int pieces = f->ChildCount();
    return pieces > 0 &&
           rules::TopRun(pieces, [f](int i) -> const std::string& { return TagOf(f, i); }) == pieces;
}

// Drop schedules this after each move, so a floor that isn't full or has mixed colours simply
// returns.
void GameControl::Synthesis(Node* f) {
    if (f->ChildCount() != layerNum || !IsSynthesis(f)) return;
    Merge(f);
}

// Hides the filled floor and shows a figure in its place. The floor stays in the list with its
// pieces, so the floor indices kept in the history and the stored board stay valid. The first
// merge also ends the first-run guide by setting "Novice".
void GameControl::Merge(Node* f) {
    Engine& e = GetEngine();
    PlaySound("synthesis");
    if (!e.Prefs().HasKey("Novice")) {
        e.Prefs().SetInt("Novice", 1);
        if (hand) hand->SetActive(false);
    }
    UIControl* ui = UIControl::instance;
    // The effect and the figure go under the floor's parent, because the floor itself is switched
    // off.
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
            // The merge counts once the figure has finished growing. Win is then tried after each
            // figure and decides for itself whether the number is reached.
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
    // Set early because it also stops StoreBoard, Search and CanUndo, so nothing writes the board
    // back after its key is deleted below.
    won_ = true;
    Engine& e = GetEngine();
    UIControl* ui = UIControl::instance;
    DataManager* dm = DataManager::instance;
    PlaySound("win");
    // A won level is not resumed: the next scene plays the next level, or this one afresh.
    e.Saves().DeleteKey("Board");
    ClearHint();
    if (!ui) {
        LogMissing("GameControl::Win", "the game interface (UIControl); the level's coins are not offered");
        return;
    }
    ui->HideLost();
    ui->ShowMoves(moves_, optimalMoves);
    if (ui->panel) {
        ui->panel->GetNode().SetActive(true);
        if (Tween* t = ui->panelOpenTween.get()) t->Restart();
    }
    ui->winCoin = e.random.Range(60, 101);
    ui->CoinShow();
    const int u = dm ? dm->ReadIllustrationsData() : 0;
    // Past this count there is no picture left to reveal, so the result shows the coins alone.
    if (u > 3) {
        if (ui->winTwo) ui->winTwo->SetActive(true);
        if (ui->winTwoCoinText) ui->winTwoCoinText->text = fmt::format("{}", ui->winCoin);
        return;
    }
    const float s0 = dm ? dm->ReadSilhouettesScheduleData() : 0.0f;
    // A missing table or an index outside it gives an empty name instead of reading past the end.
    auto picture = [](const std::vector<std::string>* table, int index) -> std::string {
        if (!table || index < 0 || index >= int(table->size())) return {};
        return (*table)[size_t(index)];
    };
    if (ui->silhouettes) ui->silhouettes->sprite.texture = picture(dm ? &dm->get : nullptr, u);
    if (ui->silhouettesMask) ui->silhouettesMask->sprite.texture = picture(dm ? &dm->getMask : nullptr, u);
    if (ui->winOne) ui->winOne->SetActive(true);
    // Each win adds a random 0.01 to 0.05 to the stored progress. From 0.97 a gain of 0.04 makes
    // 1.01, which is capped at 1, unlocks the picture and stores 0 for the next one. Below 1 the
    // new sum is stored as it is.
    schedule = e.random.Range(0.01f, 0.05f) + s0;
    // The fill starts at the old progress so that the tween shows just this win's gain.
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
    // The cast drops the fraction, so 0.537 reads as 53%.
    if (ui->silhouettesSchedule) ui->silhouettesSchedule->text = fmt::format("{}%", int(schedule * 100.0f));
    if (ui->winOneCoinText) ui->winOneCoinText->text = fmt::format("{}", ui->winCoin);
}

Routine GameControl::Get() {
    // Lets the half-second fill started in Win finish before the unlock is shown.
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
    // The count is one past the index of the picture just unlocked: a count of 2 shows entry 1,
    // the one Win was filling.
    if (ui && ui->unlockSilhouettes && dm && unlocked - 1 >= 0 && unlocked - 1 < int(dm->get.size()))
        ui->unlockSilhouettes->sprite.texture = dm->get[size_t(unlocked - 1)];
    if (ui && ui->get) {
        ui->get->SetActive(true);
        if (Tween* t = ui->getOpenTween.get()) t->Restart();
    }
}

// Returns true when no floor's top run can go whole onto another non-empty floor with the same top
// colour. A run of two onto two pieces makes 4 and counts as a move; onto three it makes 5 and
// doesn't. The result is also kept in isTrueOrFalse, and sameColorCount is overwritten along the
// way.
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

// Places a spare floor in the next free column. With four to a row, a ninth floor has remainder 0
// and opens a new row at point[0], while a tenth has remainder 1 and goes to point[1] beside it.
void GameControl::AddFloor() {
    if (!floorManager || !floorPrefabs || floor.empty() || rows <= 0) return;
    number = int(floor.size());
    remainder = number % rows;
    float x = 0.0f, z = 0.0f;
    if (remainder == 0) {
        glm::vec3 p = floorManager->Position();
        floorManager->SetPosition({0.0f, 0.0f, p.z + float(rules::kSpareRowShift)});
        x = point.empty() ? 0.0f : point[0];
        // Read after the manager has moved, so a last floor under it already includes the shift.
        z = floor.back()->Position().z - float(rules::kRowStep);
    } else {
        x = remainder < int(point.size()) ? point[size_t(remainder)] : 0.0f;
        z = floor.back()->Position().z;
    }
    floors = GetEngine().Instantiate(*floorPrefabs, {x, 0.0f, z}, glm::quat(1, 0, 0, 0), floorManager);
    // The playable floor is the first child of the new instance, not the instance itself.
    if (floors && floors->Child(0)) floor.push_back(floors->Child(0));
    if (floor.size() > 10) {
        if (UIControl* ui = UIControl::instance; ui && ui->addFloor) ui->addFloor->SetActive(false);
    }
    // While resuming, this would store a half-restored board over the saved one.
    if (!resuming_) BoardChanged();
}

int GameControl::IndexOf(const Node* f) const {
    for (size_t i = 0; i < floor.size(); ++i)
        if (floor[i] == f) return int(i);
    return -1;
}

bool GameControl::CanUndo() const {
    const UIControl* ui = UIControl::instance;
    const bool resultOpen = ui && ui->panel && ui->panel->GetNode().ActiveSelf();
    return !history_.empty() && !isEnd && !resultOpen && !won_;
}

void GameControl::Undo() {
    // After a merge the history is empty, so this case is answered with a note, and only while
    // input is free.
    if (MergeBanked() && !CanUndo()) {
        if (UIControl* ui = UIControl::instance; ui && !isEnd) ui->ShowUndoNote();
        return;
    }
    if (!CanUndo()) return;
    ClearHint();
    if (status == Status::Chosen && choiceOne) {
        // A lifted run goes back down at once: the undo starts from the board at rest.
        for (int i = 0; i < choiceOne->ChildCount(); ++i) {
            Node* piece = choiceOne->Child(i);
            GetEngine().tweens.KillTweensOf(piece);
            glm::vec3 p = piece->Position();
            piece->SetPosition({p.x, choiceOne->Position().y + float(i) * kSlot, p.z});
        }
        status = Status::NotSelected;
    }
    const rules::PlayedMove m = history_.back();
    // Removed before the flight, so the store at the end of TakeBack no longer holds this move.
    // The lock below keeps a second undo from starting meanwhile.
    history_.pop_back();
    isEnd = true;
    StartRoutine(TakeBack(m));
}

// The move's own flight backwards: the pieces rise off the floor they landed on, fly back at the
// move's speed and land where they came from, lowest first.
Routine GameControl::TakeBack(rules::PlayedMove m) {
    // The move arrives by value because its history entry is already gone while this routine runs.
    Node* from = floor[size_t(m.from)];
    Node* to = floor[size_t(m.to)];
    const int n = m.pieces;
    PlaySound("PickUp");
    for (int i = 0; i < n; ++i) {
        Node* piece = to->Child(to->ChildCount() - 1 - i);
        tween::MoveY(*piece, kHover - kSlot * float(i), 0.1f).SetEase(Ease::Linear);
        co_await Wait(0.05);
    }
    // The last piece lifted still needs its 0.1 seconds to reach the hover height.
    co_await Wait(0.1);
    const glm::vec3 dest = from->Position();
    float flight = 0.0f;
    for (int i = 0; i < n; ++i) {
        Node* piece = to->Child(to->ChildCount() - 1 - i);
        const glm::vec3 d{dest.x, kHover - kSlot * float(i), dest.z};
        flight = glm::distance(piece->Position(), d);
        GetEngine().tweens.KillTweensOf(piece);
        tween::Move(*piece, d, flight / 15.0f).SetEase(Ease::Linear);
    }
    co_await Wait(flight / 15.0f);
    PlaySound("LayDown");
    const int held = from->ChildCount();
    for (int i = n - 1, k = 0; i >= 0; --i, ++k) {
        Node* piece = to->Child(to->ChildCount() - 1 - i);
        // Landing heights count up from what the floor already holds: onto one piece, two
        // returning ones go to 0.13 and 0.26.
        tween::MoveY(*piece, float(held + k) * kSlot, 0.2f).SetEase(Ease::Linear);
        co_await Wait(0.05);
    }
    // As in Drop, the index stays the same as the floor shrinks: 4 - 2 = 2, then 3 - 1 = 2, so the
    // lower piece changes parent first.
    for (int k = 0; k < n; ++k) to->Child(to->ChildCount() - (n - k))->SetParent(from, true);
    moves_ = std::max(0, moves_ - 1);
    mergeBanked_ = false;
    isEnd = false;
    // The dead-end notice is taken down first and put up again only if the restored board is stuck
    // too.
    if (UIControl* ui = UIControl::instance; ui && ui->dead) ui->dead->SetActive(false);
    if (!IsNull() && IsDie()) {
        if (UIControl* ui = UIControl::instance; ui && ui->dead) ui->dead->SetActive(true);
    }
    BoardChanged();
}

rules::PlayState GameControl::Snapshot() const {
    rules::PlayState s;
    s.level = level;
    s.capacity = layerNum;
    for (const Node* f : floor) {
        std::vector<int> pieces;
        // Colours are listed from the lowest piece up. A tag the game doesn't know gives a
        // negative number, which ResumeBoard tests for.
        for (int k = 0; k < f->ChildCount(); ++k) pieces.push_back(rules::ColourFromTag(TagOf(f, k)));
        // A floor filled with one colour merges within a moment of its move.
        const bool merged = !f->ActiveSelf() || (f->ChildCount() == layerNum && IsSynthesis(f));
        s.floors.push_back(std::move(pieces));
        s.merged.push_back(merged);
    }
    s.moves = moves_;
    s.history = history_;
    return s;
}

// The version goes up first, so an answer still on its way counts as out of date. A hint already
// asked for stays wanted through ClearHint and is answered for the new board.
void GameControl::BoardChanged() {
    ++version_;
    analysis_.reset();
    if (UIControl* ui = UIControl::instance) ui->HideLost();
    ClearHint();
    StoreBoard();
    Search();
}

bool GameControl::Searching() const {
    return search_ && search_->Busy();
}

void GameControl::Search() {
    // One request per version is enough, so repeated calls for an unchanged board do nothing.
    if (!search_ || won_ || searchedVersion_ == version_) return;
    const int version = version_;
    // A search under way keeps going; its answer lands, finds the board changed and asks again.
    if (!search_->Ask(Snapshot(), [this, version](const rules::Analysis& a) { Answered(version, a); }))
        return;
    // Recorded only once the request is accepted. After a refusal the version still differs, and
    // the next Search tries again.
    searchedVersion_ = version;
}

void GameControl::Answered(int version, const rules::Analysis& answer) {
    // If version 3 was asked about and the board is now at 5, the answer is dropped and version 5
    // is searched instead.
    if (version != version_) {
        Search();  // an answer for a board that has changed since
        return;
    }
    analysis_ = answer;
    UIControl* ui = UIControl::instance;
    if (answer.verdict == rules::Verdict::Lost && ui && !won_)
        ui->ShowLost(ui->dead && ui->dead->ActiveSelf());
    if (hintWanted_) {
        // Cleared even when no hint can be shown, so an old request doesn't bring one up later.
        hintWanted_ = false;
        if (answer.next && !isEnd) ShowHint(*answer.next);
    }
}

void GameControl::AskHint() {
    const UIControl* ui = UIControl::instance;
    if (isEnd || won_ || (ui && ui->panel && ui->panel->GetNode().ActiveSelf())) return;
    // An answer for the current board is used at once, even if it has no move to show. Otherwise
    // the wish is noted and Answered shows the hint when the search comes back.
    if (analysis_) {
        if (analysis_->next) ShowHint(*analysis_->next);
        return;
    }
    hintWanted_ = true;
    Search();
}

namespace {
// An amount of 0 turns the glow off. A piece without a "Body" child or a mesh renderer is left as
// it is.
void Glow(Node* piece, float amount) {
    if (Node* body = piece->Find("Body"))
        if (auto* r = body->GetComponent<MeshRenderer>()) r->material.emissive = glm::vec3(amount);
}
}  // namespace

void GameControl::ShowHint(const rules::PlayedMove& m) {
    // An earlier hint must be undone first, or the hand's hinted place would be saved below as the
    // one to return to.
    ClearHint();
    if (m.from < 0 || m.to < 0 || m.from >= int(floor.size()) || m.to >= int(floor.size())) return;
    if (status == Status::Chosen) return;  // a lifted run is the player's own choice
    Node* source = floor[size_t(m.from)];
    Node* target = floor[size_t(m.to)];
    int run = 0;
    Continuous(source, run);
    for (int i = 0; i < run; ++i) {
        Node* piece = source->Child(source->ChildCount() - 1 - i);
        const int slot = source->ChildCount() - 1 - i;
        // The run rises a little above its own slots: a piece in slot 3 goes from 0.39 to 0.47.
        tween::MoveY(*piece, float(slot) * kSlot + kHintLift, 0.15f).SetEase(Ease::OutQuad);
        Glow(piece, 0.35f);
    }
    if (hand) {
        handWasShown_ = hand->ActiveSelf();
        handWasAt_ = hand->Position();
        const glm::vec3 t = target->Position();
        hand->SetPosition({t.x, float(rules::kHandY), t.z});
        hand->SetActive(true);
    }
    hintMove_ = m;
    // OnFrame compares this with the current frame, so the tap that asked for the hint doesn't end
    // it.
    hintFrame_ = GetEngine().time.FrameCount();
    CancelInvoke("SolverHint");
    Invoke("SolverHint", 2.0f, [this] { ClearHint(); });
}

void GameControl::ClearHint() {
    if (!hintMove_) return;
    // Copied before the reset, because the floor to restore is still needed afterwards.
    const rules::PlayedMove m = *hintMove_;
    hintMove_.reset();
    CancelInvoke("SolverHint");
    if (m.from < int(floor.size())) {
        Node* source = floor[size_t(m.from)];
        // Only the pieces at rest or lifted by the hint: a lift of the player's own keeps its place.
        if (!(status == Status::Chosen && choiceOne == source)) {
            for (int i = 0; i < source->ChildCount(); ++i) {
                Node* piece = source->Child(i);
                GetEngine().tweens.KillTweensOf(piece);
                const glm::vec3 p = piece->Position();
                piece->SetPosition({p.x, source->Position().y + float(i) * kSlot, p.z});
            }
        }
        // The glow goes even when the player has lifted this run, since that case skips only the
        // repositioning.
        for (int i = 0; i < source->ChildCount(); ++i) Glow(source->Child(i), 0.0f);
    }
    if (hand) {
        hand->SetPosition(handWasAt_);
        hand->SetActive(handWasShown_);
    }
}

void GameControl::StoreBoard() {
    // A board being resumed, already won or without a level number is not stored.
    if (resuming_ || won_ || level <= 0) return;
    const rules::PlayState board = Snapshot();
    // The winning move is not stored: until the result opens (and the board goes), a stop brings
    // back the board before it, one move from the win.
    if (board.Merges() >= winNum) return;
    SaveStore& saves = GetEngine().Saves();
    saves.Begin();
    saves.WriteIntList("Board", rules::EncodePlayState(board));
    saves.Commit();
}

// The level in progress from the save store, when it is this level's: pieces moved to where they
// stood, spare floors added, merged floors shown as figures. Anything that does not fit is logged
// and the level starts as dealt.
void GameControl::ResumeBoard() {
    SaveStore& saves = GetEngine().Saves();
    if (!saves.HasKey("Board") || level <= 0 || !floorManager) return;
    const std::vector<int> data = saves.ReadIntList("Board", {});
    rules::PlayState stored;
    rules::Status status = rules::DecodePlayState(data, stored);
    if (status.Ok() && stored.level != level) {
        // Another level is played now: its board is gone for good.
        saves.DeleteKey("Board");
        return;
    }
    // Taken before anything moves, this is the level as dealt, against which the stored board is
    // checked.
    const rules::PlayState start = Snapshot();
    rules::Deal deal;
    deal.capacity = start.capacity;
    deal.floors = start.floors;
    for (const auto& f : deal.floors)
        for (int c : f)
            if (c < 0) status = rules::Status::Fail("the level has a colour the game does not know");
    if (status.Ok()) status = rules::FitsLevel(stored, level, deal, winNum, kMaxFloors);
    if (!status.Ok()) {
        LogWarnF("save: the stored \"Board\" does not fit level {} ({}); the level starts afresh", level,
                 status.Error());
        saves.DeleteKey("Board");
        return;
    }
    resuming_ = true;
    while (floor.size() < stored.floors.size() && floorPrefabs && floorManager) {
        const size_t before = floor.size();
        AddFloor();
        // AddFloor can return without adding anything, and the loop would then never end.
        if (floor.size() == before) break;
    }
    resuming_ = false;
    if (floor.size() != stored.floors.size()) {
        LogWarnF("save: the stored \"Board\" of level {} needs {} floors; the level starts afresh", level,
                 stored.floors.size());
        return;
    }
    // Every piece of the level by colour, then handed out floor by floor as stored.
    std::vector<std::vector<Node*>> byColour(static_cast<size_t>(rules::kMaxColours));
    std::vector<Node*> pieces;
    // Pointers are gathered before anything changes parent, because moving children while counting
    // them would skip some.
    for (Node* f : floor)
        for (int k = 0; k < f->ChildCount(); ++k) pieces.push_back(f->Child(k));
    // Every piece leaves its floor first, so each floor then takes its own in the stored order.
    for (Node* piece : pieces) {
        byColour[size_t(rules::ColourFromTag(piece->tag))].push_back(piece);
        piece->SetParent(floorManager, false);
    }
    for (size_t i = 0; i < floor.size(); ++i) {
        for (size_t k = 0; k < stored.floors[i].size(); ++k) {
            auto& pool = byColour[size_t(stored.floors[i][k])];
            // Taking from an empty pool would be undefined behaviour, so this relies on FitsLevel
            // having matched the stored colours to the dealt ones.
            Node* piece = pool.back();
            pool.pop_back();
            piece->SetParent(floor[i], false);
            piece->SetLocalPosition({0.0f, float(k) * kSlot, 0.0f});
        }
    }
    for (size_t i = 0; i < floor.size(); ++i) {
        if (stored.merged[i]) ShowMerged(floor[i]);
    }
    moves_ = stored.moves;
    history_ = stored.history;
    // The restored board counts as a new version, which the Search at the end of OnSceneStart then
    // asks about.
    ++version_;
    if (!IsNull() && IsDie()) {
        if (UIControl* ui = UIControl::instance; ui && ui->dead) ui->dead->SetActive(true);
    }
}

// Puts a merged floor straight into the state Merge ends in, without sound or effect: floor
// hidden, merge counted, figure at 1.3 and turning. It doesn't try Win, because StoreBoard leaves
// out boards that have reached the winning number.
void GameControl::ShowMerged(Node* f) {
    f->SetActive(false);
    ++synthesisCount;
    Node* parent = f->Parent();
    const Template* t = GetEngine().templates.Find("Doll/" + TopTag(f));
    if (!parent || !t) return;
    if (Node* doll = GetEngine().Instantiate(*t, parent)) {
        doll->SetLocalScale(1.3f);
        tween::RotateBy(*doll, {0, 1, 0}, 180.0f, 1.0f, tween::Space::World)
            .SetEase(Ease::Linear)
            .SetLoops(-1, LoopType::Incremental);
    }
}

}  // namespace sn
