#pragma once
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Camera.h"
#include "engine/render/Picking.h"
#include "engine/scene/Component.h"
#include "engine/scene/Templates.h"
#include "puzzle/Status.h"

namespace sn {

class Node;

// The board controller of the game scene: taps into selections and moves under the colour rule,
// lifting, putting back and moving pieces as timed sequences under an input lock, the first-run
// hand, merging full floors into figures, the win, the dead-end test and the spare floor.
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

    static constexpr float kSlot = 0.13f;   // height of one piece on its floor
    static constexpr float kHover = 0.52f;  // where a lifted top piece hovers
    static constexpr float kPickDistance = 500.0f;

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

    bool won_ = false;
};

}  // namespace sn
