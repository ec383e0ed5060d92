/*
 * Reads, checks and writes the JSON file of one level, and works out where its floors stand.
 * ReadLevelFile passes the text to ParseLevelJson, which checks names, types and simple ranges but
 * does not judge the board. That is the work of CheckLevel, which callers run separately and which
 * uses LevelDeal to turn colour tags into numbers. WriteLevelFile stores what FormatLevelJson
 * produces without checking it. Failures come back as a status with a message, and the message is
 * meant for the person editing the level.
 */
#include "levels/LevelFile.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "common/JsonError.h"
#include "levels/ColourTag.h"

namespace sn::levels {

namespace {

using nlohmann::json;

// ParseLevelJson refuses any name not listed here, so a new field has to be added here as well as
// to the parser and FormatLevelJson.
constexpr std::array<std::string_view, 9> kFields = {
    "level", "layerNum", "winNum", "rows", "point", "floors", "hand", "optimalMoves", "statesExplored"};

LevelStatus Fail(std::string_view source, std::string_view what) {
    return {false, fmt::format("{}: {}", source, what)};
}

// Works in 64 bits so that the range is tested before the caller narrows to int: a level of
// 4294967297 is refused rather than becoming 1. When the range test fails, out already holds the
// refused value.
bool ReadInt(const json& j, const char* field, int64_t lo, int64_t hi, int64_t& out, std::string& error) {
    auto it = j.find(field);
    if (it == j.end()) {
        error = fmt::format("field \"{}\" is missing", field);
        return false;
    }
    if (!it->is_number_integer()) {
        error = fmt::format("field \"{}\" must be a whole number", field);
        return false;
    }
    out = it->get<int64_t>();
    if (out < lo || out > hi) {
        error = fmt::format("field \"{}\" is {}, outside {}..{}", field, out, lo, hi);
        return false;
    }
    return true;
}

// The length is left to the callers: the parser wants three numbers for the hand, and CheckLevel
// compares point with rows. A bad element leaves out partly filled.
bool ReadNumbers(const json& j, const char* field, std::vector<double>& out, std::string& error) {
    auto it = j.find(field);
    if (it == j.end()) {
        error = fmt::format("field \"{}\" is missing", field);
        return false;
    }
    if (!it->is_array()) {
        error = fmt::format("field \"{}\" must be an array of numbers", field);
        return false;
    }
    out.clear();
    for (const auto& v : *it) {
        if (!v.is_number()) {
            error = fmt::format("field \"{}\" must be an array of numbers", field);
            return false;
        }
        out.push_back(v.get<double>());
    }
    return true;
}

std::string Number(double v) {
    // Keeps three decimals, which hides rounding noise: 0.30000000000000004 is written as 0.3.
    double rounded = std::round(v * 1000.0) / 1000.0;
    // -0.0004 rounds to negative zero, which compares equal to 0.0, so the assignment drops the
    // sign.
    if (rounded == 0.0) rounded = 0.0;  // no "-0"
    std::string text = fmt::format("{}", rounded);
    return text;
}

}  // namespace

LevelStatus ParseLevelJson(std::string_view text, std::string_view source, LevelFile& out) {
    // Fields are filled in as they are read, so after a failure out is incomplete and must not be
    // used.
    out = LevelFile{};
    // With exceptions off, a syntax error gives a discarded value without details, so
    // JsonParseError goes over the text again to describe it.
    json j = json::parse(text, nullptr, false);
    if (j.is_discarded()) {
        return Fail(source, fmt::format("not valid JSON: {}", sn::tools::JsonParseError(text)));
    }
    if (!j.is_object()) return Fail(source, "the level must be a JSON object");
    // Runs before the required fields are read, so a misspelt "winnum" is reported by that name
    // and not as a missing "winNum".
    for (const auto& [key, value] : j.items()) {
        bool known = false;
        for (auto field : kFields) known = known || key == field;
        if (!known) return Fail(source, fmt::format("unknown field \"{}\"", key));
    }
    std::string error;
    int64_t v = 0;
    if (!ReadInt(j, "level", 1, 9999, v, error)) return Fail(source, error);
    out.level = static_cast<int>(v);
    if (!ReadInt(j, "layerNum", 1, kMaxCapacity, v, error)) return Fail(source, error);
    out.layerNum = static_cast<int>(v);
    // The limits on winNum and rows are loose here. CheckLevel later ties winNum to the colours on
    // the board and rows to what fits the screen.
    if (!ReadInt(j, "winNum", 1, 999, v, error)) return Fail(source, error);
    out.winNum = static_cast<int>(v);
    if (!ReadInt(j, "rows", 1, 99, v, error)) return Fail(source, error);
    out.rows = static_cast<int>(v);
    if (!ReadNumbers(j, "point", out.point, error)) return Fail(source, error);
    if (!ReadInt(j, "optimalMoves", 0, 99999, v, error)) return Fail(source, error);
    out.optimalMoves = static_cast<int>(v);
    // This field is itself 64 bits wide, so it is read in place with no narrowing step.
    if (!ReadInt(j, "statesExplored", 0, INT64_MAX, out.statesExplored, error)) return Fail(source, error);

    auto floors = j.find("floors");
    if (floors == j.end()) return Fail(source, "field \"floors\" is missing");
    if (!floors->is_array()) return Fail(source, "field \"floors\" must be an array of floors");
    // Tags stay as text at this stage, and an unknown one is reported only by LevelDeal. Messages
    // count floors from 1.
    for (size_t f = 0; f < floors->size(); ++f) {
        const json& floor = (*floors)[f];
        if (!floor.is_array())
            return Fail(source, fmt::format("floor {} must be an array of colour tags", f + 1));
        std::vector<std::string> tags;
        for (const auto& tag : floor) {
            if (!tag.is_string()) {
                return Fail(source, fmt::format("floor {} must be an array of colour tags", f + 1));
            }
            tags.push_back(tag.get<std::string>());
        }
        out.floors.push_back(std::move(tags));
    }

    // The only field that may be absent. A wrong type and a wrong length share one message, so the
    // text from ReadNumbers is dropped.
    if (j.contains("hand")) {
        std::vector<double> hand;
        if (!ReadNumbers(j, "hand", hand, error) || hand.size() != 3) {
            return Fail(source, "field \"hand\" must be three numbers [x, y, z]");
        }
        out.hand = std::array<double, 3>{hand[0], hand[1], hand[2]};
    }
    return {};
}

bool ReadTextFile(const std::string& path, std::string& out) {
    std::error_code ec;
    // On some platforms a directory opens as a stream without an error, so it is ruled out first.
    // With an error code the call does not throw, and a path that cannot be examined goes on to
    // fail at the open.
    if (std::filesystem::is_directory(path, ec)) return false;
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::stringstream text;
    // An empty file sets the fail bit on text, not on in, so it is returned as an empty string
    // with true.
    text << in.rdbuf();
    out = text.str();
    return !in.bad();
}

LevelStatus ReadLevelFile(const std::string& path, LevelFile& out) {
    std::error_code ec;
    // Repeats the test in ReadTextFile to give a clearer message than "cannot be read".
    if (std::filesystem::is_directory(path, ec)) return Fail(path, "is a directory, not a level file");
    std::string text;
    if (!ReadTextFile(path, text)) return Fail(path, "cannot be read");
    return ParseLevelJson(text, path, out);
}

std::string FormatLevelJson(const LevelFile& level) {
    // Generic because point is a vector while hand is a std::array.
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
            // dump() adds the quotes and escapes special characters, so any tag text gives valid
            // JSON.
            text += fmt::format("{}{}", p ? ", " : "", json(level.floors[f][p]).dump());
        }
        text += "]";
    }
    // With no floors the bracket closes on the same line, as "floors": [].
    text += level.floors.empty() ? "],\n" : "\n  ],\n";
    if (level.hand) text += fmt::format("  \"hand\": {},\n", numbers(*level.hand));
    text += fmt::format("  \"optimalMoves\": {},\n", level.optimalMoves);
    text += fmt::format("  \"statesExplored\": {}\n", level.statesExplored);
    text += "}\n";
    return text;
}

LevelStatus WriteLevelFile(const std::string& path, const LevelFile& level) {
    // Written beside and renamed over, so a failed run never leaves half a file.
    std::string temp = path + ".tmp";
    {
        // The stream lives in its own scope so that it is closed before the rename, which some
        // platforms refuse for an open file.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) return Fail(path, "cannot be written");
        out << FormatLevelJson(level);
        // Flushing brings out a write error, such as a full disk, while the target is still
        // untouched. The destructor would swallow it.
        if (!out.flush()) return Fail(path, "cannot be written");
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        std::remove(temp.c_str());
        return Fail(path, "cannot be written");
    }
    return {};
}

// Floors and pieces keep their order. An unknown tag stops the conversion, leaving in out only the
// floors before it.
LevelStatus LevelDeal(const LevelFile& level, Deal& out) {
    out = Deal{};
    out.capacity = level.layerNum;
    for (size_t f = 0; f < level.floors.size(); ++f) {
        std::vector<int> pieces;
        for (const auto& tag : level.floors[f]) {
            int colour = ColourFromTag(tag);
            if (colour < 0) return {false, fmt::format("floor {}: unknown colour tag \"{}\"", f + 1, tag)};
            pieces.push_back(colour);
        }
        out.floors.push_back(std::move(pieces));
    }
    return {};
}

LevelStatus CheckLevel(const LevelFile& level) {
    Deal deal;
    if (LevelStatus status = LevelDeal(level, deal); !status.ok) return status;
    if (DealStatus status = CheckDeal(deal); !status.ok) {
        // Name colours by tag rather than by the solver's character.
        std::string error = status.error;
        // The trailing space in the needle makes it match a whole colour name. The replacement
        // puts a quote after "colour", so a later pass does not match it again.
        for (int c = 0; c < kColourTagCount; ++c) {
            std::string needle = fmt::format("colour {} ", ColourChar(c));
            if (size_t at = error.find(needle); at != std::string::npos) {
                error.replace(at, needle.size(), fmt::format("colour \"{}\" ", ColourTagName(c)));
            }
        }
        return {false, error};
    }
    // The count must match exactly: a board of five colours needs a winNum of 5, and both 4 and 6
    // are refused.
    int colours = ColourCount(deal);
    if (level.winNum != colours) {
        return {false, fmt::format("winNum is {} but the board holds {} colours, so {} merges are possible",
                                   level.winNum, colours, colours)};
    }
    if (level.rows > kMaxColumns) {
        return {false, fmt::format("rows is {}; a phone held upright fits at most {} floors a row",
                                   level.rows, kMaxColumns)};
    }
    int rowCount = RowCount(static_cast<int>(level.floors.size()), level.rows);
    if (rowCount > kMaxRows) {
        return {false, fmt::format("{} floors at {} a row make {} rows; at most {} fit", level.floors.size(),
                                   level.rows, rowCount, kMaxRows)};
    }
    if (level.point.size() != static_cast<size_t>(level.rows)) {
        return {false, fmt::format("point has {} entries but rows is {}", level.point.size(), level.rows)};
    }
    for (size_t i = 0; i < level.point.size(); ++i) {
        // The slack of 1e-9 lets values on the limit pass despite rounding. The step from -1.2 to
        // -0.4, for example, comes out slightly below 0.8.
        if (std::abs(level.point[i]) > kMaxColumnX + 1e-9) {
            return {false,
                    fmt::format("point[{}] = {} is off screen (|x| <= {})", i, level.point[i], kMaxColumnX)};
        }
        // The difference is signed, so columns out of order give a negative gap and fail the same
        // test.
        if (i > 0 && level.point[i] - level.point[i - 1] < kMinColumnGap - 1e-9) {
            return {false, fmt::format("point[{}] and point[{}] are closer than {} (or out of order)", i - 1,
                                       i, kMinColumnGap)};
        }
    }
    return {};
}

// Up to four columns have fixed places. From five on they spread evenly from -1.2 to 1.2: five
// columns stand 2.4 / 4 = 0.6 apart, at -1.2, -0.6, 0, 0.6 and 1.2.
std::vector<double> ColumnPoints(int rows) {
    switch (rows) {
        case 1:
            return {0.0};
        case 2:
            return {-0.7, 0.7};
        case 3:
            return {-1.1, 0.0, 1.1};
        case 4:
            return {-1.2, -0.4, 0.4, 1.2};
        default:
            break;
    }
    std::vector<double> points;
    // One column is handled above, so the divisor is not zero. For rows below 1 the loop does not
    // run and the list is empty.
    double gap = 2.4 / (rows - 1);
    for (int i = 0; i < rows; ++i) points.push_back(-1.2 + gap * i);
    return points;
}

int RowCount(int floors, int rows) {
    // Rounds up, so a partly filled row counts: 7 floors at 4 a row give 10 / 4 = 2. Rows of zero
    // or less give 0 instead of a division by zero.
    return rows <= 0 ? 0 : (floors + rows - 1) / rows;
}

// Each row stands 2 lower in Z than the one before. A board of one row stands at
// Z = -1.15, where the guide's hand moves after the first lift, and each further
// row moves the board 1.25 up in Z, as opening a row for a spare floor does.
std::array<double, 3> HandOverFirstFloor(int floors, int rows) {
    // Needs rows of at least 1, since front() requires a list that is not empty. With 7 floors at
    // 4 a row, x is -1.2 and z is -1.15 + 1.25 = 0.1.
    double x = ColumnPoints(rows).front();
    double z = -1.15 + 1.25 * (RowCount(floors, rows) - 1);
    return {x, 0.51, z};
}

}  // namespace sn::levels
