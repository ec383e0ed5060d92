#pragma once
#include <cstdio>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>

#include <glm/glm.hpp>

#include "app/Finger.h"

namespace sn {
class Engine;
}  // namespace sn

namespace sn::app {

// A seeded bot that taps at random across every scene: mostly on shown buttons, on the floors of a
// board and in drags over the home map, sometimes anywhere. Every game second it checks what must
// always hold: "Coin" not negative and what the ledger explains, no furniture number in two of a room's
// lists, "Level" and "Illustrations" never going back, the daily counters never going back within a day,
// something tappable (or an ad, or a scene change) within 10 s, and no error line in the log. The first
// finding ends the run, printed with the seed and the last 20 actions. The session runs it on a wall
// clock of game time that crosses a universal-time midnight after one hour.
class Monkey {
  public:
    Monkey(Engine& engine, unsigned seed, double pause, std::FILE* out = stdout);
    ~Monkey();
    Monkey(const Monkey&) = delete;
    Monkey& operator=(const Monkey&) = delete;

    void BeforeFrame();
    bool Failed() const { return failed_; }
    // What the run saw, on one line: taps, levels won, purchases, collections, ads, sign-ins.
    std::string Summary() const;

  private:
    void Act();
    void Check();
    void Finding(const std::string& what);
    void Note(const std::string& action);
    bool SomethingLive();
    glm::vec2 RandomPoint();

    Engine& engine_;
    unsigned seed_;
    std::FILE* out_;
    Finger finger_;
    std::mt19937 random_;
    std::deque<std::string> last_;
    bool failed_ = false;
    double nextCheck_ = 1.0;
    double liveAt_ = 0.0;
    // A drag over the home map under way: frames left and the point it has reached.
    int dragFrames_ = 0;
    glm::vec2 dragAt_{0.0f}, dragStep_{0.0f};

    // Highest values seen; the daily ones per day.
    int level_ = 0, illustrations_ = 0;
    std::string day_;
    std::map<std::string, int> daily_;
    // What the run saw.
    int levels_ = 0, purchases_ = 0, collections_ = 0, ads_ = 0, taps_ = 0, signIns_ = 0;
    int paidPieces_ = -1, collected_ = -1, adCount_ = -1;
    // The balance less the ledger's totals at the first check: a store from before the run.
    std::optional<long long> unexplained_;
    // Error lines logged since the last check (the log sink runs on any thread).
    std::shared_ptr<std::string> errors_;
};

}  // namespace sn::app
