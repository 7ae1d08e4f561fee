#pragma once
// The renderer's GLSL bodies, in the subset shared by GLSL 3.30 core and GLSL ES 3.00
// (ShaderProgram adds the version line). Vertex inputs use fixed locations, matched by the
// vertex layouts in gpu_cache.cpp, effects_pass.cpp and ui_pass.cpp.
namespace eng::shaders {

// Lit meshes: one directional light, hemispherical ambient, a PCF-filtered shadow map.
inline constexpr const char* kLitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProjection;
uniform mat4 uLightViewProjection;
out vec3 vNormal;
out vec2 vUv;
out vec4 vLightClip;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vNormal = uNormalMatrix * aNormal;
    vUv = aUv;
    vLightClip = uLightViewProjection * world;
    gl_Position = uViewProjection * world;
}
)";

inline constexpr const char* kLitFragment = R"(
in vec3 vNormal;
in vec2 vUv;
in vec4 vLightClip;
uniform vec4 uColor;
uniform sampler2D uTexture;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform float uShadowStrength;
uniform int uReceiveShadows;
uniform sampler2DShadow uShadowMap;
uniform vec2 uShadowTexel;
out vec4 fragColor;

float Lit(vec3 n) {
    if (uReceiveShadows == 0) return 1.0;
    vec3 p = vLightClip.xyz / vLightClip.w * 0.5 + 0.5;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    float slope = 1.0 - clamp(dot(n, uToLight), 0.0, 1.0);
    float bias = 0.0008 + 0.0025 * slope;
    float sum = 0.0;
    for (int y = -1; y <= 1; ++y) {
        for (int x = -1; x <= 1; ++x) {
            sum += texture(uShadowMap, vec3(p.xy + vec2(float(x), float(y)) * uShadowTexel, p.z - bias));
        }
    }
    return sum / 9.0;
}

void main() {
    vec4 base = uColor * texture(uTexture, vUv);
    vec3 n = normalize(vNormal);
    float diffuse = max(dot(n, uToLight), 0.0);
    float shadow = diffuse > 0.0 ? Lit(n) : 1.0;
    float light = diffuse * mix(1.0, shadow, uShadowStrength);
    // Sky from above, ground bounce from below.
    vec3 ambient = uAmbient * (0.8 + 0.2 * n.y);
    fragColor = vec4(base.rgb * (ambient + uLightColor * light), base.a);
}
)";

// Depth only, from the light.
inline constexpr const char* kShadowVertex = R"(
layout(location = 0) in vec3 aPosition;
uniform mat4 uModel;
uniform mat4 uLightViewProjection;
void main() {
    gl_Position = uLightViewProjection * uModel * vec4(aPosition, 1.0);
}
)";

inline constexpr const char* kShadowFragment = R"(
out vec4 fragColor;
void main() {
    fragColor = vec4(1.0);
}
)";

// Unlit camera-facing quads and ribbons: sprites, particles, lines. aShape.x picks the mask
// (0 square, 1 disc, 2 ring), aShape.y is the ring's inner radius (0..1).
inline constexpr const char* kEffectVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aShape;
uniform mat4 uViewProjection;
out vec2 vUv;
out vec4 vColor;
out vec2 vShape;
void main() {
    vUv = aUv;
    vColor = aColor;
    vShape = aShape;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

inline constexpr const char* kEffectFragment = R"(
in vec2 vUv;
in vec4 vColor;
in vec2 vShape;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    float mask = 1.0;
    if (vShape.x > 0.5) {
        float r = length(vUv * 2.0 - 1.0);
        float edge = max(fwidth(r), 0.001);
        mask = 1.0 - smoothstep(1.0 - edge, 1.0, r);
        if (vShape.x > 1.5) mask *= smoothstep(vShape.y - edge, vShape.y, r);
    }
    vec4 color = vColor * texture(uTexture, vUv);
    color.a *= mask;
    if (color.a <= 0.002) discard;
    fragColor = color;
}
)";

// Screen-space UI: solid rectangles (uMode 0) and glyphs whose coverage is the atlas's red
// channel (uMode 1). Positions are pixels, origin bottom left.
inline constexpr const char* kUiVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

inline constexpr const char* kUiFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform int uMode;
out vec4 fragColor;
void main() {
    vec4 color = vColor;
    if (uMode == 1) color.a *= texture(uTexture, vUv).r;
    fragColor = color;
}
)";

}  // namespace eng::shaders
