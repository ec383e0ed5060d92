/*
 * Checks how the data folder is chosen and that default-built stores keep their files in it. The
 * environment and the folder given to DataDir::Set outlast a single check, so EnvVar puts
 * variables back when it goes and each test ends with the override cleared.
 */
#include <cstdlib>
#include <optional>

#include "engine/store/DataDir.h"
#include "unit/engine/store/StoreTestSupport.h"

namespace sn::test {
namespace {

// Sets an environment variable for the life of the object.
class EnvVar {
  public:
    EnvVar(const char* name, const char* value) : name_(name) {
        // Copied into a string, since the pointer from getenv may not survive the setenv below. An
        // empty old_ means the variable was unset, which differs from set but blank.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    ~EnvVar() {
        if (old_) {
            setenv(name_, old_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }
    EnvVar(const EnvVar&) = delete;
    EnvVar& operator=(const EnvVar&) = delete;

  private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(DataDir, FollowsXdgThenHomeAndTheOverrideWins) {
    struct Case {
        const char* xdg;
        const char* home;
        const char* expected;
    };
    // Only an absolute XDG path is used; unset, blank and relative ones all fall back to the home
    // folder.
    for (const Case c : {Case{"/data", "/home/p", "/data/stacknest"},
                         Case{nullptr, "/home/p", "/home/p/.local/share/stacknest"},
                         Case{"", "/home/p", "/home/p/.local/share/stacknest"},
                         Case{"relative/dir", "/home/p", "/home/p/.local/share/stacknest"}}) {
        EnvVar xdg("XDG_DATA_HOME", c.xdg);
        EnvVar home("HOME", c.home);
        EXPECT_EQ(DataDir::Get(), c.expected) << (c.xdg ? c.xdg : "(unset)");
    }
    DataDir::Set("/elsewhere");
    EXPECT_EQ(DataDir::Get(), "/elsewhere");
    // An empty path removes the override, so the environment decides again.
    DataDir::Set({});
    EnvVar xdg("XDG_DATA_HOME", "/data");
    EXPECT_EQ(DataDir::Get(), "/data/stacknest");
}

TEST(DataDir, DefaultStoresLiveThereAndFallBackToMemoryWhenItCannotBeMade) {
    TempDir dir;
    DataDir::Set(dir / "nested" / "data");
    {
        // The block closes both stores before their values are read back through new ones.
        PreferenceStore prefs;
        SaveStore save;
        prefs.SetInt("Coin", 5);
        save.WriteInt("Level", 2);
    }
    EXPECT_TRUE(std::filesystem::exists(dir / "nested" / "data" / "prefs.db"));
    EXPECT_EQ(PreferenceStore().GetInt("Coin", 0), 5);
    EXPECT_EQ(SaveStore().ReadInt("Level", 0), 2);

    // A plain file stands where a parent folder is needed, so the data folder cannot be created.
    WriteFile(dir / "file", "x");
    DataDir::Set(dir / "file" / "data");
    {
        LogCapture log;
        PreferenceStore prefs;
        EXPECT_GE(log.Lines().size(), 1u);
        prefs.SetInt("Coin", 6);
        EXPECT_EQ(prefs.GetInt("Coin", 0), 6);
    }
    DataDir::Set({});
}

}  // namespace
}  // namespace sn::test
