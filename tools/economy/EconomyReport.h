#pragma once
#include <cstdio>
#include <string>
#include <vector>

#include "economy/EconomySim.h"
#include "rules/Catalogue.h"

namespace sn::economy {

struct Scenario {
    std::string name;
    SimOptions options;
    bool checkShare = false;  // the daily features are paced for a player who comes back each day
    std::vector<RunResult> runs;
};

struct Targets {
    long long roomOneMin = 45 * 60;
    long long roomOneMax = 75 * 60;
    long long allMin = 15 * 3600;
    long long allMax = 25 * 3600;
    double shareMin = 0.15;
    double shareMax = 0.25;
};

// Prints the pacing table of a set of scenarios and checks it against the targets.
class EconomyReport {
  public:
    EconomyReport(const rules::Catalogue& catalogue, std::vector<Scenario> scenarios);
    void Print(std::FILE* out) const;
    // Prints one line per target; returns whether every target holds.
    bool Check(std::FILE* out, const Targets& targets) const;

  private:
    const rules::Catalogue& catalogue_;
    std::vector<Scenario> scenarios_;
};

std::string FormatPlayTime(long long seconds);
double SignInAndTasksShare(const RunResult& run);

}  // namespace sn::economy
