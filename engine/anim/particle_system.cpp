/*
 * Emits, moves and retires particles in one list, driven by Simulate once a frame. Play opens a
 * cycle and fires its burst; Simulate ages the living, drops the dead and then emits what the rate
 * and the cycle owe, all through Emit, which enforces the capacity. Two flags carry the state:
 * emitting_ ends with the last cycle, while playing_ lasts until the list is empty, or ends at
 * once on Stop.
 */
#include "engine/anim/particle_system.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

#include "engine/content/registry.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

namespace eng {

void ParticleSystem::OnCreate() {
    // Zero would stay zero through every shift and xor of NextFloat, so seed 0 becomes 1 and gives
    // the same sequence as seed 1.
    randomState_ = randomSeed != 0 ? static_cast<std::uint32_t>(randomSeed) : 1u;
}

void ParticleSystem::OnEnabled() {
    if (playWhenCreated) Play();
}

void ParticleSystem::Play() {
    // Does nothing in mid-emission. A system that has finished emitting but still has particles
    // out starts a new cycle and keeps them.
    if (playing_ && emitting_) return;
    playing_ = true;
    emitting_ = true;
    cycleTime_ = 0.0f;
    emitDebt_ = 0.0f;
    if (emitter.enabled) Emit(emitter.burst);
}

void ParticleSystem::Stop(bool clearParticles) {
    playing_ = false;
    emitting_ = false;
    if (clearParticles) particles_.clear();
}

float ParticleSystem::NextFloat() {
    // xorshift32: ours, so every standard library gives the same sequence.
    std::uint32_t x = randomState_;
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    randomState_ = x;
    // Dropping 8 bits leaves 24, which a float holds exactly; dividing by 2^24 keeps the result
    // below 1, where rounding a full 32-bit value could reach it.
    return static_cast<float>(x >> 8) / 16777216.0f;
}

void ParticleSystem::EmitOne() {
    const Transform& t = transform();
    // The four draws must keep their number and order, or a given seed yields other particles.
    const float around = NextFloat() * glm::two_pi<float>();
    // The square root spreads points evenly over the disc: a draw of 0.25 gives half the radius,
    // and that inner circle holds a quarter of the area.
    const float distance = shapeRadius * std::sqrt(NextFloat());
    const float tilt = glm::radians(std::clamp(shapeAngle, 0.0f, 180.0f)) * NextFloat();
    const float spin = NextFloat() * glm::two_pi<float>();
    const glm::vec3 offset(std::cos(around) * distance, 0.0f, std::sin(around) * distance);
    const glm::vec3 direction(std::sin(tilt) * std::cos(spin), std::cos(tilt),
                              std::sin(tilt) * std::sin(spin));
    Particle p;
    p.position = t.PointToWorld(offset);
    p.velocity = t.DirectionToWorld(direction) * speed;
    // Simulate divides by the lifetime, so it may not be zero.
    p.lifetime = std::max(lifetime, 1e-4f);
    p.size = size;
    p.color = color;
    particles_.push_back(p);
}

int ParticleSystem::expectedParticles() const {
    const float rate = emitter.enabled ? std::max(emitter.perSecond, 0.0f) : 0.0f;
    const float steady = rate * std::max(lifetime, 0.0f) + static_cast<float>(std::max(emitter.burst, 0));
    const float cap = static_cast<float>(std::max(capacity, 0));
    // With 10 a second, a lifetime of 2 and a burst of 5 this is 25 + 1 = 26. The cap is applied
    // before the cast, so a huge rate does not reach it.
    return static_cast<int>(std::ceil(std::min(steady + 1.0f, cap)));
}

void ParticleSystem::Emit(int count) {
    // Room for the steady number once, so that playing does not grow the list frame by frame.
    if (particles_.capacity() == 0) particles_.reserve(static_cast<std::size_t>(expectedParticles()));
    // Particles beyond the capacity are dropped, not owed for later; a negative count emits
    // nothing.
    for (int i = 0; i < count && particleCount() < capacity; ++i) EmitOne();
}

void ParticleSystem::Simulate(float seconds) {
    // Written as a negation so that NaN is turned away along with zero and negative steps.
    if (!(seconds > 0.0f)) return;
    const glm::vec3 gravity(0.0f, -9.81f * gravityModifier, 0.0f);
    for (Particle& p : particles_) {
        p.age += seconds;
        p.velocity += gravity * seconds;
        p.position += p.velocity * seconds;
        const float f = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
        // Colour and size are worked out from the system's present fields, so changing those
        // alters particles already out.
        p.color = color + (endColor - color) * f;
        p.size = size * (1.0f + (endSizeScale - 1.0f) * f);
    }
    // The dead go before anything is emitted, which frees their room under the capacity; new
    // particles are not aged until the next step.
    particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                    [](const Particle& p) { return p.age >= p.lifetime; }),
                     particles_.end());
    // Comes after the ageing, so particles left behind by Stop still move and die.
    if (!playing_) return;
    if (emitting_) {
        cycleTime_ += seconds;
        if (emitter.enabled) {
            emitDebt_ += std::max(emitter.perSecond, 0.0f) * seconds;
            // Whole particles are emitted and the fraction is carried: at 30 a second and steps of
            // 0.05, the first step owes 1.5 and emits 1, the next owes 2 and emits 2.
            const int due = static_cast<int>(emitDebt_);
            emitDebt_ -= static_cast<float>(due);
            Emit(due);
        }
        if (cycleTime_ >= duration) {
            // A duration of 0 must not reach fmod, so it ends emission even when looping.
            // Otherwise the overshoot is kept: 5.5 in a cycle of 5 goes on from 0.5.
            if (looping && duration > 0.0f) {
                cycleTime_ = std::fmod(cycleTime_, duration);
                if (emitter.enabled) Emit(emitter.burst);
            } else {
                emitting_ = false;
            }
        }
    }
    if (!emitting_ && particles_.empty()) playing_ = false;
}

void ParticleSystem::OnFrame() { Simulate(world().clock().gameDelta()); }

// Has to stand before the registration below, whose use of the emitter field needs this
// specialisation.
template <>
struct FieldCodec<ParticleSystem::Emitter> {
    static void Load(ParticleSystem::Emitter& out, const nlohmann::json& j, LoadContext& ctx) {
        if (!j.is_object()) ctx.Fail("expected an object, found " + JsonTypeName(j));
        for (const auto& [key, value] : j.items()) {
            LoadContext at = ctx.At(key);
            if (key == "enabled") {
                FieldCodec<bool>::Load(out.enabled, value, at);
            } else if (key == "perSecond") {
                FieldCodec<float>::Load(out.perSecond, value, at);
            } else if (key == "burst") {
                FieldCodec<int>::Load(out.burst, value, at);
            } else {
                at.Fail("unknown key '" + key + "' (enabled, perSecond, burst)");
            }
        }
    }
};

void RegisterParticleSystemType() {
    // Stop is overloaded, so the cast is needed to pick the form without arguments.
    Registry::Instance()
        .Component<ParticleSystem>("ParticleSystem")
        .Field("duration", &ParticleSystem::duration, FieldRange::Positive(3600))
        .Field("looping", &ParticleSystem::looping)
        .Field("playWhenCreated", &ParticleSystem::playWhenCreated)
        .Field("lifetime", &ParticleSystem::lifetime, FieldRange::NotNegative(3600))
        .Field("speed", &ParticleSystem::speed, FieldRange::Between(-1e4, 1e4))
        .Field("size", &ParticleSystem::size, FieldRange::NotNegative(1e4))
        .Field("color", &ParticleSystem::color)
        .Field("endColor", &ParticleSystem::endColor)
        .Field("endSizeScale", &ParticleSystem::endSizeScale)
        .Field("gravityModifier", &ParticleSystem::gravityModifier)
        .Field("capacity", &ParticleSystem::capacity, FieldRange::NotNegative(1e5))
        .Field("shapeAngle", &ParticleSystem::shapeAngle)
        .Field("shapeRadius", &ParticleSystem::shapeRadius)
        .Field("randomSeed", &ParticleSystem::randomSeed)
        .Field("emitter", &ParticleSystem::emitter)
        .Method("Play", &ParticleSystem::Play)
        .Method("Stop", static_cast<void (ParticleSystem::*)()>(&ParticleSystem::Stop))
        .Method("Clear", &ParticleSystem::Clear);
}

}  // namespace eng
