#pragma once
#include "engine/scene/Component.h"

namespace sn {

// Places its children one under another from its top edge, in sibling order, so a list is
// reordered by reordering the children; a list too short for them all (a screen on its side) wraps
// them into columns side by side. Children without a rectangle are left where they are.
class VerticalStack : public Behaviour {
  public:
    float spacing = 0.0f;

    void OnLateFrame() override { Arrange(); }
    void Arrange();
};

}  // namespace sn
