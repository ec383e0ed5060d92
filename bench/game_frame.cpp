// The frame logic of the game scene (everything but drawing): the largest shipped board, with a
// lift or a move started every 20 frames so lifts, flights, drops and merges are under way.
#include <algorithm>
#include <ctime>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "app/Runner.h"
#include "content/GameContent.h"
#include "content/LevelData.h"
#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/render/Camera.h"
#include "engine/store/MemoryBackend.h"
#include "engine/store/PreferenceStore.h"
#include "engine/store/SaveStore.h"
#include "puzzle/GameControl.h"

namespace {

// Picks the level file with the most pieces, loads the game scene on it without a window and plays
// it with synthetic taps while sampling the process's CPU time per frame. The stores, the
// templates and the chosen level all have to be in place before the scene loads, because the board
// is looked up right after. Input is queued before the clock is read, so the samples hold the
// frame's handling of a tap but not the work of aiming it.
double CpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) * 1e-6;
}

}  // namespace

int main() {
    sn::SetLogQuiet(true);
    sn::Engine engine;
    sn::HeadlessRunner run(engine, 1080, 1920);
    // As on a phone: the board search runs beside the frame, not waited for inside it.
    engine.app.waitForWorkers = false;
    engine.SetStores(std::make_unique<sn::PreferenceStore>(std::make_unique<sn::MemoryBackend>()),
                     std::make_unique<sn::SaveStore>(std::make_unique<sn::MemoryBackend>()));
    // The built assets: the sounds are made at build time.
    engine.app.assetsDir = sn::app::AssetsDir();
    const std::string levels = std::string(STACKNEST_SOURCE_ASSETS) + "/levels";
    sn::content::RegisterGameTemplates(engine, levels);
    sn::content::RegisterGameScene(engine);
    // The board with the most pieces.
    int best = 1;
    size_t bestPieces = 0;
    for (int n = 1; n <= 55; ++n) {
        auto d = sn::content::LoadLevelFile(levels, n);
        if (!d) continue;
        size_t pieces = 0;
        for (auto& f : d->floors) pieces += f.size();
        if (pieces > bestPieces) bestPieces = pieces, best = n;
    }
    engine.Prefs().SetInt("nowLevel", best);
    engine.scenes.LoadNow(2);
    run.Frames(5);
    sn::GameControl* gc = sn::GameControl::instance;
    if (!gc) {
        fmt::print("no board to measure\n");
        return 1;
    }
    sn::Camera* cam = engine.MainCamera();
    auto screenOf = [&](size_t i) {
        glm::vec3 p =
            cam->WorldToScreenPoint(gc->floor[i % gc->floor.size()]->Position() + glm::vec3(0, 0.25f, 0));
        return glm::vec2(p.x, p.y);
    };
    std::vector<double> samples;
    size_t next = 0;
    for (int frame = 0; frame < 1320; ++frame) {
        if (frame % 20 == 0) engine.input.QueueDown(screenOf(next));
        if (frame % 20 == 1) {
            engine.input.QueueUp(screenOf(next));
            next += 3;
        }
        double t0 = CpuMs();
        run.Frame();
        if (frame >= 120) samples.push_back(CpuMs() - t0);
    }
    std::sort(samples.begin(), samples.end());
    double sum = 0;
    for (double s : samples) sum += s;
    fmt::print(
        "game scene logic, level {} ({} floors, {} pieces), CPU ms over {} frames: mean {:.4f}  p50 {:.4f}  "
        "p99 {:.4f}  max {:.4f}  (target <= 0.3)\n",
        best, gc->floor.size(), bestPieces, samples.size(), sum / double(samples.size()),
        samples[samples.size() / 2], samples[samples.size() * 99 / 100], samples.back());
    return 0;
}
