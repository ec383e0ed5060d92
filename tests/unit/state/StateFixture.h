/*
 * Gives each test its own engine, with handles to its stores, active scene and captured warnings.
 * SetUp installs the log sink before it touches the engine, then attaches stores, registers scenes
 * and loads one. TearDown runs the other way, shutting the engine down while the sink still
 * listens.
 */
#pragma once
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TestPaths.h"
#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/scene/Node.h"
#include "engine/store/MemoryBackend.h"
#include "engine/store/PreferenceStore.h"
#include "engine/store/SaveStore.h"

namespace sn::test {

// An engine on in-memory stores with the three scenes registered (empty) and "Build" loaded;
// warnings are captured. Reopen() gives fresh store objects over the same rows, as a restart would.
struct StateTest : ::testing::Test {
    std::vector<std::string> warnings;
    // Held here as well as by the backends, so the rows outlive any store that Reopen() replaces.
    std::shared_ptr<MemoryBackend::Rows> prefRows = std::make_shared<MemoryBackend::Rows>();
    std::shared_ptr<MemoryBackend::Rows> saveRows = std::make_shared<MemoryBackend::Rows>();
    Engine engine;
    HeadlessRunner run{engine};

    void SetUp() override {
        SetLogSink([this](LogLevel level, std::string_view m) {
            // Errors are kept too, since everything but Info counts.
            if (level != LogLevel::Info) warnings.emplace_back(m);
        });
        engine.app.assetsDir = test::SourcePath("assets");
        Reopen();
        engine.scenes.Register(0, "Load", [](Scene&) {});
        engine.scenes.Register(1, "Build", [](Scene&) {});
        engine.scenes.Register(2, "Game", [](Scene&) {});
        engine.scenes.LoadNow("Build");
        // A fixed seed keeps random draws the same on every run.
        engine.random.Seed(7);
    }
    void TearDown() override {
        engine.Shutdown();
        // The sink captures this, so it must go before the fixture does.
        SetLogSink({});
    }
    void Reopen() {
        engine.SetStores(std::make_unique<PreferenceStore>(std::make_unique<MemoryBackend>(prefRows)),
                         std::make_unique<SaveStore>(std::make_unique<MemoryBackend>(saveRows)));
    }
    PreferenceStore& prefs() { return engine.Prefs(); }
    SaveStore& saves() { return engine.Saves(); }
    Scene& scene() { return *engine.scenes.Active(); }
    size_t WarningsContaining(std::string_view part) const {
        size_t n = 0;
        // Counts messages, not matches: "a a" and "b" searched for "a" give 1.
        for (auto& w : warnings) n += w.find(part) != std::string::npos;
        return n;
    }
};

}  // namespace sn::test
