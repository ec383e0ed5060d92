#pragma once
#include <span>
#include <string_view>

namespace sn {

// The preference store's vocabulary: every key with its type and what it reads as when absent.
// Code reads and writes the keys with literals where it needs them; this table lets tests and
// tools see the whole vocabulary at once.
struct PreferenceKey {
    enum class Type { Int, Float, String };
    enum class Absent {
        Default,   // a get with the default below
        HasKey,    // read as 0 when absent (has-key test first), plain get when present
        Presence,  // only its presence counts
        Now,       // "LastTime": the present moment
    };
    std::string_view key;
    Type type;
    Absent absent;
    int intDefault = 0;
    float floatDefault = 0.0f;
    std::string_view stringDefault = {};
};

class PreferenceStore;

class PreferenceKeys {
  public:
    static std::span<const PreferenceKey> All();
    static const PreferenceKey* Find(std::string_view key);
    // Checks every stored value against its meaning (its type; counts and the balance not negative,
    // "nowLevel" a level number, "SilhouettesSchedule" a number from 0 to 1) and stores the nearest sound
    // value for each that is not, with one log line each. Returns the number repaired.
    static int Repair(PreferenceStore& prefs);
};

}  // namespace sn
