#include "engine/graphics/light.h"

#include "engine/scene/world.h"

namespace eng {

const Light* Light::main(const World& world) {
    for (const Light* light : world.FindAllInScene<Light>()) {
        if (light->enabled()) return light;
    }
    return nullptr;
}

}  // namespace eng
