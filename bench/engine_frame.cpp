// One engine frame under a load larger than any scene of the game: 2,000 nodes, 1,000 ticking
// behaviours, 500 running tweens and 200 pending calls. Prints the CPU time per frame.
#include <algorithm>
#include <chrono>
#include <ctime>
#include <vector>

#include <fmt/format.h>

#include "engine/Engine.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/tween/Tweens.h"

namespace {

// Loads a synthetic scene, hangs tweens and delayed calls on its nodes, then steps the engine
// headlessly and samples the process's CPU time around single frames. The order matters: the scene
// has to be loaded before its nodes can be gathered, and the tweens and calls need those nodes.
// The spinners supply the per-frame behaviour work, and sorting the samples at the end gives the
// percentiles.
struct Spinner : sn::Behaviour {
    float angle = 0.0f;
    void OnFrame() override {
        angle += GetEngine().time.DeltaTime();
        if (angle > 1000.0f) angle = 0.0f;
    }
};

double CpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

}  // namespace

int main() {
    sn::Engine engine;
    sn::HeadlessRunner run(engine);
    engine.scenes.Register(0, "Bench", [](sn::Scene& s) {
        int ticking = 0;
        for (int r = 0; r < 100; ++r) {
            sn::Node* root = s.CreateNode(fmt::format("root{}", r));
            for (int c = 0; c < 19; ++c) {
                sn::Node* n = root->CreateChild(fmt::format("n{}", c));
                // Eleven of the 19 children qualify (the ten even ones and 17), so the first 90
                // roots hold 990 spinners and the next root supplies the last ten.
                if (ticking < 1000 && (c % 2 == 0 || c == 17)) {
                    n->AddComponent<Spinner>();
                    ++ticking;
                }
            }
        }
    });
    engine.scenes.LoadNow(0);
    sn::Scene& scene = *engine.scenes.Active();
    std::vector<sn::Node*> nodes;
    for (auto& root : scene.Roots()) root->Walk([&](sn::Node& n) { nodes.push_back(&n); });
    auto* caller = scene.Roots().front()->GetComponentInChildren<Spinner>();

    run.Frames(2);
    // Keep 500 tweens running and 200 calls pending throughout.
    for (int i = 0; i < 500; ++i) {
        // i * 3 tops out at 1497, below the 2,000 nodes, so the 500 tweens land on different
        // nodes.
        sn::Node& n = *nodes[size_t(i * 3) % nodes.size()];
        sn::tween::LocalMove(n, {1.0f, 2.0f, 3.0f}, 1.0f).SetLoops(-1, sn::LoopType::Yoyo);
    }
    for (int i = 0; i < 200; ++i) caller->Invoke(fmt::format("call{}", i), 1000.0f + float(i), [] {});

    fmt::print("nodes {}, behaviours {}, tweens {}, pending calls {}\n", nodes.size(),
               engine.BehaviourCount(), engine.tweens.Count(), engine.scheduler.PendingCalls());
    run.Frames(120);  // warm-up
    std::vector<double> samples;
    for (int i = 0; i < 600; ++i) {
        double t0 = CpuSeconds();
        run.Frame();
        samples.push_back((CpuSeconds() - t0) * 1000.0);
    }
    std::sort(samples.begin(), samples.end());
    double sum = 0;
    for (double s : samples) sum += s;
    // With 600 sorted samples, p50 reads index 300 and p99 index 594, which leaves five slower
    // frames above it.
    fmt::print(
        "engine frame (CPU ms over 600 frames): mean {:.4f}  p50 {:.4f}  p99 {:.4f}  max {:.4f}  (target <= "
        "0.3)\n",
        sum / double(samples.size()), samples[samples.size() / 2], samples[samples.size() * 99 / 100],
        samples.back());
    return 0;
}
