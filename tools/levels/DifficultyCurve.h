#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "rules/LevelFile.h"

namespace sn::levels {

using namespace sn::rules;

// How one level of the pack is dealt.
struct CurveStep {
    // A fixed board in deal text, one entry per floor ("-" for an empty one); when
    // given, the other fields are not used.
    std::vector<std::string> deal;
    int colours = 4;
    int floors = 0;       // floors holding pieces at the start; 0: one full floor per colour
    int empty = 2;        // empty floors
    double pick = 0.5;    // where in the candidates, from easiest (0) to hardest (1), the level is taken
    int candidates = 40;  // solvable deals to choose from
    int maxMoves = 0;     // when above 0, deals needing more moves are passed over

    bool operator==(const CurveStep&) const = default;
};

struct DifficultyCurve {
    std::vector<CurveStep> steps;  // level n is steps[n - 1]

    bool operator==(const DifficultyCurve&) const = default;
};

// The pack's own curve: a few teaching levels, then a rise in colours and in how
// tricky the chosen deal is, with easier levels between, and no cliff at the end
// because the game plays 5 to 55 in a loop.
DifficultyCurve BuiltInCurve();

// The fixed board of a step (floors of four), read from its deal text.
Status StepDeal(const CurveStep& step, Deal& out);

// What is wrong with a step, or an empty string when it can be dealt.
std::string CheckCurveStep(const CurveStep& step);

// {"levels": [{"deal": ["0055", "00", "55"]}, {"colours": 5, "floors": 6, "empty": 1, "pick": 0.4,
//   "candidates": 40, "maxMoves": 0}, ...]}
Status ParseCurveJson(std::string_view text, std::string_view source, DifficultyCurve& out);
Status ReadCurveFile(const std::string& path, DifficultyCurve& out);
std::string FormatCurveJson(const DifficultyCurve& curve);

}  // namespace sn::levels
