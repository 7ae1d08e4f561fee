// Contact and trigger messages: the pairs of this step, compared with the last step's, become
// enter, stay and exit messages, delivered once the library has finished its step.
#include <algorithm>

#include "engine/physics/collision.h"
#include "engine/physics/physics_world_impl.h"
#include "engine/scene/game_object.h"
#include "engine/scene/guard.h"

namespace eng::physics_detail {
namespace {

// Contact points further apart than this are kept by the library for the next steps but do not
// count as touching.
constexpr float kTouchDistance = 0.01f;

PairKey MakeKey(ColliderId x, ColliderId y) { return x < y ? PairKey{x, y} : PairKey{y, x}; }

// The collider of an object whose shape is one collider's (a collider's own object, or a body
// made of one collider); 0 for a compound body, whose contact points name their collider.
ColliderId SingleColliderOf(const btCollisionObject* object) {
    if (const ColliderRecord* c = Impl::ColliderOf(object)) return c->id;
    if (const BodyRecord* b = Impl::BodyOf(object)) {
        if (!b->compound && !b->colliders.empty()) return b->colliders.front()->id;
    }
    return 0;
}

enum class Phase { Enter, Stay, Exit };

// Calls `call` on every component of `object` while the object stays active. Components added
// or removed by a handler are seen as they are at the start.
template <typename Call>
void DeliverTo(GameObject& object, Call&& call) {
    if (!object.activeInHierarchy() || object.isDestroying()) return;
    Ref<GameObject> guard(object);
    std::vector<Ref<Component>> components;
    for (Component* c : object.GetComponents<Component>()) components.emplace_back(c);
    for (const Ref<Component>& component : components) {
        if (!guard || !guard->activeInHierarchy()) return;
        if (Component* c = component.get()) GuardedCall([&] { call(*c); });
    }
}

// The objects that hear about a collider: its own, and its body's when that is another.
template <typename Call>
void DeliverToSide(ColliderRecord& side, Call&& call) {
    Ref<GameObject> colliderObject(side.component->gameObject());
    Ref<GameObject> bodyObject;
    if (side.owner != nullptr && &side.owner->component->gameObject() != colliderObject.get())
        bodyObject = Ref<GameObject>(side.owner->component->gameObject());
    DeliverTo(*colliderObject, call);
    if (bodyObject) DeliverTo(*bodyObject, call);
}

glm::vec3 VelocityOf(const ColliderRecord& c) {
    if (c.owner == nullptr || !c.owner->body) return glm::vec3(0.0f);
    return ToGlm(c.owner->body->getLinearVelocity());
}

}  // namespace

void Impl::CollectPairs(std::vector<PairPoint>& contacts, std::vector<PairKey>& triggers) {
    const int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const int count = m->getNumContacts();
        if (count == 0) continue;
        const ColliderId single0 = SingleColliderOf(m->getBody0());
        const ColliderId single1 = SingleColliderOf(m->getBody1());
        for (int j = 0; j < count; ++j) {
            const btManifoldPoint& pt = m->getContactPoint(j);
            if (pt.getDistance() > kTouchDistance) continue;
            const ColliderId c0 = pt.m_index0 > 0 ? static_cast<ColliderId>(pt.m_index0) : single0;
            const ColliderId c1 = pt.m_index1 > 0 ? static_cast<ColliderId>(pt.m_index1) : single1;
            if (c0 == 0 || c1 == 0 || c0 == c1) continue;
            const ColliderRecord* r0 = FindCollider(c0);
            const ColliderRecord* r1 = FindCollider(c1);
            if (r0 == nullptr || r1 == nullptr) continue;
            const PairKey key = MakeKey(c0, c1);
            if (r0->trigger || r1->trigger) {
                triggers.push_back(key);
                continue;
            }
            // The library's normal points from body 1 towards body 0; ours from b towards a.
            const btVector3 normal = key.a == c0 ? pt.m_normalWorldOnB : -pt.m_normalWorldOnB;
            PairPoint p;
            p.key = key;
            p.point = ToGlm((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
            p.normal = ToGlm(normal);
            p.separation = pt.getDistance();
            p.impulse = pt.getAppliedImpulse();
            contacts.push_back(p);
        }
    }
    std::stable_sort(contacts.begin(), contacts.end(),
                     [](const PairPoint& x, const PairPoint& y) { return x.key < y.key; });
    std::sort(triggers.begin(), triggers.end());
    triggers.erase(std::unique(triggers.begin(), triggers.end()), triggers.end());
}

void Impl::ForgetPairsOf(ColliderId id) {
    auto involves = [id](const PairKey& k) { return k.a == id || k.b == id; };
    touching.erase(std::remove_if(touching.begin(), touching.end(), involves), touching.end());
    overlapping.erase(std::remove_if(overlapping.begin(), overlapping.end(), involves), overlapping.end());
}

void Impl::DispatchMessages() {
    std::vector<PairPoint> points;
    std::vector<PairKey> nowOverlapping;
    CollectPairs(points, nowOverlapping);

    struct Event {
        PairKey key;
        Phase phase;
        std::size_t first = 0;  // its points in `points`
        std::size_t count = 0;
    };
    std::vector<Event> collisions;
    std::vector<PairKey> nowTouching;
    {
        std::size_t i = 0;
        auto previous = touching.begin();
        while (i < points.size()) {
            std::size_t end = i;
            while (end < points.size() && points[end].key == points[i].key) ++end;
            const PairKey key = points[i].key;
            while (previous != touching.end() && *previous < key)
                collisions.push_back({*previous++, Phase::Exit});
            const bool wasTouching = previous != touching.end() && *previous == key;
            if (wasTouching) ++previous;
            collisions.push_back({key, wasTouching ? Phase::Stay : Phase::Enter, i, end - i});
            nowTouching.push_back(key);
            i = end;
        }
        while (previous != touching.end()) collisions.push_back({*previous++, Phase::Exit});
    }
    std::vector<std::pair<PairKey, Phase>> triggerEvents;
    {
        auto previous = overlapping.begin();
        for (const PairKey& key : nowOverlapping) {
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
    touching = std::move(nowTouching);
    overlapping = std::move(nowOverlapping);

    for (const Event& e : collisions) {
        for (int side = 0; side < 2; ++side) {
            ColliderRecord* self = FindCollider(side == 0 ? e.key.a : e.key.b);
            ColliderRecord* other = FindCollider(side == 0 ? e.key.b : e.key.a);
            if (self == nullptr || other == nullptr) break;
            // Our stored normals point from b towards a: towards side a.
            const float towardsSelf = side == 0 ? 1.0f : -1.0f;
            Collision collision;
            collision.collider = other->ref;
            if (other->owner != nullptr) {
                collision.rigidbody = other->owner->ref;
                collision.gameObject = Ref<GameObject>(other->owner->component->gameObject());
                collision.transform = Ref<Transform>(other->owner->component->transform());
            } else {
                collision.gameObject = Ref<GameObject>(other->component->gameObject());
                collision.transform = Ref<Transform>(other->component->transform());
            }
            if (e.phase != Phase::Exit) {
                for (std::size_t k = e.first; k < e.first + e.count; ++k) {
                    const PairPoint& p = points[k];
                    ContactPoint cp;
                    cp.point = p.point;
                    cp.normal = p.normal * towardsSelf;
                    cp.separation = p.separation;
                    cp.thisCollider = self->ref;
                    cp.otherCollider = other->ref;
                    collision.contacts.push_back(cp);
                    collision.impulse += cp.normal * p.impulse;
                }
                collision.relativeVelocity = VelocityOf(*self) - VelocityOf(*other);
            }
            DeliverToSide(*self, [&collision, phase = e.phase](Component& c) {
                if (phase == Phase::Enter) c.OnCollisionEnter(collision);
                if (phase == Phase::Stay) c.OnCollisionStay(collision);
                if (phase == Phase::Exit) c.OnCollisionExit(collision);
            });
        }
    }
    for (const auto& [key, phase] : triggerEvents) {
        for (int side = 0; side < 2; ++side) {
            ColliderRecord* self = FindCollider(side == 0 ? key.a : key.b);
            ColliderRecord* other = FindCollider(side == 0 ? key.b : key.a);
            if (self == nullptr || other == nullptr) break;
            Ref<Collider> otherCollider = other->ref;
            DeliverToSide(*self, [&otherCollider, phase = phase](Component& c) {
                if (!otherCollider) return;
                if (phase == Phase::Enter) c.OnTriggerEnter(*otherCollider);
                if (phase == Phase::Exit) c.OnTriggerExit(*otherCollider);
            });
        }
    }
}

}  // namespace eng::physics_detail
