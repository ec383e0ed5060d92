#include "state/PreferenceKeys.h"

#include <array>

namespace sn {

namespace {
using T = PreferenceKey::Type;
using A = PreferenceKey::Absent;
constexpr std::array<PreferenceKey, 21> kKeys = {{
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
}};
}  // namespace

std::span<const PreferenceKey> PreferenceKeys::All() {
    return kKeys;
}

const PreferenceKey* PreferenceKeys::Find(std::string_view key) {
    for (const auto& k : All())
        if (k.key == key) return &k;
    return nullptr;
}

}  // namespace sn
