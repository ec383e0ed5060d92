/*
 * Derives every position from the floor count and the row width alone and keeps no state; RowCount
 * feeds BoardZ, which in turn feeds HandOverFirstFloor.
 */
#include "rules/BoardLayout.h"

namespace sn::rules {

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
    points.reserve(std::size_t(rows));
    // Rows of five or more share the span from -1.2 to 1.2: five floors give a gap of 0.6.
    double gap = 2.4 / (rows - 1);
    for (int i = 0; i < rows; ++i) points.push_back(-1.2 + gap * i);
    return points;
}

int RowCount(int floors, int rows) {
    // Rounds up: 9 floors in rows of 4 give (9 + 3) / 4 = 3 rows.
    return rows <= 0 ? 0 : (floors + rows - 1) / rows;
}

double BoardZ(int floors, int rows) {
    const int rowCount = rows <= 0 ? 1 : RowCount(floors, rows);
    return kBoardZ + kSpareRowShift * (rowCount - 1);
}

double RowZ(int row) {
    return -kRowStep * row;
}

std::array<double, 3> HandOverFirstFloor(double firstColumnX, int floors, int rows) {
    return {firstColumnX, kHandY, BoardZ(floors, rows)};
}

}  // namespace sn::rules
