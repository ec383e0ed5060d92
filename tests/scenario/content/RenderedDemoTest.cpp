#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include <gtest/gtest.h>

#include "RenderedFixture.h"
#include "content/Demo.h"
#include "engine/core/Files.h"
#include "engine/render/Camera.h"
#include "engine/render/ProgramCache.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/gl/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiRect.h"

namespace sn {
namespace {

// Renders the demo and a few pictures: these tests are the proof that the renderer draws.
struct Rendered : test::RenderedFixture {
    Bitmap Frames(int count, const std::string& name) {
        for (int i = 0; i < count; ++i) frames.Step();
        return Shot(::testing::TempDir() + name);
    }
    // Screen pixels are y up; the picture's rows run down.
    static glm::u8vec4 At(const Bitmap& b, glm::vec2 screen) {
        return b.At(int(screen.x), b.height - 1 - int(screen.y));
    }
    static glm::vec3 Mean(const Bitmap& b, glm::vec2 screen) {
        glm::vec3 sum{0.0f};
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) sum += glm::vec3(At(b, screen + glm::vec2(dx, dy)));
        return sum / 9.0f;
    }
    // Pixels in an element's screen rectangle for which ink(pixel) holds.
    static int Count(const Bitmap& b, const UiRect& rect, auto ink) {
        glm::vec2 lo, hi;
        rect.ScreenRect(lo, hi);
        int n = 0;
        for (int y = int(lo.y); y < int(hi.y); ++y)
            for (int x = int(lo.x); x < int(hi.x); ++x) n += ink(At(b, {float(x), float(y)})) ? 1 : 0;
        return n;
    }
    static int Area(const UiRect& rect) { return int(rect.Size().x * rect.Size().y * 0.25f); }
};

TEST_F(Rendered, TheDemoShowsItsBackgroundLitPiecesAndBothLabels) {
    ASSERT_NO_FATAL_FAILURE(Start());
    content::RegisterDemo(engine, nullptr);
    ASSERT_TRUE(engine.scenes.LoadNow(content::kDemoScene));
    const Bitmap shot = Frames(60, "demo.png");
    ASSERT_EQ(shot.width, 540);
    ASSERT_EQ(shot.height, 960);

    // The top corner shows the gradient's top colour (plus a little glow), not a clear colour.
    const RenderSettings* look = RenderSettings::Find(engine);
    ASSERT_NE(look, nullptr);
    const glm::vec3 corner = Mean(shot, {3, 956});
    const glm::vec3 top = look->backgroundTop * 255.0f;
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(corner[c], top[c], 16.0f) << "channel " << c;

    // The red top piece of the first floor: red where it is lit and where it is not, and
    // brighter on its left, where the sun comes from.
    Node* piece = engine.scenes.Active()->Find("Board/Floor1/Stack")->Child(2);
    ASSERT_EQ(piece->tag, "Red");
    Camera* cam = engine.MainCamera();
    // Two points on the round side that faces the camera, to its left and to its right.
    const glm::vec3 centre = piece->Position();
    const glm::vec3 left =
        Mean(shot, glm::vec2(cam->WorldToScreenPoint(centre + glm::vec3(-0.35f, 0.0f, -0.35f))));
    const glm::vec3 right =
        Mean(shot, glm::vec2(cam->WorldToScreenPoint(centre + glm::vec3(0.35f, 0.0f, -0.35f))));
    for (const glm::vec3& c : {left, right}) {
        EXPECT_GT(c.r, c.g + 60.0f);
        EXPECT_GT(c.r, c.b + 60.0f);
    }
    EXPECT_GT(left.r + left.g + left.b, right.r + right.g + right.b + 40.0f);

    // Text is drawn where its labels are: ink on the white panel in both rectangles.
    auto* title = engine.scenes.Active()->Find("Canvas/TopPanel/Title")->GetComponent<UiRect>();
    auto* subtitle = engine.scenes.Active()->Find("Canvas/TopPanel/Subtitle")->GetComponent<UiRect>();
    auto dark = [](glm::u8vec4 p) { return int(p.r) + p.g + p.b < 500; };
    EXPECT_GT(Count(shot, *title, dark), Area(*title) / 30);
    EXPECT_GT(Count(shot, *subtitle, dark), Area(*subtitle) / 50);
    gl::Renderer* renderer = frames.GetRenderer();
    ASSERT_NE(renderer, nullptr);
    EXPECT_TRUE(renderer->Fonts().HasGlyph(U'关') && renderer->Fonts().HasGlyph(U'卡'));
    EXPECT_TRUE(warnings.empty()) << warnings.front();
}

TEST_F(Rendered, AMissingOrBrokenTextureShowsAPlaceholderAndIsLoggedOnce) {
    const auto dir = std::filesystem::path(::testing::TempDir()) /
                     ("stacknest-render-assets-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "Texture");
    Bitmap(8, 8, {40, 200, 90, 255}).WritePng((dir / "Texture" / "Good.png").string());
    std::ofstream(dir / "Texture" / "Broken.png", std::ios::binary) << "\x89PNG\r\n\x1a\n not really";
    engine.app.assetsDir = dir.string();
    ASSERT_NO_FATAL_FAILURE(Start());

    engine.scenes.Register(0, "Pictures", [](Scene& scene) {
        Node* cam = scene.CreateNode("Main Camera");
        cam->tag = "MainCamera";
        cam->AddComponent<Camera>()->clearColor = {0, 0, 0, 1};
        Node* canvas = scene.CreateNode("Canvas");
        canvas->AddComponent<Canvas>();
        const char* names[] = {"Good", "Broken", "Missing"};
        for (int i = 0; i < 3; ++i) {
            Node* n = canvas->CreateChild(names[i]);
            n->AddComponent<UiRect>(glm::vec2(240, 240));
            n->SetLocalPosition({-300.0f + 300.0f * float(i), 0, 0});
            n->AddComponent<Image>()->sprite.texture = names[i];
        }
    });
    ASSERT_TRUE(engine.scenes.LoadNow(0));
    const Bitmap shot = Frames(5, "pictures.png");
    Scene& s = *engine.scenes.Active();
    auto rect = [&](const char* name) {
        return s.Find(std::string("Canvas/") + name)->GetComponent<UiRect>();
    };
    auto magenta = [](glm::u8vec4 p) { return p.r > 240 && p.g < 15 && p.b > 240; };
    auto grey = [](glm::u8vec4 p) { return std::abs(int(p.r) - 128) < 6 && p.r == p.g && p.g == p.b; };
    auto green = [](glm::u8vec4 p) { return p.g > 190 && p.r < 50; };
    EXPECT_GT(Count(shot, *rect("Good"), green), Area(*rect("Good")) * 9 / 10);
    for (const char* bad : {"Broken", "Missing"}) {
        EXPECT_GT(Count(shot, *rect(bad), magenta), Area(*rect(bad)) / 4) << bad;
        EXPECT_GT(Count(shot, *rect(bad), grey), Area(*rect(bad)) / 4) << bad;
    }
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_NE(warnings[0].find("Broken"), std::string::npos);
    EXPECT_NE(warnings[1].find("Missing"), std::string::npos);
    std::filesystem::remove_all(dir);
}

// One start of the demo with its program cache at file: the first frame, what was linked from the
// cache, and every line logged.
struct DemoStart {
    Bitmap shot;
    int fromCache = -1;
    std::vector<std::string> lines;
};
DemoStart StartDemo(const std::filesystem::path& file, const std::string& shotPath) {
    DemoStart out;
    SetLogSink([&out](LogLevel, std::string_view m) { out.lines.emplace_back(m); });
    {
        Engine engine;
        engine.app.assetsDir = (test::BuildTree() / "assets").string();
        SdlPlatform platform{SdlPlatform::Config::Unpaced()};
        FrameSession frames{engine, platform};
        frames.SetProgramCache(file.string());
        EXPECT_TRUE(frames.Start());
        content::RegisterDemo(engine, nullptr);
        EXPECT_TRUE(engine.scenes.LoadNow(content::kDemoScene));
        frames.Step();
        EXPECT_TRUE(frames.Screenshot(shotPath));
        if (const ProgramCache* programs = frames.GetRenderer()->Programs())
            out.fromCache = programs->Found();
    }
    SetLogSink({});
    out.shot.Load(shotPath);
    return out;
}

TEST_F(Rendered, ShadersLinkedFromTheProgramCacheDrawTheSameAndADamagedCacheIsDroppedWithOneLine) {
    const auto dir = std::filesystem::path(::testing::TempDir()) /
                     ("stacknest-program-cache-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "mesa");
    // Mesa hands back program binaries only with its own cache on; an empty one is a first start.
    setenv("MESA_SHADER_CACHE_DIR", (dir / "mesa").c_str(), 1);
    unsetenv("MESA_SHADER_CACHE_DISABLE");
    const auto file = dir / "shader-programs.bin";
    auto logged = [](const DemoStart& s, const char* what) {
        int n = 0;
        for (const std::string& l : s.lines) n += l.find(what) != std::string::npos ? 1 : 0;
        return n;
    };

    const DemoStart first = StartDemo(file, (dir / "first.png").string());
    if (first.fromCache < 0) GTEST_SKIP() << "this driver hands back no program binaries";
    EXPECT_EQ(first.fromCache, 0);
    ASSERT_TRUE(std::filesystem::exists(file));

    const DemoStart second = StartDemo(file, (dir / "second.png").string());
    EXPECT_GE(second.fromCache, 3);  // the interface's, the background's and the lit ones
    EXPECT_EQ(logged(second, "program cache"), 0);
    EXPECT_EQ(second.shot.pixels, first.shot.pixels);

    // A byte of a binary flipped: the checksum finds it, the file goes, the shaders are compiled.
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(ReadWholeFile(file.string(), bytes));
    bytes[bytes.size() / 2] ^= 0x01;
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    const DemoStart damaged = StartDemo(file, (dir / "damaged.png").string());
    EXPECT_EQ(damaged.fromCache, 0);
    EXPECT_EQ(logged(damaged, "program cache"), 1);
    EXPECT_EQ(damaged.shot.pixels, first.shot.pixels);
    const DemoStart mended = StartDemo(file, (dir / "mended.png").string());
    EXPECT_GE(mended.fromCache, 3);
    EXPECT_EQ(logged(mended, "program cache"), 0);

    unsetenv("MESA_SHADER_CACHE_DIR");
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace sn
