/*
 * Turns the JSON of one room into theme colours and placed pieces. A read first fills the result
 * with defaults, a crate for each expected piece, and then overwrites them with what the file
 * gives, so an early return leaves the defaults in place. ParseFurnitureRoom hands the theme and
 * the pieces to their readers, which work down to parts and single fields through JsonFields. They
 * share one Status that gathers the faults, and the read mode decides whether a fault ends the
 * reading or costs only the value concerned.
 */
#include "rules/Furniture.h"

#include <cmath>
#include <cstdlib>

#include <fmt/format.h>

#include "rules/TextFile.h"

namespace sn::rules {

namespace {

using nlohmann::json;

// The order must match Shape, because ReadPart casts the index found here to the enum: "cone" at
// index 3 becomes Shape::Cone.
constexpr std::array<std::string_view, 6> kShapeNames = {"box",  "rounded", "cylinder",
                                                         "cone", "sphere",  "panel"};
// In the order of Pattern, for the same cast.
constexpr std::array<std::string_view, 4> kPatternNames = {"plain", "stripes", "checks", "dots"};
// Nothing in a room is larger than the room, nor too small to see.
constexpr float kLargest = 3.0f;
// Limits sizes only, while kLargest also bounds positions in both directions.
constexpr float kSmallest = 0.002f;

// "#rrggbb" as three channels 0..1.
bool HexColour(const json& v, Vec3& out) {
    if (!v.is_string()) return false;
    const std::string s = v.get<std::string>();
    if (s.size() != 7 || s[0] != '#') return false;
    // strtol would accept a sign or stop early at a bad character, so all six digits are checked
    // before any channel is written.
    for (size_t i = 1; i < 7; ++i)
        if (!std::isxdigit(static_cast<unsigned char>(s[i]))) return false;
    // Channel c takes the two digits from 1 + 2c: in "#ff8000" green is "80", which is 128 / 255,
    // about 0.5.
    for (int c = 0; c < 3; ++c)
        out[size_t(c)] = float(std::strtol(s.substr(size_t(1 + 2 * c), 2).c_str(), nullptr, 16)) / 255.0f;
    return true;
}

// An absent colour is a fault only when required, a malformed one in either case. `out` changes
// only on success, so the caller's default survives a fault.
bool Colour(JsonFields& j, std::string_view name, Vec3& out, bool required) {
    const json* v = j.Find(name);
    if (v == nullptr) {
        if (required) j.Refuse(name, "missing");
        return false;
    }
    if (HexColour(*v, out)) return true;
    j.Refuse(name, "expected a colour \"#rrggbb\"");
    return false;
}

bool Triple(JsonFields& j, std::string_view name, Vec3& out, double min, double max, bool required) {
    // An absent optional triple leaves here, before Floats could treat it as a fault.
    if (!required && j.Find(name) == nullptr) return false;
    std::vector<float> v;
    if (!j.Floats(name, v, 3, min, max)) return false;
    out = {v[0], v[1], v[2]};
    return true;
}

// An optional number from 0 to 1.
void Unit(JsonFields& j, std::string_view name, float& out) {
    const json* v = j.Find(name);
    if (v == nullptr) return;
    // The type is tested first because get<double>() throws on a string.
    if (v->is_number() && std::isfinite(v->get<double>()) && v->get<double>() >= 0.0 &&
        v->get<double>() <= 1.0)
        out = v->get<float>();
    else
        j.Refuse(name, "expected a number from 0 to 1");
}

// Gives the index of the matching word, case included, and leaves `out` alone when nothing
// matches; the fault then lists the accepted words.
template <size_t N>
bool Word(JsonFields& j, std::string_view name, const std::array<std::string_view, N>& words, int& out,
          bool required) {
    const json* v = j.Find(name);
    if (v == nullptr) {
        if (required) j.Refuse(name, "missing");
        return false;
    }
    if (v->is_string())
        for (size_t i = 0; i < N; ++i)
            if (v->get<std::string>() == words[i]) {
                out = int(i);
                return true;
            }
    std::string list;
    for (std::string_view w : words) list += fmt::format("{}\"{}\"", list.empty() ? "" : ", ", w);
    j.Refuse(name, fmt::format("expected one of {}", list));
    return false;
}

// One part; a field at fault keeps its built-in value.
void ReadPart(const json& v, std::string_view source, ReadMode mode, const std::string& prefix,
              Status& status, FurniturePart& out) {
    // ReadPiece keeps the part even after this return, so in lenient mode it shows the built-in
    // values of FurniturePart.
    if (!v.is_object()) {
        status.Add(fmt::format("{}: field \"{}\": expected an object{}", source, prefix,
                               mode == ReadMode::Lenient ? "; a small grey box stands for it" : ""));
        return;
    }
    JsonFields j(v, std::string(source), mode, status, prefix + ".");
    // Zero is Shape::Box, which stays when the word is missing or refused, so the cast below gets
    // a valid value.
    int shape = 0;
    Word(j, "shape", kShapeNames, shape, true);
    out.shape = Shape(shape);
    Triple(j, "size", out.size, kSmallest, kLargest, true);
    Triple(j, "at", out.at, -kLargest, kLargest, false);
    Triple(j, "turn", out.turn, -360.0, 360.0, false);
    Colour(j, "colour", out.colour, true);
    Unit(j, "glow", out.glow);
    Unit(j, "shine", out.shine);
    int pattern = 0;
    // The shape has to be read before this, since the check compares against it.
    if (Word(j, "pattern", kPatternNames, pattern, false)) {
        if (out.shape != Shape::Panel) j.Refuse("pattern", "only a panel has a pattern");
        out.pattern = Pattern(pattern);
    }
    Colour(j, "ink", out.ink, false);
    if (j.Find("count") != nullptr) j.Int("count", out.count, 1, 32);
    // Comes last, because a field counts as unknown until something has asked for it.
    if (mode == ReadMode::Strict) j.RejectUnknown();
}

// Piece number `self` of a room of `count` pieces.
bool ReadPiece(const json& v, std::string_view source, ReadMode mode, const std::string& prefix, int self,
               int count, Status& status, FurniturePiece& out) {
    if (!v.is_object()) {
        status.Add(fmt::format("{}: field \"{}\": expected an object{}", source, prefix,
                               mode == ReadMode::Lenient ? "; a crate stands for it" : ""));
        return false;
    }
    // The status is shared by the whole room, so the count on entry separates this piece's faults
    // from earlier ones.
    const size_t before = status.faults.size();
    JsonFields j(v, std::string(source), mode, status, prefix + ".");
    if (const json* n = j.Find("name"); n != nullptr && n->is_string() && !n->get<std::string>().empty())
        out.name = n->get<std::string>();
    else
        j.Refuse("name", "expected the piece's name");
    Triple(j, "at", out.at, -kLargest, kLargest, true);
    const json* parts = j.Find("parts");
    if (parts == nullptr || !parts->is_array() || parts->empty()) {
        j.Refuse("parts", "expected an array of at least one part");
    } else {
        for (size_t i = 0; i < parts->size() && !j.Stopped(); ++i) {
            FurniturePart part;
            ReadPart((*parts)[i], source, mode, fmt::format("{}.parts[{}]", prefix, i), status, part);
            // A part with refused fields is still added, with built-in values in their place.
            out.parts.push_back(part);
        }
    }
    if (j.Find("on") != nullptr) {
        int on = 0;
        // `on` stays 0 when Int refuses the field and `self` starts at 1, so only an accepted
        // number can reach the branch for a piece standing on itself.
        if (j.Int("on", on, 1, count) && on != self) {
            // The link is stored only once "alone" has been read, so a piece with a support also
            // has a place to stand without it.
            if (Triple(j, "alone", out.alone, -kLargest, kLargest, true)) out.on = on;
        } else if (on == self) {
            j.Refuse("on", "a piece cannot stand on itself");
        }
    } else if (j.Find("alone") != nullptr) {
        j.Refuse("alone", "only a piece standing \"on\" another has a place of its own");
    }
    if (mode == ReadMode::Strict) j.RejectUnknown();
    if (mode == ReadMode::Strict) return status.faults.size() == before;
    // Lenient mode needs just one part; with none, the caller keeps its crate.
    return !out.parts.empty();
}

// `out` arrives holding the default theme, so a colour that is refused keeps its default.
void ReadTheme(const json& v, std::string_view source, ReadMode mode, Status& status, RoomTheme& out) {
    JsonFields j(v, std::string(source), mode, status, "theme.");
    Colour(j, "wall", out.wall, true);
    Colour(j, "wallLow", out.wallLow, true);
    Colour(j, "floor", out.floor, true);
    Colour(j, "trim", out.trim, true);
    Colour(j, "sky", out.sky, true);
    Colour(j, "lamp", out.lamp, true);
    if (mode == ReadMode::Strict) j.RejectUnknown();
}

FurnitureRoom Defaults(int room) {
    FurnitureRoom r;
    r.theme = DefaultTheme();
    // A room number out of range gets a theme but no pieces.
    const int count = room >= 0 && room < kRoomCount ? kRoomPieces[size_t(room)] : 0;
    for (int f = 1; f <= count; ++f) r.pieces.push_back(DefaultPiece(f));
    return r;
}

}  // namespace

// Numbers start at 1. Places are 0.09 apart for boxes 0.07 wide: number 1 stands at x -0.95,
// number 22 at 0.94, and 23 starts the row again.
FurniturePiece DefaultPiece(int f) {
    FurniturePiece p;
    p.name = "crate";
    // Side by side along the front of the floor, so crates never stand in each other.
    p.at = {-0.95f + 0.09f * float((f - 1) % 22), 0.0f, -0.38f};
    FurniturePart box;
    box.size = {0.07f, 0.07f, 0.07f};
    // Half the box's height, so its underside rests on the floor at y 0.
    box.at = {0.0f, 0.035f, 0.0f};
    box.colour = {0.72f, 0.52f, 0.32f};
    p.parts.push_back(box);
    return p;
}

RoomTheme DefaultTheme() {
    // The values follow the member order of RoomTheme: wall, wallLow, floor, trim, sky, lamp.
    return {{0.96f, 0.90f, 0.80f}, {0.86f, 0.74f, 0.60f}, {0.70f, 0.52f, 0.36f},
            {1.0f, 0.98f, 0.94f},  {0.62f, 0.82f, 1.0f},  {1.0f, 0.88f, 0.70f}};
}

Status ParseFurnitureRoom(std::string_view text, std::string_view source, ReadMode mode, int room,
                          FurnitureRoom& out) {
    out = Defaults(room);
    json doc;
    if (Status status = ParseJson(text, source, doc); !status.Ok()) {
        if (mode == ReadMode::Lenient) status.faults.back() += "; the room shows crates";
        return status;
    }
    Status status;
    if (!doc.is_object()) {
        status.Add(fmt::format("{}: expected an object with \"theme\" and \"pieces\"", source));
        return status;
    }
    JsonFields j(doc, std::string(source), mode, status);
    if (const json* theme = j.Object("theme"); theme != nullptr)
        ReadTheme(*theme, source, mode, status, out.theme);
    const json* pieces = j.Find("pieces");
    if (pieces == nullptr || !pieces->is_array()) {
        j.Refuse("pieces", "expected an array of pieces");
        return status;
    }
    // The number of pieces comes from the defaults, so the file cannot change it.
    const size_t want = out.pieces.size();
    if (pieces->size() != want)
        j.Refuse("pieces", fmt::format("expected {} pieces, found {}; {}", want, pieces->size(),
                                       pieces->size() < want ? "the missing ones are crates"
                                                             : "the extra ones are left out"));
    // With 6 pieces wanted and 8 given, the first 6 are read; with 4 given, the last two places
    // stay crates. In strict mode the count fault already stops the loop.
    for (size_t i = 0; i < want && i < pieces->size() && !j.Stopped(); ++i) {
        // Read into a fresh piece, so one that ReadPiece rejects leaves the crate at its place
        // untouched.
        FurniturePiece piece;
        if (ReadPiece((*pieces)[i], source, mode, fmt::format("pieces[{}]", i), int(i) + 1, int(want), status,
                      piece))
            out.pieces[i] = std::move(piece);
    }
    if (mode == ReadMode::Strict) j.RejectUnknown();
    return status;
}

Status ReadFurnitureRoom(const std::string& path, ReadMode mode, int room, FurnitureRoom& out) {
    // Needed here as well, because an unreadable file returns before ParseFurnitureRoom can reset
    // `out`.
    out = Defaults(room);
    std::string text;
    if (Status status = ReadTextFile(path, text); !status.Ok()) {
        if (mode == ReadMode::Lenient) status.faults.back() += "; the room shows crates";
        return status;
    }
    return ParseFurnitureRoom(text, path, mode, room, out);
}

}  // namespace sn::rules
