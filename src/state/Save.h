#pragma once
#include <optional>
#include <vector>

#include "engine/scene/Component.h"
#include "state/SaveStart.h"

namespace sn {

// The save store mirrored in memory. The fields are the truth while the game runs; code that changes
// one writes its key back.
class Save : public Behaviour {
  public:
    // The holder in use: the most recently created one.
    static Save* instance;

    std::vector<float> timer;
    std::vector<float> times;
    std::vector<int> one, two, three, four, five;
    std::vector<int> oneRoom, twoRoom, threeRoom, fourRoom, fiveRoom;
    std::vector<int> randomOne, randomTwo, randomThree, randomFour, randomFive;
    std::vector<bool> isBuild;
    bool isIll = false;
    bool isTask = false;
    std::vector<bool> isIncome;
    std::vector<int> income;
    int level = 1;

    // Without start values the configured ones come from the catalogue ("save") when created.
    Save();
    explicit Save(const SaveStart& start);

    void OnCreated() override;
    void OnDestroyed() override;

    void Init();
    // Writes "Timer" to "Income"; never "Level", "IsIll" or "IsTask".
    void SaveDate();

    // The room's pool, placed and offer lists by room index 0 to 4.
    std::vector<int>& Pool(int room);
    std::vector<int>& Placed(int room);
    std::vector<int>& Offer(int room);

    // Number of repairs made to tampered data by the last Init (each logged once).
    int RepairCount() const { return repairs_; }

  private:
    void Configure(const SaveStart& start);
    void Repair();
    void RepairArrays();
    void RepairRoom(int room);

    std::optional<SaveStart> start_;
    int repairs_ = 0;
};

}  // namespace sn
