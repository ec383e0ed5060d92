#pragma once
#include <string_view>

#include "engine/scene/Component.h"

namespace sn {

class Node;
class Text;
class Image;

// One entry of the daily task panel (entries "1" to "4" hold tasks 0 to 3): its title, reward,
// progress bar and count, and a claim button once the day's goal is met. A finished task pays once
// a day; all but the advertisement task can be finished at once by watching an ad.
class DailyTasks : public Behaviour {
  public:
    static constexpr int kCount = 4;

    Text* taskText = nullptr;
    Text* rewardNum = nullptr;
    Text* progress = nullptr;
    Node* get = nullptr;
    Node* skip = nullptr;
    Node* mask = nullptr;
    Image* progressImg = nullptr;

    void OnShown() override;

    void Daily();
    void Data(int data);
    // 0 in progress, 1 ready to claim, 2 claimed.
    void UpdateDailyBtn(int state);
    // The skip button: asks for a rewarded ad for this entry.
    void Skip();
    // The Skip reward handler: called by the ad facade on the entry whose skip button asked for the ad.
    void SkipAd();
    void GetCoin();

    int Index() const { return index; }
    // The counter and claim keys of task i ("Levels" ... "Purchase", "Daily0" ... "Daily3").
    static std::string_view CounterKey(int task);
    static std::string_view ClaimKey(int task);
    // The entry that a pressed skip button belongs to (its parent's), or nullptr.
    static DailyTasks* OfButton(Node* button);

  private:
    // Reads the index from the node's name; false (logged) when it names no task.
    bool ReadIndex();
    int Goal() const;
    bool Claimed() const;

    int index = -1;
};

}  // namespace sn
