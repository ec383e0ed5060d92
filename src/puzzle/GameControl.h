#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Camera.h"
#include "engine/render/Picking.h"
#include "engine/scene/Component.h"
#include "engine/scene/Templates.h"
#include "puzzle/Status.h"
#include "rules/PlayState.h"

namespace sn {

class Node;
class BoardSearch;

// The board controller of the game scene: taps into selections and moves under the colour rule,
// lifting, putting back and moving pieces as timed sequences under an input lock, the first-run
// hand, merging full floors into figures, the win, the dead-end test and the spare floor. Beside
// them the safety net: undo, the solver's hint, the notice of a board that can no longer be won,
// and the level in progress kept in the save store under "Board".
class GameControl : public Behaviour {
  public:
    static GameControl* instance;

    // `_Status` in the level data; C++ keeps names with a leading underscore and a capital to itself.
    Status status = Status::NotSelected;
    Ray ray;
    RayHit hit;
    int colorInt = 0;
    int count = 0;
    int synthesisCount = 0;
    int sameColorCount = 0;
    int number = 0;
    int remainder = 0;
    Node* choiceOne = nullptr;
    Node* choiceTwo = nullptr;
    int layerNum = 4;
    int winNum = 1;
    int rows = 4;
    std::vector<Node*> floor;
    bool isTrueOrFalse = false;
    bool isEnd = false;
    float dis = 0.0f;
    float schedule = 0.0f;
    std::vector<float> point;
    const Template* floorPrefabs = nullptr;
    Node* floorManager = nullptr;
    Node* floors = nullptr;
    Node* hand = nullptr;
    int level = 0;         // level data: the level's number, which a stored board must match
    int optimalMoves = 0;  // level data: the fewest moves that win it

    GameControl();
    ~GameControl() override;

    void OnCreated() override;
    void OnSceneStart() override;
    void OnFrame() override;
    void OnDestroyed() override;

    void Hint();
    void Win();
    bool IsDie();
    void AddFloor();
    // The merge check on the floor a move filled.
    void Synthesis(Node* destination);
    bool IsSynthesis(const Node* f) const;
    bool HasWon() const { return won_; }

    // True once the scene has started and a kept level in progress is back on the board.
    bool Ready() const { return search_ != nullptr; }
    // Moves made in this level, undone ones not counted.
    int MovesMade() const { return moves_; }
    // The last move can be taken back now: there is one, input is free and no result is open.
    bool CanUndo() const;
    // Right after a merge there is nothing before it to take back.
    bool MergeBanked() const { return mergeBanked_ && history_.empty(); }
    // Takes back the last move with its flight in reverse; right after a merge it says why not.
    void Undo();
    // Shows the next move of a shortest win once the search has it (one search at a time).
    void AskHint();
    bool HintShown() const { return hintMove_.has_value(); }
    // What the last search said of the board as it stands; empty while none has answered.
    const std::optional<rules::Analysis>& Analysis() const { return analysis_; }
    bool Searching() const;
    // The board as it stands, for the search and the save store.
    rules::PlayState Snapshot() const;

    static constexpr float kSlot = 0.13f;   // height of one piece on its floor
    static constexpr float kHover = 0.52f;  // where a lifted top piece hovers
    static constexpr float kPickDistance = 500.0f;
    static constexpr float kHintLift = 0.08f;  // how far the hinted run rises off its floor
    static constexpr int kMaxFloors = 11;      // spare floors stop once a board has more than 10

  private:
    void Continuous(const Node* tf, int& num) const;
    Routine Rising();
    Routine Fall();
    void SameColor();
    Routine Drop(int t);
    void IsEnd();
    bool IsNull() const;
    Routine Get();
    void PlaySound(const char* name);
    void Merge(Node* f);
    int IndexOf(const Node* f) const;
    Routine TakeBack(rules::PlayedMove m);
    // After every move, undo and spare floor: store the board and ask the search about it.
    void BoardChanged();
    void Search();
    void Answered(int version, const rules::Analysis& answer);
    void ShowHint(const rules::PlayedMove& m);
    void ClearHint();
    void StoreBoard();
    void ResumeBoard();
    void ShowMerged(Node* f);

    bool won_ = false;
    std::vector<rules::PlayedMove> history_;
    int moves_ = 0;
    bool mergeBanked_ = false;
    bool resuming_ = false;
    int version_ = 0;           // counts changes of the board
    int searchedVersion_ = -1;  // the board the last search was asked about
    std::optional<rules::Analysis> analysis_;
    bool hintWanted_ = false;
    std::optional<rules::PlayedMove> hintMove_;
    uint64_t hintFrame_ = 0;
    bool handWasShown_ = false;
    glm::vec3 handWasAt_{0.0f};
    std::unique_ptr<BoardSearch> search_;
};

}  // namespace sn
