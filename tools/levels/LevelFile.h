#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "levels/Deal.h"

namespace sn::levels {

// One level of the pack, assets/levels/<level>.json, as the game reads it.
struct LevelFile {
    int level = 0;
    int layerNum = 4;                              // capacity of a floor
    int winNum = 0;                                // merges to win
    int rows = 0;                                  // floors per row on the board
    std::vector<double> point;                     // world X of each column
    std::vector<std::vector<std::string>> floors;  // board order, bottom to top, by colour tag
    std::optional<std::array<double, 3>> hand;     // where the tutorial hand starts
    int optimalMoves = 0;
    int64_t statesExplored = 0;

    bool operator==(const LevelFile&) const = default;
};

struct LevelStatus {
    bool ok = true;
    std::string error;
};

// Reads the fields and their types; `source` names the text in messages.
LevelStatus ParseLevelJson(std::string_view text, std::string_view source, LevelFile& out);
// The whole file as text; false when it cannot be read (a directory cannot).
bool ReadTextFile(const std::string& path, std::string& out);
LevelStatus ReadLevelFile(const std::string& path, LevelFile& out);
// Stable text: the same level always gives the same bytes.
std::string FormatLevelJson(const LevelFile& level);
LevelStatus WriteLevelFile(const std::string& path, const LevelFile& level);

// The board of a level as a deal; fails on a colour tag the game does not know.
LevelStatus LevelDeal(const LevelFile& level, Deal& out);

// Everything about a level that does not need the solver: a known tag on every
// piece, exactly layerNum pieces of each colour, winNum equal to the number of
// colours (each colour merges once), no floor over capacity or already merged,
// a board that fits a phone held upright (at most 5 columns and 4 rows, columns
// within the visible width and far enough apart), point with rows entries.
LevelStatus CheckLevel(const LevelFile& level);

// The board layout the game uses: world X of each column for a row of `rows`
// floors, the number of rows, and the hand position over floor 0.
std::vector<double> ColumnPoints(int rows);
int RowCount(int floors, int rows);
std::array<double, 3> HandOverFirstFloor(int floors, int rows);

// Column spacing and reach that keep a row on screen (visible half-width 1.68).
inline constexpr double kMaxColumnX = 1.3;
inline constexpr double kMinColumnGap = 0.55;
inline constexpr int kMaxColumns = 5;
inline constexpr int kMaxRows = 4;

}  // namespace sn::levels
