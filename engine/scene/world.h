#pragma once
// The World: one running game. It owns the scene's objects and the per-world services (frame
// clock, routines and scheduled calls, input, random numbers, screen), holds the modules that
// engine layers above the scene plug in (physics, tweens, the resource cache), and runs the
// frame loop.
//
// One frame (Frame()), in this order:
//   1. input is sampled;
//   2. fixed steps while the accumulated scaled time holds one: OnFixedStep, then the fixed-step
//      hooks (physics step and its contact callbacks), at most FrameClock::kMaxFixedStepsPerFrame;
//   3. OnFirstFrame for components not yet started, then OnFrame;
//   4. routines waiting one frame or a number of seconds resume; due scheduled calls fire; the
//      advance hooks run (tweens and delayed calls advance);
//   5. OnAfterFrame;
//   6. the render hook (window mode only);
//   7. routines waiting for the end of the frame resume;
//   8. objects destroyed "at the end of the frame" go.
// Every component callback runs behind the error barrier (guard.h).
//
// Static game services reach the running world through World::Current(): the most recently
// constructed World that is still alive.
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/core/random.h"
#include "engine/input/input.h"
#include "engine/scene/routine_scheduler.h"
#include "engine/scene/scene_object.h"
#include "engine/time/frame_clock.h"

namespace eng {

struct Screen {
    int width = 1080;  // pixels; headless default is a portrait phone
    int height = 1920;
};

// A per-world service of an engine module (the physics world, ...). Created on first use with
// World::GetModule<M>() (M needs a constructor taking the World) and destroyed with the world,
// after its objects, so that components can still unregister from it while they go.
class WorldModule {
public:
    virtual ~WorldModule() = default;
};

struct WorldSettings {
    std::uint32_t seed = 1;
    Screen screen{};
};

class World {
public:
    explicit World(const WorldSettings& settings = {});
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World& Current();  // throws std::logic_error when no world exists
    static World* CurrentOrNull();

    // Objects. CreateObject makes an active object (a root, or a child of `parent`).
    SceneObject& CreateObject(std::string name, Transform* parent = nullptr);
    // Takes in a tree built outside the scene (templates: engine/content/spawn.h): `tree` holds
    // the root first, then its descendants. The tree goes under `parent`, and OnCreate and
    // OnEnabled run for its active objects before this returns.
    SceneObject& AdoptTree(std::vector<std::unique_ptr<SceneObject>> tree, Transform* parent = nullptr);
    // Destroys at once every root object that is not kept across scenes (a scene load).
    void ClearScene();
    // The object's whole tree survives ClearScene.
    void KeepAcrossScenes(SceneObject& object);

    // At the end of this frame. Destroying an object destroys its children.
    void Destroy(SceneObject& object);
    void Destroy(Component& component);
    // At once: OnDisabled and OnDestroyed run before this returns.
    void DestroyAtOnce(SceneObject& object);
    void DestroyAtOnce(Component& component);

    // Look-ups over the scene, in creation order. Inactive objects only when asked.
    template <typename T>
    T* FindInScene(bool includeInactive = false) const {
        for (const auto& object : objects_) {
            if (!Findable(object.get(), includeInactive)) continue;
            if (T* c = object->Find<T>()) return c;
        }
        return nullptr;
    }
    template <typename T>
    std::vector<T*> FindAllInScene(bool includeInactive = false) const {
        std::vector<T*> found;
        ForEachInScene<T>([&found](T& c) { found.push_back(&c); }, includeInactive);
        return found;
    }
    // Calls `visit(T&)` for each component of type T in the scene, in creation order, without
    // building a list: for passes that run every frame. `visit` must not create objects.
    template <typename T, typename Visit>
    void ForEachInScene(Visit&& visit, bool includeInactive = false) const {
        for (const auto& object : objects_) {
            if (Findable(object.get(), includeInactive)) object->template ForEach<T>(visit);
        }
    }
    SceneObject* FindObject(const std::string& name) const;  // first active object with that name
    SceneObject* FindObjectWithTag(const std::string& tag) const;
    std::vector<SceneObject*> RootObjects() const;
    // Calls `visit(SceneObject&)` for each root object, in creation order, without building a
    // list. `visit` must not create or destroy objects.
    template <typename Visit>
    void ForEachRoot(Visit&& visit) const {
        for (const auto& object : objects_) {
            if (object && object->transform().parent() == nullptr) visit(*object);
        }
    }
    std::size_t objectCount() const;

    // The frame loop. Headless frames pass 1/60.
    void Frame(float realDelta);
    // True while Frame() runs; what happens between frames belongs to the frame that follows.
    bool inFrame() const { return inFrame_; }
    static constexpr float kHeadlessFrameTime = 1.0f / 60.0f;

    // Application events: reach every active, enabled component. While the application is
    // paused (sent to the background, the window lost its focus or was minimised) frames still
    // run, so the screen and input stay alive, but neither clock advances: game time, real
    // time, physics, tweens and delayed calls all wait, as they would on a phone whose app
    // stops getting frames. A change is logged ("Application paused" / "Application resumed")
    // so a trace shows where the clock stood still.
    void SendAppPause(bool paused);
    void SendAppQuit();
    bool appPaused() const { return appPaused_; }

    // The game paused under its own interface (a menu over play): from the next frame on game
    // time stands still (physics, game-time tweens, delayed calls and routines on game time, the
    // game delta of every OnFrame) while real time, and whatever runs on it, goes on; and the
    // interface holds the scene's pointer (Input::ScenePointerHeld), so that no finger moves
    // the game under the covering screen. Logged on change ("Game paused" / "Game resumed").
    void SetGamePaused(bool paused);
    bool gamePaused() const { return clock_.gamePaused(); }

    // Engine modules plug in here: fixed-step hooks run after OnFixedStep (physics); advance
    // hooks at step 4, after routines and scheduled calls (tweens); the render hook at step 6.
    void AddFixedStepHook(std::function<void(float fixedDelta)> hook);
    void AddAdvanceHook(std::function<void()> hook) { advanceHooks_.push_back(std::move(hook)); }
    void SetRenderHook(std::function<void()> hook) { renderHook_ = std::move(hook); }

    // The world's module of type M, created on first use.
    template <typename M>
    M& GetModule() {
        static_assert(std::is_base_of_v<WorldModule, M>, "a module derives from WorldModule");
        if (M* existing = FindModule<M>()) return *existing;
        auto owned = std::make_unique<M>(*this);
        M& module = *owned;
        modules_.emplace_back(std::type_index(typeid(M)), std::move(owned));
        return module;
    }
    // The module of type M, or nullptr when it was never created.
    template <typename M>
    M* FindModule() const {
        for (const auto& [type, module] : modules_) {
            if (type == std::type_index(typeid(M))) return static_cast<M*>(module.get());
        }
        return nullptr;
    }

    FrameClock& clock() { return clock_; }
    const FrameClock& clock() const { return clock_; }
    Input& input() { return input_; }
    Random& random() { return random_; }
    Screen& screen() { return screen_; }
    RoutineScheduler& routines() { return routines_; }

    // For caches of scene look-ups (the main camera): a look-up made while both read the same
    // finds the same. The id is never reused by another world of the process.
    std::uint64_t id() const { return id_; }
    std::uint64_t sceneVersion() const { return sceneVersion_; }
    void NoteSceneChange() { ++sceneVersion_; }

private:
    friend class SceneObject;
    friend class Component;

    static bool Findable(const SceneObject* object, bool includeInactive) {
        return object != nullptr && !object->destroying_ && (includeInactive || object->isActiveInTree());
    }

    // Lifecycle and destruction bookkeeping (world_lifecycle.cpp).
    void RegisterComponent(Component& component);
    // Clears the component's slot in the per-frame list (it is about to be freed).
    void ForgetComponent(const Component& component);
    // OnCreate (once) and OnEnabled for the active part of the subtree, depth first.
    void RunActivation(SceneObject& root);
    // OnDisabled for the subtree's enabled components; stops routines of the subtree's objects.
    void RunDeactivation(SceneObject& root);
    void EnableComponent(Component& component);
    void DisableComponent(Component& component);
    void DestroyNow(SceneObject& object);
    void DestroyComponentNow(Component& component);
    void ProcessDestroyQueue();
    void Compact();

    // The frame loop (world.cpp).
    void RunFixedSteps();
    // Visits the index of each component slot in use, in registration order.
    template <typename Visit>
    void WalkComponents(Visit&& visit);
    // Calls `call` for each live component (every one of them, or those in `slots`).
    template <typename Call>
    void ForEachRunning(Call&& call);
    template <typename Call>
    void ForEachRunning(const std::vector<std::size_t>& slots, Call&& call);
    // The slot of a component that waits for its first frame joins waiting_ (once).
    void QueueFirstFrame(Component& component);
    // OnFirstFrame for live components that have not had it.
    void RunFirstFrames();

    bool inFrame_ = false;
    bool appPaused_ = false;
    FrameClock clock_;
    Input input_;
    Random random_;
    Screen screen_;
    RoutineScheduler routines_;

    // All objects of the scene, in creation order (children included); null slots are
    // compacted at the end of the frame.
    std::vector<std::unique_ptr<SceneObject>> objects_;
    // Components in registration order, for the per-frame calls, each with its frame hooks
    // (frame_hooks) and whether it still waits for OnFirstFrame, so that a pass skips what it
    // need not call without touching the component; null slots compacted.
    struct Entry {
        Component* component;
        std::uint8_t hooks;
        bool waitsForFirstFrame;
        bool queuedForFirstFrame;  // its slot is in waiting_
    };
    std::vector<Entry> components_;
    // Slots of components_, in registration order: those whose type has each per-frame hook,
    // and those enabled but still waiting for OnFirstFrame, so that a frame's passes visit only
    // what they call. Rebuilt by Compact; a slot whose component went reads null until then.
    std::vector<std::size_t> frameSlots_;
    std::vector<std::size_t> afterFrameSlots_;
    std::vector<std::size_t> fixedStepSlots_;
    std::vector<std::size_t> waiting_;
    // Counts changes that can change what a scene look-up finds (components coming, going,
    // enabled or disabled, objects destroyed, tags set), for caches of such look-ups.
    std::uint64_t sceneVersion_ = 0;
    std::uint64_t id_ = 0;  // unique among the process's worlds
    std::vector<Ref<SceneObject>> destroyQueue_;
    std::vector<Ref<Component>> componentDestroyQueue_;
    std::vector<std::function<void(float)>> fixedStepHooks_;
    std::vector<std::function<void()>> advanceHooks_;
    std::function<void()> renderHook_;
    bool needsCompaction_ = false;
    int iterating_ = 0;  // depth of passes walking components_ by index
    bool tearingDown_ = false;
    World* previous_ = nullptr;  // the world that was current before this one
    // Declared last: destroyed first of the members, but only after the destructor's body has
    // torn the scene down.
    std::vector<std::pair<std::type_index, std::unique_ptr<WorldModule>>> modules_;
};

}  // namespace eng
