/*
 * Turns the JSON text of a catalogue into a Catalogue and stops at the first fault, which it
 * reports with the file and field name. LoadCatalogue reads the file and passes the text to
 * ParseCatalogue, which pulls the top-level fields through a FieldReader; ReadSave does the same
 * for the nested "save" object with a second reader. Both readers write to one error string, and
 * once it is set further reads do nothing, so long runs of reads need no checks between them.
 * RejectUnknown has to follow the reads of its object. After a failure the output may be partly
 * filled.
 */
#include "economy/Catalogue.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <set>
#include <sstream>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "rules/Json.h"

namespace sn::economy {
namespace {

using nlohmann::json;

// The index is the room number, and the words build the JSON keys: room 0 uses "one", "oneRoom",
// "randomOne", "oneCurrentPrice" and "oneSp". Changing a word changes the file format.
const std::array<const char*, kRoomCount> kWords = {"One", "Two", "Three", "Four", "Five"};
const std::array<const char*, kRoomCount> kLowerWords = {"one", "two", "three", "four", "five"};

// Reads the fields of one JSON object; the first fault is kept, later reads do nothing.
class FieldReader {
  public:
    // Keeps references to the object and the error string, so both must outlive the reader. The
    // prefix goes before field names in messages, as in "save.level".
    FieldReader(const json& object, std::string prefix, std::string& error)
        : object_(object), prefix_(std::move(prefix)), error_(error) {}

    bool Failed() const { return !error_.empty(); }

    void Fail(std::string_view name, std::string_view what) {
        if (error_.empty()) error_ = fmt::format("field \"{}{}\": {}", prefix_, name, what);
    }

    // Notes the name as known even when the field is missing, for RejectUnknown. The pointer leads
    // into the parsed document and is null after any fault, earlier ones included.
    const json* Find(std::string_view name) {
        if (Failed()) return nullptr;
        seen_.insert(std::string(name));
        auto it = object_.find(name);
        if (it == object_.end()) {
            Fail(name, "missing");
            return nullptr;
        }
        return &*it;
    }

    void Int(std::string_view name, int& out, int min, int max) {
        const json* v = Find(name);
        if (v == nullptr) return;
        // ReadInt stores the number before the range is tested, so after a range fault out holds
        // the refused value.
        if (!ReadInt(*v, out) || out < min || out > max)
            Fail(name, fmt::format("expected an integer from {} to {}", min, max));
    }

    void Bool(std::string_view name, bool& out) {
        const json* v = Find(name);
        if (v == nullptr) return;
        if (!v->is_boolean()) return Fail(name, "expected true or false");
        out = v->get<bool>();
    }

    // count < 0: any length.
    void IntArray(std::string_view name, std::vector<int>& out, int count, int min, int max) {
        const json* v = Find(name);
        if (v == nullptr || !CheckArray(name, *v, count, "integers")) return;
        // Cleared only once the array has the right shape. A bad entry further on leaves the
        // entries before it in place.
        out.clear();
        for (std::size_t i = 0; i < v->size(); ++i) {
            int x = 0;
            if (!ReadInt((*v)[i], x) || x < min || x > max) {
                return Fail(name, fmt::format("entry {}: expected an integer from {} to {}", i, min, max));
            }
            out.push_back(x);
        }
    }

    void FloatArray(std::string_view name, std::vector<float>& out, int count, double min, double max) {
        const json* v = Find(name);
        if (v == nullptr || !CheckArray(name, *v, count, "numbers")) return;
        out.clear();
        for (std::size_t i = 0; i < v->size(); ++i) {
            const json& e = (*v)[i];
            // Whole numbers pass as well, since is_number covers integers and floats. The limits
            // are tested as double, before narrowing to float.
            if (!e.is_number() || !std::isfinite(e.get<double>()) || e.get<double>() < min ||
                e.get<double>() > max) {
                return Fail(name, fmt::format("entry {}: expected a number from {} to {}", i, min, max));
            }
            out.push_back(e.get<float>());
        }
    }

    void BoolArray(std::string_view name, std::vector<bool>& out, int count) {
        const json* v = Find(name);
        if (v == nullptr || !CheckArray(name, *v, count, "true/false values")) return;
        out.clear();
        for (std::size_t i = 0; i < v->size(); ++i) {
            if (!(*v)[i].is_boolean()) return Fail(name, fmt::format("entry {}: expected true or false", i));
            out.push_back((*v)[i].get<bool>());
        }
    }

    void StringArray(std::string_view name, std::vector<std::string>& out, int count) {
        const json* v = Find(name);
        if (v == nullptr || !CheckArray(name, *v, count, "names")) return;
        out.clear();
        for (std::size_t i = 0; i < v->size(); ++i) {
            const json& e = (*v)[i];
            if (!e.is_string() || e.get_ref<const std::string&>().empty()) {
                return Fail(name, fmt::format("entry {}: expected a non-empty name", i));
            }
            out.push_back(e.get<std::string>());
        }
    }

    const json* Object(std::string_view name) {
        const json* v = Find(name);
        if (v != nullptr && !v->is_object()) {
            Fail(name, "expected an object");
            return nullptr;
        }
        return v;
    }

    // A field nobody asked for is most likely a misspelt one.
    void RejectUnknown() {
        // After a fault the later reads never noted their names, so fields that are perfectly
        // known would be reported here.
        if (Failed()) return;
        for (const auto& [key, value] : object_.items()) {
            if (!seen_.contains(key)) return Fail(key, "unknown field");
        }
    }

  private:
    static bool ReadInt(const json& v, int& out) {
        // Goes by how the number is written: 3.0 is a float in JSON and is refused, though its
        // value is whole.
        if (!v.is_number_integer()) return false;
        // The parser stores numbers without a minus sign as unsigned. They are compared in that
        // type, because a value beyond the signed 64-bit range would wrap and might look like a
        // small one.
        if (v.is_number_unsigned()) {
            auto u = v.get<std::uint64_t>();
            if (u > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return false;
            out = static_cast<int>(u);
            return true;
        }
        auto s = v.get<std::int64_t>();
        if (s < std::numeric_limits<int>::min() || s > std::numeric_limits<int>::max()) return false;
        out = static_cast<int>(s);
        return true;
    }

    // Returns false with the fault already recorded, so callers just leave. A negative count skips
    // the length test.
    bool CheckArray(std::string_view name, const json& v, int count, std::string_view what) {
        if (!v.is_array()) {
            Fail(name, count >= 0 ? fmt::format("expected an array of {} {}", count, what)
                                  : fmt::format("expected an array of {}", what));
            return false;
        }
        if (count >= 0 && v.size() != static_cast<std::size_t>(count)) {
            Fail(name, fmt::format("expected {} entries, found {}", count, v.size()));
            return false;
        }
        return true;
    }

    const json& object_;
    std::string prefix_;
    std::string& error_;
    std::set<std::string, std::less<>> seen_;
};

// Copies as many entries as both sides have, so a source left short by a fault leaves the rest of
// dst alone.
template <class T, std::size_t N, class U>
void CopyInto(std::array<T, N>& dst, const std::vector<U>& src) {
    for (std::size_t i = 0; i < N && i < src.size(); ++i) dst[i] = static_cast<T>(src[i]);
}

void ReadSave(FieldReader& top, SaveStart& save, std::string& error) {
    const json* object = top.Object("save");
    if (object == nullptr) return;
    FieldReader r(*object, "save.", error);
    // Shared by several fields in turn. After a fault they still hold an earlier field's values,
    // which are then copied on; that does no harm as long as the caller drops the result when
    // error is set.
    std::vector<float> floats;
    std::vector<bool> flags;
    std::vector<int> ints;
    r.FloatArray("timer", floats, kRoomCount, 1, 600);
    CopyInto(save.timer, floats);
    r.FloatArray("times", floats, kRoomCount, 1, 1800);
    CopyInto(save.times, floats);
    r.BoolArray("isBuild", flags, kRoomCount);
    CopyInto(save.isBuild, flags);
    r.BoolArray("isIncome", flags, kRoomCount);
    CopyInto(save.isIncome, flags);
    r.IntArray("income", ints, kRoomCount, 0, 1000000);
    CopyInto(save.income, ints);
    r.Int("level", save.level, 1, 1000000);
    r.Bool("isIll", save.isIll);
    r.Bool("isTask", save.isTask);
    for (int room = 0; room < kRoomCount; ++room) {
        const int n = kRoomPieces[room];
        const std::string pool = kLowerWords[room];
        const std::string placed = pool + "Room";
        const std::string offer = std::string("random") + kWords[room];
        r.IntArray(pool, save.pool[room], -1, 1, n);
        r.IntArray(placed, save.placed[room], -1, 1, n);
        r.IntArray(offer, save.offer[room], -1, 1, n);
        // The checks below need all three lists in full; after a fault they would judge partial
        // ones.
        if (r.Failed()) return;
        if (save.offer[room].size() > 2) return r.Fail(offer, "an offer holds at most two pieces");
        // Every piece of the room must stand in exactly one of its three lists.
        std::vector<int> all = save.pool[room];
        all.insert(all.end(), save.placed[room].begin(), save.placed[room].end());
        all.insert(all.end(), save.offer[room].begin(), save.offer[room].end());
        std::sort(all.begin(), all.end());
        // The reads already keep entries within 1 to n, so finding each number once proves that
        // the lists split the room's pieces with none missing or doubled. Piece 3 in both "one"
        // and "oneRoom" counts 2 and is refused; in none of them it counts 0.
        for (int f = 1; f <= n; ++f) {
            auto count = std::count(all.begin(), all.end(), f);
            if (count != 1) {
                return r.Fail(
                    pool,
                    fmt::format(
                        "furniture number {} is in {} of \"{}\", \"{}\", \"{}\" (must be in exactly one)", f,
                        count, pool, placed, offer));
            }
        }
        // As each piece is in exactly one list, an empty pool and no offer mean that all pieces
        // are placed. The flag in isBuild has to say the same.
        const bool complete = save.pool[room].empty() && save.offer[room].empty();
        if (complete != save.isBuild[room]) {
            return r.Fail("isBuild", fmt::format("entry {} must be {} to agree with the lists of room {}",
                                                 room, complete ? "true" : "false", kWords[room]));
        }
    }
    r.RejectUnknown();
}

}  // namespace

// Accepts any number; one outside the rooms gives "?" and not a read past the table.
const char* RoomWord(int room) {
    return room >= 0 && room < kRoomCount ? kWords[room] : "?";
}

CatalogueStatus ParseCatalogue(const std::string& text, const std::string& fileName, Catalogue& out) {
    json doc;
    if (rules::Status status = rules::ParseJson(text, fileName, doc); !status.Ok())
        return {false, status.Error()};
    if (!doc.is_object()) return {false, fmt::format("{}: expected a JSON object at the top", fileName)};

    std::string error;
    FieldReader r(doc, "", error);
    // The lowest and highest value are the same, so only this one version is accepted.
    r.Int("version", out.version, kCatalogueVersion, kCatalogueVersion);
    std::vector<int> ints;
    r.IntArray("dailyReward", ints, kTaskCount, 0, 1000000);
    CopyInto(out.dailyReward, ints);
    r.IntArray("dailyGoals", ints, kTaskCount, 1, 1000000);
    CopyInto(out.dailyGoals, ints);
    if (!r.Failed() && out.dailyGoals != kDailyGoals)
        r.Fail("dailyGoals", "must be [10, 3, 5, 3], the goals the task titles name");
    // Prices and the names below have one entry per piece, so their lengths differ from room to
    // room.
    for (int room = 0; room < kRoomCount; ++room) {
        r.IntArray(std::string(kLowerWords[room]) + "CurrentPrice", out.currentPrice[room], kRoomPieces[room],
                   1, 10000000);
    }
    for (int room = 0; room < kRoomCount; ++room) {
        r.StringArray(std::string(kLowerWords[room]) + "Sp", out.sp[room], kRoomPieces[room]);
    }
    r.StringArray("illustrationsUnlock", out.illustrationsUnlock, kIllustrationCount);
    r.StringArray("illustrationsLock", out.illustrationsLock, kIllustrationCount);
    r.StringArray("getMask", out.getMask, kIllustrationCount);
    r.StringArray("get", out.get, kIllustrationCount);
    std::vector<float> floats;
    r.FloatArray("y", floats, kRoomCount, -1000, 1000);
    CopyInto(out.y, floats);
    r.FloatArray("returnY", out.returnY, kRoomCount, -1000, 1000);
    r.Bool("adIsRelease", out.adIsRelease);
    // Hands over the same error string, so a fault inside "save" also stops the check that
    // follows.
    ReadSave(r, out.save, error);
    r.RejectUnknown();
    // The one place where field faults are turned into a failed status; the reads above only
    // record them.
    if (!error.empty()) return {false, fmt::format("{}: {}", fileName, error)};
    return {true, {}};
}

CatalogueStatus LoadCatalogue(const std::string& path, Catalogue& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {false, fmt::format("{}: cannot open the file", path)};
    std::ostringstream text;
    // An empty file sets the fail state of text, not of in, so it goes on to ParseCatalogue as
    // empty text.
    text << in.rdbuf();
    if (in.bad()) return {false, fmt::format("{}: read error", path)};
    return ParseCatalogue(text.str(), path, out);
}

}  // namespace sn::economy
