#include "game/minigames/removal/snooze_letters.h"

#include <cmath>

#include "engine/anim/particle_system.h"
#include "engine/camera/camera.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

void SnoozeLetters::CollectBillboards(std::vector<eng::Billboard>& out) const {
    const eng::ParticleSystem* system = object().Find<eng::ParticleSystem>();
    const eng::Camera* camera = eng::Camera::main(world());
    if (system == nullptr || camera == nullptr) return;
    // The letter stands upright on the screen: its bars run along the camera's right.
    const glm::vec3 up = camera->transform().up();
    // The letters rise from the sleeper's head wherever it has got to since they left it: each
    // is drawn at the emitter plus the way it has risen (its particle lives in the world, and
    // would stay behind a sleeper dragged off or walking away).
    const glm::vec3 emitter = system->transform().position();
    const glm::vec3 gravity(0.0f, -9.81f * system->gravityModifier, 0.0f);
    for (const eng::ParticleSystem::Particle& particle : system->particles()) {
        eng::ParticleSystem::Particle p = particle;
        p.position = emitter + p.velocity * p.age - 0.5f * gravity * (p.age * p.age);
        const float life = p.lifetime > 0.0f ? glm::clamp(p.age / p.lifetime, 0.0f, 1.0f) : 1.0f;
        glm::vec4 c = color;
        c.w *= 1.0f - life * life;
        if (c.w <= 0.0f) continue;
        const float size = p.size;
        const float stroke = size * strokeWidth;
        const glm::vec2 bar(size, stroke);
        out.push_back({p.position + up * (size * 0.5f - stroke * 0.5f), bar, c, 0.0f, true});
        out.push_back({p.position - up * (size * 0.5f - stroke * 0.5f), bar, c, 0.0f, true});
        // The diagonal from the bottom left to the top right corner.
        const float diagonal = std::sqrt(2.0f) * (size - stroke);
        out.push_back({p.position, glm::vec2(diagonal, stroke), c, 45.0f, true});
    }
}
