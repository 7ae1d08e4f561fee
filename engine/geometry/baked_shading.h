#pragma once
// Shading baked into a generated shape's vertex colours, so that props read as sitting on the
// ground and their inner corners as enclosed, at no cost per frame.
//
// A cheap estimate per vertex, from the shape's own triangles alone:
//   ground  - faces that stand upright darken towards the shape's lowest point (where it meets
//             the ground or the floor it stands on), fading out over `groundFade` metres;
//   corners - a vertex whose neighbours rise in front of its face (an inner corner, the inside
//             of a bowl) darkens with how steeply they rise; flat and outer edges stay as they
//             are. Neighbours are found across crisp edges too (coincident vertices are one
//             point for this).
// Each vertex's colour is multiplied by 1 - groundShade * ground - cornerShade * corners, kept
// at 0.35 or more; alpha is left alone.
#include <cstdint>
#include <vector>

#include "engine/graphics/mesh.h"

namespace eng {

struct BakedShading {
    float groundShade = 0.35f;  // 0..1, how dark an upright face gets at the ground
    float cornerShade = 0.4f;   // 0..1, how dark a fully enclosed corner gets
    float groundFade = 0.6f;    // metres above the lowest point where the ground's shade ends
};

void BakeAmbientOcclusion(std::vector<Vertex>& vertices, const std::vector<std::uint32_t>& indices,
                          const BakedShading& shading);

}  // namespace eng
