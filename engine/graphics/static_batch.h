#pragma once
// Static batching: the meshes under one object that never move, merged into a few big meshes so
// the renderer draws them in a handful of calls instead of one call each.
//
// Add a StaticBatch to the root of a built scene part (a level's plot, say) once it stands where
// it will stay, or in content: { "type": "StaticBatch" }. The first time the renderer sees it, it
// gathers every MeshRenderer of the subtree that counts as static and merges them, one mesh per
// look (texture, whether it shows shadows) and one depth-only mesh of the shadow casters. Each
// renderer's colour is multiplied into its merged vertex colours (the lit shader multiplies the
// two anyway), so renderers that differ only in colour share one draw; a group's own colour
// stays white.
// The merged vertices are kept in the root's space, so the root itself may still move.
//
// A renderer counts as static unless
//   - it is marked "mergeable": false in content (or by code before the merge),
//   - it is see-through (colour alpha below 1: those draw sorted, one by one),
//   - its object or an ancestor below the root has a component that moves its object by itself
//     (Component::MovesItsObject: a RigidBody, a Joint, a PoseInterpolator, an Animator; a game
//     component that moves its object may say so too).
// What moves it otherwise (a tween, a routine, a game component) is seen when it happens: every
// drawn frame the batch compares each merged renderer's pose with the one it was merged at, and
// one that moved leaves the batch for good and draws on its own again, from that same frame.
// A merged renderer whose look changes (colour, texture, mesh or its version, shadow flags) is
// merged again with its new look; after kMaxLookChanges changes it leaves the batch as well.
//
// Hiding still works as before: an object switched off, a renderer disabled or a colour alpha of
// 0 leaves out its part of the merged mesh. The parts are laid out in the order of the tree
// (depth first), so a hidden subtree, such as a house's upper floor, is one gap: the rest of
// its look still draws in at most two calls.
//
// The merge copies every vertex attribute as it is and carries the spatial ones (position,
// normal) into the root's space: see TransformVertex in static_batch.cpp.
#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "engine/core/ref.h"
#include "engine/graphics/bounds.h"
#include "engine/graphics/mesh.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/graphics/texture.h"
#include "engine/scene/component.h"

namespace eng {

// `mesh` carried by `matrix` appended to `vertices` and `indices`, its vertex colours multiplied
// by `tint`; a mirroring matrix turns the triangles over so that their front faces stay front faces.
void AppendTransformedMesh(const Mesh& mesh, const glm::mat4& matrix, std::vector<Vertex>& vertices,
                           std::vector<std::uint32_t>& indices, const glm::vec4& tint = glm::vec4(1.0f));

class StaticBatch : public Component {
public:
    static constexpr int kMaxLookChanges = 2;

    // A run of the merged triangles that draws now: its first index, index count and box (in
    // the root's space).
    struct Range {
        std::uint32_t firstIndex = 0;
        std::uint32_t indexCount = 0;
        Bounds bounds;
    };
    struct Group {
        std::shared_ptr<Mesh> mesh;
        glm::vec4 color{1.0f};  // white: the merged vertices carry their renderers' colours
        std::shared_ptr<Texture> texture;
        bool showsShadows = true;
        bool shadowCasters = false;  // the depth-only mesh of every merged shadow caster
        std::vector<Range> visible;  // filled by Refresh
    };

    // Gathers and merges now. Called by Refresh when it has not run yet.
    void Build();
    // Once per drawn frame: builds on first use, lets renderers that moved go, merges again
    // after look changes, and works out which ranges of each group show.
    void Refresh();

    bool built() const { return built_; }
    const std::vector<Group>& groups() const { return groups_; }
    // Renderers merged now.
    int mergedCount() const;
    // The root's pose that the groups draw at.
    const glm::mat4& rootToWorld() const;

    void OnDisabled() override;
    ~StaticBatch() override;

private:
    struct Source {
        Ref<MeshRenderer> renderer;
        glm::mat4 relative{1.0f};  // the renderer's pose in the root's space
        std::uint64_t meshId = 0;
        std::uint64_t meshVersion = 0;
        glm::vec4 color{1.0f};
        const Texture* texture = nullptr;
        bool castsShadow = true;
        bool showsShadows = true;
        int lookChanges = 0;
        bool left = false;  // moved or changed too often: draws on its own from now on
        // Where its triangles lie: in its look's group and in the shadow casters' group.
        int group = -1;
        std::uint32_t firstIndex = 0, indexCount = 0;
        std::uint32_t shadowFirstIndex = 0;
        Bounds bounds;  // in the root's space
    };

    void Gather();
    void Merge();
    void Release();
    bool Visible(const Source& source) const;

    bool built_ = false;
    std::vector<Source> sources_;
    std::vector<Group> groups_;
    int shadowGroup_ = -1;
};

}  // namespace eng
