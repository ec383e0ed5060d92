// A large scene where little draws: 20,000 nodes of which 200 carry something the frame uses
// (meshes, sprites, interface images, pick volumes), against the same 200 alone. The engine frame,
// the render list, the interface batch and a pick of the pointer should cost about the same in
// both: the frame finds its components in the scene tree's registries, not by walking the nodes.
#include <algorithm>
#include <ctime>
#include <memory>
#include <vector>

#include <fmt/format.h>

#include "engine/Engine.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Picking.h"
#include "engine/render/RenderList.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/UiBatch.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiRect.h"

namespace {

// Builds the same 200 drawing nodes twice, once alone and once among 20,000, and compares the mean
// CPU time of four steps: the engine frame, collecting the render list, building the interface
// batch and casting one pick ray. Each run owns its engine and scene, and reads the process clock
// between the steps, so one step's end is the next one's start. The frame runs first, so the other
// three work on the scene as that frame left it. The final ratio shows how far the cost grows with
// nodes that carry nothing.
double CpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

// Running sums of per-frame shares, so they are means only once the measuring loop has finished.
struct Figures {
    double frame = 0, list = 0, ui = 0, pick = 0;  // mean ms
};

// 200 drawing nodes (100 meshes with pick volumes, 50 sprites, 50 interface images) spread
// evenly among `total` nodes in rows of 100 under 2-level roots.
Figures Run(int total) {
    sn::Engine engine;
    sn::HeadlessRunner run(engine);
    auto mesh = std::make_shared<sn::Mesh>(sn::Mesh::Box(glm::vec3(0.5f)));
    // Captures by reference, which holds because the scene is loaded inside this function while
    // mesh and total are still alive.
    engine.scenes.Register(0, "Bench", [&](sn::Scene& s) {
        sn::Node* camNode = s.CreateNode("Main Camera");
        camNode->tag = "MainCamera";
        camNode->AddComponent<sn::Camera>()->orthographicSize = 30.0f;
        camNode->SetLocalPosition({0, 0, -50});
        sn::Node* canvas = s.CreateNode("Canvas");
        canvas->AddComponent<sn::Canvas>();
        // Spacing between drawing nodes: 200 / 200 = 1 makes every node draw, 20,000 / 200 = 100
        // makes one in a hundred draw. The max keeps the modulo below from dividing by zero when
        // total is under 200.
        const int drawn = 200, every = std::max(1, total / drawn);
        int made = 0, placed = 0;
        for (int r = 0; made < total; ++r) {
            sn::Node* row = s.CreateNode(fmt::format("row{}", r));
            for (int c = 0; c < 100 && made < total; ++c, ++made) {
                // The cap on placed matters when total is not a multiple of 200: 350 nodes would
                // give a spacing of 1 and otherwise 350 drawing nodes.
                const bool draws = made % every == 0 && placed < drawn;
                sn::Node* n = nullptr;
                // placed % 4 deals out the kinds: 0 and 2 are meshes, 1 a sprite, 3 an image.
                // Images hang under the canvas instead of the row but still count towards total.
                if (draws && placed % 4 == 3) {
                    n = canvas->CreateChild("image");
                    n->AddComponent<sn::UiRect>(glm::vec2(20, 20));
                    n->AddComponent<sn::Image>();
                    // Forty columns 25 apart, starting at -500: the first image has placed = 3 and
                    // sits at x = -425, y = 0.
                    n->SetLocalPosition({float(placed % 40) * 25.0f - 500.0f, float(placed / 40) * 25.0f, 0});
                } else {
                    n = row->CreateChild(fmt::format("n{}", c));
                    n->SetLocalPosition({float(c % 20) - 10.0f, float(r % 40) - 20.0f, float(c / 20)});
                }
                if (!draws) continue;
                if (placed % 4 == 1) {
                    n->AddComponent<sn::SpriteRenderer>()->size = glm::vec2(0.5f);
                } else if (placed % 4 != 3) {
                    n->AddComponent<sn::MeshRenderer>(mesh, sn::Material{});
                    n->AddComponent<sn::PickVolume>(glm::vec3(0), glm::vec3(1));
                }
                ++placed;
            }
        }
    });
    engine.scenes.LoadNow(0);
    run.Frames(10);
    sn::Camera* cam = engine.MainCamera();
    // Both live outside the loop and are refilled on each pass, so the counts printed at the end
    // are those of the last frame.
    sn::RenderList list;
    sn::UiBatch ui;
    Figures f;
    const int frames = 600;
    for (int i = 0; i < 120 + frames; ++i) {
        const bool counted = i >= 120;
        double t0 = CpuSeconds();
        run.Frame();
        double t1 = CpuSeconds();
        list.Collect(engine, *cam);
        double t2 = CpuSeconds();
        ui.Build(engine, nullptr);
        double t3 = CpuSeconds();
        sn::RayHit hit;
        sn::Raycast(engine, cam->ScreenPointToRay({540, 960}), 1e9f, hit);
        double t4 = CpuSeconds();
        if (!counted) continue;
        // Dividing each share by 600 here makes the sum a mean, with no division left for the end.
        f.frame += (t1 - t0) * 1000.0 / frames;
        f.list += (t2 - t1) * 1000.0 / frames;
        f.ui += (t3 - t2) * 1000.0 / frames;
        f.pick += (t4 - t3) * 1000.0 / frames;
    }
    fmt::print(
        "{:>6} nodes: engine frame {:.4f} ms, render list {:.4f} ms ({} opaque, {} transparent), "
        "interface batch {:.4f} ms ({} vertices), pick {:.4f} ms\n",
        total, f.frame, f.list, list.opaque.size(), list.transparent.size(), f.ui, ui.vertices.size(),
        f.pick);
    return f;
}

}  // namespace

int main() {
    fmt::print("mean CPU ms per frame over 600 frames; 200 nodes draw in both scenes\n");
    Figures small = Run(200);
    Figures large = Run(20000);
    // The four means add up to one cost per frame for each scene; a ratio near 1 means the extra
    // nodes cost next to nothing.
    const double a = small.frame + small.list + small.ui + small.pick;
    const double b = large.frame + large.list + large.ui + large.pick;
    fmt::print(
        "all four: {:.4f} ms for 200 nodes, {:.4f} ms for 20,000 (x{:.2f}; a walk of every node "
        "would pay for the 19,800)\n",
        a, b, b / a);
    return 0;
}
