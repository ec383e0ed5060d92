#pragma once
#include <array>
#include <cstdio>
#include <string>

#include "app/Finger.h"
#include "app/SignInTaker.h"

namespace sn {
class Engine;
class Node;
}  // namespace sn

namespace sn::app {

// Furnishes the home by itself, tapping where a finger would: from the overview it collects every
// waiting income, then enters each unlocked, unfinished room in turn and buys pieces at full price
// on the shop cards until it has bought `pieces` there (or the coins run short, or the room is
// complete), and returns to the overview. It waits for income when nothing is affordable. The
// day's sign-in, when its panel is open, it takes first.
// It prints "home ready" once the home can be tapped, then one line per sign-in, purchase and
// collection.
class AutoplayHome {
  public:
    AutoplayHome(Engine& engine, int pieces, double pause, std::FILE* out = stdout);

    void BeforeFrame();
    // Every unlocked room has had its pieces bought (or is complete) and an income was collected.
    bool Done() const { return done_; }
    bool Failed() const { return failed_; }
    int Bought() const { return bought_; }
    int Collected() const { return collected_; }
    long CoinsSpent() const { return spent_; }
    long CoinsCollected() const { return income_; }
    long CoinsSignedIn() const { return signedIn_; }

  private:
    enum class Phase { Overview, Entering, Shopping, Leaving };

    void Fail(const std::string& why);
    void OnOverview();
    void OnShop();
    // The unlocked room to furnish next, or -1.
    int NextRoom();
    bool Affordable(int room);
    void Line(const std::string& text);

    Engine& engine_;
    int pieces_;
    std::FILE* out_;
    Finger finger_;
    SignInTaker signIn_;
    int signInCoinsBefore_ = -1;  // while the sign-in panel is open

    Phase phase_ = Phase::Overview;
    double phaseSince_ = 0.0;
    int room_ = -1;
    size_t placedBefore_ = 0;  // of room_, before the last tap on a card
    int coinsBefore_ = 0;
    int priceTapped_ = 0;
    bool cardTapped_ = false;
    int misses_ = 0;       // room taps in a row that opened no shop
    int incomeRoom_ = -1;  // the room whose income control was tapped last
    std::array<int, 5> boughtIn_{};
    bool ready_ = false;
    int bought_ = 0;
    int collected_ = 0;
    long spent_ = 0;
    long income_ = 0;
    long signedIn_ = 0;
    bool done_ = false;
    bool failed_ = false;
};

}  // namespace sn::app
