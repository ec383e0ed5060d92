#pragma once
#include <array>
#include <string>
#include <vector>

namespace sn::economy {

inline constexpr int kRoomCount = 5;
inline constexpr int kTaskCount = 4;
inline constexpr int kIllustrationCount = 4;
// Pieces per room; the name tables of the two languages have these lengths.
inline constexpr std::array<int, kRoomCount> kRoomPieces = {11, 20, 22, 15, 15};
// The caps of the daily progress step; the task titles name the same numbers.
inline constexpr std::array<int, kTaskCount> kDailyGoals = {10, 3, 5, 3};
inline constexpr int kCatalogueVersion = 1;

// Start values of the save holder; a fresh install begins from these.
struct SaveStart {
    std::array<float, kRoomCount> timer{};
    std::array<float, kRoomCount> times{};
    std::array<bool, kRoomCount> isBuild{};
    std::array<bool, kRoomCount> isIncome{};
    std::array<int, kRoomCount> income{};
    int level = 1;
    bool isIll = false;
    bool isTask = false;
    std::array<std::vector<int>, kRoomCount> pool;    // "one" ... "five"
    std::array<std::vector<int>, kRoomCount> placed;  // "oneRoom" ... "fiveRoom"
    std::array<std::vector<int>, kRoomCount> offer;   // "randomOne" ... "randomFive"
};

struct Catalogue {
    int version = 0;
    std::array<int, kTaskCount> dailyReward{};
    std::array<int, kTaskCount> dailyGoals{};
    std::array<std::vector<int>, kRoomCount> currentPrice;  // "oneCurrentPrice" ...
    std::array<std::vector<std::string>, kRoomCount> sp;    // "oneSp" ...
    std::vector<std::string> illustrationsUnlock;
    std::vector<std::string> illustrationsLock;
    std::vector<std::string> getMask;
    std::vector<std::string> get;
    std::array<float, kRoomCount> y{};
    std::vector<float> returnY;
    bool adIsRelease = false;
    SaveStart save;
};

struct CatalogueStatus {
    bool ok = false;
    std::string error;  // names the file and the field at fault
};

// Reads and validates the catalogue; on failure `out` is left unspecified.
CatalogueStatus LoadCatalogue(const std::string& path, Catalogue& out);
CatalogueStatus ParseCatalogue(const std::string& text, const std::string& fileName, Catalogue& out);

// Room names as the save keys spell them: "One" ... "Five".
const char* RoomWord(int room);

}  // namespace sn::economy
