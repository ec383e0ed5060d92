#pragma once
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "rules/Json.h"
#include "rules/SaveStart.h"
#include "rules/Status.h"

namespace sn::rules {

// The furniture of the home as data, assets/furniture/room1.json ... room5.json (format in
// docs/furniture.md): each piece a few primitives with colours, placed in its room.
using Vec3 = std::array<float, 3>;

enum class Shape { Box, Rounded, Cylinder, Cone, Sphere, Panel };
enum class Pattern { Plain, Stripes, Checks, Dots };

struct FurniturePart {
    Shape shape = Shape::Box;
    Vec3 size{0.1f, 0.1f, 0.1f};  // whole extents along x, y, z before the turn
    Vec3 at{0.0f, 0.0f, 0.0f};    // the centre, in the piece's space
    Vec3 turn{0.0f, 0.0f, 0.0f};  // degrees about x, y, z
    Vec3 colour{0.8f, 0.8f, 0.8f};
    float glow = 0.0f;   // 0..1 of its own colour added after lighting
    float shine = 0.1f;  // strength of the highlight
    // Panels only: a pattern in `ink` over the colour, `count` stripes, squares or dots across.
    Pattern pattern = Pattern::Plain;
    Vec3 ink{1.0f, 1.0f, 1.0f};
    int count = 4;

    bool operator==(const FurniturePart&) const = default;
};

struct FurniturePiece {
    std::string name;
    Vec3 at{0.0f, 0.0f, 0.0f};  // the piece's origin in its room
    std::vector<FurniturePart> parts;
    // A piece that stands on another (pillows on the bed): that piece's furniture number, and
    // where this one stands while that one is not bought yet. 0: it stands on the room itself.
    int on = 0;
    Vec3 alone{0.0f, 0.0f, 0.0f};

    bool operator==(const FurniturePiece&) const = default;
};

// The colours of a room: walls, the lower wall, floor, trim, the sky in its window, its lamp.
struct RoomTheme {
    Vec3 wall, wallLow, floor, trim, sky, lamp;

    bool operator==(const RoomTheme&) const = default;
};

struct FurnitureRoom {
    RoomTheme theme;
    std::vector<FurniturePiece> pieces;  // by furniture number - 1
};

// The room's own extents, in the space of its node: the floor at y 0 and the back wall at +z.
inline constexpr float kRoomWidth = 2.1f;
inline constexpr float kRoomHeight = 1.0f;
inline constexpr float kRoomDepth = 0.95f;

// What a room shows when its file gives nothing: a wooden crate in place of a piece, a plain
// warm theme.
FurniturePiece DefaultPiece(int f);
RoomTheme DefaultTheme();

// Reads the furniture of room `room` (0 to 4). Lenient (the game): a part at fault is left out, a
// piece left without parts is a crate, a missing or extra piece is a crate or dropped, a theme
// colour at fault keeps its default; a file that cannot be read gives crates and the default
// theme. Every fault is returned for the caller to log. Strict: the first fault refuses the file.
Status ParseFurnitureRoom(std::string_view text, std::string_view source, ReadMode mode, int room,
                          FurnitureRoom& out);
Status ReadFurnitureRoom(const std::string& path, ReadMode mode, int room, FurnitureRoom& out);

}  // namespace sn::rules
