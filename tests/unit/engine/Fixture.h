#pragma once
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/scene/Component.h"

namespace sn::test {

// A behaviour that writes each event it gets into a shared log as "<id>:<event>".
struct Recorder : Behaviour {
    std::vector<std::string>* log = nullptr;
    std::string id;
    Recorder(std::vector<std::string>* l, std::string i) : log(l), id(std::move(i)) {}
    void Put(const char* e) {
        if (log) log->push_back(id + ":" + e);
    }
    void OnCreated() override { Put("created"); }
    void OnShown() override { Put("shown"); }
    void OnHidden() override { Put("hidden"); }
    void OnSceneStart() override { Put("start"); }
    void OnFrame() override {
        if (logFrames) Put("frame");
    }
    void OnTapped() override { Put("tapped"); }
    void OnPause(bool p) override { Put(p ? "pause" : "resume"); }
    void OnQuit() override { Put("quit"); }
    void OnDestroyed() override { Put("destroyed"); }
    bool logFrames = false;
};

// An engine with one empty live scene and a headless runner at 1080x1920.
struct EngineTest : ::testing::Test {
    std::vector<std::string> log;  // before the engine: objects still log while it shuts down
    Engine engine;
    HeadlessRunner run{engine};
    void SetUp() override {
        engine.scenes.Register(0, "Main", [](Scene&) {});
        engine.scenes.LoadNow(0);
    }
    Scene& scene() { return *engine.scenes.Active(); }
};

}  // namespace sn::test
