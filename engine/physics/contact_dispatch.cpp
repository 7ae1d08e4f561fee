// Contact and trigger messages: the pairs of this step, compared with the last step's, become
// enter, stay and exit messages, delivered once the library has finished its step.
#include <algorithm>

#include "engine/core/guard.h"
#include "engine/physics/contact.h"
#include "engine/physics/physics_world_impl.h"
#include "engine/scene/scene_object.h"

namespace eng::physics_detail {
namespace {

// Contact points further apart than this are kept by the library for the next steps but do not
// count as touching.
constexpr float kTouchDistance = 0.01f;

PairKey MakeKey(ColliderId x, ColliderId y) { return x < y ? PairKey{x, y} : PairKey{y, x}; }

// The collider of an object whose shape is one collider's (a collider's own object, or a body
// made of one collider); null for a compound body, whose contact points name their collider.
ColliderRecord* SingleColliderOf(const btCollisionObject* object) {
    if (ColliderRecord* c = Impl::ColliderOf(object)) return c;
    if (const BodyRecord* b = Impl::BodyOf(object)) {
        if (!b->compound && !b->colliders.empty()) return b->colliders.front();
    }
    return nullptr;
}

enum class Phase { Enter, Stay, Exit };

// Calls `call` on every component of `object` while the object stays active. Components added
// or removed by a handler are seen as they are at the start.
template <typename Call>
void DeliverTo(SceneObject& object, Call&& call) {
    if (!object.isActiveInTree() || object.isDestroying()) return;
    Ref<SceneObject> guard(object);
    std::vector<Ref<Component>> components;
    for (Component* c : object.FindAll<Component>()) components.emplace_back(c);
    for (const Ref<Component>& component : components) {
        if (!guard || !guard->isActiveInTree()) return;
        if (Component* c = component.get()) GuardedCall([&] { call(*c); });
    }
}

// The objects that hear about a collider: its own, and its body's when that is another.
template <typename Call>
void DeliverToSide(ColliderRecord& side, Call&& call) {
    Ref<SceneObject> colliderObject(side.component->object());
    Ref<SceneObject> bodyObject;
    if (side.owner != nullptr && &side.owner->component->object() != colliderObject.get())
        bodyObject = Ref<SceneObject>(side.owner->component->object());
    DeliverTo(*colliderObject, call);
    if (bodyObject) DeliverTo(*bodyObject, call);
}

bool AnyListener(const SceneObject& object) {
    if (!object.isActiveInTree() || object.isDestroying()) return false;
    for (const auto& c : object.components()) {
        if (c->ReceivesPhysicsMessages()) return true;
    }
    return false;
}

glm::vec3 VelocityOf(const ColliderRecord& c) {
    if (c.owner == nullptr || !c.owner->body) return glm::vec3(0.0f);
    return ToGlm(c.owner->body->getLinearVelocity());
}

}  // namespace

void Impl::CollectPairs(StepPairs& out) {
    out.Clear();
    const int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const int count = m->getNumContacts();
        if (count == 0) continue;
        ColliderRecord* single0 = SingleColliderOf(m->getBody0());
        ColliderRecord* single1 = SingleColliderOf(m->getBody1());
        for (int j = 0; j < count; ++j) {
            const btManifoldPoint& pt = m->getContactPoint(j);
            if (pt.getDistance() > kTouchDistance) continue;
            // Points carry the ids of their colliders; a single-collider object needs no look-up.
            auto resolve = [this](int stamped, ColliderRecord* single) -> ColliderRecord* {
                if (stamped <= 0) return single;
                if (single != nullptr && single->id == static_cast<ColliderId>(stamped)) return single;
                return FindCollider(static_cast<ColliderId>(stamped));
            };
            const ColliderRecord* r0 = resolve(pt.m_index0, single0);
            const ColliderRecord* r1 = resolve(pt.m_index1, single1);
            if (r0 == nullptr || r1 == nullptr || r0 == r1) continue;
            const PairKey key = MakeKey(r0->id, r1->id);
            if (r0->trigger || r1->trigger) {
                out.overlapping.push_back(key);
                continue;
            }
            // The library's normal points from body 1 towards body 0; ours from b towards a.
            const btVector3 normal = key.a == r0->id ? pt.m_normalWorldOnB : -pt.m_normalWorldOnB;
            PairPoint p;
            p.point = ToGlm((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
            p.normal = ToGlm(normal);
            p.separation = pt.getDistance();
            p.impulse = pt.getAppliedImpulse();
            const auto index = static_cast<std::uint32_t>(out.points.size());
            out.points.push_back(p);
            if (!out.runs.empty() && out.runs.back().key == key &&
                out.runs.back().first + out.runs.back().count == index) {
                ++out.runs.back().count;
            } else {
                out.runs.push_back({key, index, 1});
            }
        }
    }
    std::sort(out.runs.begin(), out.runs.end(), [](const PairRun& x, const PairRun& y) {
        return x.key.value() != y.key.value() ? x.key < y.key : x.first < y.first;
    });
    for (const PairRun& run : out.runs) {
        if (out.touching.empty() || !(out.touching.back() == run.key)) out.touching.push_back(run.key);
    }
    std::sort(out.overlapping.begin(), out.overlapping.end());
    out.overlapping.erase(std::unique(out.overlapping.begin(), out.overlapping.end()), out.overlapping.end());
}

bool Impl::Listens(ColliderRecord& record) {
    if (record.listenStep != stepCount) {
        record.listenStep = stepCount;
        record.listens = AnyListener(record.component->object()) ||
                         (record.owner != nullptr && AnyListener(record.owner->component->object()));
    }
    return record.listens;
}

void Impl::ForgetPairsOf(ColliderId id) {
    auto involves = [id](const PairKey& k) { return k.a == id || k.b == id; };
    touching.erase(std::remove_if(touching.begin(), touching.end(), involves), touching.end());
    overlapping.erase(std::remove_if(overlapping.begin(), overlapping.end(), involves), overlapping.end());
}

void Impl::DispatchMessages() {
    CollectPairs(found);

    struct Event {
        PairKey key;
        Phase phase;
        std::size_t firstRun = 0;  // its runs in `found.runs`
        std::size_t runCount = 0;
    };
    std::vector<Event> collisions;
    {
        std::size_t r = 0;
        auto previous = touching.begin();
        while (r < found.runs.size()) {
            std::size_t end = r;
            while (end < found.runs.size() && found.runs[end].key == found.runs[r].key) ++end;
            const PairKey key = found.runs[r].key;
            while (previous != touching.end() && *previous < key)
                collisions.push_back({*previous++, Phase::Exit});
            const bool wasTouching = previous != touching.end() && *previous == key;
            if (wasTouching) ++previous;
            collisions.push_back({key, wasTouching ? Phase::Stay : Phase::Enter, r, end - r});
            r = end;
        }
        while (previous != touching.end()) collisions.push_back({*previous++, Phase::Exit});
    }
    std::vector<std::pair<PairKey, Phase>> triggerEvents;
    {
        auto previous = overlapping.begin();
        for (const PairKey& key : found.overlapping) {
            while (previous != overlapping.end() && *previous < key)
                triggerEvents.emplace_back(*previous++, Phase::Exit);
            const bool wasOverlapping = previous != overlapping.end() && *previous == key;
            if (wasOverlapping) {
                ++previous;
            } else {
                triggerEvents.emplace_back(key, Phase::Enter);
            }
        }
        while (previous != overlapping.end()) triggerEvents.emplace_back(*previous++, Phase::Exit);
    }
    // Committed before delivery: a handler that takes a collider out of physics removes its
    // pairs from these lists.
    touching.swap(found.touching);
    overlapping.swap(found.overlapping);

    for (const Event& e : collisions) {
        for (int side = 0; side < 2; ++side) {
            ColliderRecord* self = FindCollider(side == 0 ? e.key.a : e.key.b);
            ColliderRecord* other = FindCollider(side == 0 ? e.key.b : e.key.a);
            if (self == nullptr || other == nullptr) break;
            if (!Listens(*self)) continue;
            // Our stored normals point from b towards a: towards side a.
            const float towardsSelf = side == 0 ? 1.0f : -1.0f;
            Contact collision;
            collision.collider = other->ref;
            if (other->owner != nullptr) {
                collision.rigidBody = other->owner->ref;
                collision.object = Ref<SceneObject>(other->owner->component->object());
                collision.transform = Ref<Transform>(other->owner->component->transform());
            } else {
                collision.object = Ref<SceneObject>(other->component->object());
                collision.transform = Ref<Transform>(other->component->transform());
            }
            if (e.phase != Phase::Exit) {
                for (std::size_t r = e.firstRun; r < e.firstRun + e.runCount; ++r) {
                    const PairRun& run = found.runs[r];
                    for (std::uint32_t k = run.first; k < run.first + run.count; ++k) {
                        const PairPoint& p = found.points[k];
                        ContactPoint cp;
                        cp.point = p.point;
                        cp.normal = p.normal * towardsSelf;
                        cp.separation = p.separation;
                        cp.thisCollider = self->ref;
                        cp.otherCollider = other->ref;
                        collision.contacts.push_back(cp);
                        collision.impulse += cp.normal * p.impulse;
                    }
                }
                collision.relativeVelocity = VelocityOf(*self) - VelocityOf(*other);
            }
            DeliverToSide(*self, [&collision, phase = e.phase](Component& c) {
                if (phase == Phase::Enter) c.OnContactBegin(collision);
                if (phase == Phase::Stay) c.OnContactStay(collision);
                if (phase == Phase::Exit) c.OnContactEnd(collision);
            });
        }
    }
    for (const auto& [key, phase] : triggerEvents) {
        for (int side = 0; side < 2; ++side) {
            ColliderRecord* self = FindCollider(side == 0 ? key.a : key.b);
            ColliderRecord* other = FindCollider(side == 0 ? key.b : key.a);
            if (self == nullptr || other == nullptr) break;
            if (!Listens(*self)) continue;
            Ref<Collider> otherCollider = other->ref;
            DeliverToSide(*self, [&otherCollider, phase = phase](Component& c) {
                if (!otherCollider) return;
                if (phase == Phase::Enter) c.OnTriggerBegin(*otherCollider);
                if (phase == Phase::Exit) c.OnTriggerEnd(*otherCollider);
            });
        }
    }
}

}  // namespace eng::physics_detail
