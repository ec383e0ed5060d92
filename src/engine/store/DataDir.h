#pragma once
#include <filesystem>

namespace sn {

// The folder holding the player's stores. By default $XDG_DATA_HOME/stacknest, else
// ~/.local/share/stacknest; the app's --data-dir replaces it before any store opens.
class DataDir {
  public:
    static std::filesystem::path Get();
    // An empty path returns to the default.
    static void Set(std::filesystem::path dir);
};

}  // namespace sn
