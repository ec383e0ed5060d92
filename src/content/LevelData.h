#pragma once
#include <array>
#include <optional>
#include <string>
#include <vector>

namespace sn::content {

// One board as the level files describe it.
struct LevelData {
    int level = 0;
    int layerNum = 4;
    int winNum = 1;
    int rows = 3;
    std::vector<float> point;
    std::vector<std::vector<std::string>> floors;  // board order, each bottom to top by colour tag
    std::optional<std::array<float, 3>> hand;
};

struct LevelParse {
    bool ok = false;
    std::string error;  // names the field at fault
};

LevelParse ParseLevel(const std::string& text, LevelData& out);
// Reads and checks <dir>/<n>.json; on a fault, one log line naming the file and the fault.
std::optional<LevelData> LoadLevelFile(const std::string& dir, int n);

// Where the board stands: each row 2 lower in Z than the one before; a board of one row stands at
// Z = -1.15 and each further row moves it 1.25 up, as opening a row for a spare floor does.
float FloorManagerZ(int floors, int rows);
float RowZ(int row);

}  // namespace sn::content
