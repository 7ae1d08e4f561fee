// Contact and trigger messages: the pairs of this step, compared with the last step's by one
// walk over two sorted lists, become begin, stay and end messages, delivered once the library
// has finished its step. Resting pairs (both sides asleep or static) stay touching without a
// stay message each step. Nothing here allocates once the reused lists have grown.
#include <algorithm>

#include "engine/core/guard.h"
#include "engine/physics/contact.h"
#include "engine/physics/physics_scene.h"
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
    if (ColliderRecord* c = PhysicsScene::ColliderOf(object)) return c;
    if (const BodyRecord* b = PhysicsScene::BodyOf(object)) {
        if (!b->compound && !b->colliders.empty()) return b->colliders.front();
    }
    return nullptr;
}

// Walks last step's pairs and this step's together (both sorted, distinct): `emit(key, phase,
// index)` for every pair, in key order, with `index` into `current` (-1 for a pair that ended).
template <typename Current, typename KeyOf, typename Emit>
void DiffSortedPairs(const std::vector<PairKey>& previous, const std::vector<Current>& current, KeyOf keyOf,
                     Emit emit) {
    auto before = previous.begin();
    for (std::size_t i = 0; i < current.size(); ++i) {
        const PairKey key = keyOf(current[i]);
        while (before != previous.end() && *before < key) emit(*before++, PairPhase::End, -1);
        const bool was = before != previous.end() && *before == key;
        if (was) ++before;
        emit(key, was ? PairPhase::Stay : PairPhase::Begin, static_cast<std::int32_t>(i));
    }
    while (before != previous.end()) emit(*before++, PairPhase::End, -1);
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

void PhysicsScene::CollectPairs(StepPairs& out) {
    out.Clear();
    const int manifolds = dispatcher_.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = dispatcher_.getManifoldByIndexInternal(i);
        const int count = m->getNumContacts();
        if (count == 0) continue;
        ColliderRecord* single0 = SingleColliderOf(m->getBody0());
        ColliderRecord* single1 = SingleColliderOf(m->getBody1());
        const bool resting = !m->getBody0()->isActive() && !m->getBody1()->isActive();
        if (resting && single0 != nullptr && single1 != nullptr && single0 != single1) {
            // One collider on each side, both asleep: the pair's key is all that counts.
            bool touching = false;
            for (int j = 0; j < count && !touching; ++j)
                touching = m->getContactPoint(j).getDistance() <= kTouchDistance;
            if (!touching) continue;
            const PairKey key = MakeKey(single0->id, single1->id);
            if (single0->trigger || single1->trigger) {
                out.overlapping.push_back(key);
            } else {
                out.runs.push_back({key, static_cast<std::uint32_t>(out.points.size()), 0, true});
            }
            continue;
        }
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
            const auto index = static_cast<std::uint32_t>(out.points.size());
            if (resting) {
                // A resting pair hears no stay message: its key is all that counts.
                if (out.runs.empty() || !(out.runs.back().key == key) || !out.runs.back().resting)
                    out.runs.push_back({key, index, 0, true});
                continue;
            }
            // The library's normal points from body 1 towards body 0; ours from b towards a.
            const btVector3 normal = key.a == r0->id ? pt.m_normalWorldOnB : -pt.m_normalWorldOnB;
            PairPoint p;
            p.point = ToGlm((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
            p.normal = ToGlm(normal);
            p.separation = pt.getDistance();
            p.impulse = pt.getAppliedImpulse();
            out.points.push_back(p);
            if (!out.runs.empty() && out.runs.back().key == key &&
                out.runs.back().first + out.runs.back().count == index) {
                ++out.runs.back().count;
            } else {
                out.runs.push_back({key, index, 1, resting});
            }
        }
    }
    std::sort(out.runs.begin(), out.runs.end(), [](const PairRun& x, const PairRun& y) {
        return x.key.value() != y.key.value() ? x.key < y.key : x.first < y.first;
    });
    for (std::size_t r = 0; r < out.runs.size(); ++r) {
        const PairRun& run = out.runs[r];
        if (out.touching.empty() || !(out.touching.back().key == run.key)) {
            out.touching.push_back({run.key, static_cast<std::uint32_t>(r), 0, true});
        }
        ++out.touching.back().runCount;
        out.touching.back().resting = out.touching.back().resting && run.resting;
    }
    std::sort(out.overlapping.begin(), out.overlapping.end());
    out.overlapping.erase(std::unique(out.overlapping.begin(), out.overlapping.end()), out.overlapping.end());
}

bool PhysicsScene::Listens(ColliderRecord& record) {
    if (record.listenStep != stepCount_) {
        record.listenStep = stepCount_;
        record.listens = AnyListener(record.component->object()) ||
                         (record.owner != nullptr && AnyListener(record.owner->component->object()));
    }
    return record.listens;
}

void PhysicsScene::ForgetPairsOf(ColliderId id) {
    auto involves = [id](const PairKey& k) { return k.a == id || k.b == id; };
    touching_.erase(std::remove_if(touching_.begin(), touching_.end(), involves), touching_.end());
    overlapping_.erase(std::remove_if(overlapping_.begin(), overlapping_.end(), involves),
                       overlapping_.end());
}

void PhysicsScene::DispatchMessages() {
    // Nothing awake before or after the step and no contact manifold come or gone: the pairs are
    // the last step's, and when those were found the same way, nothing begins, stays or ends.
    const bool quiet = stepQuiet_ && dispatcher_.changes == seenManifoldChanges_;
    seenManifoldChanges_ = dispatcher_.changes;
    if (quiet && lastPairsQuiet_) return;
    lastPairsQuiet_ = quiet;
    CollectPairs(found_);

    events_.clear();
    DiffSortedPairs(
        touching_, found_.touching, [](const TouchingPair& p) { return p.key; },
        [this](PairKey key, PairPhase phase, std::int32_t index) {
            // A resting pair goes on touching quietly.
            if (phase == PairPhase::Stay && found_.touching[static_cast<std::size_t>(index)].resting) return;
            events_.push_back({key, phase, false, index});
        });
    DiffSortedPairs(
        overlapping_, found_.overlapping, [](const PairKey& k) { return k; },
        [this](PairKey key, PairPhase phase, std::int32_t index) {
            if (phase != PairPhase::Stay) events_.push_back({key, phase, true, index});
        });
    // Committed before delivery: a handler that takes a collider out of physics removes its
    // pairs from these lists.
    touching_.clear();
    for (const TouchingPair& p : found_.touching) touching_.push_back(p.key);
    overlapping_.swap(found_.overlapping);

    for (const PairEvent& e : events_) {
        for (int side = 0; side < 2; ++side) {
            ColliderRecord* self = FindCollider(side == 0 ? e.key.a : e.key.b);
            ColliderRecord* other = FindCollider(side == 0 ? e.key.b : e.key.a);
            if (self == nullptr || other == nullptr) break;
            if (!Listens(*self)) continue;
            if (e.trigger) {
                Ref<Collider> otherCollider = other->ref;
                DeliverToSide(*self, [&otherCollider, phase = e.phase](Component& c) {
                    if (!otherCollider) return;
                    if (phase == PairPhase::Begin) c.OnTriggerBegin(*otherCollider);
                    if (phase == PairPhase::End) c.OnTriggerEnd(*otherCollider);
                });
                continue;
            }
            // Our stored normals point from b towards a: towards side a.
            const float towardsSelf = side == 0 ? 1.0f : -1.0f;
            Contact& contact = contact_;
            contact.collider = other->ref;
            contact.contacts.clear();
            contact.impulse = glm::vec3(0.0f);
            contact.relativeVelocity = glm::vec3(0.0f);
            if (other->owner != nullptr) {
                contact.rigidBody = other->owner->ref;
                contact.object = Ref<SceneObject>(other->owner->component->object());
                contact.transform = Ref<Transform>(other->owner->component->transform());
            } else {
                contact.rigidBody = Ref<RigidBody>();
                contact.object = Ref<SceneObject>(other->component->object());
                contact.transform = Ref<Transform>(other->component->transform());
            }
            if (e.phase != PairPhase::End) {
                const TouchingPair& pair = found_.touching[static_cast<std::size_t>(e.current)];
                for (std::uint32_t r = pair.firstRun; r < pair.firstRun + pair.runCount; ++r) {
                    const PairRun& run = found_.runs[r];
                    for (std::uint32_t k = run.first; k < run.first + run.count; ++k) {
                        const PairPoint& p = found_.points[k];
                        ContactPoint cp;
                        cp.point = p.point;
                        cp.normal = p.normal * towardsSelf;
                        cp.separation = p.separation;
                        cp.thisCollider = self->ref;
                        cp.otherCollider = other->ref;
                        contact.contacts.push_back(cp);
                        contact.impulse += cp.normal * p.impulse;
                    }
                }
                contact.relativeVelocity = VelocityOf(*self) - VelocityOf(*other);
            }
            DeliverToSide(*self, [&contact, phase = e.phase](Component& c) {
                if (phase == PairPhase::Begin) c.OnContactBegin(contact);
                if (phase == PairPhase::Stay) c.OnContactStay(contact);
                if (phase == PairPhase::End) c.OnContactEnd(contact);
            });
        }
    }
}

// Calls `call` on every component of `object` that hears physics messages, while the object
// stays active. Components added or removed by a handler are seen as they are at the start.
template <typename Call>
void PhysicsScene::DeliverTo(SceneObject& object, Call&& call) {
    if (!object.isActiveInTree() || object.isDestroying()) return;
    // A handler that steps physics again (a test might) gets a list of its own.
    std::vector<Ref<Component>> own;
    std::vector<Ref<Component>>& components = delivering_ ? own : listeners_;
    const std::size_t start = components.size();
    for (const auto& c : object.components()) {
        if (c->ReceivesPhysicsMessages()) components.emplace_back(*c);
    }
    const std::size_t end = components.size();
    const bool wasDelivering = delivering_;
    delivering_ = true;
    Ref<SceneObject> guard(object);
    for (std::size_t i = start; i < end; ++i) {
        if (!guard || !guard->isActiveInTree()) break;
        if (Component* c = components[i].get()) GuardedCall([&] { call(*c); });
    }
    delivering_ = wasDelivering;
    components.resize(start);
}

// The objects that hear about a collider: its own, and its body's when that is another.
template <typename Call>
void PhysicsScene::DeliverToSide(ColliderRecord& side, Call&& call) {
    Ref<SceneObject> colliderObject(side.component->object());
    Ref<SceneObject> bodyObject;
    if (side.owner != nullptr && &side.owner->component->object() != colliderObject.get())
        bodyObject = Ref<SceneObject>(side.owner->component->object());
    DeliverTo(*colliderObject, call);
    if (bodyObject) DeliverTo(*bodyObject, call);
}

}  // namespace eng::physics_detail
