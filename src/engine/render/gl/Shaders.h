#pragma once

// GLSL ES 3.00 (the shading language of WebGL2 too).
namespace sn::gl::shaders {

// Meshes are drawn instanced: each instance brings its model matrix, its normal matrix and its
// colour (linear light), so every piece sharing a mesh and a material goes in one draw.
inline constexpr const char* kLitVertex = R"(#version 300 es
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
uniform mat4 uViewProjection;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
void main() {
    vec4 world = mat4(aModel0, aModel1, aModel2, aModel3) * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = mat3(aNormal0, aNormal1, aNormal2) * aNormal;
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProjection * world;
}
)";

// Lambert with a Blinn highlight from the directional lights and a soft rim, hemisphere ambient,
// in linear light (a gamma of 2: squares and square roots cost far less than powers on a software
// rasteriser); the result goes back to display colour, premultiplied by alpha. Compiled once per
// combination of light counts and material kind (the defines before it), so no pixel loops over
// lights that are not there or works out a highlight a matte surface does not have.
inline constexpr const char* kLitFragmentBody = R"(
precision highp float;
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
uniform vec3 uEmissive;
uniform float uSpecular;
uniform float uShininess;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform vec3 uEye;
uniform vec3 uViewDir;
uniform int uOrthographic;
#if TEXTURED
uniform sampler2D uTexture;
#endif
#if DIRECTIONAL > 0
uniform vec3 uDirectionalDir[DIRECTIONAL];
uniform vec3 uDirectionalColor[DIRECTIONAL];
#endif
#if POINTS > 0
uniform vec4 uPointPositionRange[POINTS];
uniform vec3 uPointColor[POINTS];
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
    vec3 color = albedo;
#else
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    vec3 v = uOrthographic == 1 ? -uViewDir : normalize(uEye - vWorld);
    vec3 light = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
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
        vec3 toLight = uPointPositionRange[i].xyz - vWorld;
        float dist2 = dot(toLight, toLight);
        float f = max(1.0 - dist2 * uPointPositionRange[i].w, 0.0);
        light += uPointColor[i] * (max(dot(n, toLight), 0.0) * inversesqrt(max(dist2, 1e-8)) * f * f);
    }
#endif
    float rim = 1.0 - max(dot(n, v), 0.0);
    vec3 color = albedo * light + spec * uSpecular + uAmbientSky * (rim * rim * rim * 0.12);
#endif
    color += uEmissive;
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

// One triangle over the screen at the far plane, drawn after the opaque world so only the pixels
// left uncovered are shaded: a vertical gradient with a soft light near the top, dithered so the
// gradient shows no bands.
inline constexpr const char* kBackgroundVertex = R"(#version 300 es
out vec2 vPos;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vPos = p;
    gl_Position = vec4(p * 2.0 - 1.0, 1.0, 1.0);
}
)";

inline constexpr const char* kBackgroundFragment = R"(#version 300 es
precision highp float;
in vec2 vPos;
uniform vec3 uTop;
uniform vec3 uBottom;
uniform vec2 uAspect;
out vec4 outColor;
void main() {
    float t = vPos.y * vPos.y * (3.0 - 2.0 * vPos.y);
    vec3 c = mix(uBottom, uTop, t);
    vec2 d = (vPos - vec2(0.5, 0.72)) * uAspect;
    c += vec3(0.07) * max(1.0 - dot(d, d) * 1.8, 0.0);
    vec2 e = (vPos - 0.5) * uAspect;
    c *= 1.0 - 0.08 * clamp(dot(e, e) * 2.2 - 0.45, 0.0, 1.0);
    float noise = fract(52.9829189 * fract(dot(gl_FragCoord.xy, vec2(0.06711056, 0.00583715))));
    outColor = vec4(c + (noise - 0.5) / 255.0, 1.0);
}
)";

}  // namespace sn::gl::shaders
