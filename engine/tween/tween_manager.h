#pragma once
// The world's tweens and delayed calls.
//
// Game-time tweens advance by the frame's scaled delta times `timeScale` (the global tween time
// scale, which the game's time control sets together with the engine's); real-time tweens and
// delayed calls advance by the unscaled delta and ignore every time scale; those marked
// PausesWithGame stand still while the game is paused. A tween created
// while the tweens advance (from a callback) first moves on the next frame.
//
// The tween manager is a module of its World (Tweens(world) creates it on first use); it advances
// in the frame loop's advance step, after routines and scheduled calls.
//
// Tweens advance in creation order. Finished tweens are released at the end of Advance, after
// which their handles read empty.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <vector>

#include "engine/scene/world.h"
#include "engine/tween/tween.h"

namespace eng {

class Transform;

class TweenManager : public WorldModule {
public:
    explicit TweenManager(World& world);
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    float timeScale = 1.0f;

    // `gamePaused`: real-time tweens that pause with the game stand still (game-time ones get a
    // scaled delta of 0 from a paused clock anyway).
    void Advance(float scaledDelta, float unscaledDelta, bool gamePaused = false);

    // A value tween: `get` reads the start value when the tween starts, `set` receives every
    // step. `target` (optional) binds the tween's life to an object.
    template <typename V, typename Get, typename Set>
    Tween& To(Get get, Set set, V end, float duration, const Trackable* target = nullptr) {
        auto starter = [get = std::move(get), set = std::move(set), end]() -> std::function<void(float)> {
            const V start = get();
            return [set, start, end](float f) { set(start + (end - start) * f); };
        };
        return Add(duration, std::move(starter), target);
    }

    // Transform tweens, bound to the transform. Move works in world space, LocalMove in the
    // parent's space; MoveY changes the world height only.
    Tween& Move(Transform& transform, const glm::vec3& end, float duration);
    Tween& MoveY(Transform& transform, float endY, float duration);
    Tween& LocalMove(Transform& transform, const glm::vec3& end, float duration);
    Tween& Scale(Transform& transform, const glm::vec3& end, float duration);
    Tween& Scale(Transform& transform, float end, float duration) {
        return Scale(transform, glm::vec3(end), duration);
    }
    // Shortest-way turn to a world rotation given in Euler degrees.
    Tween& Rotate(Transform& transform, const glm::vec3& endEuler, float duration);
    Tween& LocalRotate(Transform& transform, const glm::vec3& endEuler, float duration);
    // Turns by `deltaEuler` degrees about the world axes, relative to the rotation at the start,
    // the whole way round: +360 about y is one full spin.
    Tween& RotateBy(Transform& transform, const glm::vec3& deltaEuler, float duration);

    // Calls `callback` after `delay` seconds of real time.
    Tween& CallAfter(float delay, std::function<void()> callback);
    // Calls `callback` after `delay` seconds of real time spent in play: a delay of the game's
    // own course (the next step of a level, a car's lift, a drunk walking off), which no time
    // scale changes but which waits while the game is paused (World::SetGamePaused).
    Tween& CallAfterInPlay(float delay, std::function<void()> callback) {
        return CallAfter(delay, std::move(callback)).PausesWithGame(true);
    }

    // Kills every tween bound to `target`; returns how many were playing.
    int Kill(const Trackable& target, bool complete = false);
    void KillAll();
    int playingCount() const;

private:
    Tween& Add(float duration, Tween::Starter starter, const Trackable* target);

    std::vector<std::unique_ptr<Tween>> tweens_;
    std::vector<std::unique_ptr<Tween>> pending_;  // created during Advance
    bool advancing_ = false;
};

// The world's tweens.
inline TweenManager& Tweens(World& world) { return world.GetModule<TweenManager>(); }

}  // namespace eng
