#include "engine/scene/world.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/guard.h"
#include "engine/core/log.h"

namespace eng {
namespace {

World* g_current = nullptr;
std::uint64_t g_lastWorldId = 0;

// Counts one walk over the components for as long as it lasts, however it is left: while any
// walk runs, newly registered components wait for the next one.
class WalkDepth {
public:
    explicit WalkDepth(int& depth) : depth_(depth) { ++depth_; }
    ~WalkDepth() { --depth_; }
    WalkDepth(const WalkDepth&) = delete;
    WalkDepth& operator=(const WalkDepth&) = delete;

private:
    int& depth_;
};

}  // namespace

World::World(const WorldSettings& settings)
    : random_(settings.seed), screen_(settings.screen), routines_(clock_), previous_(g_current) {
    id_ = ++g_lastWorldId;
    g_current = this;
}

World::~World() {
    // Tear down with the full lifecycle, so components remove their bus listeners and
    // process-wide caches see their targets die.
    tearingDown_ = true;
    for (SceneObject* root : RootObjects()) DestroyNow(*root);
    objects_.clear();
    components_.clear();
    frameSlots_.clear();
    afterFrameSlots_.clear();
    fixedStepSlots_.clear();
    waiting_.clear();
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

// Inactive objects and those queued for destruction still count; emptied slots do not.
std::size_t World::objectCount() const {
    return static_cast<std::size_t>(std::count_if(objects_.begin(), objects_.end(),
                                                  [](const std::unique_ptr<SceneObject>& o) { return !!o; }));
}

void World::AddFixedStepHook(std::function<void(float)> hook) { fixedStepHooks_.push_back(std::move(hook)); }

template <typename Visit>
void World::WalkComponents(Visit&& visit) {
    // Components registered during this walk wait for the next one; destroyed ones leave a null
    // slot, so indices stay valid. By index: `visit` may register components and grow the list.
    const WalkDepth walking(iterating_);
    const std::size_t count = components_.size();
    for (std::size_t i = 0; i < count && i < components_.size(); ++i) {
        if (components_[i].component != nullptr) visit(i);
    }
}

template <typename Call>
void World::ForEachRunning(Call&& call) {
    WalkComponents([&](std::size_t i) {
        Component& component = *components_[i].component;
        if (component.enabledState_ && !component.destroying_) call(component);
    });
}

template <typename Call>
void World::ForEachRunning(const std::vector<std::size_t>& slots, Call&& call) {
    // As WalkComponents, over the slots of one hook: those registered meanwhile wait for the
    // next pass (by index, as registering appends to `slots`).
    const WalkDepth walking(iterating_);
    const std::size_t count = slots.size();
    for (std::size_t k = 0; k < count && k < slots.size(); ++k) {
        Component* component = components_[slots[k]].component;
        if (component != nullptr && component->enabledState_ && !component->destroying_) call(*component);
    }
}

void World::RunFixedSteps() {
    while (clock_.TakeFixedStep()) {
        ForEachRunning(fixedStepSlots_, [](Component& c) {
            if (c.started_) GuardedCall([&] { c.OnFixedStep(); });
        });
        for (auto& hook : fixedStepHooks_) GuardedCall([&] { hook(clock_.fixedStep()); });
    }
}

void World::QueueFirstFrame(Component& component) {
    const std::size_t slot = component.frameSlot_;
    if (slot >= components_.size() || components_[slot].component != &component) return;
    Entry& entry = components_[slot];
    if (!entry.waitsForFirstFrame || entry.queuedForFirstFrame) return;
    entry.queuedForFirstFrame = true;
    waiting_.push_back(slot);
}

void World::RunFirstFrames() {
    if (waiting_.empty()) return;
    const WalkDepth walking(iterating_);
    // As one walk over the components in registration order would: a component enabled by an
    // OnFirstFrame still starts in this pass when its slot comes later in the walk, one whose
    // slot was passed (or registered meanwhile) waits for the next frame. Those no longer live
    // leave the queue until they are enabled again.
    const std::size_t limit = components_.size();
    std::sort(waiting_.begin(), waiting_.end());
    std::size_t position = 0;  // the walk has passed every slot below this
    std::size_t kept = 0;
    for (std::size_t k = 0; k < waiting_.size();) {
        const std::size_t slot = waiting_[k++];
        if (slot < position || slot >= limit) {
            waiting_[kept++] = slot;
            continue;
        }
        position = slot + 1;
        Component* component = components_[slot].component;
        if (component == nullptr) continue;
        components_[slot].queuedForFirstFrame = false;
        if (!components_[slot].waitsForFirstFrame || !component->enabledState_ || component->destroying_)
            continue;
        components_[slot].waitsForFirstFrame = false;
        component->started_ = true;
        const std::size_t queued = waiting_.size();
        GuardedCall([&] { component->OnFirstFrame(); });
        if (waiting_.size() != queued)
            std::sort(waiting_.begin() + static_cast<std::ptrdiff_t>(k), waiting_.end());
    }
    waiting_.resize(kept);
}

void World::Frame(float realDelta) {
    inFrame_ = true;
    clock_.BeginFrame(appPaused_ ? 0.0f : realDelta);
    input_.BeginFrame();
    RunFixedSteps();

    RunFirstFrames();
    ForEachRunning(frameSlots_, [](Component& c) {
        if (c.started_) GuardedCall([&] { c.OnFrame(); });
    });

    routines_.ResumeAfterFrame();
    routines_.RunDueCalls();
    for (auto& hook : advanceHooks_) GuardedCall(hook);

    ForEachRunning(afterFrameSlots_, [](Component& c) {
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
    ForEachRunning([paused](Component& c) { GuardedCall([&] { c.OnAppPause(paused); }); });
}

void World::SetGamePaused(bool paused) {
    if (paused == clock_.gamePaused()) return;
    Log::Message(paused ? "Game paused" : "Game resumed");
    clock_.SetGamePaused(paused);
    input_.SetScenePointerHeldByUi(paused);
}

void World::SendAppQuit() {
    ForEachRunning([](Component& c) { GuardedCall([&] { c.OnAppQuit(); }); });
}

}  // namespace eng
