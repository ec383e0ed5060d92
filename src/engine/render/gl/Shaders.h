#pragma once

// GLSL ES 3.00 (the shading language of WebGL2 too).
namespace sn::gl::shaders {

// The light a surface receives: Lambert with a Blinn highlight from the directional lights and a
// soft rim, hemisphere ambient and point lights, in linear light (a gamma of 2: squares and square
// roots cost far less than powers on a software rasteriser). Compiled once per combination of light
// counts and material kind (the defines before it), so no pixel loops over lights that are not there
// or works out a highlight a matte surface does not have. VERTEX_LIT surfaces run it per vertex:
// under an orthographic camera and a directional light a flat face receives the same light at every
// point, so broad, flat-topped shapes look the same for a fraction of the work.
inline constexpr const char* kLighting = R"(
uniform float uShininess;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform vec3 uEye;
uniform vec3 uViewDir;
uniform int uOrthographic;
#if DIRECTIONAL > 0
uniform vec3 uDirectionalDir[DIRECTIONAL];
uniform vec3 uDirectionalColor[DIRECTIONAL];
#endif
#if POINTS > 0
uniform vec4 uPointPositionRange[POINTS];
uniform vec3 uPointColor[POINTS];
#endif

// Light falling on the surface (multiplies its colour) and light it reflects (added).
void Shade(vec3 n, vec3 world, float specular, out vec3 light, out vec3 reflected) {
    vec3 v = uOrthographic == 1 ? -uViewDir : normalize(uEye - world);
    light = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
    vec3 spec = vec3(0.0);
#if DIRECTIONAL > 0
    for (int i = 0; i < DIRECTIONAL; ++i) {
        vec3 l = -uDirectionalDir[i];
        float d = max(dot(n, l), 0.0);
        light += uDirectionalColor[i] * d;
#if SPECULAR
        // Schlick's stand-in for pow(h, shininess): one division instead of a log and an exp.
        float h = max(dot(n, normalize(l + v)), 0.0);
        spec += uDirectionalColor[i] * (h / (uShininess - uShininess * h + h) * step(0.0001, d));
#endif
    }
#endif
#if POINTS > 0
    for (int i = 0; i < POINTS; ++i) {
        vec3 toLight = uPointPositionRange[i].xyz - world;
        float dist2 = dot(toLight, toLight);
        float f = max(1.0 - dist2 * uPointPositionRange[i].w, 0.0);
        light += uPointColor[i] * (max(dot(n, toLight), 0.0) * inversesqrt(max(dist2, 1e-8)) * f * f);
    }
#endif
    float rim = 1.0 - max(dot(n, v), 0.0);
    reflected = spec * specular + uAmbientSky * (rim * rim * rim * 0.12);
}
)";

// Meshes are drawn instanced: each instance brings its model matrix, its normal matrix, its
// colour (linear light), its glow and the strength of its highlight, so every piece sharing a mesh
// and a kind of material goes in one draw. A PAINTED mesh brings a colour, glow and highlight
// strength of each vertex too, on top of its instance's.
inline constexpr const char* kLitVertexBody = R"(
in vec3 aPosition;
in vec3 aNormal;
in vec2 aUv;
in vec4 aModel0;
in vec4 aModel1;
in vec4 aModel2;
in vec4 aModel3;
in vec3 aNormal0;
in vec3 aNormal1;
in vec3 aNormal2;
in vec4 aColor;
in vec4 aGlowSpecular;
#if PAINTED
in vec4 aPaint;
in vec4 aPaintGlowShine;
#endif
uniform mat4 uViewProjection;
// Lit at its corners and untextured, a surface's colour is worked out whole at each corner: one
// value to interpolate instead of three (the same colours, as the surface colour is one across a
// triangle), which is less set-up for each triangle.
#define WHOLE_AT_CORNERS (VERTEX_LIT && !TEXTURED)
#if TEXTURED
out vec2 vUv;
#endif
out vec4 vColor;
#if WHOLE_AT_CORNERS
#elif VERTEX_LIT
out vec3 vLight;
out vec3 vReflected;
#else
out vec3 vWorld;
out vec3 vNormal;
out vec4 vGlowSpecular;
#endif
void main() {
    vec4 world = mat4(aModel0, aModel1, aModel2, aModel3) * vec4(aPosition, 1.0);
    vec3 normal = mat3(aNormal0, aNormal1, aNormal2) * aNormal;
#if PAINTED
    vec4 color = aColor * aPaint;
    vec4 glowSpecular = vec4(aGlowSpecular.rgb + aPaintGlowShine.rgb, aGlowSpecular.w * aPaintGlowShine.w);
#else
    vec4 color = aColor;
    vec4 glowSpecular = aGlowSpecular;
#endif
#if WHOLE_AT_CORNERS
    vec3 light, reflected;
    Shade(normalize(normal), world.xyz, glowSpecular.w, light, reflected);
    color.rgb = color.rgb * light + reflected + glowSpecular.rgb;
#elif VERTEX_LIT
    Shade(normalize(normal), world.xyz, glowSpecular.w, vLight, vReflected);
    vReflected += glowSpecular.rgb;
#else
    vWorld = world.xyz;
    vNormal = normal;
    vGlowSpecular = glowSpecular;
#endif
#if TEXTURED
    vUv = aUv;
#endif
    vColor = color;
    gl_Position = uViewProjection * world;
}
)";

// The result goes back to display colour, premultiplied by alpha.
inline constexpr const char* kLitFragmentBody = R"(
#define WHOLE_AT_CORNERS (VERTEX_LIT && !TEXTURED)
#if TEXTURED
in vec2 vUv;
#endif
in vec4 vColor;
#if WHOLE_AT_CORNERS
#elif VERTEX_LIT
in vec3 vLight;
in vec3 vReflected;
#else
in vec3 vWorld;
in vec3 vNormal;
in vec4 vGlowSpecular;
#endif
#if TEXTURED
uniform sampler2D uTexture;
#endif
out vec4 outColor;

void main() {
    vec3 albedo = vColor.rgb;
    float alpha = vColor.a;
#if TEXTURED
    vec4 tex = texture(uTexture, vUv);
    vec3 t = tex.rgb / max(tex.a, 1e-4);
    albedo *= t * t;
    alpha *= tex.a;
#endif
#if UNLIT
    vec3 color = albedo + vGlowSpecular.rgb;
#elif WHOLE_AT_CORNERS
    vec3 color = albedo;
#elif VERTEX_LIT
    vec3 color = albedo * vLight + vReflected;
#else
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    vec3 light, reflected;
    Shade(n, vWorld, vGlowSpecular.w, light, reflected);
    vec3 color = albedo * light + reflected + vGlowSpecular.rgb;
#endif
    outColor = vec4(sqrt(clamp(color, 0.0, 1.0)) * alpha, alpha);
}
)";

inline constexpr const char* kColorVertex = R"(#version 300 es
in vec3 aPosition;
in vec2 aUv;
in vec4 aColor;
uniform mat4 uViewProjection;
uniform vec2 uUvScale;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv * uUvScale;
    vColor = aColor;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// Textures are premultiplied; the glyph atlas holds coverage in its one channel.
inline constexpr const char* kColorFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform int uCoverage;
out vec4 outColor;
void main() {
    vec4 t = texture(uTexture, vUv);
    if (uCoverage == 1) t = vec4(t.r);
    outColor = t * vColor;
}
)";

// A grid over the screen at the far plane, drawn after the opaque world so only the pixels left
// uncovered are filled: a vertical gradient with a soft light near the top and a light vignette,
// worked out at the grid's corners (the pixels only blend them), dithered so it shows no bands.
inline constexpr int kBackgroundColumns = 4, kBackgroundRows = 8;
inline constexpr const char* kBackgroundVertex = R"(#version 300 es
uniform vec3 uTop;
uniform vec3 uBottom;
uniform vec2 uAspect;
uniform ivec2 uGrid;
out vec3 vColor;
void main() {
    int cell = gl_VertexID / 6, corner = gl_VertexID % 6;
    // Two triangles per cell: corners (0,0) (1,0) (1,1) and (0,0) (1,1) (0,1).
    int cx = corner == 1 || corner == 2 || corner == 4 ? 1 : 0;
    int cy = corner == 2 || corner == 4 || corner == 5 ? 1 : 0;
    vec2 p = vec2(float(cell % uGrid.x + cx), float(cell / uGrid.x + cy)) / vec2(uGrid);
    float t = p.y * p.y * (3.0 - 2.0 * p.y);
    vec3 c = mix(uBottom, uTop, t);
    vec2 d = (p - vec2(0.5, 0.72)) * uAspect;
    c += vec3(0.07) * max(1.0 - dot(d, d) * 1.8, 0.0);
    vec2 e = (p - 0.5) * uAspect;
    c *= 1.0 - 0.08 * clamp(dot(e, e) * 2.2 - 0.45, 0.0, 1.0);
    vColor = c;
    gl_Position = vec4(p * 2.0 - 1.0, 1.0, 1.0);
}
)";

inline constexpr const char* kBackgroundFragment = R"(#version 300 es
precision highp float;
in vec3 vColor;
out vec4 outColor;
void main() {
    float noise = fract(52.9829189 * fract(dot(gl_FragCoord.xy, vec2(0.06711056, 0.00583715))));
    outColor = vec4(vColor + (noise - 0.5) / 255.0, 1.0);
}
)";

}  // namespace sn::gl::shaders
