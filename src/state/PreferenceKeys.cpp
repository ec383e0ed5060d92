#include "state/PreferenceKeys.h"

#include <array>
#include <climits>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/store/PreferenceStore.h"
#include "rules/LevelFile.h"

namespace sn {

namespace {
using T = PreferenceKey::Type;
using A = PreferenceKey::Absent;
constexpr std::array<PreferenceKey, 27> kKeys = {{
    {"Coin", T::Int, A::HasKey, 0},
    {"nowLevel", T::Int, A::Default, 1},
    {"Levels", T::Int, A::Default, 0},
    {"UseProp", T::Int, A::Default, 0},
    {"AD", T::Int, A::Default, 0},
    {"Purchase", T::Int, A::Default, 0},
    {"Daily0", T::String, A::Default, 0, 0.0f, ""},
    {"Daily1", T::String, A::Default, 0, 0.0f, ""},
    {"Daily2", T::String, A::Default, 0, 0.0f, ""},
    {"Daily3", T::String, A::Default, 0, 0.0f, ""},
    {"signInTime", T::String, A::Presence},
    {"LastTime", T::String, A::Now},
    {"Novice", T::Int, A::Presence},
    {"Illustrations", T::Int, A::HasKey, 0},
    {"SilhouettesSchedule", T::Float, A::HasKey, 0, 0.0f},
    {"CurrentLanguage", T::Int, A::Default, 1},
    {"Music", T::Int, A::Default, 1},
    {"Sound", T::Int, A::Default, 1},
    {"Vibrations", T::Int, A::Default, 1},
    {"Voice", T::Int, A::Default, 1},
    // Pieces paid for: a purchase cut short between the two stores is finished at the next start.
    {"PaidPieces", T::Int, A::Default, 0},
    // Room income paid into the balance: a collection cut short is finished at the next start.
    {"CollectedPaid", T::Int, A::Default, 0},
    // Coins paid for won levels, and the record of a win paid but not yet moved on from: a stop
    // between the two is finished at the next start.
    {"WonCoins", T::Int, A::Default, 0},
    {"WonLevel", T::Int, A::Presence},
    {"WonTitle", T::Int, A::Presence},
    // Coins the sign-in and the tasks have paid, and coins pieces have cost.
    {"DailyPaid", T::Int, A::Default, 0},
    {"Spent", T::Int, A::Default, 0},
}};
}  // namespace

std::span<const PreferenceKey> PreferenceKeys::All() {
    return kKeys;
}

namespace {
struct Range {
    std::string_view key;
    double least, most;
};
// The values whose meaning bounds them; the others may hold any value of their type.
constexpr std::array<Range, 13> kRanges = {{
    {"Coin", 0, INT_MAX},
    {"nowLevel", 1, rules::kMaxLevel},
    {"Levels", 0, INT_MAX},
    {"UseProp", 0, INT_MAX},
    {"AD", 0, INT_MAX},
    {"Purchase", 0, INT_MAX},
    {"Illustrations", 0, INT_MAX},
    {"PaidPieces", 0, INT_MAX},
    {"CollectedPaid", 0, INT_MAX},
    {"WonCoins", 0, INT_MAX},
    {"DailyPaid", 0, INT_MAX},
    {"Spent", 0, INT_MAX},
    {"SilhouettesSchedule", 0, 1},
}};

StoreType StoreTypeOf(PreferenceKey::Type type) {
    switch (type) {
        case PreferenceKey::Type::Int:
            return StoreType::Int;
        case PreferenceKey::Type::Float:
            return StoreType::Float;
        default:
            return StoreType::String;
    }
}
}  // namespace

int PreferenceKeys::Repair(PreferenceStore& prefs) {
    int repaired = 0;
    prefs.Begin();
    for (const PreferenceKey& k : All()) {
        const auto type = prefs.TypeOf(k.key);
        // A key whose presence is all that counts means the same whatever it holds; "LastTime" reads
        // as the present moment when it is not a date and is written again at the next pause.
        if (!type || k.absent == PreferenceKey::Absent::Presence || k.absent == PreferenceKey::Absent::Now)
            continue;
        if (*type != StoreTypeOf(k.type)) {
            LogWarnF("preference \"{}\" holds a {}, not a {}; reset to its default", k.key,
                     StoreTypeName(int(*type)), StoreTypeName(int(StoreTypeOf(k.type))));
            ++repaired;
            if (k.type == PreferenceKey::Type::Int)
                prefs.SetInt(k.key, k.intDefault);
            else if (k.type == PreferenceKey::Type::Float)
                prefs.SetFloat(k.key, k.floatDefault);
            else
                prefs.SetString(k.key, k.stringDefault);
            continue;
        }
        const Range* range = nullptr;
        for (const Range& r : kRanges)
            if (r.key == k.key) range = &r;
        if (!range || k.type == PreferenceKey::Type::String) continue;
        if (k.type == PreferenceKey::Type::Int) {
            const int v = prefs.GetInt(k.key, k.intDefault);
            if (v >= range->least && v <= range->most) continue;
            // A level that is not one starts over at the default; a count below zero is zero.
            const int fixed = k.key == "nowLevel" ? k.intDefault : int(range->least);
            LogWarnF("preference \"{}\" was {}; repaired to {}", k.key, v, fixed);
            prefs.SetInt(k.key, fixed);
        } else {
            const float v = prefs.GetFloat(k.key, k.floatDefault);
            if (std::isfinite(v) && v >= range->least && v <= range->most) continue;
            const float fixed =
                std::isnan(v) ? k.floatDefault : float(std::clamp(double(v), range->least, range->most));
            LogWarnF("preference \"{}\" was {}; repaired to {}", k.key, v, fixed);
            prefs.SetFloat(k.key, fixed);
        }
        ++repaired;
    }
    prefs.Commit();
    return repaired;
}

const PreferenceKey* PreferenceKeys::Find(std::string_view key) {
    for (const auto& k : All())
        if (k.key == key) return &k;
    return nullptr;
}

}  // namespace sn
