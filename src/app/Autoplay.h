#pragma once
#include <cstdio>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "app/Finger.h"
#include "app/SignInTaker.h"
#include "rules/Solver.h"

namespace sn {
class Engine;
class Node;
class Scene;
}  // namespace sn

namespace sn::app {

// Plays levels by itself, tapping where a finger would: the home's play button, the floors of the
// solver's shortest solution, and on each win "Double reward" when a rewarded ad is ready (else, or
// when the ad pays nothing, "Collect"). Its taps go into the engine's input queue, as the
// platform's touches do. One line per won level: level, template, moves and coins paid.
class Autoplay {
  public:
    // pause: real seconds between taps (a few frames headless; a window gives a watchable pace).
    Autoplay(Engine& engine, int levels, double pause, std::FILE* out = stdout);

    // Before each frame: queues the next press or release when its moment has come.
    void BeforeFrame();
    // The asked-for levels are won, their rewards stored and the next level is on the board.
    bool Done() const { return done_; }
    // Something it cannot play through (logged); the run should stop.
    bool Failed() const { return failed_; }
    int Won() const { return won_; }
    long CoinsPaid() const { return coinsPaid_; }
    // Illustrations unlocked on the way (their panels closed).
    int Unlocks() const { return unlocks_; }
    // Coins taken in the home on the way (the day's sign-in).
    long HomeCoins() const { return homeCoins_; }

  private:
    void OnHome();
    void OnGame();
    void StartLevel();
    void OnResult(Node& result);
    void Fail(const std::string& why);

    Engine& engine_;
    int levels_;
    std::FILE* out_;
    Finger finger_;
    SignInTaker signIn_;
    rules::Solver solver_;

    Scene* levelScene_ = nullptr;  // the game scene whose board the plan is for
    std::vector<rules::Move> plan_;
    size_t tapsDone_ = 0;  // two per move
    int level_ = 0;
    int template_ = 0;
    bool askedDouble_ = false;
    double adGoneSince_ = -1.0;
    bool collected_ = false;
    bool resultSeen_ = false;
    bool recorded_ = false;
    int coinsBefore_ = 0;
    int won_ = 0;
    long coinsPaid_ = 0;
    int unlocks_ = 0;
    Scene* homeScene_ = nullptr;
    int homeCoinsBefore_ = 0;
    long homeCoins_ = 0;
    bool closingGet_ = false;
    bool done_ = false;
    bool failed_ = false;
};

}  // namespace sn::app
