#pragma once
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/frame/FrameSession.h"
#include "engine/platform/sdl/SdlPlatform.h"
#include "engine/render/Bitmap.h"

namespace sn::test {

// The build tree of this build.
inline std::filesystem::path BuildTree() {
    return STACKNEST_TEST_BUILD_DIR;
}

// The real renderer on Mesa's software rasteriser with no display at all, at the desktop's 540x960,
// one fixed 1/60 s step a frame, with the build's assets. Warnings and errors logged are kept.
// Background work (the board search) is waited for as it is handed over, as headless: how soon a
// worker answers must not depend on how fast the frames draw.
struct RenderedFixture : ::testing::Test {
    Engine engine;
    SdlPlatform platform{SdlPlatform::Config::Unpaced()};
    FrameSession frames{engine, platform};
    std::vector<std::string> warnings;

    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        SetLogSink([this](LogLevel level, std::string_view m) {
            if (level != LogLevel::Info) warnings.emplace_back(m);
        });
        engine.app.assetsDir = (BuildTree() / "assets").string();
        engine.app.waitForWorkers = true;
    }
    void TearDown() override {
        frames.Shutdown();
        SetLogSink({});
    }

    // A machine where Mesa cannot make a GLES 3.0 context fails here, loudly.
    void Start() {
        ASSERT_TRUE(frames.Start()) << "no offscreen GLES 3.0 context (Mesa EGL) on this machine";
    }
    // Writes this frame's picture to path and reads it back.
    Bitmap Shot(const std::filesystem::path& path) {
        EXPECT_TRUE(frames.Screenshot(path.string()));
        Bitmap b;
        EXPECT_TRUE(b.Load(path.string()));
        return b;
    }
};

}  // namespace sn::test
