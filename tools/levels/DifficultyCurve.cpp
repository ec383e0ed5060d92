/*
 * Supplies the list of steps the level pack is dealt from, either from the table below or from
 * JSON, and writes such a list back as JSON. A step is either a fixed board or a set of numbers
 * for dealing one. ReadCurveFile passes its text to ParseCurveJson, which checks names, types and
 * ranges field by field and then hands the whole step to CheckCurveStep. BuiltInCurve does not run
 * that check itself, so an edited table row has to be checked by its caller.
 */
#include "levels/DifficultyCurve.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "rules/ColourTag.h"
#include "rules/Json.h"
#include "rules/TextFile.h"

namespace sn::levels {

namespace {

using nlohmann::json;

Status Fail(std::string_view source, std::string_view what) {
    return Status::Fail(fmt::format("{}: {}", source, what));
}

// maxMoves comes last and has a default so that rows can leave it out, which means no limit.
// Candidates are not part of a row, so steps made from the table keep the default of 40 in
// CurveStep.
struct Row {
    int colours;
    int floors;
    int empty;
    double pick;
    int maxMoves = 0;
};

// Levels 2 to 55. Rests (an easier level after a run of harder ones) sit at 10, 15,
// 20, ... so the loop from 55 back to 5 never starts on a wall.
// clang-format off
constexpr Row kRows[] = {
    {2, 3, 1, 0.5, 4},  // 2: two colours, one free floor
    {3, 3, 2, 0.5, 6},  // 3: three colours, two free floors
    {3, 4, 1, 0.5, 8},  // 4: a partly filled board with one free floor
    {4, 0, 2, 0.3},  {4, 0, 2, 0.5},  {5, 0, 2, 0.3},  {5, 0, 2, 0.6},  {5, 6, 1, 0.3},   // 5-9
    {4, 0, 2, 0.2},  {6, 0, 2, 0.4},  {6, 0, 2, 0.6},  {6, 7, 1, 0.5},  {7, 0, 2, 0.5},   // 10-14
    {4, 0, 2, 0.4},  {7, 0, 2, 0.7},  {7, 8, 1, 0.5},  {8, 0, 2, 0.5},  {8, 0, 2, 0.7},   // 15-19
    {6, 0, 2, 0.3},  {8, 9, 1, 0.6},  {9, 0, 2, 0.5},  {9, 0, 2, 0.7},  {8, 9, 1, 0.8},   // 20-24
    {7, 0, 2, 0.3},  {9, 10, 1, 0.6}, {10, 0, 2, 0.5}, {10, 0, 2, 0.7}, {9, 10, 1, 0.8},  // 25-29
    {6, 0, 2, 0.3},  {10, 11, 1, 0.6}, {11, 0, 2, 0.5}, {11, 0, 2, 0.7}, {10, 11, 1, 0.8},  // 30-34
    {8, 0, 2, 0.2},  {11, 12, 1, 0.6}, {12, 0, 2, 0.5}, {12, 0, 2, 0.7}, {11, 12, 1, 0.8},  // 35-39
    {8, 0, 2, 0.3},  {12, 13, 1, 0.6}, {12, 0, 2, 0.8}, {11, 0, 2, 0.8}, {12, 13, 1, 0.8},  // 40-44
    {9, 0, 2, 0.3},  {12, 0, 2, 0.6}, {11, 12, 1, 0.7}, {12, 0, 2, 0.9}, {12, 13, 1, 0.9},  // 45-49
    {9, 0, 2, 0.4},  {11, 0, 2, 0.8}, {12, 13, 1, 0.7}, {12, 0, 2, 0.8}, {11, 12, 1, 0.6},  // 50-54
    {11, 0, 2, 0.6},  // 55
};
// clang-format on

bool ReadNumber(const json& entry, const char* field, double lo, double hi, double& out, std::string& error) {
    // A missing field is no error: out keeps the default it came with. Whole numbers count as
    // numbers too, so a pick of 1 is accepted.
    auto it = entry.find(field);
    if (it == entry.end()) return true;
    if (!it->is_number() || it->get<double>() < lo || it->get<double>() > hi) {
        error = fmt::format("\"{}\" must be a number from {} to {}", field, lo, hi);
        return false;
    }
    out = it->get<double>();
    return true;
}

// Treats a missing field as ReadNumber does, but refuses 4.0, which JSON reads as a fraction. The
// range is tested in 64 bits before the cast, so 4294967297 is refused rather than wrapping to 1.
bool ReadWhole(const json& entry, const char* field, int lo, int hi, int& out, std::string& error) {
    auto it = entry.find(field);
    if (it == entry.end()) return true;
    if (!it->is_number_integer() || it->get<int64_t>() < lo || it->get<int64_t>() > hi) {
        error = fmt::format("\"{}\" must be a whole number from {} to {}", field, lo, hi);
        return false;
    }
    out = static_cast<int>(it->get<int64_t>());
    return true;
}

}  // namespace

// The fixed board is step 0, so row i of the table becomes step i + 1 and level i + 2. With 54
// rows the curve has 55 levels, and a row added or removed in the middle shifts all later levels.
DifficultyCurve BuiltInCurve() {
    DifficultyCurve curve;
    CurveStep first;
    // Level 1: the lifted pair of blue goes where the guide's hand points next
    // (floor 3), then red closes the level.
    first.deal = {"0055", "00", "55"};
    curve.steps.push_back(first);
    for (const Row& row : kRows) {
        CurveStep step;
        step.colours = row.colours;
        step.floors = row.floors;
        step.empty = row.empty;
        step.pick = row.pick;
        step.maxMoves = row.maxMoves;
        curve.steps.push_back(step);
    }
    return curve;
}

Status StepDeal(const CurveStep& step, Deal& out) {
    // Rebuilds the text form that ParseDealText reads: a height line, then one line per floor. The
    // first level becomes the four lines H=4, 0055, 00 and 55. An empty entry is written as "-" so
    // that it still counts as a floor.
    std::string text = "H=4\n";
    for (const auto& floor : step.deal) text += (floor.empty() ? "-" : floor) + "\n";
    return ParseDealText(text, out);
}

std::string CheckCurveStep(const CurveStep& step) {
    // A fixed board is judged by its floors alone. The return at the end of this block skips the
    // number checks, since those fields are not used.
    if (!step.deal.empty()) {
        Deal deal;
        if (Status status = StepDeal(step, deal); !status.Ok()) return "\"deal\": " + status.Error();
        if (Status status = CheckDeal(deal); !status.Ok()) return "\"deal\": " + status.Error();
        for (const auto& floor : deal.floors) {
            for (int colour : floor) {
                // Passing CheckDeal is not enough, as a colour also needs a tag to be named by.
                if (colour >= kColourTagCount) {
                    return fmt::format("\"deal\": colour {} has no tag (0-{} only)", ColourChar(colour),
                                       ColourChar(kColourTagCount - 1));
                }
            }
        }
        return {};
    }
    if (step.colours < 1 || step.colours > kColourTagCount) {
        return fmt::format("\"colours\" must lie from 1 to {}", kColourTagCount);
    }
    // The range of pick is tested in negated form so that NaN, which fails both comparisons, is
    // refused too.
    if (step.empty < 0 || step.candidates < 1 || step.maxMoves < 0 ||
        !(step.pick >= 0.0 && step.pick <= 1.0)) {
        return "\"empty\", \"candidates\", \"maxMoves\" or \"pick\" is out of range";
    }
    // Zero stands for one floor per colour and has to be resolved before the limits apply. Five
    // colours thus allow 0 or 5 to 20 floors.
    int floors = step.floors == 0 ? step.colours : step.floors;
    if (floors < step.colours || floors > 4 * step.colours) {
        return fmt::format("\"floors\" must lie from {} to {} for {} colours", step.colours, 4 * step.colours,
                           step.colours);
    }
    // Empty floors take up screen space as well: {12, 13, 1} and {12, 0, 2} both need 14 places.
    if (floors + step.empty > kMaxColumns * kMaxRows) {
        return fmt::format("{} floors do not fit a phone screen (at most {})", floors + step.empty,
                           kMaxColumns * kMaxRows);
    }
    return {};
}

Status ParseCurveJson(std::string_view text, std::string_view source, DifficultyCurve& out) {
    // Cleared first, so after a failure out holds the steps before the faulty one and nothing of
    // the caller's old curve.
    out = DifficultyCurve{};
    json j;
    if (Status status = ParseJson(text, source, j); !status.Ok()) return status;
    if (!j.is_object() || !j.contains("levels") || !j["levels"].is_array()) {
        return Fail(source, "expected an object with an array \"levels\"");
    }
    const json& levels = j["levels"];
    for (size_t i = 0; i < levels.size(); ++i) {
        const json& entry = levels[i];
        std::string where = fmt::format("level {}", i + 1);
        if (!entry.is_object()) return Fail(source, where + " must be an object");
        CurveStep step;
        std::string error;
        // Names are checked before values because the readers below accept a missing field. A
        // misspelt "colors" would otherwise quietly leave the step at 4 colours.
        for (const auto& [key, value] : entry.items()) {
            if (key != "deal" && key != "colours" && key != "floors" && key != "empty" && key != "pick" &&
                key != "candidates" && key != "maxMoves") {
                return Fail(source, fmt::format("{}: unknown field \"{}\"", where, key));
            }
        }
        // An empty list is refused because an empty deal in CurveStep means that the board is
        // dealt from the numbers.
        if (auto deal = entry.find("deal"); deal != entry.end()) {
            if (!deal->is_array() || deal->empty())
                return Fail(source, where + ": \"deal\" must list the floors");
            for (const auto& floor : *deal) {
                if (!floor.is_string())
                    return Fail(source, where + ": \"deal\" must list the floors as text");
                step.deal.push_back(floor.get<std::string>());
            }
        }
        // The chain stops at the first bad field, so error describes that one. Each range covers a
        // single field and applies even when a deal is given.
        if (!ReadWhole(entry, "colours", 1, kColourTagCount, step.colours, error) ||
            !ReadWhole(entry, "floors", 0, 4 * kColourTagCount, step.floors, error) ||
            !ReadWhole(entry, "empty", 0, kMaxColumns * kMaxRows, step.empty, error) ||
            !ReadNumber(entry, "pick", 0.0, 1.0, step.pick, error) ||
            !ReadWhole(entry, "candidates", 1, 1000, step.candidates, error) ||
            !ReadWhole(entry, "maxMoves", 0, 9999, step.maxMoves, error)) {
            return Fail(source, fmt::format("{}: {}", where, error));
        }
        // Needs the complete step because it compares fields: 5 colours on 3 floors pass the
        // ranges above but fail here.
        if (std::string fault = CheckCurveStep(step); !fault.empty()) {
            return Fail(source, fmt::format("{}: {}", where, fault));
        }
        out.steps.push_back(std::move(step));
    }
    if (out.steps.empty()) return Fail(source, "\"levels\" is empty");
    return {};
}

Status ReadCurveFile(const std::string& path, DifficultyCurve& out) {
    std::string text;
    if (Status status = ReadTextFile(path, text); !status.Ok()) return status;
    // The path doubles as the source name, so parse errors start with the file they came from.
    return ParseCurveJson(text, path, out);
}

std::string FormatCurveJson(const DifficultyCurve& curve) {
    std::string text = "{\n  \"levels\": [";
    for (size_t i = 0; i < curve.steps.size(); ++i) {
        const CurveStep& s = curve.steps[i];
        // The comma goes before each entry but the first, since JSON allows none after the last.
        text += i ? ",\n    " : "\n    ";
        if (!s.deal.empty()) {
            text += "{\"deal\": [";
            for (size_t f = 0; f < s.deal.size(); ++f)
                text += fmt::format("{}\"{}\"", f ? ", " : "", s.deal[f]);
            text += "]}";
        } else {
            // All six numbers are written, defaults included, so a saved curve keeps its meaning
            // if the defaults in CurveStep change. Doubled braces are how fmt prints a single one.
            text += fmt::format(
                "{{\"colours\": {}, \"floors\": {}, \"empty\": {}, \"pick\": {}, \"candidates\": {}, "
                "\"maxMoves\": {}}}",
                s.colours, s.floors, s.empty, s.pick, s.candidates, s.maxMoves);
        }
    }
    text += "\n  ]\n}\n";
    return text;
}

}  // namespace sn::levels
