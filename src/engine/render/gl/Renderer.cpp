/*
 * Draws one frame at a time from the lists gathered for the camera and the interface. Init loads
 * the GL functions and must succeed before anything is drawn; Render then clears, draws opaque
 * meshes in instanced batches, the gradient behind them, transparent items in list order, and the
 * interface on top. Meshes are uploaded when first drawn, and lit programs are compiled when a new
 * mix of lights and material turns up. The passes share GL state, so each sets what it needs, and
 * currentLit_ must be null whenever a program other than a lit one is in use.
 */
#include "engine/render/gl/Renderer.h"

#include <filesystem>
#include <tuple>

#include <fmt/format.h>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/gl/Shaders.h"

namespace sn::gl {

namespace {
constexpr const char* kSystemCjkFont = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

// Records the layout in the bound vertex array, reading from the bound array buffer, so both must
// be bound first. Locations 0, 1 and 2 follow the order of names given to color_.Start.
void ColorLayout() {
    const auto stride = GLsizei(sizeof(ColorVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(ColorVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(ColorVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(ColorVertex, color)));
}
}  // namespace

Renderer::Renderer() = default;

Renderer::~Renderer() {
    if (!ready_) return;
    for (auto& [key, m] : meshes_) Release(m);
    GLuint vaos[] = {emptyVao_, colorVao_, uiVao_};
    glDeleteVertexArrays(3, vaos);
    GLuint buffers[] = {colorVbo_, uiVbo_, instanceVbo_};
    glDeleteBuffers(3, buffers);
    if (atlas_) glDeleteTextures(1, &atlas_);
    textures_.Clear();
    // Catches programs whose delayed save in Render had not come due yet.
    if (programs_) programs_->Save();
}

bool Renderer::Init(GetProcAddress getProc, const std::string& assetsDir, const std::string& programCache) {
    const char* missing = "";
    if (!LoadFunctions(getProc, &missing)) {
        LogErrorF("the GL driver lacks {}", missing);
        return false;
    }
    auto str = [](GLenum e) {
        const GLubyte* s = glGetString(e);
        return s ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
    };
    description_ = str(GL_RENDERER) + ", " + str(GL_VERSION);
    if (!programCache.empty() && HasProgramBinaries()) {
        // A program binary is only good for the driver that made it, so the driver's vendor,
        // renderer and versions go to the cache along with the path.
        programs_ = std::make_unique<ProgramCache>(
            programCache, str(GL_VENDOR) + "\n" + description_ + "\n" + str(GL_SHADING_LANGUAGE_VERSION));
        programs_->Load();
    }
    // Checked at the first frame: the loading screen's files are read meanwhile.
    color_.Start(shaders::kColorVertex, shaders::kColorFragment, "aPosition,aUv,aColor", programs_.get());
    // The background is drawn without vertex attributes, so it gets a vertex array with none
    // enabled.
    glGenVertexArrays(1, &emptyVao_);
    glGenVertexArrays(1, &colorVao_);
    glGenBuffers(1, &colorVbo_);
    glBindVertexArray(colorVao_);
    glBindBuffer(GL_ARRAY_BUFFER, colorVbo_);
    ColorLayout();
    // Must exist before the first MeshFor, which ties each mesh's vertex array to this one shared
    // buffer.
    glGenBuffers(1, &instanceVbo_);
    glGenVertexArrays(1, &uiVao_);
    glGenBuffers(1, &uiVbo_);
    glBindVertexArray(uiVao_);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
    ColorLayout();
    glBindVertexArray(0);

    textures_.SetRoot(assetsDir + "/Texture");
    pictures_.Load(assetsDir + "/Texture/Atlas.json");
    textures_.SetAtlas(&pictures_);
    const std::string uiFont = assetsDir + "/Font/ui.ttf";
    std::error_code ec;
    if (std::filesystem::exists(uiFont, ec))
        fonts_.AddFont(uiFont);
    else
        LogInfoF("no interface font at {} yet; using {}", uiFont, kSystemCjkFont);
    fonts_.AddFont(kSystemCjkFont, 0, true);
    ready_ = true;
    return true;
}

void Renderer::Release(GpuMesh& m) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ibo);
    if (m.paint) glDeleteBuffers(1, &m.paint);
}

// Finds the GPU copy by the mesh's address and uploads it on first use. An address can be reused
// after a mesh is freed, so the weak pointer must still lead to the very same mesh for the copy to
// count. The returned pointer stays good while other meshes are added, since unordered_map does
// not move its elements, but not after PurgeMeshes erases the entry.
const Renderer::GpuMesh* Renderer::MeshFor(const std::shared_ptr<const Mesh>& mesh) {
    auto it = meshes_.find(mesh.get());
    if (it != meshes_.end()) {
        if (it->second.source.lock() == mesh) return &it->second;
        // Another mesh now lives where a freed one was: build it afresh.
        Release(it->second);
        meshes_.erase(it);
    }
    GpuMesh g;
    g.source = mesh;
    g.count = GLsizei(mesh->indices.size());
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.vbo);
    glGenBuffers(1, &g.ibo);
    // Bound before the buffers: the index buffer binding is stored in the vertex array, and
    // DrawMeshes binds nothing but the vertex array to get it back.
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(mesh->vertices.size() * sizeof(MeshVertex)),
                 mesh->vertices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(mesh->indices.size() * sizeof(uint32_t)),
                 mesh->indices.data(), GL_STATIC_DRAW);
    const auto stride = GLsizei(sizeof(MeshVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
    // Per instance: the model matrix (4 columns), the normal matrix (3), the colour, and the glow
    // with the highlight's strength.
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    const auto instanceStride = GLsizei(kInstanceFloats * sizeof(float));
    // These sizes add up to 33, which is kInstanceFloats, and must match the order in which
    // DrawMeshes writes its floats. The colour, for example, is a = 7: location 10, starting after
    // 4 * 4 + 3 * 3 = 25 floats, at byte 100.
    const GLint sizes[] = {4, 4, 4, 4, 3, 3, 3, 4, 4};
    size_t offset = 0;
    for (GLuint a = 0; a < 9; ++a) {
        glEnableVertexAttribArray(3 + a);
        glVertexAttribPointer(3 + a, sizes[a], GL_FLOAT, GL_FALSE, instanceStride,
                              reinterpret_cast<void*>(offset * sizeof(float)));
        // Moves these attributes on once per instance rather than once per vertex.
        glVertexAttribDivisor(3 + a, 1);
        offset += size_t(sizes[a]);
    }
    // Paint counts only with one entry for each vertex. Otherwise g.paint stays 0, locations 12
    // and 13 stay disabled, and DrawMeshes asks for the unpainted program.
    if (!mesh->paint.empty() && mesh->paint.size() == mesh->vertices.size()) {
        glGenBuffers(1, &g.paint);
        glBindBuffer(GL_ARRAY_BUFFER, g.paint);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(mesh->paint.size() * sizeof(MeshPaint)), mesh->paint.data(),
                     GL_STATIC_DRAW);
        const auto paintStride = GLsizei(sizeof(MeshPaint));
        glEnableVertexAttribArray(12);
        glVertexAttribPointer(12, 4, GL_FLOAT, GL_FALSE, paintStride,
                              reinterpret_cast<void*>(offsetof(MeshPaint, color)));
        glEnableVertexAttribArray(13);
        glVertexAttribPointer(13, 4, GL_FLOAT, GL_FALSE, paintStride,
                              reinterpret_cast<void*>(offsetof(MeshPaint, glowShine)));
    }
    return &(meshes_[mesh.get()] = g);
}

// Frees the GPU copies of meshes that no longer exist. Nothing tells the renderer when a mesh
// dies, so Render calls this now and then, after its draws.
void Renderer::PurgeMeshes() {
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (!it->second.source.expired()) {
            ++it;
            continue;
        }
        Release(it->second);
        it = meshes_.erase(it);
    }
}

void Renderer::StreamColor(GLuint vao, GLuint vbo, size_t& capacity,
                           const std::vector<ColorVertex>& vertices) {
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    const size_t bytes = vertices.size() * sizeof(ColorVertex);
    // Grows by half as much again, with a floor of 64 KiB, and does not shrink: 10,000 bytes give
    // a store of 65,536, and 100,000 bytes give 150,000.
    if (bytes > capacity) capacity = std::max(bytes + bytes / 2, size_t(64 * 1024));
    // A fresh store each frame, so the driver never waits for the previous frame's draws.
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(capacity), nullptr, GL_STREAM_DRAW);
    if (bytes) glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), vertices.data());
}

// Tries the build once and remembers the outcome. After a failure Render also clears the colour,
// and DrawBackground returns early.
bool Renderer::BackgroundReady() {
    if (!backgroundTried_) {
        backgroundTried_ = true;
        std::string error;
        if (!background_.Build(shaders::kBackgroundVertex, shaders::kBackgroundFragment, "", error,
                               programs_.get()))
            LogErrorF("the background shader does not build ({}); the clear colour shows instead", error);
    }
    return background_.Valid();
}

void Renderer::DrawBackground(int width, int height) {
    if (!BackgroundReady()) return;
    // Tested against the depth the opaque meshes left, but writing none, so transparent items
    // drawn later are hidden by meshes alone.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    background_.Use();
    // UseLit skips glUseProgram when currentLit_ matches. Left set, it would send the next mesh's
    // uniforms and draw to the background program.
    currentLit_ = nullptr;
    background_.Set("uTop", list_.backgroundTop);
    background_.Set("uBottom", list_.backgroundBottom);
    // The longer side becomes 1: 1920 x 1080 gives (1, 0.5625). The floor of 1 avoids dividing by
    // zero for an empty view.
    const float m = float(std::max(1, std::max(width, height)));
    background_.Set("uAspect", glm::vec2(float(width) / m, float(height) / m));
    glUniform2i(background_.Uniform("uGrid"), shaders::kBackgroundColumns, shaders::kBackgroundRows);
    glBindVertexArray(emptyVao_);
    const int cells = shaders::kBackgroundColumns * shaders::kBackgroundRows;
    // Six vertices make the two triangles of each cell. No attribute is enabled, so the vertex
    // shader has to place them by itself.
    glDrawArrays(GL_TRIANGLES, 0, cells * 6);
    ++stats_.drawCalls;
    stats_.triangles += cells * 2;
}

Renderer::LitProgram* Renderer::Lit(const Material& material, bool painted) {
    // Built on first use: the first frame with a new set of lights pays for one compile.
    const int directional = int(list_.directional.size()), points = int(list_.points.size());
    const bool textured = !material.texture.empty(), specular = material.specular > 0.0f;
    // Unlit wins over vertex lighting, so a material with both flags shares the plain unlit
    // program.
    const bool vertexLit = material.vertexLit && !material.unlit;
    // Packs the variant into one number: 2 directional and 3 point lights, painted and textured,
    // give 2000 + 300 + 16 + 2 = 2318. The flags add up to 31 at most, below the hundreds where
    // the point count starts, and up to 9 points stay clear of the thousands.
    const int key = directional * 1000 + points * 100 + (painted ? 16 : 0) + (vertexLit ? 8 : 0) +
                    (specular ? 4 : 0) + (textured ? 2 : 0) + (material.unlit ? 1 : 0);
    auto& slot = lits_[key];
    // A slot that failed to build stays in the map with valid false, so the failure is logged once
    // and not compiled again for every draw.
    if (slot) return slot->valid ? slot.get() : nullptr;
    slot = std::make_unique<LitProgram>();
    const std::string defines = fmt::format(
        "#version 300 es\nprecision highp float;\n#define DIRECTIONAL {}\n#define POINTS {}\n#define "
        "SPECULAR "
        "{}\n#define TEXTURED {}\n#define UNLIT {}\n#define VERTEX_LIT {}\n#define PAINTED {}\n",
        directional, points, specular ? 1 : 0, textured ? 1 : 0, material.unlit ? 1 : 0, vertexLit ? 1 : 0,
        painted ? 1 : 0);
    // The lighting goes with the stage that runs it.
    const char* vertexLighting = vertexLit ? shaders::kLighting : "";
    const char* fragmentLighting = vertexLit || material.unlit ? "" : shaders::kLighting;
    const std::string vertex = defines + vertexLighting + shaders::kLitVertexBody;
    const std::string fragment = defines + fragmentLighting + shaders::kLitFragmentBody;
    std::string error;
    if (!slot->program.Build(
            vertex.c_str(), fragment.c_str(),
            "aPosition,aNormal,aUv,aModel0,aModel1,aModel2,aModel3,aNormal0,aNormal1,aNormal2,aColor,"
            "aGlowSpecular,aPaint,aPaintGlowShine",
            error, programs_.get())) {
        LogErrorF("the lit shader does not build ({} directional, {} point lights): {}", directional, points,
                  error);
        return nullptr;
    }
    GlProgram& p = slot->program;
    slot->shininess = p.Uniform("uShininess");
    // glUniform acts on the program in use, so it is made current before the sampler is set. Unit
    // 0 is the one Render makes active, and the setting lasts as long as the program.
    p.Use();
    p.Set("uTexture", 0);
    currentLit_ = nullptr;
    slot->valid = true;
    return slot.get();
}

// Makes the program current and gives it the scene's uniforms once a frame. A program keeps its
// uniforms while others are in use, so later batches in the same frame can skip them. Render
// raises frame_ before drawing, so a new program's frameSet of 0 never matches.
void Renderer::UseLit(LitProgram& lit) {
    if (currentLit_ != &lit) {
        lit.program.Use();
        currentLit_ = &lit;
    }
    if (lit.frameSet == frame_) return;
    lit.frameSet = frame_;
    GlProgram& p = lit.program;
    p.Set("uViewProjection", list_.viewProjection);
    p.Set("uEye", list_.eye);
    p.Set("uViewDir", list_.viewDir);
    p.Set("uOrthographic", list_.orthographic ? 1 : 0);
    p.Set("uAmbientSky", list_.ambientSky);
    p.Set("uAmbientGround", list_.ambientGround);
    // The list must hold no more than kMaxDirectional and kMaxPoint lights, the sizes of the
    // arrays here.
    glm::vec3 dirs[RenderList::kMaxDirectional]{}, dirColors[RenderList::kMaxDirectional]{};
    for (size_t i = 0; i < list_.directional.size(); ++i) {
        dirs[i] = list_.directional[i].direction;
        dirColors[i] = list_.directional[i].color;
    }
    const auto nd = GLsizei(list_.directional.size()), np = GLsizei(list_.points.size());
    if (nd > 0) {
        glUniform3fv(p.Uniform("uDirectionalDir"), nd, &dirs[0].x);
        glUniform3fv(p.Uniform("uDirectionalColor"), nd, &dirColors[0].x);
    }
    glm::vec4 posRange[RenderList::kMaxPoint]{};
    glm::vec3 pointColors[RenderList::kMaxPoint]{};
    for (size_t i = 0; i < list_.points.size(); ++i) {
        const float r = list_.points[i].range;
        // A range of 10, for example, is sent as 0.01.
        posRange[i] = glm::vec4(list_.points[i].position, 1.0f / (r * r));  // the shader wants 1 / range^2
        pointColors[i] = list_.points[i].color;
    }
    if (np > 0) {
        glUniform4fv(p.Uniform("uPointPositionRange"), np, &posRange[0].x);
        glUniform3fv(p.Uniform("uPointColor"), np, &pointColors[0].x);
    }
}

// Needed again each frame, because DrawUi uses the same program and leaves its own projection, UV
// scale and coverage in it.
void Renderer::SetColorFrameUniforms() {
    color_.Use();
    currentLit_ = nullptr;
    color_.Set("uViewProjection", list_.viewProjection);
    color_.Set("uUvScale", glm::vec2(1.0f));
    color_.Set("uCoverage", 0);
}

// The mesh, texture, shininess and program are all taken from the first item, so the caller must
// pass items for which SameBatch holds, or a single one. If the mesh has no indices or its program
// did not build, nothing is drawn.
void Renderer::DrawMeshes(const RenderList::MeshItem* items, size_t count) {
    if (count == 0) return;
    const GpuMesh* g = MeshFor(items[0].renderer->mesh);
    const Material& m = items[0].renderer->material;
    if (!g || g->count == 0) return;
    LitProgram* lit = Lit(m, g->paint != 0);
    if (!lit) return;
    UseLit(*lit);
    instances_.clear();
    for (size_t i = 0; i < count; ++i) {
        const glm::mat4& model = items[i].model;
        // The inverse transpose keeps normals at right angles to surfaces under uneven scale: a
        // scale of (2, 1, 1) gives factors of (0.5, 1, 1).
        const glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(model)));
        const Material& material = items[i].renderer->material;
        const glm::vec4& colour = material.color;
        const glm::vec3 c = RenderList::ToLinear(glm::vec3(colour));
        const glm::vec3& glow = material.emissive;
        // Each item adds 16 + 9 + 8 = 33 floats. glm stores matrices by column, which is how the
        // attributes in MeshFor read them.
        instances_.insert(instances_.end(), &model[0][0], &model[0][0] + 16);
        instances_.insert(instances_.end(), &normal[0][0], &normal[0][0] + 9);
        instances_.insert(instances_.end(),
                          {c.r, c.g, c.b, colour.a, glow.r, glow.g, glow.b, material.specular});
    }
    // The vertex arrays refer to this buffer by name, so new contents reach every mesh without
    // setting the attributes again.
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(instances_.size() * sizeof(float)), instances_.data(),
                 GL_STREAM_DRAW);
    glBindVertexArray(g->vao);
    // Shininess does not travel with the instances, so it is set for each draw; Kind keeps items
    // with different values in separate batches.
    glUniform1f(lit->shininess, std::max(1.0f, m.shininess));
    if (!m.texture.empty()) glBindTexture(GL_TEXTURE_2D, textures_.Get(m.texture).id);
    glDrawElementsInstanced(GL_TRIANGLES, g->count, GL_UNSIGNED_INT, nullptr, GLsizei(count));
    ++stats_.drawCalls;
    stats_.triangles += int(count) * (g->count / 3);
}

namespace {

// The part of a material that is the program and its uniforms; colour, glow and highlight
// strength travel with each instance.
auto Kind(const Material& m) {
    // Specular counts only as on or off, which is what picks the program: strengths of 0.2 and 0.8
    // can share a draw, 0 and 0.2 cannot. The opaque sort orders by this tuple as well, so
    // whatever separates batches also separates neighbours there.
    return std::make_tuple(m.unlit, m.vertexLit, m.specular > 0.0f, m.shininess);
}

// Meshes that can share one draw: the same mesh, texture and kind of material.
bool SameBatch(const RenderList::MeshItem& a, const RenderList::MeshItem& b) {
    const MeshRenderer& x = *a.renderer;
    const MeshRenderer& y = *b.renderer;
    return x.mesh == y.mesh && x.material.texture == y.material.texture &&
           Kind(x.material) == Kind(y.material);
}

}  // namespace

// The run's first and count are vertices in the buffer filled by StreamColor. The caller must
// already have color_ in use and colorVao_ bound.
void Renderer::DrawColorRun(const RenderList::ColorRun& run) {
    glBindTexture(GL_TEXTURE_2D, textures_.Get(run.texture).id);
    glDrawArrays(GL_TRIANGLES, GLint(run.first), GLsizei(run.count));
    ++stats_.drawCalls;
    stats_.triangles += int(run.count / 3);
}

void Renderer::UploadAtlas() {
    GlyphAtlas& a = fonts_.Atlas();
    int first = 0, end = 0;
    if (!atlas_) glGenTextures(1, &atlas_);
    glBindTexture(GL_TEXTURE_2D, atlas_);
    // The atlas has one byte per pixel, so its rows need not be a multiple of 4 bytes, the
    // alignment GL assumes by default.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // A new size or generation replaces the whole texture; otherwise just the changed rows are
    // sent.
    if (atlasSize_ != a.Size() || atlasGeneration_ != a.Generation()) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, a.Size(), a.Size(), 0, GL_RED, GL_UNSIGNED_BYTE,
                     a.Pixels().data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        atlasSize_ = a.Size();
        atlasGeneration_ = a.Generation();
        // The full upload has already covered these rows. Taking them here keeps the next call
        // from sending them again.
        a.TakeDirtyRows(first, end);
    } else if (a.TakeDirtyRows(first, end)) {
        // The rows run from first up to but not including end: 10 and 14 send four rows, starting
        // 10 * Size() bytes into the pixels.
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, first, a.Size(), end - first, GL_RED, GL_UNSIGNED_BYTE,
                        a.Pixels().data() + size_t(first) * size_t(a.Size()));
    }
}

void Renderer::DrawUi(Engine& engine) {
    ui_.Build(engine, &fonts_, &pictures_);
    textures_.FillAtlas();
    if (ui_.vertices.empty()) return;
    // Comes after Build, which is handed the fonts, so that glyphs added there are in the texture
    // before the draws below. It also sets atlasSize_, which the glyph UV scale needs.
    UploadAtlas();
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // The source is added at full strength, so the shader's colour must already be multiplied by
    // its alpha.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    color_.Use();
    currentLit_ = nullptr;
    StreamColor(uiVao_, uiVbo_, uiCapacity_, ui_.vertices);
    // No pass has the number -1, so the first draw always sets its projection. The false below
    // matches the coverage and scale set just after it.
    int pass = -1;
    bool glyphs = false;
    color_.Set("uCoverage", 0);
    color_.Set("uUvScale", glm::vec2(1.0f));
    for (const UiBatch::Draw& d : ui_.draws) {
        if (d.pass != pass) {
            pass = d.pass;
            color_.Set("uViewProjection", ui_.passes[size_t(pass)].viewProjection);
        }
        if (d.glyphs != glyphs) {
            glyphs = d.glyphs;
            color_.Set("uCoverage", glyphs ? 1 : 0);
            // Glyph UVs are in atlas pixels and are scaled to 0..1 here: in an atlas 1024 wide,
            // 512 becomes 0.5. Picture UVs are used as they are.
            color_.Set("uUvScale",
                       glyphs ? glm::vec2(1.0f / float(std::max(1, atlasSize_))) : glm::vec2(1.0f));
        }
        glBindTexture(GL_TEXTURE_2D, glyphs ? atlas_ : textures_.Get(d.texture).id);
        glDrawArrays(GL_TRIANGLES, GLint(d.first), GLsizei(d.count));
        ++stats_.drawCalls;
        ++stats_.interfaceDraws;
        stats_.triangles += int(d.count / 3);
    }
}

// Draws the whole frame into the bound framebuffer. Without a main camera the world is skipped,
// but the screen is still cleared and the interface drawn.
void Renderer::Render(Engine& engine, int width, int height) {
    if (!ready_) return;
    if (!colorChecked_) {
        colorChecked_ = true;
        std::string error;
        if (!color_.Ready(error)) {
            LogErrorF("the interface shader does not build; nothing can be drawn: {}", error);
            // From here on Render, ReadPixels and Finish do nothing.
            ready_ = false;
            return;
        }
        color_.Use();
        color_.Set("uTexture", 0);
    }
    stats_ = Stats();
    ++frame_;
    fonts_.BeginFrame();
    glViewport(0, 0, width, height);
    // glClear obeys the write masks, and DrawUi leaves depth writes off, so without this the next
    // frame would keep the old depth.
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glActiveTexture(GL_TEXTURE0);
    Camera* cam = engine.MainCamera();
    if (cam) list_.Collect(engine, *cam, &pictures_);
    textures_.FillAtlas();
    const glm::vec4 clear = cam ? cam->clearColor : glm::vec4(0.08f, 0.08f, 0.1f, 1.0f);
    glClearColor(clear.r, clear.g, clear.b, 1.0f);
    glClearDepthf(1.0f);
    // A gradient background covers every pixel the world leaves, so only depth needs clearing.
    glClear(cam && list_.gradient && BackgroundReady() ? GL_DEPTH_BUFFER_BIT
                                                       : GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (cam) {
        SetColorFrameUniforms();
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        // The camera's view is left-handed: faces wound counter-clockwise in the world appear
        // clockwise on the screen.
        glFrontFace(GL_CW);
        // Opaque meshes in batches: meshes of one kind stand together, and the kinds go in the
        // order of their nearest item, so what is in front still tends to be drawn first.
        groupKey_.clear();
        // Finds the smallest key among each mesh's items. If mesh A has keys 9 and 2 and mesh B
        // has 5, both of A's items go before B's, because A's nearest is 2.
        for (const auto& item : list_.opaque) {
            auto [it, fresh] = groupKey_.try_emplace(item.renderer->mesh.get(), item.key);
            if (!fresh) it->second = std::min(it->second, item.key);
        }
        std::stable_sort(list_.opaque.begin(), list_.opaque.end(), [this](const auto& a, const auto& b) {
            const Mesh* ma = a.renderer->mesh.get();
            const Mesh* mb = b.renderer->mesh.get();
            if (ma != mb) {
                const float ka = groupKey_[ma], kb = groupKey_[mb];
                // With equal keys the address decides, so that the items of two such meshes do not
                // mix and break up their batches.
                return ka != kb ? ka < kb : ma < mb;
            }
            const Material& x = a.renderer->material;
            const Material& y = b.renderer->material;
            if (x.texture != y.texture) return x.texture < y.texture;
            return Kind(x) < Kind(y);
        });
        // Each pass takes the longest run that matches its first item: items a, a, b become a draw
        // of two instances and a draw of one.
        for (size_t i = 0; i < list_.opaque.size();) {
            size_t j = i + 1;
            while (j < list_.opaque.size() && SameBatch(list_.opaque[i], list_.opaque[j])) ++j;
            DrawMeshes(&list_.opaque[i], j - i);
            i = j;
        }
        // After the opaque meshes, so the depth test can reject the pixels they cover, and before
        // the transparent items, which blend over it.
        if (list_.gradient) DrawBackground(width, height);

        if (!list_.transparent.empty()) {
            glEnable(GL_BLEND);
            glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            // Transparent items are tested against the opaque depth but write none, so they do not
            // hide one another.
            glDepthMask(GL_FALSE);
            StreamColor(colorVao_, colorVbo_, colorCapacity_, list_.colorVertices);
            // Remembers which state is set, so that neighbours of the same sort do not set it
            // again. It starts at None because the background pass may have turned culling off.
            enum class Bound { None, Lit, Color } bound = Bound::None;
            for (const auto& t : list_.transparent) {
                if (t.isMesh) {
                    if (bound != Bound::Lit) {
                        glEnable(GL_CULL_FACE);
                        bound = Bound::Lit;
                    }
                    // One item per draw: grouping equal meshes would break the order the list puts
                    // them in, and blending depends on that order.
                    DrawMeshes(&list_.transparentMeshes[t.index], 1);
                } else {
                    if (bound != Bound::Color) {
                        // A mesh drawn in between has changed both the program and the vertex
                        // array, so both are restored before the next colour run.
                        color_.Use();
                        currentLit_ = nullptr;
                        glDisable(GL_CULL_FACE);
                        glBindVertexArray(colorVao_);
                        bound = Bound::Color;
                    }
                    DrawColorRun(list_.colorRuns[t.index]);
                }
            }
        }
    }
    DrawUi(engine);
    // Keeps an index buffer bound after this from being recorded in the vertex array used last.
    glBindVertexArray(0);
    if (frame_ % 600 == 0) PurgeMeshes();
    // New programs come in bursts as a scene first draws: written once the burst is over.
    if (programs_ && programs_->Changed()) {
        // The wait starts at the first change and is not extended: a change seen in frame 50 is
        // saved in frame 170, along with programs added meanwhile. 0 means no save is due, and
        // frame_ + 120 can't be 0.
        if (saveProgramsAt_ == 0) saveProgramsAt_ = frame_ + 120;
        if (frame_ >= saveProgramsAt_) {
            programs_->Save();
            saveProgramsAt_ = 0;
        }
    }
}

Bitmap Renderer::ReadPixels(int width, int height) {
    Bitmap b(width, height);
    if (!ready_ || b.Empty()) return b;
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, b.pixels.data());
    // GL returns the bottom row first, while the bitmap is wanted from the top down.
    b.FlipRows();
    // Blending also changes the framebuffer's alpha, so every fourth byte is set to 255 to make
    // the picture opaque.
    for (size_t i = 3; i < b.pixels.size(); i += 4) b.pixels[i] = 255;
    return b;
}

void Renderer::Finish() {
    // Blocks until the GL commands issued so far have completed.
    if (ready_) glFinish();
}

}  // namespace sn::gl
