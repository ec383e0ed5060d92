#pragma once
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/render/Bitmap.h"
#include "engine/render/FontSet.h"
#include "engine/render/Material.h"
#include "engine/render/ProgramCache.h"
#include "engine/render/RenderList.h"
#include "engine/render/TextureAtlas.h"
#include "engine/render/UiBatch.h"
#include "engine/render/gl/GlApi.h"
#include "engine/render/gl/GlProgram.h"
#include "engine/render/gl/TextureCache.h"

namespace sn {
class Engine;
class Mesh;
}  // namespace sn

namespace sn::gl {

// Draws an engine's scenes with GLES 3.0: the background, lit opaque meshes, transparent things
// back to front, then the interface. Needs a current context.
class Renderer {
  public:
    struct Stats {
        int drawCalls = 0;
        int triangles = 0;
        int interfaceDraws = 0;  // of drawCalls, the interface's
    };

    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Loads the GL functions and builds the shaders; false (logged) when the context cannot.
    // Textures come from <assetsDir>/Texture, the interface font from <assetsDir>/Font/ui.ttf,
    // with a system CJK font behind it for anything it lacks. With a programCache file, linked
    // programs are kept there for the next start, where the driver can hand them back.
    bool Init(GetProcAddress getProc, const std::string& assetsDir, const std::string& programCache = {});
    void Render(Engine& engine, int width, int height);
    // The frame just drawn (before it is shown), rows top to bottom.
    Bitmap ReadPixels(int width, int height);
    void Finish();

    const Stats& LastStats() const { return stats_; }
    TextureCache& Textures() { return textures_; }
    FontSet& Fonts() { return fonts_; }
    const std::string& Describe() const { return description_; }
    // nullptr without a program cache (none asked for, or the driver gives no binaries).
    const ProgramCache* Programs() const { return programs_.get(); }

  private:
    struct GpuMesh {
        std::weak_ptr<const Mesh> source;
        GLuint vao = 0, vbo = 0, ibo = 0, paint = 0;  // paint: 0 for a mesh with none
        GLsizei count = 0;
    };
    static void Release(GpuMesh& mesh);
    const GpuMesh* MeshFor(const std::shared_ptr<const Mesh>& mesh);
    void PurgeMeshes();
    void DrawBackground(int width, int height);
    // Built when first drawn: the loading screen has none.
    bool BackgroundReady();
    void SetColorFrameUniforms();
    // Draws items that share a mesh and a material (but for colour) as one instanced draw.
    void DrawMeshes(const RenderList::MeshItem* items, size_t count);
    std::vector<float> instances_;
    std::unordered_map<const Mesh*, float> groupKey_;  // nearest drawing key of each mesh this frame
    // Model matrix, normal matrix, colour, glow and highlight strength.
    static constexpr size_t kInstanceFloats = 16 + 9 + 4 + 4;
    void DrawColorRun(const RenderList::ColorRun& run);
    void DrawUi(Engine& engine);
    void UploadAtlas();
    void StreamColor(GLuint vao, GLuint vbo, size_t& capacity, const std::vector<ColorVertex>& vertices);

    // The lit program made for one set of light counts and one kind of material.
    struct LitProgram {
        GlProgram program;
        GLint shininess = -1;
        uint64_t frameSet = 0;  // the frame its scene-wide uniforms were last set for
        bool valid = false;
    };
    LitProgram* Lit(const Material& material, bool painted);
    void UseLit(LitProgram& lit);

    GlProgram color_, background_;
    bool backgroundTried_ = false, colorChecked_ = false;
    std::unique_ptr<ProgramCache> programs_;
    uint64_t saveProgramsAt_ = 0;  // the frame at which new programs are written out
    std::unordered_map<int, std::unique_ptr<LitProgram>> lits_;
    LitProgram* currentLit_ = nullptr;
    TextureAtlas pictures_;
    TextureCache textures_;
    FontSet fonts_;
    RenderList list_;
    UiBatch ui_;
    std::unordered_map<const Mesh*, GpuMesh> meshes_;
    GLuint emptyVao_ = 0;
    GLuint colorVao_ = 0, colorVbo_ = 0, uiVao_ = 0, uiVbo_ = 0, instanceVbo_ = 0;
    size_t colorCapacity_ = 0, uiCapacity_ = 0;
    GLuint atlas_ = 0;
    int atlasSize_ = 0;
    uint32_t atlasGeneration_ = 0;
    uint64_t frame_ = 0;
    Stats stats_;
    std::string description_;
    bool ready_ = false;
};

}  // namespace sn::gl
