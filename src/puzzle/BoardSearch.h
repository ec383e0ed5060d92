#pragma once
#include <functional>
#include <memory>

#include "engine/sched/Worker.h"
#include "rules/PlayState.h"

namespace sn {

class Engine;

// The solver run on a copy of the board away from the frame: one search at a time, its answer
// posted back to the main loop. The owner drops answers for boards that have changed meanwhile.
class BoardSearch {
  public:
    // Past this many boards stored a search gives up and says nothing (its tables stay near 10 MB).
    static constexpr uint64_t kMaxStates = 250'000;

    explicit BoardSearch(Engine& engine);
    ~BoardSearch();

    // Starts a search unless one is under way (false then). onAnswer runs on the main loop, on a
    // later frame, unless this search object is gone by then.
    bool Ask(rules::PlayState state, std::function<void(const rules::Analysis&)> onAnswer);
    bool Busy() const { return busy_; }

  private:
    Engine& engine_;
    std::shared_ptr<rules::Solver> solver_;  // used by the worker only
    std::shared_ptr<char> alive_ = std::make_shared<char>(0);
    bool busy_ = false;
    std::unique_ptr<Worker> worker_;  // last: it stops before the rest goes
};

}  // namespace sn
