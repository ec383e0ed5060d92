// The home's per-second room ticks as the game runs them: DataManager.BuildRoom and BuildIncome on
// the main thread, all five rooms unlocked, writing "Timer", "Times" and "IsIncome" into the real
// save file. Prints figures; see bench/README.md.
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <fmt/format.h>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/scene/Node.h"
#include "engine/store/DataDir.h"
#include "engine/store/PreferenceStore.h"
#include "services/DataManager.h"
#include "state/OfflineTimeManager.h"
#include "state/Save.h"

namespace {

using Steady = std::chrono::steady_clock;

double Ms(Steady::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

}  // namespace

// With arguments, "ms ticks": the ticks that many milliseconds apart, as the game spaces them (a
// tick a second; 100 ms keeps the run short), instead of 10,000 back to back.
int main(int argc, char** argv) {
    const int spacingMs = argc > 1 ? std::max(0, atoi(argv[1])) : 0;
    const int ticks = argc > 2 ? std::max(1, atoi(argv[2])) : 10'000;
    char tmpl[] = "/tmp/stacknest-ticks-XXXXXX";
    const char* dir = mkdtemp(tmpl);
    if (!dir) return 1;
    sn::SetLogQuiet(true);
    std::vector<double> ms;
    {
        sn::Engine engine;
        sn::HeadlessRunner run{engine};
        sn::DataDir::Set(dir);  // before the first store opens
        const char* src = getenv("STACKNEST_SOURCE_DIR");
        engine.app.assetsDir = std::string(src ? src : ".") + "/assets";
        engine.scenes.Register(1, "Build", [](sn::Scene&) {});
        engine.scenes.LoadNow("Build");
        engine.Prefs().SetInt("Illustrations", 4);
        engine.Prefs().SetInt("Novice", 1);
        sn::Node* n = engine.scenes.Active()->CreateNode("Data");
        n->AddComponent<sn::OfflineTimeManager>();
        n->AddComponent<sn::Save>();
        auto* data = n->AddComponent<sn::DataManager>();
        run.Frame();
        // Measured directly, not by the scheduler, so only the ticks' own cost is counted.
        data->CancelInvoke();
        ms.reserve(size_t(ticks));
        for (int i = 0; i < 200; ++i) data->BuildRoom(), data->BuildIncome();
        for (int i = 0; i < ticks; ++i) {
            if (spacingMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(spacingMs));
            // Keep every room counting, as while the player collects: a waiting room would stop the rest.
            for (size_t r = 0; r < 5; ++r) sn::Save::instance->isIncome[r] = false;
            const auto t0 = Steady::now();
            data->BuildRoom();
            data->BuildIncome();
            ms.push_back(Ms(Steady::now() - t0));
        }
        engine.Shutdown();
    }
    std::filesystem::remove_all(dir);
    std::sort(ms.begin(), ms.end());
    const auto at = [&](double q) { return ms[std::min(ms.size() - 1, size_t(q * double(ms.size())))]; };
    double sum = 0;
    for (double v : ms) sum += v;
    fmt::print(
        "state_ticks: {} ticks {} ms apart (BuildRoom + BuildIncome, 5 rooms)  mean {:.4f} ms  p50 {:.4f} ms "
        " "
        "p99 {:.4f} ms  p99.9 {:.4f} ms  max {:.3f} ms  over 2 ms {}\n",
        ms.size(), spacingMs, sum / double(ms.size()), at(0.5), at(0.99), at(0.999), ms.back(),
        std::count_if(ms.begin(), ms.end(), [](double v) { return v > 2.0; }));
    const bool ok = at(0.99) <= 0.2 && ms.back() <= 2.0;
    fmt::print("{} target p99 <= 0.2 ms, max <= 2 ms\n", ok ? "ok  " : "MISS");
    return 0;
}
