/*
 * Turns the scene tree and one camera into a draw list for a backend. Collect empties the old
 * lists, gathers the components that can show, copies the camera and background state, picks the
 * lights, then fills the opaque and transparent lists. The camera fields are set first because
 * culling, sort depths and ribbons read them. Sprites and lines become triangles in gathering
 * order, and a last pass rewrites them in drawing order so that neighbours can merge. Items hold
 * plain pointers to their renderers, so a list is valid only while those components live.
 */
#include "engine/render/RenderList.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "engine/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextureAtlas.h"

namespace sn {

glm::vec3 RenderList::ToLinear(const glm::vec3& c) {
    // Negative channels go to zero first, since squaring would turn -0.5 into 0.25. Values above
    // one are not capped.
    const glm::vec3 k = glm::max(c, glm::vec3(0.0f));
    return k * k;
}

// Empties the lists only; the camera, background and ambient fields keep their last values.
void RenderList::Clear() {
    directional.clear();
    points.clear();
    opaque.clear();
    transparentMeshes.clear();
    colorVertices.clear();
    colorRuns.clear();
    transparent.clear();
}

namespace {

struct Found {
    std::vector<const MeshRenderer*> meshes;
    std::vector<const SpriteRenderer*> sprites;
    std::vector<const LineRenderer*> lines;
    std::vector<const Light*> lights;
    const RenderSettings* settings = nullptr;
};

// What draws, from the tree's registries in hierarchy order (what a walk would have found first
// comes first, so ties sort as they always did).
void Gather(const SceneTree& tree, Found& f) {
    // The mesh test here is what lets Collect dereference m->mesh without checking again.
    for (const MeshRenderer* m : tree.InHierarchyOrder<MeshRenderer>())
        if (m->enabled && m->mesh && !m->mesh->indices.empty()) f.meshes.push_back(m);
    for (const SpriteRenderer* s : tree.InHierarchyOrder<SpriteRenderer>())
        if (s->enabled && s->color.a > 0.0f) f.sprites.push_back(s);
    for (const LineRenderer* l : tree.InHierarchyOrder<LineRenderer>())
        if (l->enabled && l->PositionCount() >= 2) f.lines.push_back(l);
    for (const Light* li : tree.InHierarchyOrder<Light>())
        if (li->enabled && li->intensity > 0.0f) f.lights.push_back(li);
    // The first settings in hierarchy order win; further ones are ignored.
    auto settings = tree.InHierarchyOrder<RenderSettings>();
    if (!settings.empty()) f.settings = settings[0];
}

// Whether a mesh's bounds, moved by its model matrix, lie wholly beyond one side of the view: the
// rasteriser would clip away every triangle after paying for its vertices. A mesh without bounds
// (all at one point) is drawn.
bool OutOfView(const glm::mat4& viewProjection, const glm::mat4& model, const Mesh& mesh) {
    if (mesh.boundsMin == mesh.boundsMax) return false;
    const glm::mat4 toClip = viewProjection * model;
    // For each of the six sides of the view, how many of the box's eight corners lie beyond it.
    // Comparing with w instead of dividing by it keeps the test right for corners behind a
    // perspective camera.
    int beyond[6] = {};
    for (int i = 0; i < 8; ++i) {
        // The bits of i pick the corner: i = 5 (binary 101) takes the largest x, the smallest y
        // and the largest z.
        const glm::vec4 c = toClip * glm::vec4(i & 1 ? mesh.boundsMax.x : mesh.boundsMin.x,
                                               i & 2 ? mesh.boundsMax.y : mesh.boundsMin.y,
                                               i & 4 ? mesh.boundsMax.z : mesh.boundsMin.z, 1.0f);
        for (int axis = 0; axis < 3; ++axis) {
            beyond[axis * 2] += c[axis] < -c.w;
            beyond[axis * 2 + 1] += c[axis] > c.w;
        }
    }
    // All eight corners must be beyond the same side. A box with four corners off the left and
    // four off the right spans the view and is kept.
    return std::any_of(std::begin(beyond), std::end(beyond), [](int n) { return n == 8; });
}

}  // namespace

void RenderList::Collect(Engine& engine, const Camera& camera, const TextureAtlas* atlas) {
    Clear();
    Found f;
    Gather(engine.tree, f);

    const Node& cn = camera.GetNode();
    view = camera.View();
    projection = camera.Projection();
    viewProjection = projection * view;
    eye = cn.Position();
    viewDir = glm::normalize(cn.Forward());
    orthographic = camera.orthographic;
    clearColor = camera.clearColor;
    if (f.settings) {
        gradient = f.settings->gradient;
        backgroundTop = f.settings->backgroundTop;
        backgroundBottom = f.settings->backgroundBottom;
        // Made linear before scaling: 0.5 at intensity 2 gives 0.25 * 2 = 0.5, where scaling first
        // would give 1.
        ambientSky = ToLinear(f.settings->ambientSky) * f.settings->ambientIntensity;
        ambientGround = ToLinear(f.settings->ambientGround) * f.settings->ambientIntensity;
    } else {
        // The background colours keep their earlier values here, as they count only while the
        // gradient is on.
        gradient = false;
        ambientSky = ambientGround = glm::vec3(0.25f);
    }

    // The strongest lights of each kind; the rest are left out.
    std::vector<const Light*> lights = f.lights;
    // Stable, so lights of equal intensity stay in hierarchy order and the same ones make the cut
    // from frame to frame.
    std::stable_sort(lights.begin(), lights.end(),
                     [](auto* a, auto* b) { return a->intensity > b->intensity; });
    for (const Light* l : lights) {
        glm::vec3 color = ToLinear(l->color) * l->intensity;
        // Each kind has its own limit, so a surplus directional light takes no point slot. Every
        // other type is handled as a point light, and one without range is passed over.
        if (l->type == Light::Type::Directional) {
            if (int(directional.size()) < kMaxDirectional)
                directional.push_back({glm::normalize(l->GetNode().Forward()), color});
        } else if (int(points.size()) < kMaxPoint && l->range > 0.0f) {
            points.push_back({l->GetNode().Position(), l->range, color});
        }
    }

    // Depth along the view, not distance from the eye: a point 5 ahead and 3 to the side has depth
    // 5. It is negative behind the eye.
    auto depthOf = [&](const glm::vec3& p) { return glm::dot(p - eye, viewDir); };
    for (const MeshRenderer* m : f.meshes) {
        const glm::mat4& model = m->GetNode().WorldMatrix();
        if (OutOfView(viewProjection, model, *m->mesh)) continue;
        const glm::vec3 centre =
            glm::vec3(model * glm::vec4((m->mesh->boundsMin + m->mesh->boundsMax) * 0.5f, 1.0f));
        if (!m->material.Transparent()) {
            // Front to back, big things last: what is hidden is never shaded. The far side of the
            // bounds sorts a table under its pieces after them.
            const float radius =
                glm::length(glm::vec3(model * glm::vec4(m->mesh->boundsMax - m->mesh->boundsMin, 0.0f)));
            // The length above is the whole diagonal of the bounds, so half of it reaches the far
            // side. A table at depth 10 with diagonal 8 gets key 14 and is drawn after a piece at
            // depth 9 with diagonal 1, key 9.5.
            opaque.push_back({m, model, depthOf(centre) + radius * 0.5f});
            continue;
        }
        transparent.push_back({depthOf(centre), 0, true, uint32_t(transparentMeshes.size())});
        transparentMeshes.push_back({m, model, 0.0f});
    }
    std::sort(opaque.begin(), opaque.end(),
              [](const MeshItem& a, const MeshItem& b) { return a.key < b.key; });

    const glm::vec3 camRight = glm::normalize(cn.Right()), camUp = glm::normalize(cn.Up());
    for (const SpriteRenderer* s : f.sprites) {
        const Node& n = s->GetNode();
        const glm::mat4& m = n.WorldMatrix();
        // The quad's corners relative to the node: pivot (0.5, 0) and size (2, 4) give lo (-1, 0)
        // and hi (1, 4), so the node sits at the middle of the bottom edge.
        const glm::vec2 lo = -s->pivot * s->size, hi = (glm::vec2(1.0f) - s->pivot) * s->size;
        glm::vec3 corners[4];
        const glm::vec2 local[4] = {{lo.x, lo.y}, {hi.x, lo.y}, {hi.x, hi.y}, {lo.x, hi.y}};
        if (s->billboard) {
            const glm::vec3 at = n.Position(), scale = n.LossyScale();
            for (int i = 0; i < 4; ++i)
                corners[i] = at + camRight * (local[i].x * scale.x) + camUp * (local[i].y * scale.y);
        } else {
            for (int i = 0; i < 4; ++i) corners[i] = glm::vec3(m * glm::vec4(local[i], 0.0f, 1.0f));
        }
        glm::vec4 c = Premultiply(s->color);
        // With premultiplied blending, alpha zero leaves what lies behind undimmed, so the colour
        // is purely added.
        if (s->additive) c.a = 0.0f;
        const auto first = uint32_t(colorVertices.size());
        const TextureAtlas::Place* place = atlas ? atlas->Find(s->texture) : nullptr;
        const glm::vec4 r = place ? TextureAtlas::OnPage(*place, s->uvRect) : s->uvRect;
        // v grows downwards while the quad's y grows upwards, so the two lower corners take
        // vBottom.
        const float u0 = r.x, u1 = r.x + r.z, vTop = r.y, vBottom = r.y + r.w;
        ColorVertex v0{corners[0], {u0, vBottom}, c}, v1{corners[1], {u1, vBottom}, c},
            v2{corners[2], {u1, vTop}, c}, v3{corners[3], {u0, vTop}, c};
        colorVertices.insert(colorVertices.end(), {v0, v1, v2, v0, v2, v3});
        transparent.push_back({depthOf(n.Position()), s->sortingOrder, false, uint32_t(colorRuns.size())});
        colorRuns.push_back({place ? place->page : s->texture, s->additive, first, 6});
    }
    for (const LineRenderer* l : f.lines) {
        const auto first = uint32_t(colorVertices.size());
        l->BuildRibbon(eye, viewDir, orthographic, colorVertices);
        const auto count = uint32_t(colorVertices.size()) - first;
        // A ribbon that added no vertices would make the average below divide by zero.
        if (count == 0) continue;
        glm::vec3 centre{0.0f};
        for (uint32_t i = first; i < first + count; ++i) centre += colorVertices[i].position;
        centre /= float(count);
        transparent.push_back({depthOf(centre), 0, false, uint32_t(colorRuns.size())});
        colorRuns.push_back({std::string(), false, first, count});
    }
    std::stable_sort(transparent.begin(), transparent.end(),
                     [](const TransparentItem& a, const TransparentItem& b) {
                         // Farthest first, then the lower order, so a higher order covers at equal
                         // depth. Meshes and lines count as order 0, and full ties stay as added:
                         // meshes, sprites, lines.
                         if (a.depth != b.depth) return a.depth > b.depth;
                         return a.order < b.order;
                     });
    // Lay the sprites and lines out again in drawing order, so that neighbours with one texture
    // become one run (one draw) while the order stays as sorted.
    std::vector<ColorVertex> laidOut;
    laidOut.reserve(colorVertices.size());
    std::vector<ColorRun> runs;
    std::vector<TransparentItem> items;
    items.reserve(transparent.size());
    for (const TransparentItem& t : transparent) {
        if (t.isMesh) {
            items.push_back(t);
            continue;
        }
        const ColorRun& run = colorRuns[t.index];
        const auto first = uint32_t(laidOut.size());
        laidOut.insert(laidOut.end(), colorVertices.begin() + run.first,
                       colorVertices.begin() + run.first + run.count);
        // Only the item just before may be joined, so a mesh or another texture between two runs
        // keeps them apart: A, A, B, A becomes A (12 vertices), B (6), A (6). The vertices were
        // appended right behind the last run's, so raising its count is enough.
        if (!items.empty() && !items.back().isMesh) {
            ColorRun& last = runs[items.back().index];
            if (last.texture == run.texture && last.additive == run.additive) {
                last.count += run.count;
                continue;
            }
        }
        items.push_back({t.depth, t.order, false, uint32_t(runs.size())});
        runs.push_back({run.texture, run.additive, first, run.count});
    }
    colorVertices.swap(laidOut);
    colorRuns.swap(runs);
    transparent.swap(items);
}

}  // namespace sn
