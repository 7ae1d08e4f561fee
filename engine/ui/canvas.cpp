/*
 * Derives a canvas's scale and its extent in canvas units from the world's screen. Both are
 * computed afresh on every call, so a changed screen size or designSize shows at once. CanvasSize
 * divides by ScaleFactor, which therefore has to stay above zero.
 */
#include "engine/ui/canvas.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

namespace eng {
namespace {

bool UsableReference(glm::vec2 reference) { return reference.x > 0.0f && reference.y > 0.0f; }

}  // namespace

float Canvas::ScaleFactor() const {
    const Screen& screen = world().screen();
    if (!UsableReference(designSize) || screen.width <= 0 || screen.height <= 0) return 1.0f;
    // Blending logarithms lets a doubling and a halving cancel: a 2160 x 960 screen on a 1080 x
    // 1920 design gives 1 and -1, so weight 0.5 yields a factor of 1.
    const float widthLog = std::log2(static_cast<float>(screen.width) / designSize.x);
    const float heightLog = std::log2(static_cast<float>(screen.height) / designSize.y);
    const float match = glm::clamp(heightWeight, 0.0f, 1.0f);
    return std::exp2(widthLog + (heightLog - widthLog) * match);
}

glm::vec2 Canvas::CanvasSize() const {
    const Screen& screen = world().screen();
    return glm::vec2(static_cast<float>(screen.width), static_cast<float>(screen.height)) / ScaleFactor();
}

const Canvas& Canvas::RootCanvas() const {
    const Canvas* root = this;
    // The climb goes on past the first canvas found, so the last match is the outermost.
    for (const Transform* t = transform().parent(); t != nullptr; t = t->parent()) {
        if (const Canvas* outer = t->object().Find<Canvas>()) root = outer;
    }
    return *root;
}

void Canvas::OnCreate() {
    if (!UsableReference(designSize)) {
        Log::Warning("Canvas '" + object().name() +
                     "': designSize must be positive; the canvas is not scaled");
    }
}

}  // namespace eng
