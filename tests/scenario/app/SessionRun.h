#pragma once
#include <unistd.h>

#include <filesystem>
#include <string>
#include <utility>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "app/Options.h"
#include "app/Session.h"
#include "engine/platform/headless/HeadlessPlatform.h"

namespace sn::test {

// A store folder of this test process's own under the temporary folder, empty at the start and
// removed at the end.
class StoreDir {
  public:
    explicit StoreDir(const std::string& name)
        : path_(fmt::format("{}/stacknest-{}-{}", std::filesystem::temp_directory_path().string(), name,
                            getpid())) {
        std::filesystem::remove_all(path_);
    }
    ~StoreDir() { std::filesystem::remove_all(path_); }
    StoreDir(const StoreDir&) = delete;
    StoreDir& operator=(const StoreDir&) = delete;
    const std::string& Path() const { return path_; }

  private:
    std::string path_;
};

struct SessionRun {
    int status = -1;
    std::string out;  // what the game printed
};

// One headless run of the game on the stores in dir, to its end; after(session) is called before it
// shuts down.
template <class After>
SessionRun RunSession(app::Options o, const std::string& dir, After&& after) {
    o.headless = true;
    o.dataDir = dir;
    HeadlessPlatform platform;
    SessionRun r;
    testing::internal::CaptureStdout();
    {
        app::Session session(o, platform);
        EXPECT_TRUE(session.Start());
        while (session.Step()) {
        }
        std::forward<After>(after)(session);
        r.status = session.Finish();
    }
    r.out = testing::internal::GetCapturedStdout();
    return r;
}

}  // namespace sn::test
