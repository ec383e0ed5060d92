#pragma once
#include <string_view>

namespace sn {

class Engine;
class Node;

// The one rule that advances a daily task counter ("Levels", "UseProp", "AD", "Purchase") at the
// moment its event happens, holds it at the goal while the task is unclaimed and raises the red point.
class DailyProgress {
  public:
    // counterKey grows by one; above threshold with claimKey absent it is set to threshold + 1,
    // redPoint (when given) is shown and "IsTask" becomes true.
    static void Step(Engine& engine, std::string_view counterKey, int threshold, std::string_view claimKey,
                     Node* redPoint);
};

}  // namespace sn
