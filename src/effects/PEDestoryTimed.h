#pragma once
#include "engine/scene/Component.h"

namespace sn {

// A marker behaviour that effect nodes may carry: it reacts to nothing, so the effect's own tweens
// and its owner decide how long it lives.
class PEDestoryTimed : public Behaviour {
  public:
    void OnSceneStart() override {}
    void OnFrame() override {}
};

}  // namespace sn
