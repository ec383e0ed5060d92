#pragma once
#include "engine/scene/Component.h"

namespace sn {

class AdSimulator;

// The simulated network's face on screen and its clock: each frame it advances the network, then
// shows the full-screen ad on top of everything (its "Ad" label, the countdown, skip and close)
// and the banner strip at the bottom. It lives on a node of the persistent root.
class AdOverlay : public Behaviour {
  public:
    explicit AdOverlay(AdSimulator& network) : network_(&network) {}

    void OnFrame() override;
    // The network is going away: from now on this draws and advances nothing.
    void Detach() { network_ = nullptr; }

  private:
    AdSimulator* network_;
};

}  // namespace sn
