/*
 * Merges the still meshes under one object and tracks which parts of the result show. Refresh
 * drives it: the first call builds, through Release, Gather and Merge; later calls compare each
 * source with what was recorded at the merge, merge again if something differs, then rebuild the
 * visible ranges. The order of sources_ is shared state: Merge lays out triangles in that order
 * and Refresh walks it again to join neighbouring ranges. A renderer's merged flag must be cleared
 * whenever its source is dropped, or nothing would draw it.
 */
#include "engine/graphics/static_batch.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

namespace eng {
namespace {

// One vertex carried into the batch root's space. The vertex is copied whole, so every attribute
// arrives as it was; only the attributes that live in space are carried, one line each.
Vertex TransformVertex(Vertex v, const glm::mat4& matrix, const glm::mat3& normalMatrix) {
    v.position = glm::vec3(matrix * glm::vec4(v.position, 1.0f));
    const glm::vec3 normal = normalMatrix * v.normal;
    const float length = glm::length(normal);
    // A normal that collapses to almost nothing cannot be normalized without dividing by about
    // zero, so the original is kept.
    v.normal = length > 1e-12f ? normal / length : v.normal;
    return v;
}

bool MovesByItself(const SceneObject& object) {
    for (const auto& component : object.components()) {
        if (component->MovesItsObject()) return true;
    }
    return false;
}

// The tolerance grows with the values, since recomposing root and relative poses rounds more far
// from the origin: 0.0001 for entries up to 1, but 0.05 at a coordinate of 500.
bool SamePose(const glm::mat4& a, const glm::mat4& b) {
    for (int c = 0; c < 4; ++c) {
        for (int r = 0; r < 4; ++r) {
            const float x = a[c][r];
            const float y = b[c][r];
            if (std::fabs(x - y) > 1e-4f * std::max({1.0f, std::fabs(x), std::fabs(y)})) return false;
        }
    }
    return true;
}

}  // namespace

void AppendTransformedMesh(const Mesh& mesh, const glm::mat4& matrix, std::vector<Vertex>& vertices,
                           std::vector<std::uint32_t>& indices, const glm::vec4& tint) {
    // The inverse transpose keeps normals perpendicular under uneven scale: with scale (2, 1, 1)
    // the normal (1, 1, 0) turns to (0.5, 1, 0) before it is normalized.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(matrix)));
    const bool mirrored = glm::determinant(glm::mat3(matrix)) < 0.0f;
    // Taken before any vertex is appended, as the mesh's indices count from its own first vertex:
    // after 24 existing vertices, index 0 becomes 24.
    const auto base = static_cast<std::uint32_t>(vertices.size());
    vertices.reserve(vertices.size() + mesh.vertices().size());
    const bool tinted = tint != glm::vec4(1.0f);
    for (const Vertex& v : mesh.vertices()) {
        vertices.push_back(TransformVertex(v, matrix, normalMatrix));
        if (tinted) vertices.back().color *= tint;
    }
    const std::vector<std::uint32_t>& from = mesh.indices();
    indices.reserve(indices.size() + from.size());
    for (std::size_t i = 0; i + 2 < from.size(); i += 3) {
        indices.push_back(base + from[i]);
        // A negative determinant reverses the winding, so the last two corners swap: (0, 1, 2) is
        // written as (0, 2, 1).
        indices.push_back(base + from[mirrored ? i + 2 : i + 1]);
        indices.push_back(base + from[mirrored ? i + 1 : i + 2]);
    }
}

StaticBatch::~StaticBatch() { Release(); }

void StaticBatch::OnDisabled() { Release(); }

// Hands every surviving renderer back to normal drawing and forgets the merge. With built_ false
// the next Refresh gathers afresh, so renderers that had left may join again with their look
// changes counted from zero.
void StaticBatch::Release() {
    for (Source& source : sources_) {
        if (MeshRenderer* renderer = source.renderer.get()) renderer->SetMerged(false);
    }
    sources_.clear();
    groups_.clear();
    shadowGroup_ = -1;
    built_ = false;
}

const glm::mat4& StaticBatch::rootToWorld() const { return transform().localToWorld(); }

int StaticBatch::mergedCount() const {
    return static_cast<int>(std::count_if(sources_.begin(), sources_.end(), [](const Source& s) {
        return !s.left && s.renderer && s.renderer->merged();
    }));
}

void StaticBatch::Gather() {
    sources_.clear();
    const glm::mat4 worldToRoot = glm::inverse(transform().localToWorld());
    // Depth first, so that a subtree's parts lie side by side in the merged meshes. `moving`:
    // an ancestor (below the root) or the object itself moves by itself.
    auto visit = [&](auto&& self, SceneObject& object, bool moving) -> void {
        // The root is exempt because the merged vertices are in its space and follow it. The flag
        // is passed down by value, so a moving object excludes its whole subtree but not its
        // siblings.
        moving = moving || (&object != &this->object() && MovesByItself(object));
        if (!moving) {
            object.ForEach<MeshRenderer>([&](MeshRenderer& renderer) {
                // A renderer already flagged here belongs to another batch, since Build released
                // this one's own first.
                if (!renderer.mergeable || renderer.merged() || renderer.color.w < 0.999f) return;
                const std::shared_ptr<const Mesh> mesh = renderer.sharedMesh();
                if (mesh->indices().empty()) return;
                Source source;
                source.renderer = Ref<MeshRenderer>(renderer);
                source.relative = worldToRoot * renderer.transform().localToWorld();
                sources_.push_back(std::move(source));
            });
        }
        for (Transform* child : object.transform().children()) self(self, child->object(), moving);
    };
    visit(visit, object(), false);
}

void StaticBatch::Merge() {
    groups_.clear();
    shadowGroup_ = -1;
    struct Building {
        std::vector<Vertex> vertices;
        std::vector<std::uint32_t> indices;
    };
    // Runs parallel to groups_ while looks are collected: building[g] holds the geometry of
    // groups_[g], so both must grow together.
    std::vector<Building> building;
    auto groupOf = [&](const MeshRenderer& renderer) {
        for (std::size_t g = 0; g < groups_.size(); ++g) {
            const Group& group = groups_[g];
            // Textures match by object, not by content: two equal pictures in separate Texture
            // objects make two groups.
            if (!group.shadowCasters && group.texture == renderer.texture() &&
                group.showsShadows == renderer.showsShadows)
                return static_cast<int>(g);
        }
        Group group;
        group.texture = renderer.texture();
        group.showsShadows = renderer.showsShadows;
        groups_.push_back(std::move(group));
        building.emplace_back();
        return static_cast<int>(groups_.size() - 1);
    };
    // What shows now first, what is hidden now after it, each in the tree's order: what stays
    // hidden (a floor not built yet, a prop switched off) then leaves no gap between the parts
    // that show, and each look draws in one call.
    std::stable_partition(sources_.begin(), sources_.end(),
                          [this](const Source& source) { return source.renderer && Visible(source); });
    for (Source& source : sources_) {
        // Sources skipped below keep -1, which the later loops take as having no triangles in any
        // group.
        source.group = -1;
        MeshRenderer* renderer = source.renderer.get();
        if (renderer == nullptr || source.left) continue;
        const std::shared_ptr<const Mesh> mesh = renderer->sharedMesh();
        source.meshId = mesh->id();
        source.meshVersion = mesh->version();
        source.color = renderer->color;
        source.texture = renderer->texture().get();
        source.castsShadow = renderer->castsShadow;
        source.showsShadows = renderer->showsShadows;
        source.bounds = mesh->bounds().Transformed(source.relative);
        if (mesh->indices().empty() || renderer->color.w < 0.999f) {
            // Emptied or turned see-through since it was gathered: it draws on its own.
            source.left = true;
            renderer->SetMerged(false);
            continue;
        }
        source.group = groupOf(*renderer);
        Building& into = building[static_cast<std::size_t>(source.group)];
        // With 120 indices already in the group, a cube of 36 gets firstIndex 120 and the next
        // part starts at 156.
        source.firstIndex = static_cast<std::uint32_t>(into.indices.size());
        // The renderer's colour goes into the vertices: the shader multiplies the vertex colour by
        // the instance's, so the product is the same and renderers of every colour share a draw.
        AppendTransformedMesh(*mesh, source.relative, into.vertices, into.indices, renderer->color);
        source.indexCount = static_cast<std::uint32_t>(into.indices.size()) - source.firstIndex;
        renderer->SetMerged(true);
    }
    // The shadow casters' depth-only mesh, after the looks so that it is never mistaken for one.
    Building casters;
    // A second pass in the same order, so runs join here as well. Depth needs no colour, hence no
    // tint, and the index count equals the one in the look's group, so only the first index is
    // stored.
    for (Source& source : sources_) {
        if (source.left || source.group < 0 || !source.renderer || !source.castsShadow) continue;
        source.shadowFirstIndex = static_cast<std::uint32_t>(casters.indices.size());
        AppendTransformedMesh(*source.renderer->sharedMesh(), source.relative, casters.vertices,
                              casters.indices);
    }
    for (std::size_t g = 0; g < groups_.size(); ++g) {
        groups_[g].mesh =
            std::make_shared<Mesh>(std::move(building[g].vertices), std::move(building[g].indices));
        groups_[g].mesh->SetName(object().name() + " (merged)");
    }
    // Without casters shadowGroup_ stays -1, which Refresh tests before adding shadow ranges.
    if (!casters.indices.empty()) {
        Group group;
        group.shadowCasters = true;
        group.mesh = std::make_shared<Mesh>(std::move(casters.vertices), std::move(casters.indices));
        group.mesh->SetName(object().name() + " (merged shadow casters)");
        groups_.push_back(std::move(group));
        shadowGroup_ = static_cast<int>(groups_.size() - 1);
    }
}

void StaticBatch::Build() {
    // Must come before Gather, which skips renderers still flagged as merged.
    Release();
    Gather();
    Merge();
    built_ = true;
}

bool StaticBatch::Visible(const Source& source) const {
    const MeshRenderer& renderer = *source.renderer;
    return renderer.enabled() && renderer.color.w > 0.0f && renderer.object().isActiveInTree();
}

void StaticBatch::Refresh() {
    if (!built_) Build();
    const glm::mat4& root = transform().localToWorld();
    bool remerge = false;
    for (Source& source : sources_) {
        if (source.left) continue;
        MeshRenderer* renderer = source.renderer.get();
        if (renderer == nullptr) {  // destroyed: its triangles go
            source.left = true;
            remerge = true;
            continue;
        }
        // Comparing against the current root pose ignores motion of the root itself: if it goes
        // from x 5 to 10 and a child at relative x 2 goes from 7 to 12, the poses still match.
        if (!SamePose(renderer->transform().localToWorld(), root * source.relative) || !renderer->mergeable) {
            source.left = true;
            renderer->SetMerged(false);
            remerge = true;
            continue;
        }
        const std::shared_ptr<const Mesh>& mesh = renderer->sharedMesh();
        const bool lookChanged =
            mesh->id() != source.meshId || mesh->version() != source.meshVersion ||
            renderer->color != source.color || renderer->texture().get() != source.texture ||
            renderer->castsShadow != source.castsShadow || renderer->showsShadows != source.showsShadows;
        if (lookChanged) {
            remerge = true;
            // The count survives merges because Merge keeps the Source objects. With a limit of 2,
            // the third change found makes the renderer leave; several changes between two calls
            // count as one.
            if (++source.lookChanges > kMaxLookChanges) {
                source.left = true;
                renderer->SetMerged(false);
            }
        }
    }
    if (remerge) {
        // Erased before merging, so that the new meshes hold no triangles of renderers that now
        // draw alone or are gone.
        sources_.erase(
            std::remove_if(sources_.begin(), sources_.end(), [](const Source& s) { return s.left; }),
            sources_.end());
        Merge();
    }

    // Which runs of each group show: consecutive visible parts join into one range.
    for (Group& group : groups_) group.visible.clear();
    // Parts at 0 to 36 and 36 to 60 join into one range of 60 indices; if the part from 60 to 96
    // is hidden, the next one at 96 opens a new range.
    auto add = [](Group& group, std::uint32_t first, std::uint32_t count, const Bounds& bounds) {
        if (!group.visible.empty()) {
            Range& last = group.visible.back();
            if (last.firstIndex + last.indexCount == first) {
                last.indexCount += count;
                last.bounds.Encapsulate(bounds);
                return;
            }
        }
        group.visible.push_back({first, count, bounds});
    };
    for (const Source& source : sources_) {
        // The group test comes first. Sources whose renderer was destroyed were erased above, so
        // Visible can dereference the rest.
        if (source.group < 0 || !Visible(source)) continue;
        add(groups_[static_cast<std::size_t>(source.group)], source.firstIndex, source.indexCount,
            source.bounds);
        if (source.castsShadow && shadowGroup_ >= 0) {
            add(groups_[static_cast<std::size_t>(shadowGroup_)], source.shadowFirstIndex, source.indexCount,
                source.bounds);
        }
    }
}

}  // namespace eng
