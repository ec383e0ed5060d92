#pragma once
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/ColorVertex.h"

namespace sn {

class Engine;
class Camera;
class MeshRenderer;
class TextureAtlas;

// What one camera sees in a frame, gathered from the scene, ready for a backend to draw: opaque
// meshes, then everything transparent back to front, with the lights and the background.
class RenderList {
  public:
    static constexpr int kMaxDirectional = 2;
    static constexpr int kMaxPoint = 8;

    struct MeshItem {
        const MeshRenderer* renderer = nullptr;
        glm::mat4 model{1.0f};
        float key = 0.0f;  // drawing order of opaque meshes
    };
    // A run of unlit triangles in `colorVertices` (sprites and lines).
    struct ColorRun {
        std::string texture;
        bool additive = false;
        uint32_t first = 0, count = 0;
    };
    struct TransparentItem {
        float depth = 0.0f;  // distance along the view; larger is drawn first
        int order = 0;
        bool isMesh = false;
        uint32_t index = 0;  // into transparentMeshes or colorRuns
    };
    struct DirectionalLight {
        glm::vec3 direction{0, 0, 1};  // the way the light travels
        glm::vec3 color{1.0f};         // linear, times intensity
    };
    struct PointLight {
        glm::vec3 position{0.0f};
        float range = 10.0f;
        glm::vec3 color{1.0f};
    };

    glm::mat4 view{1.0f}, projection{1.0f}, viewProjection{1.0f};
    glm::vec3 eye{0.0f}, viewDir{0, 0, 1};
    bool orthographic = true;
    glm::vec4 clearColor{0.0f, 0.0f, 0.0f, 1.0f};
    bool gradient = false;
    glm::vec3 backgroundTop{0.0f}, backgroundBottom{0.0f};
    glm::vec3 ambientSky{0.0f}, ambientGround{0.0f};  // linear
    std::vector<DirectionalLight> directional;
    std::vector<PointLight> points;

    std::vector<MeshItem> opaque;
    std::vector<MeshItem> transparentMeshes;
    std::vector<ColorVertex> colorVertices;
    std::vector<ColorRun> colorRuns;
    std::vector<TransparentItem> transparent;  // sorted, back to front

    void Clear();
    // Everything shown in the active and persistent scenes, as the camera sees it. Sprites of
    // pictures on an atlas page are drawn from the page, so neighbours in depth share a draw.
    void Collect(Engine& engine, const Camera& camera, const TextureAtlas* atlas = nullptr);

    // Display colour to linear light, as the shaders do (a gamma of 2).
    static glm::vec3 ToLinear(const glm::vec3& srgb);
};

}  // namespace sn
