#pragma once
// The renderer's GLSL bodies, in the subset shared by GLSL 3.30 core and GLSL ES 3.00
// (ShaderProgram adds the version line). Vertex inputs use fixed locations, matched by the
// vertex layouts in gpu_cache.cpp, effects_pass.cpp and ui_pass.cpp.
namespace eng::shaders {

// Colour spaces. Authored colours (content, textures, the light's colours) are sRGB; the lit and
// sky shaders work in linear space and encode once at the end, so the picture holds sRGB like
// everything drawn over it (effects and the UI blend there, as authored). Encoding in the shader
// rather than through an sRGB framebuffer behaves the same on desktop GL and on WebGL2, whose
// default framebuffer cannot be sRGB and whose blits and resolves treat sRGB buffers differently.
// Prepended to the lit and sky fragment shaders.
inline constexpr const char* kColorSpace = R"(
vec3 SrgbToLinear(vec3 c) {
    return mix(c / 12.92, pow((c + 0.055) / 1.055, vec3(2.4)), step(vec3(0.04045), c));
}
vec3 LinearToSrgb(vec3 c) {
    c = clamp(c, 0.0, 1.0);
    return mix(c * 12.92, 1.055 * pow(c, vec3(1.0 / 2.4)) - 0.055, step(vec3(0.0031308), c));
}
// Up to half an 8-bit step of fixed noise per pixel: keeps gentle gradients from banding.
float Dither(vec2 pixel) {
    return (fract(52.9829189 * fract(dot(pixel, vec2(0.06711056, 0.00583715)))) - 0.5) / 255.0;
}
)";

// Lit meshes: one directional light with a soft ramp, hemispherical ambient, a gentle rim of sky
// light where a surface turns away from the camera's view, and a filtered shadow map.
inline constexpr const char* kLitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;  // per vertex, white unless a shape bakes its colours in
// Per instance (mesh_pass.cpp's MeshInstance): pose, normal matrix and colour.
layout(location = 8) in mat4 iModel;
layout(location = 12) in mat3 iNormalMatrix;
layout(location = 15) in vec4 iColor;
uniform mat4 uViewProjection;
uniform mat4 uLightViewProjection;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vLightClip;
out vec4 vColor;
void main() {
    // One instance's placement (mesh_pass.cpp's MeshInstance).
    mat4 model = iModel;
    mat3 normalMatrix = iNormalMatrix;
    vec4 world = model * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = normalMatrix * aNormal;
    vUv = aUv;
    vColor = iColor * aColor;
    vLightClip = uLightViewProjection * world;
    gl_Position = uViewProjection * world;
}
)";

// After kColorSpace.
inline constexpr const char* kLitFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vLightClip;
in vec4 vColor;
uniform sampler2D uTexture;
uniform vec3 uCameraPosition;
uniform vec3 uToLight;
uniform vec3 uLightColor;  // linear, times the intensity
uniform vec3 uAmbient;     // linear, the sky's light from above
uniform vec3 uRim;         // linear
uniform float uShadowStrength;
uniform int uReceiveShadows;
uniform sampler2DShadow uShadowMap;
uniform vec2 uShadowTexel;        // one texel of the map, in its uv
uniform mat3 uShadowNormalToMap;  // a world normal into the map's (u, v, depth) space
out vec4 fragColor;

// How much of the sun reaches this point: a 4 x 4 grid of hardware-filtered comparisons a texel
// apart, an even ramp five texels wide across a shadow's edge (15 to 20 cm on a plot). Taps
// further apart would make the ramp a staircase.
float Sunlit(vec3 n) {
    if (uReceiveShadows == 0) return 1.0;
    vec3 p = vLightClip.xyz / vLightClip.w * 0.5 + 0.5;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    // The receiving surface's plane in the map: each tap compares against the surface's own
    // depth under it, so the wide filter brings no acne and the bias can stay small enough that
    // shadows stay attached to what casts them.
    vec3 m = uShadowNormalToMap * n;
    vec2 slope = clamp(-m.xy / min(m.z, -1e-3), vec2(-4.0), vec2(4.0));
    float bias = 2e-5 + dot(abs(slope), uShadowTexel) * 1.5;
    float sum = 0.0;
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            vec2 offset = (vec2(float(x), float(y)) - 1.5) * uShadowTexel;
            sum += texture(uShadowMap, vec3(p.xy + offset, p.z + dot(slope, offset) - bias));
        }
    }
    return sum / 16.0;
}

void main() {
    // The surface's authored colour, sRGB: the renderer's colour times the vertex's.
    vec4 base = vColor * texture(uTexture, vUv);
    vec3 albedo = SrgbToLinear(base.rgb);
    vec3 n = normalize(vNormal);
    vec3 toCamera = normalize(uCameraPosition - vWorld);

    // A soft ramp: light wraps a little past the terminator and flattens towards full sun, so
    // faces turned from the sun keep their shape without going dark.
    float facing = dot(n, uToLight);
    float ramp = clamp((facing + 0.25) / 1.25, 0.0, 1.0);
    ramp = mix(ramp, smoothstep(0.0, 1.0, ramp), 0.5);
    // Grazing and turned-away faces are in their own shadow; the map decides where it is reliable.
    float sunlit = mix(0.0, facing > 0.0 ? Sunlit(n) : 0.0, smoothstep(0.0, 0.2, facing));
    float sun = ramp * mix(1.0, sunlit, uShadowStrength);

    // Sky from above, less of it on the sides and from below.
    vec3 ambient = uAmbient * (0.55 + 0.45 * n.y);
    // Edges seen at a grazing angle catch some sky: props stand out from the lawn behind them.
    float rim = pow(1.0 - clamp(dot(n, toCamera), 0.0, 1.0), 3.0) * clamp(0.6 + 0.4 * n.y, 0.0, 1.0);

    vec3 lit = albedo * (ambient + uLightColor * sun + uRim * rim);
    fragColor = vec4(LinearToSrgb(lit) + Dither(gl_FragCoord.xy), base.a);
}
)";

// The sky behind the scene: one triangle over the screen at the far plane, coloured by the
// height of the direction each pixel looks in, from a pale haze low down to blue up high.
inline constexpr const char* kSkyVertex = R"(
uniform mat4 uInverseViewProjection;
out vec4 vFar;
void main() {
    vec2 corner = vec2(float((gl_VertexID & 1) * 4 - 1), float((gl_VertexID & 2) * 2 - 1));
    // Homogeneous, so that it interpolates exactly across the screen.
    vFar = uInverseViewProjection * vec4(corner, 1.0, 1.0);
    gl_Position = vec4(corner, 1.0, 1.0);
}
)";

// After kColorSpace.
inline constexpr const char* kSkyFragment = R"(
in vec4 vFar;
uniform vec3 uCameraPosition;
uniform vec3 uSkyTop;     // linear
uniform vec3 uSkyBottom;  // linear
out vec4 fragColor;
void main() {
    vec3 direction = normalize(vFar.xyz / vFar.w - uCameraPosition);
    // Straight down is the bottom colour, the top one is reached a little above the horizon:
    // a camera looking down on a plot still sees the sky deepen towards the top of the screen.
    float height = clamp((direction.y + 1.0) / 1.4, 0.0, 1.0);
    vec3 sky = mix(uSkyBottom, uSkyTop, height * (2.0 - height));
    fragColor = vec4(LinearToSrgb(sky) + Dither(gl_FragCoord.xy), 1.0);
}
)";

// Depth only, from the light.
inline constexpr const char* kShadowVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 8) in mat4 iModel;  // per instance
uniform mat4 uLightViewProjection;
void main() {
    gl_Position = uLightViewProjection * iModel * vec4(aPosition, 1.0);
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

// Screen-space UI: shapes from signed distances (uMode 0) and glyphs whose coverage is the
// atlas's red channel (uMode 1). Positions are pixels, origin bottom left. A shape's vertex
// carries its kind, corner radius and edge softness (aShape: kind, radius px, softness px) and
// the full size of its rectangle in pixels (aSize); uv runs 0..1 over that rectangle, so a bar
// filled part way keeps the shape of the whole.
inline constexpr const char* kUiVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aShape;
layout(location = 4) in vec2 aSize;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
flat out vec4 vShape;
flat out vec2 vSize;
void main() {
    vUv = aUv;
    vColor = aColor;
    vShape = aShape;
    vSize = aSize;
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

inline constexpr const char* kUiFragment = R"(
in vec2 vUv;
in vec4 vColor;
flat in vec4 vShape;
flat in vec2 vSize;
uniform sampler2D uTexture;
out vec4 fragColor;

float RoundBox(vec2 p, vec2 b, float r) {
    vec2 q = abs(p) - b + r;
    return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}
float Circle(vec2 p, float r) { return length(p) - r; }
float Segment(vec2 p, vec2 a, vec2 b, float r) {
    vec2 pa = p - a, ba = b - a;
    float h = clamp(dot(pa, ba) / dot(ba, ba), 0.0, 1.0);
    return length(pa - ba * h) - r;
}
float Ring(vec2 p, float r, float w) { return abs(length(p) - r) - w; }
// A five-pointed star of outer radius r, its inner corners at rf of it.
float Star5(vec2 p, float r, float rf) {
    const vec2 k1 = vec2(0.809016994, -0.587785252);
    const vec2 k2 = vec2(-k1.x, k1.y);
    p.x = abs(p.x);
    p -= 2.0 * max(dot(k1, p), 0.0) * k1;
    p -= 2.0 * max(dot(k2, p), 0.0) * k2;
    p.x = abs(p.x);
    p.y -= r;
    vec2 ba = rf * vec2(-k1.y, k1.x) - vec2(0.0, 1.0);
    float h = clamp(dot(p, ba) / dot(ba, ba), 0.0, r);
    return length(p - ba * h) * sign(p.y * ba.x - p.x * ba.y);
}
float Sub(float a, float b) { return max(a, -b); }

// The icons, in a square of half side 1 (y up).
float Icon(int icon, vec2 p) {
    float d = 1e5;
    if (icon == 1) {  // sponge: a soft block with pores
        d = RoundBox(p, vec2(0.85, 0.55), 0.22);
        d = Sub(d, Circle(p - vec2(-0.4, 0.15), 0.13));
        d = Sub(d, Circle(p - vec2(0.15, -0.18), 0.16));
        d = Sub(d, Circle(p - vec2(0.5, 0.22), 0.1));
    } else if (icon == 2) {  // leaf blower: motor, tube and a puff of air
        d = RoundBox(p - vec2(-0.35, 0.2), vec2(0.4, 0.3), 0.14);
        d = min(d, Segment(p, vec2(-0.05, 0.1), vec2(0.7, -0.45), 0.13));
        d = min(d, Segment(p, vec2(-0.55, -0.1), vec2(-0.55, -0.55), 0.1));
        d = min(d, Ring(p - vec2(0.88, -0.62), 0.12, 0.045));
        d = min(d, Ring(p - vec2(0.62, -0.85), 0.08, 0.04));
    } else if (icon == 3) {  // crane hook on its cable
        d = Segment(p, vec2(0.0, 0.95), vec2(0.0, 0.35), 0.07);
        d = min(d, RoundBox(p - vec2(0.0, 0.3), vec2(0.14, 0.1), 0.04));
        float arc = Ring(p - vec2(0.0, -0.3), 0.38, 0.1);
        arc = Sub(arc, RoundBox(p - vec2(-0.45, 0.02), vec2(0.45, 0.32), 0.0));
        d = min(d, arc);
        d = min(d, Circle(p - vec2(-0.36, -0.2), 0.1));
    } else if (icon == 4) {  // open hand
        d = RoundBox(p - vec2(0.05, -0.35), vec2(0.42, 0.42), 0.22);
        d = min(d, Segment(p, vec2(-0.27, -0.1), vec2(-0.3, 0.62), 0.11));
        d = min(d, Segment(p, vec2(-0.03, -0.1), vec2(-0.03, 0.8), 0.11));
        d = min(d, Segment(p, vec2(0.21, -0.1), vec2(0.23, 0.74), 0.11));
        d = min(d, Segment(p, vec2(0.43, -0.15), vec2(0.47, 0.5), 0.1));
        d = min(d, Segment(p, vec2(-0.35, -0.45), vec2(-0.72, 0.02), 0.12));
    } else if (icon == 5) {  // magnifying glass
        d = Ring(p - vec2(-0.18, 0.18), 0.48, 0.1);
        d = min(d, Segment(p, vec2(0.2, -0.2), vec2(0.75, -0.75), 0.14));
    } else if (icon == 6) {  // gear
        float a = atan(p.y, p.x);
        float sector = 6.2831853 / 8.0;
        float ang = mod(a + sector * 0.5, sector) - sector * 0.5;
        vec2 q = length(p) * vec2(cos(ang), sin(ang));
        d = min(Circle(p, 0.62), RoundBox(q - vec2(0.7, 0.0), vec2(0.2, 0.14), 0.05));
        d = Sub(d, Circle(p, 0.26));
    } else if (icon == 7) {  // loudspeaker with its waves
        float cone = max(max(-0.3 - (p.x + 0.25), (p.x + 0.25) - 0.45), abs(p.y) - (0.22 + (p.x + 0.55) * 0.55));
        d = min(RoundBox(p - vec2(-0.6, 0.0), vec2(0.16, 0.22), 0.04), cone);
        float waves = min(Ring(p - vec2(0.1, 0.0), 0.45, 0.06), Ring(p - vec2(0.1, 0.0), 0.72, 0.06));
        waves = max(waves, abs(p.y) - (p.x - 0.2) * 1.1);
        waves = max(waves, 0.35 - p.x);
        d = min(d, waves);
    } else if (icon == 8) {  // music note
        vec2 e = (p - vec2(-0.28, -0.5)) * vec2(1.0, 1.35);
        d = Circle(e, 0.27) / 1.35;
        d = min(d, Segment(p, vec2(-0.04, -0.48), vec2(-0.04, 0.72), 0.07));
        d = min(d, Segment(p, vec2(-0.04, 0.72), vec2(0.48, 0.4), 0.08));
        d = min(d, Segment(p, vec2(0.48, 0.4), vec2(0.48, 0.12), 0.07));
    } else if (icon == 9) {  // phone buzzing
        d = Sub(RoundBox(p, vec2(0.32, 0.6), 0.12), RoundBox(p - vec2(0.0, 0.04), vec2(0.2, 0.42), 0.04));
        d = min(d, Segment(p, vec2(-0.58, 0.35), vec2(-0.58, -0.35), 0.06));
        d = min(d, Segment(p, vec2(0.58, 0.35), vec2(0.58, -0.35), 0.06));
        d = min(d, Segment(p, vec2(-0.82, 0.2), vec2(-0.82, -0.2), 0.06));
        d = min(d, Segment(p, vec2(0.82, 0.2), vec2(0.82, -0.2), 0.06));
    } else if (icon == 10) {  // coin with its rim
        d = Sub(Circle(p, 0.92), Ring(p, 0.66, 0.06));
    } else if (icon == 11) {  // four-pointed sparkle
        vec2 q = abs(p);
        d = (q.x + q.y * 4.0 - 1.0) / 4.1;
        d = min(d, (q.y + q.x * 4.0 - 1.0) / 4.1);
    } else if (icon == 12) {  // tick
        d = min(Segment(p, vec2(-0.6, 0.0), vec2(-0.15, -0.45), 0.14), Segment(p, vec2(-0.15, -0.45), vec2(0.65, 0.5), 0.14));
    }
    return d;
}

void main() {
    vec4 color = vColor;
    if (vShape.x < -0.5) {  // a glyph: coverage from the atlas
        color.a *= texture(uTexture, vUv).r;
        fragColor = color;
        return;
    }
    int kind = int(vShape.x + 0.5);
    if (kind == 0) {
        fragColor = color;
        return;
    }
    vec2 half_ = vSize * 0.5;
    vec2 p = (vUv - 0.5) * vSize;
    float side = min(half_.x, half_.y);
    float d;
    if (kind == 1) {
        d = RoundBox(p, half_, min(vShape.y, side));
    } else if (kind == 2) {
        d = RoundBox(p, half_, side);
    } else if (kind == 3) {
        d = Star5(p / side - vec2(0.0, -0.06), 0.98, 0.45) * side;
    } else {
        d = Icon(kind - 10, p / side) * side;
    }
    float soft = max(vShape.z, 0.7);
    color.a *= clamp(0.5 - d / (2.0 * soft), 0.0, 1.0);
    if (color.a <= 0.002) discard;
    fragColor = color;
}
)";

}  // namespace eng::shaders
