/*
 * Turns the brush's movement into stamps: OnAfterFrame decides whether to paint and casts the ray,
 * and PaintAt lays the stamps and remembers the surface and texel for the next frame to continue
 * from. Whatever breaks contact goes through EndStroke, so the next hit starts with a single stamp
 * instead of a line from the old point.
 */
#include "engine/paint/paint_brush.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/input/input.h"
#include "engine/paint/paintable_surface.h"
#include "engine/physics/collider.h"
#include "engine/physics/ray_hit.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"

namespace eng {
namespace {

std::uint8_t ToByte(float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

}  // namespace

void PaintBrush::OnAfterFrame() {
    // Reset first, so a frame that returns early reports 0.
    stampsLastFrame_ = 0;
    if (whilePointerHeld && !world().input().ScenePointerHeld()) {
        EndStroke();
        return;
    }
    const glm::vec3 direction = glm::normalize(transform().DirectionToWorld(castDirection));
    RayHit hit;
    // Starting behind the object lets the ray meet a surface level with it. With the defaults, 0.5
    // back and 1.0 long, it reaches 0.5 past the object.
    if (!Physics::CastRay(transform().position() - direction * castHeight, direction, hit, castDistance,
                          layerMask)) {
        EndStroke();
        return;
    }
    PaintAt(hit);
}

bool PaintBrush::PaintAt(const RayHit& hit) {
    PaintableSurface* surface =
        hit.collider ? hit.collider->object().FindInAncestors<PaintableSurface>() : nullptr;
    if (surface == nullptr) {
        EndStroke();
        return false;
    }
    const glm::vec2 texel = surface->TexelAt(hit.textureCoord);
    BrushStamp stamp;
    stamp.radius = radius * surface->texelsPerWorldUnit();
    stamp.hardness = hardness;
    stamp.opacity = opacity;
    stamp.towardsReference = paint == PaintTarget::Reference;
    stamp.color = {ToByte(color.x), ToByte(color.y), ToByte(color.z), ToByte(color.w)};

    std::vector<BrushStamp>& stamps = stamps_;
    stamps.clear();
    if (stroking_ && strokeSurface_.get() == surface) {
        const glm::vec2 from = strokeTexel_;
        // The narrower texel radius sets the step, with a floor of one texel. Radii 20 and 10 at
        // spacing 0.25 give 2.5, so a 12-texel move takes 5 stamps, 2.4 apart.
        const float step =
            std::max(1.0f, std::max(spacing, 0.01f) * std::min(stamp.radius.x, stamp.radius.y));
        const int n = std::clamp(static_cast<int>(std::ceil(glm::length(texel - from) / step)), 1,
                                 kMaxStampsPerSegment);
        // Starts at 1 because the last frame already stamped `from`; i = n lands exactly on the
        // new texel.
        for (int i = 1; i <= n; ++i) {
            stamp.center = glm::mix(from, texel, static_cast<float>(i) / static_cast<float>(n));
            stamps.push_back(stamp);
        }
    } else {
        stamp.center = texel;
        stamps.push_back(stamp);
    }
    surface->Paint(stamps.data(), stamps.size());
    stampsLastFrame_ = static_cast<int>(stamps.size());
    strokeSurface_ = Ref<PaintableSurface>(surface);
    strokeTexel_ = texel;
    stroking_ = true;
    return true;
}

void PaintBrush::EndStroke() {
    // strokeTexel_ may stay stale, as it is read only while stroking_ is true.
    stroking_ = false;
    strokeSurface_ = {};
}

}  // namespace eng
