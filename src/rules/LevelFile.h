#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "rules/BoardLayout.h"
#include "rules/Deal.h"
#include "rules/Json.h"
#include "rules/Status.h"

namespace sn::rules {

// One level of the pack, assets/levels/<level>.json.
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

// Level numbers the format allows (the game plays 1 to kPackLevels of them).
inline constexpr int kMaxLevel = 9999;
inline constexpr int kPackLevels = 55;

// Reads the fields and their types; `source` names the text in messages. Strict (the tool) also
// wants the solver's figures (optimalMoves, statesExplored) and no unknown field; the game reads
// without them (optimalMoves when present, else 0). Either way a fault refuses the level.
Status ParseLevelJson(std::string_view text, std::string_view source, ReadMode mode, LevelFile& out);
Status ReadLevelFile(const std::string& path, ReadMode mode, LevelFile& out);
// Level `level` of the pack in `dir`, as both the game and the tool's verify take it: read, its
// "level" field equal to its file's number, and valid by CheckLevel.
Status ReadPackLevel(const std::string& dir, int level, ReadMode mode, LevelFile& out);
// Stable text: the same level always gives the same bytes.
std::string FormatLevelJson(const LevelFile& level);
Status WriteLevelFile(const std::string& path, const LevelFile& level);

// The fault of a level at path whose recorded optimalMoves is not the number the solver needs, in
// the words the game and the level tool both use; empty when they agree.
std::string OptimalMovesFault(std::string_view path, int recorded, int needed);

// The board of a level as a deal; fails on a colour tag the game does not know.
Status LevelDeal(const LevelFile& level, Deal& out);

// Everything about a level that does not need the solver: a known tag on every
// piece, exactly layerNum pieces of each colour, winNum equal to the number of
// colours (each colour merges once), no floor over capacity or already merged,
// a board that fits a phone held upright (at most 5 columns and 4 rows, columns
// within the visible width and far enough apart), point with rows entries.
Status CheckLevel(const LevelFile& level);

}  // namespace sn::rules
