// The demo scene drawn offscreen on Mesa's software rasteriser (llvmpipe) at 540 x 960 with 4x
// multisampling, then the game scene on its largest board, then the home with every room full, then
// the same home zoomed into one room: wall time per frame (events, the engine's frame, drawing, and
// waiting for the GPU to finish) over 600 frames after 120 of warm-up, with a tap every half second
// so pieces move (on the home's overview, a drag of the map every second).
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "app/Runner.h"
#include "content/Demo.h"
#include "content/GameContent.h"
#include "content/HomeContent.h"
#include "content/LevelData.h"
#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/frame/FrameSession.h"
#include "engine/platform/sdl/SdlPlatform.h"
#include "engine/render/Camera.h"
#include "engine/render/gl/Renderer.h"
#include "engine/store/MemoryBackend.h"
#include "engine/store/PreferenceStore.h"
#include "engine/store/SaveStore.h"
#include "home/Room.h"
#include "home/UIManager.h"
#include "puzzle/GameControl.h"
#include "rules/SaveStart.h"
#include "state/Clock.h"

namespace {

using Clock = std::chrono::steady_clock;

// CPU time of every thread of the process (the rasteriser's threads included), or of this one.
double CpuMs(clockid_t clock) {
    timespec ts{};
    clock_gettime(clock, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) * 1e-6;
}

struct Figures {
    double mean, p50, p99, max;
};

Figures Summarise(std::vector<double> ms) {
    std::sort(ms.begin(), ms.end());
    double sum = 0.0;
    for (double v : ms) sum += v;
    auto at = [&](double q) { return ms[std::min(ms.size() - 1, size_t(q * double(ms.size() - 1) + 0.5))]; };
    return {sum / double(ms.size()), at(0.5), at(0.99), ms.back()};
}

}  // namespace

// The board of the pack with the most pieces.
int LargestLevel(const std::string& levelsDir) {
    int best = 1;
    size_t most = 0;
    for (int n = 1; n <= 55; ++n) {
        auto d = sn::content::LoadLevelFile(levelsDir, n);
        if (!d) continue;
        size_t pieces = 0;
        for (auto& f : d->floors) pieces += f.size();
        if (pieces > most) most = pieces, best = n;
    }
    return best;
}

enum class Scene { Demo, Game, Home, RoomView };

// Every room unlocked and furnished.
void FurnishAll(sn::Engine& engine) {
    engine.Prefs().SetInt("Novice", 1);
    engine.Prefs().SetInt("Illustrations", 4);
    // Signed in for the day: the home itself is measured, not the sign-in panel over it.
    engine.Prefs().SetString("signInTime", sn::Clock::FormatUtcDate(sn::Clock::System().Now()));
    const char* names[] = {"One", "Two", "Three", "Four", "Five"};
    for (int r = 0; r < sn::rules::kRoomCount; ++r) {
        std::vector<int> all;
        for (int f = 1; f <= sn::rules::kRoomPieces[size_t(r)]; ++f) all.push_back(f);
        engine.Saves().WriteIntList(names[r], std::vector<int>{});
        engine.Saves().WriteIntList(std::string("Random") + names[r], std::vector<int>{});
        engine.Saves().WriteIntList(std::string(names[r]) + "Room", all);
    }
    engine.Saves().WriteBoolArray("IsBuild", std::vector<bool>(5, true));
}

int Measure(Scene scene) {
    const bool game = scene == Scene::Game;
    sn::Engine engine;
    engine.app.assetsDir = sn::app::AssetsDir();
    sn::SdlPlatform::Config config = sn::SdlPlatform::Config::Unpaced();
    sn::SdlPlatform platform(config);
    sn::FrameSession frames(engine, platform);
    if (!frames.Start()) {
        fmt::print(stderr, "bench_render_frame: no offscreen GLES 3.0 context\n");
        return 1;
    }
    std::string label = "demo scene";
    const bool home = scene == Scene::Home || scene == Scene::RoomView;
    if (home) {
        engine.SetStores(std::make_unique<sn::PreferenceStore>(std::make_unique<sn::MemoryBackend>()),
                         std::make_unique<sn::SaveStore>(std::make_unique<sn::MemoryBackend>()));
        FurnishAll(engine);
        sn::content::RegisterHomeScene(engine, sn::Clock::System(), sn::content::RegisterGameScene(engine));
        if (!engine.scenes.LoadNow("Build")) return 1;
        label = "home, every room full";
        if (scene == Scene::RoomView) {
            // Zoomed into the fullest room (22 pieces), as a player shopping for it: the pointer
            // away from the interface, the room tapped, the zoom settled.
            auto settle = [&](int n) {
                for (int i = 0; i < n; ++i) {
                    frames.Advance();
                    frames.Show();
                }
            };
            settle(30);
            engine.input.QueueMove({270.0f, 800.0f});
            settle(12);
            if (!sn::UIManager::instance || sn::UIManager::instance->room.size() < 3) return 1;
            if (auto* room = sn::UIManager::instance->room[2]->GetComponent<sn::Room>()) room->OnTapped();
            settle(120);
            label = "room view of the third room, every room full";
        }
    } else if (game) {
        engine.SetStores(std::make_unique<sn::PreferenceStore>(std::make_unique<sn::MemoryBackend>()),
                         std::make_unique<sn::SaveStore>(std::make_unique<sn::MemoryBackend>()));
        const std::string levels = std::string(STACKNEST_SOURCE_ASSETS) + "/levels";
        sn::content::RegisterGameTemplates(engine, levels);
        const int level = LargestLevel(levels);
        engine.Prefs().SetInt("Novice", 1);
        sn::content::RegisterGameScene(engine, level);
        if (!engine.scenes.LoadNow(2) || !sn::GameControl::instance) return 1;
        label =
            fmt::format("game scene, level {} ({} floors)", level, sn::GameControl::instance->floor.size());
    } else {
        sn::content::RegisterDemo(engine, nullptr);
        if (!engine.scenes.LoadNow(sn::content::kDemoScene)) return 1;
    }
    const int warmup = 120, measured = 600;
    std::vector<double> total, engineMs, drawMs;
    int drawCalls = 0, triangles = 0, interfaceDraws = 0;
    double cpuStart = 0.0, mainStart = 0.0;
    for (int frame = 0; frame < warmup + measured; ++frame) {
        if (frame == warmup) {
            cpuStart = CpuMs(CLOCK_PROCESS_CPUTIME_ID);
            mainStart = CpuMs(CLOCK_THREAD_CPUTIME_ID);
        }
        // Drag the map down and back up, as a player looking over the rooms would.
        if (scene == Scene::Home) {
            const int step = frame % 60;
            const float y = 500.0f + 10.0f * float(step < 30 ? step : 60 - step);
            if (step == 0) engine.input.QueueDown({270.0f, y});
            if (step > 0 && step < 50) engine.input.QueueMove({270.0f, y});
            if (step == 50) engine.input.QueueUp({270.0f, y});
        }
        // Lift and drop pieces on the first floors in turn, as a player would.
        if (!home && frame % 30 == 0) {
            sn::Node* floor = nullptr;
            if (game) {
                auto& floors = sn::GameControl::instance->floor;
                floor = floors[size_t(frame / 30 * 5) % floors.size()];
            } else {
                floor = engine.scenes.Active()->Find(fmt::format("Board/Floor{}", 1 + (frame / 30) % 6));
            }
            if (floor) {
                glm::vec3 p = engine.MainCamera()->WorldToScreenPoint(floor->Position() + glm::vec3(0, 1, 0));
                engine.input.QueueDown(glm::vec2(p));
                engine.input.QueueUp(glm::vec2(p));
            }
        }
        const auto t0 = Clock::now();
        frames.Advance();
        const auto t1 = Clock::now();
        frames.Show();
        frames.FinishGpu();
        const auto t2 = Clock::now();
        if (frame < warmup) continue;
        const auto ms = [](auto d) { return std::chrono::duration<double, std::milli>(d).count(); };
        engineMs.push_back(ms(t1 - t0));
        drawMs.push_back(ms(t2 - t1));
        total.push_back(ms(t2 - t0));
        drawCalls = frames.GetRenderer()->LastStats().drawCalls;
        triangles = frames.GetRenderer()->LastStats().triangles;
        interfaceDraws = frames.GetRenderer()->LastStats().interfaceDraws;
    }
    const double cpuPerFrame = (CpuMs(CLOCK_PROCESS_CPUTIME_ID) - cpuStart) / measured;
    const double mainPerFrame = (CpuMs(CLOCK_THREAD_CPUTIME_ID) - mainStart) / measured;
    const Figures f = Summarise(total), e = Summarise(engineMs), d = Summarise(drawMs);
    fmt::print(
        "render_frame: {}, {}x{} pixels, {}, {} draw calls ({} of the interface), {} triangles, {} "
        "frames\n",
        label, frames.DrawableSize().x, frames.DrawableSize().y, frames.GetRenderer()->Describe(), drawCalls,
        interfaceDraws, triangles, measured);
    fmt::print("  frame  mean {:.3f} ms  p50 {:.3f} ms  p99 {:.3f} ms  max {:.3f} ms  (target p99 <= 4 ms)\n",
               f.mean, f.p50, f.p99, f.max);
    fmt::print("  engine mean {:.3f} ms  p50 {:.3f} ms  p99 {:.3f} ms\n", e.mean, e.p50, e.p99);
    fmt::print("  draw   mean {:.3f} ms  p50 {:.3f} ms  p99 {:.3f} ms\n", d.mean, d.p50, d.p99);
    fmt::print(
        "  CPU per frame: {:.2f} ms on the main thread, {:.2f} ms over all threads (the rasteriser's "
        "threads run on every core)\n",
        mainPerFrame, cpuPerFrame);
    frames.Shutdown();
    return 0;
}

// With "demo", "game", "home" or "room" only that scene is measured (for profiling one of them).
int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    sn::SetLogQuiet(true);
    const std::string only = argc > 1 ? argv[1] : "";
    const std::pair<const char*, Scene> scenes[] = {
        {"demo", Scene::Demo}, {"game", Scene::Game}, {"home", Scene::Home}, {"room", Scene::RoomView}};
    for (const auto& [name, scene] : scenes)
        if (only.empty() || only == name)
            if (int rc = Measure(scene)) return rc;
    return 0;
}
