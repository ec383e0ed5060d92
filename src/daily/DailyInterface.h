#pragma once

namespace sn {

class Node;
class Text;
class DailyTasks;

// What the sign-in and the daily tasks need from the home scene's interface. The home interface
// sets instance when it is created and clears it when destroyed; with none, the daily features
// still pay and store, and leave the interface alone.
class DailyInterface {
  public:
    static DailyInterface* instance;

    virtual ~DailyInterface() = default;
    // The dimming overlay and the sign-in panel, in and out by their kept animations.
    virtual void OpenSignPanel() = 0;
    virtual void CloseSignPanel() = 0;
    // The balance label, and the coin burst into it.
    virtual void CoinShow() = 0;
    virtual void CoinBurst() = 0;
    // The task button's red point, and its recomputation from the stored counters.
    virtual Node* TaskPoint() = 0;
    virtual void Task() = 0;
    // The entry of the advertisement task in the task panel.
    virtual DailyTasks* AdTask() = 0;
    // The first-run guide's hand and its hint.
    virtual Node* Hand() = 0;
    virtual Text* HandText() = 0;
};

}  // namespace sn
