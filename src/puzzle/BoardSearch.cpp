/*
 * Sends a board to a worker thread and brings the answer back through Engine::Post, with busy_
 * held from the request until then.
 */
#include "puzzle/BoardSearch.h"

#include "engine/Engine.h"

namespace sn {

BoardSearch::BoardSearch(Engine& engine)
    : engine_(engine),
      solver_(std::make_shared<rules::Solver>(rules::SolveLimits{kMaxStates})),
      worker_(std::make_unique<Worker>(engine.app.waitForWorkers)) {}

BoardSearch::~BoardSearch() {
    worker_.reset();
}

bool BoardSearch::Ask(rules::PlayState state, std::function<void(const rules::Analysis&)> onAnswer) {
    if (busy_) return false;
    busy_ = true;
    std::weak_ptr<char> alive = alive_;
    Engine* engine = &engine_;
    worker_->Run([engine, solver = solver_, state = std::move(state), alive, this,
                  onAnswer = std::move(onAnswer)]() mutable {
        const rules::Analysis answer = rules::Analyse(*solver, state);
        engine->Post([alive, this, answer, onAnswer = std::move(onAnswer)] {
            // Must precede any use of this: alive_ dies with the object, while a posted answer can
            // outlive it.
            if (alive.expired()) return;
            // Cleared before the callback, so onAnswer may ask again.
            busy_ = false;
            onAnswer(answer);
        });
    });
    return true;
}

}  // namespace sn
