#pragma once
#include "engine/core/Object.h"
#include "engine/scene/Component.h"

namespace sn {

class Image;
class Node;

// One entry of the collection panel. Each time it is shown it displays its illustration, or the
// silhouette with a lock over it while the player has not won that illustration yet.
class Illustrations : public Behaviour {
  public:
    Weak<Image> silhouette;
    Weak<Node> unlock;
    // Counted from 1: the node's name read as a decimal number ("1" to "4").
    int index = 0;

    void OnShown() override;
    void Refresh();
};

}  // namespace sn
