#pragma once
// One sleeping drunk, on the character's root next to its RagDollController. While its subtask
// runs (counting on), every hips movement of at least movementEpsilon adds to hipsMoveDistance,
// small movements adding up against the last counted place; each counted bump of a bone
// (DrunkCollision) adds ragdollHitDistanceBonus, at most one a frame and one per
// ragdollHitTimeOffset of game time. At wakeupMoveDistance, or once its hips are out of the main
// camera's picture (no finger can reach it there), the drunk wakes: the finger lets go,
// it stands up, its sleeping particles give way to drinking ones, counting stops, and two
// seconds of real time later it counts as done. The end of its idle animation
// (DrunkAnimationEvents) sends it walking to the exit point, where it is deactivated.
#include <glm/glm.hpp>

#include "engine/anim/particle_system.h"
#include "engine/core/ref.h"
#include "engine/scene/component.h"
#include "engine/scene/transform.h"

class DrunksSubtask;

class Drunk : public eng::Component {
public:
    eng::Ref<eng::Transform> HipsTR;
    glm::vec3 startHipsPosition{0.0f};
    glm::vec3 lastHipsPosition{0.0f};
    float hipsMoveDistance = 0.0f;
    eng::Ref<DrunksSubtask> ds;
    float tmpDist = 0.0f;
    float movementEpsilon = 0.1f;
    eng::Ref<eng::Transform> walkDestinationTR;
    eng::Ref<eng::ParticleSystem> SnoozeVFX;
    eng::Ref<eng::ParticleSystem> snoozeEmit;  // the system whose emission switch this is
    eng::Ref<eng::ParticleSystem> BoozeVFX;
    eng::Ref<eng::ParticleSystem> boozeEmit;
    float lastHitTime = 0.0f;  // game time of the last counted hit; 0: none yet
    int lastHitFrame = 0;
    bool isEnable = false;
    bool isWalking = false;
    bool isDone = false;

    void OnCreate() override;
    void OnFrame() override;

    void EnableCounting(bool on);
    void DrunkOnCollision(glm::vec3 collsionPosition);
    void Walk();
    void StartWalk() { isWalking = true; }
    void SetBoozeParticle(bool on);
    void SetSnoozeParticle(bool on);

private:
    void CountHipsTravel();
    void WakeUp();
};
