#pragma once

namespace sn {

// What the room timers need from the home scene's interface. The home interface sets instance when
// it is created and clears it when destroyed; with none, the timers leave the interface alone.
class HomeInterface {
  public:
    static HomeInterface* instance;

    virtual ~HomeInterface() = default;
    // Show() on every shop card, so an open shop shows a new offer at once.
    virtual void ShowShopCards() = 0;
    // The fill amount (0 to 1) of room's income progress image.
    virtual void SetIncomeFill(int room, float fill) = 0;
};

}  // namespace sn
