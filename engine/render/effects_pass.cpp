/*
 * Turns the frame's lines, sprites, particles and billboards into world-space triangles and draws
 * them with one shader and one vertex buffer. Draw collects first: AppendRibbon puts lines in an
 * opaque or a blended list, and MakeQuad makes a quad of everything else. It then draws the opaque
 * ribbons with depth writes, the blended ribbons without, and last the quads from far to near, cut
 * into runs of one texture. Each of these draws passes through Upload, which replaces the whole
 * buffer, so a list must be drawn before the next is uploaded.
 */
#include "engine/render/effects_pass.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <glm/gtc/type_ptr.hpp>
#include <memory>

#include "engine/anim/particle_system.h"
#include "engine/graphics/billboard_source.h"
#include "engine/graphics/debug_lines.h"
#include "engine/graphics/line_renderer.h"
#include "engine/graphics/sprite_renderer.h"
#include "engine/render/shader_sources.h"
#include "engine/scene/world.h"

namespace eng {
namespace {

using FxVertex = EffectsPass::EffectVertex;

// A camera-facing quad waiting to be sorted.
struct Quad {
    // In order around the edge from the lower left, as PushQuad expects.
    FxVertex corners[4];
    float distance;
    // Shares ownership, so the texture lives at least until the quad is drawn.
    std::shared_ptr<Texture> texture;
    std::uint32_t order = 0;  // as collected: equal distances keep it
};

// Two triangles that share the diagonal from corner 0 to corner 2. There is no index buffer, so a
// quad takes six vertices.
void PushQuad(std::vector<FxVertex>& out, const FxVertex (&c)[4]) {
    out.insert(out.end(), {c[0], c[1], c[2], c[0], c[2], c[3]});
}

// Rotation turns the camera's right and up axes within the view plane: at 90 degrees the quad's
// right becomes the view's up and its up the view's left, a counter-clockwise turn on screen.
Quad MakeQuad(const SceneView& view, const glm::vec3& center, glm::vec2 halfSize, float rotationDegrees,
              const glm::vec4& color, glm::vec2 shape) {
    const float angle = glm::radians(rotationDegrees);
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    const glm::vec3 right = (view.right * c + view.up * s) * halfSize.x;
    const glm::vec3 up = (view.up * c - view.right * s) * halfSize.y;
    Quad quad;
    quad.corners[0] = {center - right - up, {0, 0}, color, shape};
    quad.corners[1] = {center + right - up, {1, 0}, color, shape};
    quad.corners[2] = {center + right + up, {1, 1}, color, shape};
    quad.corners[3] = {center - right + up, {0, 1}, color, shape};
    // Depth along the view direction, not the straight distance, so quads in one plane parallel to
    // the screen compare as equal.
    quad.distance = glm::dot(center - view.position, view.forward);
    return quad;
}

// A ribbon through the points, as wide as `width`, turned to face the camera along its length.
void AppendRibbon(std::vector<FxVertex>& out, const std::vector<glm::vec3>& points, float width,
                  const glm::vec4& color, const SceneView& view) {
    if (points.size() < 2 || width <= 0.0f) return;
    // Each point's offset across the ribbon, worked out as the quads need it (no list to fill).
    const auto sideAt = [&](std::size_t i) {
        // At either end the missing neighbour is replaced by the point itself, which adds zero. In
        // between, the sum is the vector from the previous point to the next, so the ribbon bends
        // evenly at a joint.
        const glm::vec3 before = points[i] - points[i > 0 ? i - 1 : i];
        const glm::vec3 after = points[i + 1 < points.size() ? i + 1 : i] - points[i];
        glm::vec3 tangent = before + after;
        // The sum vanishes where points coincide or the line doubles back, as in A, B, A. The
        // small upward nudge still gives a direction.
        if (glm::dot(tangent, tangent) < 1e-12f) tangent = after + before + glm::vec3(0, 1e-3f, 0);
        const glm::vec3 toCamera = view.position - points[i];
        // At right angles to both the line and the direction to the camera, so the flat side faces
        // the viewer. It vanishes where the line points straight at the camera; the next two lines
        // find a substitute, since normalizing a zero vector gives no usable numbers.
        glm::vec3 side = glm::cross(tangent, toCamera);
        if (glm::dot(side, side) < 1e-12f) side = glm::cross(tangent, view.up);
        if (glm::dot(side, side) < 1e-12f) side = view.right;
        return glm::normalize(side) * (width * 0.5f);
    };
    glm::vec3 side = sideAt(0);
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        const glm::vec3 nextSide = sideAt(i + 1);
        const FxVertex c[4] = {{points[i] - side, {0, 0}, color, {0, 0}},
                               {points[i] + side, {1, 0}, color, {0, 0}},
                               {points[i + 1] + nextSide, {1, 1}, color, {0, 0}},
                               {points[i + 1] - nextSide, {0, 1}, color, {0, 0}}};
        PushQuad(out, c);
        // Neighbouring segments share this edge, so no gap opens at the joint and each offset is
        // worked out once.
        side = nextSide;
    }
}

}  // namespace

// The vertex array remembers the four attribute layouts and their buffer, so Draw only has to bind
// it. A change to EffectVertex must be matched here and in the shader's inputs.
EffectsPass::EffectsPass() : program_("effects", shaders::kEffectVertex, shaders::kEffectFragment) {
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &buffer_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    const auto stride = static_cast<GLsizei>(sizeof(FxVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(FxVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(FxVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(FxVertex, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(FxVertex, shape)));
    glBindVertexArray(0);
}

EffectsPass::~EffectsPass() {
    glDeleteBuffers(1, &buffer_);
    glDeleteVertexArrays(1, &vao_);
}

void EffectsPass::Upload(const std::vector<FxVertex>& vertices) {
    // The array buffer binding is not part of the vertex array's state, so it is bound here each
    // time.
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    // Orphan and refill: no mapping, so the same path works on WebGL2.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(FxVertex)),
                 vertices.data(), GL_STREAM_DRAW);
}

// A frame's lists, kept from frame to frame so that a steady frame allocates nothing.
struct EffectsPass::Lists {
    std::vector<FxVertex> opaqueLines;
    std::vector<FxVertex> blendedLines;
    std::vector<Quad> quads;
    std::vector<Billboard> billboards;
    // Vertices of the quads gathered for the next draw call, six for each quad.
    std::vector<FxVertex> run;
    std::vector<glm::vec3> linePoints;
};

// Needs the GL context current and the target framebuffer bound with the scene's depth. After
// drawing it leaves blending off and depth writes on, which later passes can build on.
void EffectsPass::Draw(const World& world, const SceneView& view, GpuTextureCache& textures,
                       FrameStats& stats) {
    if (!lists_) lists_ = std::make_unique<Lists>();
    std::vector<FxVertex>& opaqueLines = lists_->opaqueLines;
    std::vector<FxVertex>& blendedLines = lists_->blendedLines;
    opaqueLines.clear();
    blendedLines.clear();
    world.ForEachInScene<LineRenderer>([&](const LineRenderer& line) {
        if (!line.enabled() || line.color.w <= 0.0f) return;
        std::vector<glm::vec3>& points = lists_->linePoints;
        line.WorldPositions(points);
        AppendRibbon(line.color.w < 0.999f ? blendedLines : opaqueLines, points, line.width, line.color,
                     view);
        // The bound keeps an empty point list from counting as minus one.
        stats.effectQuads += std::max(0, static_cast<int>(points.size()) - 1);
    });
    if (const DebugLines* debug = world.FindModule<DebugLines>()) {
        for (const DebugLine& line : debug->lines()) {
            AppendRibbon(line.color.w < 0.999f ? blendedLines : opaqueLines, {line.start, line.end},
                         DebugLines::kWidth, line.color, view);
            ++stats.effectQuads;
        }
    }

    std::vector<Quad>& quads = lists_->quads;
    quads.clear();
    world.ForEachInScene<SpriteRenderer>([&](const SpriteRenderer& sprite) {
        if (!sprite.enabled() || sprite.color.w <= 0.0f) return;
        const glm::vec3 scale = sprite.transform().worldScale();
        // The absolute value keeps a mirrored object's sprite at a positive size: size 2 by 3 at
        // scale -2, 1 gives half sizes 2 and 1.5.
        const glm::vec2 half = sprite.size * glm::vec2(std::abs(scale.x), std::abs(scale.y)) * 0.5f;
        const float shape = sprite.shape == SpriteShape::Square ? 0.0f
                            : sprite.shape == SpriteShape::Disc ? 1.0f
                                                                : 2.0f;
        // The ring's hole as a share of the radius: a ring width of 0.2 leaves an inner radius of
        // 0.8.
        const float inner = std::clamp(1.0f - sprite.ringWidth, 0.0f, 1.0f);
        // Sprites take position and scale from their transform but not its rotation: they stay
        // upright to the camera.
        Quad quad = MakeQuad(view, sprite.transform().position(), half, 0.0f, sprite.color, {shape, inner});
        quad.texture = sprite.texture();
        quads.push_back(std::move(quad));
    });
    std::vector<Billboard>& billboards = lists_->billboards;
    billboards.clear();
    // Room for what the particle systems hold when they play steadily, so that the lists do not
    // grow while they fill up.
    std::size_t expected = quads.size();
    // Disabled systems count too; this only sizes the lists.
    world.ForEachInScene<ParticleSystem>([&expected](const ParticleSystem& system) {
        expected += static_cast<std::size_t>(std::max(system.expectedParticles(), system.particleCount()));
    });
    if (billboards.capacity() < expected) billboards.reserve(expected);
    if (quads.capacity() < expected) quads.reserve(expected);
    if (lists_->run.capacity() < expected * 6) lists_->run.reserve(expected * 6);
    world.ForEachInScene<ParticleSystem>([&](const ParticleSystem& system) {
        if (!system.enabled()) return;
        for (const ParticleSystem::Particle& p : system.particles()) {
            billboards.push_back({p.position, glm::vec2(p.size), p.color, 0.0f, false});
        }
    });
    world.ForEachInScene<BillboardSource>([&](const BillboardSource& source) {
        // Every billboard source is a component (the scene holds nothing else).
        if (dynamic_cast<const Component&>(source).enabled()) source.CollectBillboards(billboards);
    });
    for (const Billboard& b : billboards) {
        if (b.color.w <= 0.0f) continue;
        quads.push_back(
            MakeQuad(view, b.position, b.size * 0.5f, b.rotation, b.color, {b.square ? 0.0f : 1.0f, 0.0f}));
    }
    stats.effectQuads += static_cast<int>(quads.size());
    // Leaves before any GL state is touched; the quad counters are already up to date.
    if (opaqueLines.empty() && blendedLines.empty() && quads.empty()) return;

    program_.Use();
    const glm::mat4 viewProjection = view.viewProjection();
    glUniformMatrix4fv(program_.Uniform("uViewProjection"), 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniform1i(program_.Uniform("uTexture"), 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vao_);
    glEnable(GL_DEPTH_TEST);
    // A ribbon's winding depends on where the camera stands, so culling would drop some of them.
    glDisable(GL_CULL_FACE);

    auto drawVertices = [&](const std::vector<FxVertex>& vertices, GLuint texture) {
        // Lets the callers below flush a run without first checking that it holds something.
        if (vertices.empty()) return;
        glBindTexture(GL_TEXTURE_2D, texture);
        Upload(vertices);
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size()));
        ++stats.drawCalls;
    };
    // Opaque ribbons write depth, so see-through things behind them are hidden by the depth test.
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    drawVertices(opaqueLines, textures.white());

    glEnable(GL_BLEND);
    // Alpha has its own factors so that coverage adds up: 0.5 over 0.5 gives 0.75, where the
    // colour factors would give 0.5.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Still tested against depth but not written, or a near see-through quad could hide others
    // drawn after it.
    glDepthMask(GL_FALSE);
    drawVertices(blendedLines, textures.white());
    // Back to front, in collection order at equal distances (a sort that needs no buffer).
    for (std::size_t i = 0; i < quads.size(); ++i) quads[i].order = static_cast<std::uint32_t>(i);
    std::sort(quads.begin(), quads.end(), [](const Quad& a, const Quad& b) {
        return a.distance != b.distance ? a.distance > b.distance : a.order < b.order;
    });
    // Runs of quads with the same texture go in one call.
    std::vector<FxVertex>& run = lists_->run;
    run.clear();
    // The run is empty at first, so if the first quad has another texture, the flush draws
    // nothing.
    GLuint runTexture = textures.white();
    for (const Quad& quad : quads) {
        const GLuint texture = textures.Get(quad.texture);
        // Only neighbours in the sorted order are joined: textures A, B, A take three calls,
        // because grouping them would break the back-to-front order.
        if (texture != runTexture) {
            drawVertices(run, runTexture);
            run.clear();
            runTexture = texture;
        }
        PushQuad(run, quad.corners);
    }
    // The last run has no texture change after it to flush it.
    drawVertices(run, runTexture);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
    // The textures go back to their owners now, not at the next frame.
    for (Quad& quad : quads) quad.texture.reset();
}

}  // namespace eng
