/*
 * Turns the JSON text of a level into a LevelFile and back, and tests a level against the rules of
 * the board. A pack level is read from disk, parsed field by field, matched with its file number
 * and then checked as a whole. Parsing looks at the type and range of single fields; CheckLevel
 * tests how the fields agree, after turning the tags into a Deal. Faults come back as a Status
 * with text for the user, and the checks stop at the first one found.
 */
#include "rules/LevelFile.h"

#include <cmath>
#include <limits>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "rules/BoardLayout.h"
#include "rules/ColourTag.h"
#include "rules/TextFile.h"

namespace sn::rules {

namespace {

using nlohmann::json;

// Rounds to three decimals before printing, so 1.23456 is written as 1.235 and reads back as that.
// Detail finer than 0.001 does not survive a write and a read.
std::string Number(double v) {
    double rounded = std::round(v * 1000.0) / 1000.0;
    // A small negative such as -0.0004 rounds to -0.0, which compares equal to 0.0, so the
    // assignment swaps in the positive zero.
    if (rounded == 0.0) rounded = 0.0;  // no "-0"
    std::string text = fmt::format("{}", rounded);
    return text;
}

}  // namespace

// `out` is reset first and filled as the fields are read, so after a failure it may hold part of a
// level and must not be used.
Status ParseLevelJson(std::string_view text, std::string_view source, ReadMode mode, LevelFile& out) {
    out = LevelFile{};
    json j;
    if (Status status = ParseJson(text, source, j); !status.Ok()) return status;
    if (!j.is_object()) return Status::Fail(fmt::format("{}: the level must be a JSON object", source));
    // A level is taken whole or not at all, so its fields are read strictly in either mode.
    Status status;
    // The field readers report into `status`, which is what the function returns at its end. It
    // has to be declared before the reader and outlive it.
    JsonFields r(j, std::string(source), ReadMode::Strict, status);
    constexpr double kAny = std::numeric_limits<double>::max();
    r.Int("level", out.level, 1, kMaxLevel);
    r.Int("layerNum", out.layerNum, 1, kMaxCapacity);
    r.Int("winNum", out.winNum, 1, kMaxColours);
    r.Int("rows", out.rows, 1, 99);  // CheckLevel says why more do not fit
    // No length is asked for here; CheckLevel later wants exactly `rows` entries and tests their
    // positions.
    r.Doubles("point", out.point, -1, -kAny, kAny);
    if (const json* floors = r.Find("floors"); floors == nullptr) {
        r.Refuse("floors", "missing");
    } else if (!floors->is_array()) {
        r.Refuse("floors", "expected an array of floors");
    } else {
        for (size_t f = 0; f < floors->size() && !r.Stopped(); ++f) {
            const json& floor = (*floors)[f];
            std::vector<std::string> tags;
            // The loop stops at the first entry that is not a string, so a bad floor shows as a
            // shorter tag list: ["a", 3, "b"] yields one tag against three entries. An empty array
            // passes as an empty floor.
            for (size_t p = 0; floor.is_array() && p < floor.size() && floor[p].is_string(); ++p)
                tags.push_back(floor[p].get<std::string>());
            if (!floor.is_array() || tags.size() != floor.size())
                r.Refuse("floors", fmt::format("floor {} must be an array of colour tags", f + 1));
            out.floors.push_back(std::move(tags));
        }
    }
    if (r.Find("hand") != nullptr) {
        std::vector<double> hand;
        // Three numbers are asked for, and the indexing below relies on that having succeeded.
        // Without the field, `out.hand` stays unset.
        if (r.Doubles("hand", hand, 3, -kAny, kAny))
            out.hand = std::array<double, 3>{hand[0], hand[1], hand[2]};
    }
    // The game checks a recorded count too, so that it and the tool agree on the level.
    if (mode == ReadMode::Lenient && r.Find("optimalMoves") != nullptr)
        r.Int("optimalMoves", out.optimalMoves, 0, 99999);
    if (mode == ReadMode::Strict) {
        r.Int("optimalMoves", out.optimalMoves, 0, 99999);
        r.Int64("statesExplored", out.statesExplored, 0, INT64_MAX);
        r.RejectUnknown();
    } else if (const json* best = r.Find("optimalMoves"); best && best->is_number_integer()) {
        // The game shows it beside the moves a win took; a figure out of range is not shown.
        const auto v = best->get<int64_t>();
        if (v > 0 && v <= 99999) out.optimalMoves = int(v);
    }
    return status;
}

// The path doubles as the source name, so parse messages point at the file.
Status ReadLevelFile(const std::string& path, ReadMode mode, LevelFile& out) {
    std::string text;
    if (Status status = ReadTextFile(path, text); !status.Ok()) return status;
    return ParseLevelJson(text, path, mode, out);
}

// The order matters: the number is compared once the text has parsed, and the board is checked
// last. For `dir` "levels" and level 7 the file is "levels/7.json". `out` may be filled even when
// the result is a failure.
Status ReadPackLevel(const std::string& dir, int level, ReadMode mode, LevelFile& out) {
    const std::string path = fmt::format("{}/{}.json", dir, level);
    if (Status status = ReadLevelFile(path, mode, out); !status.Ok()) return status;
    // Catches a file stored under the wrong number, such as 7.json whose field says 8.
    if (out.level != level)
        return Status::Fail(
            fmt::format("{}: field \"level\" is {}, the file is level {}", path, out.level, level));
    // CheckLevel knows nothing of files, so the path is put in front of its message here.
    if (Status status = CheckLevel(out); !status.Ok())
        return Status::Fail(fmt::format("{}: {}", path, status.Error()));
    return {};
}

std::string OptimalMovesFault(std::string_view path, int recorded, int needed) {
    if (recorded == needed) return {};
    return fmt::format("{}: records {} optimal moves, the solver needs {}", path, recorded, needed);
}

// The text is put together by hand, which fixes the order of the fields and gives each floor a
// line of its own. A field added to LevelFile has to be added here and in ParseLevelJson, or it is
// lost on a round trip.
std::string FormatLevelJson(const LevelFile& level) {
    auto numbers = [](const auto& values) {
        std::string text = "[";
        for (size_t i = 0; i < values.size(); ++i) text += (i ? ", " : "") + Number(values[i]);
        return text + "]";
    };
    std::string text = "{\n";
    text += fmt::format("  \"level\": {},\n", level.level);
    text += fmt::format("  \"layerNum\": {},\n", level.layerNum);
    text += fmt::format("  \"winNum\": {},\n", level.winNum);
    text += fmt::format("  \"rows\": {},\n", level.rows);
    text += fmt::format("  \"point\": {},\n", numbers(level.point));
    text += "  \"floors\": [";
    for (size_t f = 0; f < level.floors.size(); ++f) {
        text += f ? ",\n    [" : "\n    [";
        for (size_t p = 0; p < level.floors[f].size(); ++p) {
            // Going through json quotes the tag and escapes characters that would break the text.
            // dump() throws if the tag is not valid UTF-8.
            text += fmt::format("{}{}", p ? ", " : "", json(level.floors[f][p]).dump());
        }
        text += "]";
    }
    // A level without floors closes its bracket at once and gives "[]" on one line.
    text += level.floors.empty() ? "],\n" : "\n  ],\n";
    // Left out when unset, so that reading the text back leaves it unset too.
    if (level.hand) text += fmt::format("  \"hand\": {},\n", numbers(*level.hand));
    text += fmt::format("  \"optimalMoves\": {},\n", level.optimalMoves);
    text += fmt::format("  \"statesExplored\": {}\n", level.statesExplored);
    text += "}\n";
    return text;
}

Status WriteLevelFile(const std::string& path, const LevelFile& level) {
    return WriteTextFile(path, FormatLevelJson(level));
}

// Keeps the order of floors and pieces, and keeps empty floors, so a floor's index in the deal is
// its index in the level. On an unknown tag `out` holds just the floors before the bad one.
Status LevelDeal(const LevelFile& level, Deal& out) {
    out = Deal{};
    out.capacity = level.layerNum;
    for (size_t f = 0; f < level.floors.size(); ++f) {
        std::vector<int> pieces;
        for (const auto& tag : level.floors[f]) {
            int colour = ColourFromTag(tag);
            if (colour < 0)
                return Status::Fail(fmt::format("floor {}: unknown colour tag \"{}\"", f + 1, tag));
            pieces.push_back(colour);
        }
        out.floors.push_back(std::move(pieces));
    }
    return {};
}

// Runs from the pieces to the layout and returns the first fault. The tags come first because the
// later tests need colour indices.
Status CheckLevel(const LevelFile& level) {
    Deal deal;
    if (Status status = LevelDeal(level, deal); !status.Ok()) return status;
    if (Status status = CheckDeal(deal); !status.Ok()) {
        // Name colours by tag rather than by the solver's character.
        std::string error = status.Error();
        for (int c = 0; c < kColourTagCount; ++c) {
            // The trailing space makes the needle end where the colour's character ends, so a
            // longer word starting with that character is not hit. For each colour the first match
            // is replaced.
            std::string needle = fmt::format("colour {} ", ColourChar(c));
            if (size_t at = error.find(needle); at != std::string::npos) {
                error.replace(at, needle.size(), fmt::format("colour \"{}\" ", ColourTagName(c)));
            }
        }
        return Status::Fail(error);
    }
    int colours = ColourCount(deal);
    // With five colours on the board a winNum of 6 could never be reached, and one of 4 would end
    // the level with pieces still in play.
    if (level.winNum != colours) {
        return Status::Fail(
            fmt::format("winNum is {} but the board holds {} colours, so {} merges are possible",
                        level.winNum, colours, colours));
    }
    if (level.rows > kMaxColumns) {
        return Status::Fail(fmt::format("rows is {}; a phone held upright fits at most {} floors a row",
                                        level.rows, kMaxColumns));
    }
    int rowCount = RowCount(static_cast<int>(level.floors.size()), level.rows);
    if (rowCount > kMaxRows) {
        return Status::Fail(fmt::format("{} floors at {} a row make {} rows; at most {} fit",
                                        level.floors.size(), level.rows, rowCount, kMaxRows));
    }
    if (level.point.size() != static_cast<size_t>(level.rows)) {
        return Status::Fail(
            fmt::format("point has {} entries but rows is {}", level.point.size(), level.rows));
    }
    for (size_t i = 0; i < level.point.size(); ++i) {
        // The 1e-9 lets a value that sits on the limit pass despite floating-point error. The gap
        // test below needs it more: 0.3 - 0.2 comes out slightly under 0.1.
        if (std::abs(level.point[i]) > kMaxColumnX + 1e-9) {
            return Status::Fail(
                fmt::format("point[{}] = {} is off screen (|x| <= {})", i, level.point[i], kMaxColumnX));
        }
        // The difference is signed, so columns out of order give a negative gap and fail here as
        // well. Testing neighbours is enough: once each step to the right is wide enough, columns
        // further apart are too.
        if (i > 0 && level.point[i] - level.point[i - 1] < kMinColumnGap - 1e-9) {
            return Status::Fail(fmt::format("point[{}] and point[{}] are closer than {} (or out of order)",
                                            i - 1, i, kMinColumnGap));
        }
    }
    return {};
}

}  // namespace sn::rules
