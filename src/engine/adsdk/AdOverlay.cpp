#include "engine/adsdk/AdOverlay.h"

#include "engine/adsdk/AdSimulator.h"

namespace sn {

void AdOverlay::OnFrame() {
    if (network_) network_->Update();
}

}  // namespace sn
