/*
 * Picks the sun by a fresh scan on each call, so a toggled light counts at the next one.
 */
#include "engine/graphics/light.h"

#include "engine/scene/world.h"

namespace eng {

const Light* Light::main(const World& world) {
    const Light* found = nullptr;
    world.ForEachInScene<Light>([&found](const Light& light) {
        if (found == nullptr && light.enabled()) found = &light;
    });
    return found;
}

}  // namespace eng
