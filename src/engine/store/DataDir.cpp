/*
 * Works out the folder for the stores afresh on each call: the path given to Set, then the two
 * environment variables, then a folder relative to the working directory.
 */
#include "engine/store/DataDir.h"

#include <cstdlib>
#include <string>

#include "engine/core/Log.h"

namespace sn {
namespace {
// A function-local static is built on first use, so Set and Get work even during the static
// initialisation of other files.
std::filesystem::path& Override() {
    static std::filesystem::path dir;
    return dir;
}

std::filesystem::path FromEnvironment(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') return {};
    std::filesystem::path path(value);
    // Relative XDG paths are invalid and must be ignored.
    return path.is_absolute() ? path : std::filesystem::path();
}
}  // namespace

std::filesystem::path DataDir::Get() {
    if (!Override().empty()) return Override();
    if (auto xdg = FromEnvironment("XDG_DATA_HOME"); !xdg.empty()) return xdg / "stacknest";
    if (auto home = FromEnvironment("HOME"); !home.empty()) return home / ".local" / "share" / "stacknest";
    // Static, so repeated calls warn only once.
    static bool logged = false;
    if (!logged) {
        logged = true;
        LogWarn("store: neither XDG_DATA_HOME nor HOME is set; keeping the stores in ./stacknest-data");
    }
    return "stacknest-data";
}

void DataDir::Set(std::filesystem::path dir) {
    Override() = std::move(dir);
}

}  // namespace sn
