/*
 * Turns linear blend time into eased progress and finds the blend listed for a pair of camera
 * names.
 */
#include "engine/camera/camera_blend.h"

#include <algorithm>

namespace eng {

float BlendFraction(BlendStyle style, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    switch (style) {
        case BlendStyle::Cut:
            return 1.0f;
        case BlendStyle::Linear:
            return t;
        case BlendStyle::EaseIn:
            return t * t;
        case BlendStyle::EaseOut:
            return 1.0f - (1.0f - t) * (1.0f - t);
        case BlendStyle::EaseInOut:
            // At t = 0.25 this gives 0.0625 * 2.5 = 0.15625.
            return t * t * (3.0f - 2.0f * t);
    }
    return t;
}

// The result points into `blends`, so adding or removing entries can invalidate it.
const CustomBlend* CustomBlendList::Find(const std::string& from, const std::string& to) const {
    auto it = std::find_if(blends.begin(), blends.end(),
                           [&](const CustomBlend& b) { return b.from == from && b.to == to; });
    return it != blends.end() ? &*it : nullptr;
}

}  // namespace eng
