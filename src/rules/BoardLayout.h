#pragma once
#include <array>
#include <vector>

namespace sn::rules {

// Where a board's floors stand in the world, for the game that places them and the tool that
// writes them into level files. Floors fill rows of `rows` floors, front row first.

// World X of each column of a row of `rows` floors.
std::vector<double> ColumnPoints(int rows);
// Rows that `floors` floors fill (the last may be short).
int RowCount(int floors, int rows);
// Each row stands kRowStep lower in Z than the one before. A board of one row stands at
// Z = kBoardZ, where the guide's hand moves after the first lift, and each further row moves the
// board kSpareRowShift up in Z, as opening a row for a spare floor does.
double BoardZ(int floors, int rows);
double RowZ(int row);
// The guide's hand over floor 0, whose column stands at `firstColumnX`.
std::array<double, 3> HandOverFirstFloor(double firstColumnX, int floors, int rows);

inline constexpr double kBoardZ = -1.15;
inline constexpr double kRowStep = 2.0;
inline constexpr double kSpareRowShift = 1.25;
inline constexpr double kHandY = 0.51;

// Column spacing and reach that keep a row on screen (visible half-width 1.68).
inline constexpr double kMaxColumnX = 1.3;
inline constexpr double kMinColumnGap = 0.55;
inline constexpr int kMaxColumns = 5;
inline constexpr int kMaxRows = 4;

}  // namespace sn::rules
