// stacknest-furniture-pictures <assets dir> <room 1-5> <size> <out dir>: each piece of
// <assets dir>/furniture/room<n>.json drawn alone, as the home lights it, into
// <out dir>/<One..Five>_<f>.png, <size> pixels square on a transparent ground.
#include <cstdlib>
#include <string>

#include <fmt/format.h>

#include "content/FurnitureLooks.h"
#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/frame/FrameSession.h"
#include "engine/platform/sdl/SdlPlatform.h"
#include "engine/render/Bitmap.h"
#include "engine/render/Camera.h"
#include "engine/render/gl/Renderer.h"
#include "engine/scene/Scene.h"
#include "rules/Furniture.h"

namespace {

const char* const kRoomWords[] = {"One", "Two", "Three", "Four", "Five"};

// The frame drawn once on black and once on white: where the two differ the ground shows through,
// which gives each pixel's coverage, and the black one its colour times that coverage.
sn::Bitmap Cutout(sn::Engine& engine, sn::FrameSession& frames, int size) {
    sn::Bitmap pass[2];
    for (int i = 0; i < 2; ++i) {
        engine.MainCamera()->clearColor = glm::vec4(glm::vec3(float(i)), 1.0f);
        frames.GetRenderer()->Render(engine, size, size);
        pass[i] = frames.GetRenderer()->ReadPixels(size, size);
    }
    sn::Bitmap out(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const glm::vec4 black(pass[0].At(x, y)), white(pass[1].At(x, y));
            const float ground =
                glm::clamp(((white - black).r + (white - black).g + (white - black).b) / 3.0f, 0.0f, 255.0f);
            const float alpha = 255.0f - ground;
            if (alpha < 1.0f) continue;
            const glm::vec3 colour = glm::clamp(glm::vec3(black) * 255.0f / alpha, 0.0f, 255.0f);
            out.Set(x, y, glm::u8vec4(glm::vec4(colour, alpha) + 0.5f));
        }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        fmt::print(stderr, "usage: stacknest-furniture-pictures <assets dir> <room 1-5> <size> <out dir>\n");
        return 2;
    }
    const std::string assets = argv[1], outDir = argv[4];
    const int room = std::atoi(argv[2]) - 1, size = std::atoi(argv[3]);
    if (room < 0 || room >= sn::rules::kRoomCount || size < 16 || size > 1024) {
        fmt::print(stderr,
                   "stacknest-furniture-pictures: expected a room from 1 to 5 and a size from 16 to 1024\n");
        return 2;
    }
    // The pictures are part of the build: a model at fault stops it, named.
    sn::rules::FurnitureRoom furniture;
    const std::string path = fmt::format("{}/furniture/room{}.json", assets, room + 1);
    if (const sn::rules::Status status =
            sn::rules::ReadFurnitureRoom(path, sn::rules::ReadMode::Strict, room, furniture);
        !status.Ok()) {
        fmt::print(stderr, "stacknest-furniture-pictures: {}\n", status.Error());
        return 1;
    }
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    sn::Engine engine;
    engine.app.assetsDir = assets;
    sn::SdlPlatform::Config config = sn::SdlPlatform::Config::Unpaced();
    config.width = config.height = size;
    sn::SdlPlatform platform(config);
    sn::FrameSession frames(engine, platform);
    if (!frames.Start() || !frames.GetRenderer()) {
        fmt::print(stderr, "stacknest-furniture-pictures: no offscreen GLES 3.0 context\n");
        return 1;
    }
    const sn::rules::FurniturePiece* current = nullptr;
    engine.scenes.Register(0, "Studio", [&](sn::Scene& scene) {
        sn::content::looks::BuildPieceStudio(scene, *current, furniture.theme);
    });
    int failed = 0;
    for (size_t f = 0; f < furniture.pieces.size(); ++f) {
        current = &furniture.pieces[f];
        if (!engine.scenes.LoadNow(0) || !frames.Advance() || !engine.MainCamera()) {
            fmt::print(stderr, "stacknest-furniture-pictures: room {} piece {} did not load\n", room + 1,
                       f + 1);
            return 1;
        }
        const std::string out = fmt::format("{}/{}_{}.png", outDir, kRoomWords[room], f + 1);
        if (!Cutout(engine, frames, size).WritePng(out)) {
            fmt::print(stderr, "stacknest-furniture-pictures: cannot write {}\n", out);
            ++failed;
        }
    }
    frames.Shutdown();
    return failed ? 1 : 0;
}
