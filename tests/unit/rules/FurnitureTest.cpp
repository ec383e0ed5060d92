/*
 * Checks how a room's furniture file is read into a theme and numbered pieces, in strict and in
 * lenient mode. The shipped files must read strictly with the right number of pieces. The other
 * tests build JSON texts from Room0 and Piece, usually with one fault in the first piece or the
 * theme, and check both the message and what the room holds afterwards.
 */
#include <string>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "TestPaths.h"
#include "rules/Furniture.h"

namespace sn::rules {
namespace {

// Rooms count from 0 in the code and from 1 in the file names, so r = 0 reads room1.json.
std::string RoomFile(int r) {
    return test::SourcePath(fmt::format("assets/furniture/room{}.json", r + 1));
}

TEST(FurnitureTest, EveryShippedRoomReadsStrictlyWithAPiecePerFurnitureNumber) {
    for (int r = 0; r < kRoomCount; ++r) {
        FurnitureRoom room;
        const Status status = ReadFurnitureRoom(RoomFile(r), ReadMode::Strict, r, room);
        // Strict reading must succeed before the pieces are looked at, because a lenient one fills
        // gaps with defaults and would still reach the right count.
        ASSERT_TRUE(status.Ok()) << status.Error();
        ASSERT_EQ(int(room.pieces.size()), kRoomPieces[size_t(r)]) << "room " << r;
        EXPECT_NE(room.theme, DefaultTheme()) << "room " << r << " has colours of its own";
        for (const FurniturePiece& p : room.pieces) EXPECT_FALSE(p.parts.empty()) << p.name;
    }
}

// A part with shape, size and colour only. The well formed test reads it strictly, so the
// remaining fields are optional.
const char* const kPart = R"({"shape": "box", "size": [0.1, 0.2, 0.3], "colour": "#ff0000"})";
const char* const kTheme =
    R"({"wall": "#101010", "wallLow": "#202020", "floor": "#303030", "trim": "#404040", "sky": "#505050", "lamp": "#606060"})";

// A room 0 file (11 pieces) of `first` followed by plain pieces, with the given theme.
std::string Room0(const std::string& first, const std::string& theme = kTheme, int count = 11) {
    // `first` counts as piece 1, so the loop adds count - 1 more, named from p2 on. A count of 9
    // leaves room 0 two pieces short of its 11. The doubled braces in the formats are how fmt
    // writes a single one.
    std::string pieces = first;
    for (int i = 1; i < count; ++i)
        pieces += fmt::format(R"(, {{"name": "p{}", "at": [0, 0, 0], "parts": [{}]}})", i + 1, kPart);
    return fmt::format(R"({{"theme": {}, "pieces": [{}]}})", theme, pieces);
}

// Wraps one part in an otherwise sound piece, so a fault in the part is the only one in the text.
std::string Piece(const std::string& part) {
    return fmt::format(R"({{"name": "sofa", "at": [0.1, 0, 0.2], "parts": [{}]}})", part);
}

TEST(FurnitureTest, AWellFormedPieceReadsAsWritten) {
    FurnitureRoom room;
    const std::string part =
        R"({"shape": "panel", "size": [0.5, 0.4, 0.01], "at": [0, 0.2, 0], "turn": [0, 90, 0], "colour": "#336699",
            "glow": 0.5, "shine": 0.25, "pattern": "checks", "ink": "#ffffff", "count": 6})";
    // Strict mode also shows that every optional field used here is known to the reader.
    const Status status = ParseFurnitureRoom(Room0(Piece(part)), "room1.json", ReadMode::Strict, 0, room);
    ASSERT_TRUE(status.Ok()) << status.Error();
    const FurniturePart& p = room.pieces[0].parts[0];
    EXPECT_EQ(room.pieces[0].name, "sofa");
    EXPECT_EQ(room.pieces[0].at, (Vec3{0.1f, 0.0f, 0.2f}));
    EXPECT_EQ(p.shape, Shape::Panel);
    EXPECT_EQ(p.pattern, Pattern::Checks);
    EXPECT_EQ(p.count, 6);
    EXPECT_EQ(p.turn, (Vec3{0.0f, 90.0f, 0.0f}));
    // Two hex digits make one channel from 0 to 1: 0x33 is 51, and 51 / 255 is 0.2.
    EXPECT_FLOAT_EQ(p.colour[0], 0x33 / 255.0f);
    EXPECT_FLOAT_EQ(p.colour[2], 0x99 / 255.0f);
    EXPECT_FLOAT_EQ(room.theme.lamp[0], 0x60 / 255.0f);
}

// The game reads leniently: each fault is one line naming the file and field, the rest of the room
// stands, and whatever is at fault falls back to its default.
TEST(FurnitureTest, AFaultNamesItsFieldAndKeepsTheDefault) {
    struct Case {
        const char* what;
        std::string text;
        const char* field;  // named in the one fault ("": the file as a whole)
        int crates;         // pieces that fell back to a crate
    };
    // A crate is recognised by name alone, so this relies on every default piece having the same
    // name, whatever its number.
    const std::string crateName = DefaultPiece(1).name;
    // A piece that is no object or has no parts is replaced by a crate, while a fault in a single
    // field leaves the piece standing with 0 crates. With 9 pieces of 11 the missing two become
    // crates; with 12 the extra one is dropped.
    const Case cases[] = {
        {"not JSON", "{\"pieces\": [", "", 11},
        {"no pieces", fmt::format(R"({{"theme": {}}})", kTheme), "pieces", 11},
        {"too few pieces", Room0(Piece(kPart), kTheme, 9), "pieces", 2},
        {"too many pieces", Room0(Piece(kPart), kTheme, 12), "pieces", 0},
        {"a piece not an object", Room0("7"), "pieces[0]", 1},
        {"a piece without parts", Room0(R"({"name": "sofa", "at": [0, 0, 0], "parts": []})"),
         "pieces[0].parts", 1},
        {"an unknown shape",
         Room0(Piece(R"({"shape": "torus", "size": [0.1, 0.1, 0.1], "colour": "#ff0000"})")),
         "pieces[0].parts[0].shape", 0},
        {"a colour not #rrggbb",
         Room0(Piece(R"({"shape": "box", "size": [0.1, 0.1, 0.1], "colour": "red"})")),
         "pieces[0].parts[0].colour", 0},
        {"a size of two numbers",
         Room0(Piece(R"({"shape": "box", "size": [0.1, 0.1], "colour": "#ff0000"})")),
         "pieces[0].parts[0].size", 0},
        {"a pattern on a box",
         Room0(Piece(R"({"shape": "box", "size": [0.1, 0.1, 0.1], "colour": "#ff0000", "pattern": "dots"})")),
         "pieces[0].parts[0].pattern", 0},
        {"a glow above 1",
         Room0(Piece(R"({"shape": "box", "size": [0.1, 0.1, 0.1], "colour": "#ff0000", "glow": 2})")),
         "pieces[0].parts[0].glow", 0},
        {"a piece standing on itself",
         Room0(
             R"({"name": "sofa", "at": [0, 0, 0], "on": 1, "alone": [0, 0, 0], "parts": [{"shape": "box", "size": [0.1, 0.1, 0.1], "colour": "#ff0000"}]})"),
         "pieces[0].on", 0},
        {"a place of its own without a piece under it",
         Room0(
             R"({"name": "sofa", "at": [0, 0, 0], "alone": [0, 0, 0], "parts": [{"shape": "box", "size": [0.1, 0.1, 0.1], "colour": "#ff0000"}]})"),
         "pieces[0].alone", 0},
        {"a theme colour at fault",
         Room0(
             Piece(kPart),
             R"({"wall": "#10101", "wallLow": "#202020", "floor": "#303030", "trim": "#404040", "sky": "#505050", "lamp": "#606060"})"),
         "theme.wall", 0},
    };
    for (const Case& c : cases) {
        FurnitureRoom room;
        const Status status = ParseFurnitureRoom(c.text, "room1.json", ReadMode::Lenient, 0, room);
        // Exactly one fault, so a mistake must not bring others after it: text that is not JSON
        // gives one line, not one for each of the 11 pieces it lacks.
        ASSERT_EQ(status.faults.size(), 1u)
            << c.what << ": " << fmt::format("{}", fmt::join(status.faults, " | "));
        EXPECT_NE(status.Error().find("room1.json"), std::string::npos) << c.what;
        // An empty field name stands for the whole file, where the message says the JSON is
        // invalid. Otherwise the field's full path is expected in quotes.
        const std::string field = *c.field ? fmt::format("\"{}\"", c.field) : "not valid JSON";
        EXPECT_NE(status.Error().find(field), std::string::npos) << c.what << ": " << status.Error();
        ASSERT_EQ(room.pieces.size(), 11u) << c.what;
        int crates = 0;
        // The comparison adds 1 for each match.
        for (const FurniturePiece& p : room.pieces) crates += p.name == crateName;
        EXPECT_EQ(crates, c.crates) << c.what;
        // Holds for crates as well: a piece that fell back still has parts.
        for (const FurniturePiece& p : room.pieces) EXPECT_FALSE(p.parts.empty()) << c.what;
    }
}

TEST(FurnitureTest, AFieldAtFaultKeepsItsDefaultAndTheThemeItsColour) {
    FurnitureRoom room;
    ParseFurnitureRoom(
        Room0(
            Piece(R"({"shape": "cone", "size": [0.1, 0.1, 0.1], "colour": "nope"})"),
            R"({"wall": 3, "wallLow": "#202020", "floor": "#303030", "trim": "#404040", "sky": "#505050", "lamp": "#606060"})"),
        "room1.json", ReadMode::Lenient, 0, room);
    // The shape survives although the colour beside it is at fault, so the default replaces the
    // single field and not the whole part.
    EXPECT_EQ(room.pieces[0].parts[0].shape, Shape::Cone);
    EXPECT_EQ(room.pieces[0].parts[0].colour, FurniturePart().colour);
    EXPECT_EQ(room.theme.wall, DefaultTheme().wall);
    // The theme works the same way: the wall falls back alone and the floor keeps the colour from
    // the file.
    EXPECT_FLOAT_EQ(room.theme.floor[0], 0x30 / 255.0f);
}

TEST(FurnitureTest, AMissingFileGivesCratesAndTheDefaultTheme) {
    FurnitureRoom room;
    const Status status = ReadFurnitureRoom("/nonexistent/room2.json", ReadMode::Lenient, 1, room);
    ASSERT_EQ(status.faults.size(), 1u);
    EXPECT_NE(status.Error().find("/nonexistent/room2.json"), std::string::npos) << status.Error();
    // Room index 1 has 20 pieces, and all of them must be there even without a file. Pieces count
    // from 1, so the last, at index 19, equals DefaultPiece(20).
    ASSERT_EQ(room.pieces.size(), 20u);
    EXPECT_EQ(room.pieces[19], DefaultPiece(20));
    EXPECT_EQ(room.theme, DefaultTheme());
}

TEST(FurnitureTest, StrictReadingRefusesAnUnknownField) {
    FurnitureRoom room;
    // The misspelt field stands beside a valid colour, so nothing is missing and only the unknown
    // name can cause the refusal.
    const Status status = ParseFurnitureRoom(
        Room0(Piece(R"({"shape": "box", "size": [0.1, 0.1, 0.1], "colour": "#ff0000", "colur": "#00ff00"})")),
        "room1.json", ReadMode::Strict, 0, room);
    ASSERT_FALSE(status.Ok());
    EXPECT_NE(status.Error().find("colur"), std::string::npos) << status.Error();
}

}  // namespace
}  // namespace sn::rules
