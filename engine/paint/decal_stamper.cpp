/*
 * Casts one ray through everything ahead and turns its hits into single stamps, at most one for
 * each surface found. World-unit settings are converted to texels per surface, so a decal keeps
 * its world size whatever the texture's density.
 */
#include "engine/paint/decal_stamper.h"

#include <algorithm>
#include <vector>

#include "engine/core/random.h"
#include "engine/paint/paintable_surface.h"
#include "engine/physics/collider.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"

namespace eng {
namespace {

// Clamps, then rounds to nearest: 0.5 gives 127.5 + 0.5, so 128.
std::uint8_t ToByte(float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

}  // namespace

int DecalStamper::HitNow() {
    const Ray ray{transform().position(), transform().forward()};
    std::vector<PaintableSurface*> painted;
    for (const RayHit& hit : Physics::CastRayAll(ray, castDistance, layerMask)) {
        PaintableSurface* surface =
            hit.collider ? hit.collider->object().FindInAncestors<PaintableSurface>() : nullptr;
        // Several colliders can lead to the same ancestor surface; only the first hit listed
        // stamps it.
        if (surface == nullptr || std::find(painted.begin(), painted.end(), surface) != painted.end())
            continue;
        BrushStamp stamp;
        stamp.center = surface->TexelAt(hit.textureCoord);
        stamp.radius = radius * surface->texelsPerWorldUnit();
        stamp.hardness = hardness;
        stamp.opacity = opacity;
        stamp.towardsReference = false;
        stamp.color = {ToByte(color.x), ToByte(color.y), ToByte(color.z), ToByte(color.w)};
        // Declared outside the if because the stamp keeps a pointer to it, which must stay valid
        // through Paint.
        BlotchShape blotch;
        if (shape == DecalShape::Blotch) {
            blotch =
                BlotchShape::FromSeed(static_cast<std::uint32_t>(world().random().Between(0, 0x7fffffff)));
            stamp.blotch = &blotch;
        }
        surface->Paint(stamp);
        painted.push_back(surface);
    }
    return static_cast<int>(painted.size());
}

}  // namespace eng
