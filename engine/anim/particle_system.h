#pragma once
// A particle system simulated on the CPU, deterministically: it emits particles from its
// object while it plays, moves them every frame by the game's (scaled) time, and keeps them in
// a list that a renderer can draw.
//
// Emission: `emitter.perSecond` particles a second while `emitter.enabled`, plus
// `emitter.burst` at once at the start of each cycle of `duration` seconds. A looping
// system starts its next cycle when one ends; one that does not loop stops emitting after its
// duration and stops playing once its last particle has died. Stop() stops emitting; the
// particles already out live their lifetime (Stop(true) removes them too).
//
// With `playWhenCreated` the system plays whenever its object appears (each OnEnabled).
//
// Each particle leaves from a disc of `shapeRadius` around the object, in a cone of
// `shapeAngle` degrees around the object's up axis (+y), at `speed`, and lives
// `lifetime` seconds, going from `color` to `endColor` and from `size` to
// `size × endSizeScale`. Positions are in world space, so moving the object leaves the
// particles where they were emitted. Random choices come from the system's own generator,
// seeded with `randomSeed`, so two runs emit the same particles.
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "engine/scene/component.h"

namespace eng {

class ParticleSystem : public Component {
public:
    struct Emitter {
        bool enabled = true;
        float perSecond = 0.0f;  // a stream only where content asks for one
        int burst = 0;
    };
    struct Particle {
        glm::vec3 position{0.0f};
        glm::vec3 velocity{0.0f};
        float age = 0.0f;
        float lifetime = 1.0f;
        float size = 1.0f;
        glm::vec4 color{1.0f};
    };

    float duration = 5.0f;
    bool looping = true;
    bool playWhenCreated = true;
    float lifetime = 1.0f;  // seconds
    float speed = 1.0f;     // metres per second
    float size = 1.0f;
    glm::vec4 color{1.0f};
    glm::vec4 endColor{1.0f};
    float endSizeScale = 1.0f;
    float gravityModifier = 0.0f;  // times the standard gravity of 9.81 m/s² downwards
    int capacity = 256;
    float shapeAngle = 25.0f;
    float shapeRadius = 0.0f;
    int randomSeed = 1;
    Emitter emitter;

    void Play();
    void Stop() { Stop(false); }
    void Stop(bool clearParticles);
    void Clear() { particles_.clear(); }
    // Emits `count` particles now, playing or not (within capacity).
    void Emit(int count);
    // Moves the simulation on by `seconds`; the frame loop calls it with the frame's game time.
    void Simulate(float seconds);

    bool IsPlaying() const { return playing_; }
    bool IsEmitting() const { return playing_ && emitting_; }
    bool IsAlive() const { return playing_ || !particles_.empty(); }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    // How many particles live at once while it plays steadily (the rate over a lifetime and a
    // burst, within capacity): what its lists are made room for, once.
    int expectedParticles() const;
    const std::vector<Particle>& particles() const { return particles_; }
    float time() const { return cycleTime_; }  // seconds into the current cycle

    void OnCreate() override;
    void OnEnabled() override;
    void OnFrame() override;

private:
    float NextFloat();  // uniform in [0, 1)
    void EmitOne();

    std::vector<Particle> particles_;
    bool playing_ = false;
    bool emitting_ = false;
    float cycleTime_ = 0.0f;
    float emitDebt_ = 0.0f;  // fractions of a particle owed by the rate
    std::uint32_t randomState_ = 1;
};

// Registers ParticleSystem and its content fields ("emitter": {"enabled", "perSecond",
// "burst"}) and its methods Play, Stop and Clear.
void RegisterParticleSystemType();

}  // namespace eng
