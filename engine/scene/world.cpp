#include "engine/scene/world.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/guard.h"
#include "engine/core/log.h"

namespace eng {
namespace {

World* g_current = nullptr;

}  // namespace

World::World(const WorldSettings& settings)
    : random_(settings.seed), screen_(settings.screen), routines_(clock_), previous_(g_current) {
    g_current = this;
}

World::~World() {
    // Tear down with the full lifecycle, so components remove their bus listeners and
    // process-wide caches see their targets die.
    tearingDown_ = true;
    for (SceneObject* root : RootObjects()) DestroyNow(*root);
    objects_.clear();
    components_.clear();
    // Modules last, newest first, while this world is still the current one: components
    // could still reach them while they went.
    while (!modules_.empty()) modules_.pop_back();
    if (g_current == this) g_current = previous_;
}

World& World::Current() {
    if (g_current == nullptr) throw std::logic_error("No World is running.");
    return *g_current;
}

World* World::CurrentOrNull() { return g_current; }

SceneObject& World::CreateObject(std::string name, Transform* parent) {
    auto owned = std::make_unique<SceneObject>(*this, std::move(name));
    std::vector<std::unique_ptr<SceneObject>> tree;
    tree.push_back(std::move(owned));
    return AdoptTree(std::move(tree), parent);
}

SceneObject* World::FindObject(const std::string& name) const {
    for (const auto& object : objects_) {
        if (Findable(object.get(), false) && object->name() == name) return object.get();
    }
    return nullptr;
}

SceneObject* World::FindObjectWithTag(const std::string& tag) const {
    for (const auto& object : objects_) {
        if (Findable(object.get(), false) && object->tag() == tag) return object.get();
    }
    return nullptr;
}

std::vector<SceneObject*> World::RootObjects() const {
    std::vector<SceneObject*> roots;
    for (const auto& object : objects_) {
        if (object && object->transform().parent() == nullptr) roots.push_back(object.get());
    }
    return roots;
}

std::size_t World::objectCount() const {
    return static_cast<std::size_t>(std::count_if(objects_.begin(), objects_.end(),
                                                  [](const std::unique_ptr<SceneObject>& o) { return !!o; }));
}

void World::AddFixedStepHook(std::function<void(float)> hook) { fixedStepHooks_.push_back(std::move(hook)); }

template <typename Visit>
void World::WalkComponents(Visit&& visit) {
    // Components registered during this walk wait for the next one; destroyed ones leave a null
    // slot, so indices stay valid. By index: `visit` may register components and grow the list.
    ++iterating_;
    struct Leave {
        int& depth;
        ~Leave() { --depth; }
    } leave{iterating_};
    const std::size_t count = components_.size();
    for (std::size_t i = 0; i < count && i < components_.size(); ++i) {
        if (components_[i].component != nullptr) visit(i);
    }
}

template <typename Call>
void World::ForEachRunning(std::uint8_t hooks, Call&& call) {
    WalkComponents([&](std::size_t i) {
        if (hooks != kEveryComponent && (components_[i].hooks & hooks) == 0) return;
        Component& component = *components_[i].component;
        if (component.enabledState_ && !component.destroying_) call(component);
    });
}

void World::RunFixedSteps() {
    while (clock_.TakeFixedStep()) {
        ForEachRunning(frame_hooks::kFixedStep, [](Component& c) {
            if (c.started_) GuardedCall([&] { c.OnFixedStep(); });
        });
        for (auto& hook : fixedStepHooks_) GuardedCall([&] { hook(clock_.fixedStep()); });
    }
}

void World::RunFirstFrames() {
    WalkComponents([this](std::size_t i) {
        if (!components_[i].waitsForFirstFrame) return;
        Component& component = *components_[i].component;
        if (!component.enabledState_ || component.destroying_) return;
        components_[i].waitsForFirstFrame = false;
        component.started_ = true;
        GuardedCall([&] { component.OnFirstFrame(); });
    });
}

void World::Frame(float realDelta) {
    inFrame_ = true;
    clock_.BeginFrame(appPaused_ ? 0.0f : realDelta);
    input_.BeginFrame();
    RunFixedSteps();

    RunFirstFrames();
    ForEachRunning(frame_hooks::kFrame, [](Component& c) {
        if (c.started_) GuardedCall([&] { c.OnFrame(); });
    });

    routines_.ResumeAfterFrame();
    routines_.RunDueCalls();
    for (auto& hook : advanceHooks_) GuardedCall(hook);

    ForEachRunning(frame_hooks::kAfterFrame, [](Component& c) {
        if (c.started_) GuardedCall([&] { c.OnAfterFrame(); });
    });

    if (renderHook_) GuardedCall(renderHook_);

    routines_.ResumeAtEndOfFrame();
    ProcessDestroyQueue();
    Compact();
    inFrame_ = false;
}

void World::SendAppPause(bool paused) {
    if (paused != appPaused_) Log::Message(paused ? "Application paused" : "Application resumed");
    appPaused_ = paused;
    ForEachRunning(kEveryComponent, [paused](Component& c) { GuardedCall([&] { c.OnAppPause(paused); }); });
}

void World::SetGamePaused(bool paused) {
    if (paused == clock_.gamePaused()) return;
    Log::Message(paused ? "Game paused" : "Game resumed");
    clock_.SetGamePaused(paused);
    input_.SetScenePointerHeldByUi(paused);
}

void World::SendAppQuit() {
    ForEachRunning(kEveryComponent, [](Component& c) { GuardedCall([&] { c.OnAppQuit(); }); });
}

}  // namespace eng
