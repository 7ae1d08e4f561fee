// Ray casts and box casts. Compound bodies are tested collider by collider, so that a hit names
// the collider it met and layers apply to each collider.
#include <algorithm>
#include <cmath>

#include "engine/physics/physics.h"
#include "engine/physics/physics_scene.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/scene_object.h"

namespace eng {
namespace physics_detail {
namespace {

// Turns a ray or a moving box into a list of hits on the colliders that pass a layer mask and a
// trigger setting. The public casts sync the scene first, then build start and end transforms and
// hand them to PhysicsScene::Cast. There a broadphase pass gathers candidates from simple objects
// and sets compound bodies aside, and a second pass with the same collector tests their children.
// Candidates are then sorted, reduced to one per collider and converted to RayHit. The passes
// share static scratch lists, so a cast must finish before the next one begins.
constexpr float kLongestCast = 1.0e4f;  // an "infinite" cast; keeps hit points precise in floats

struct Candidate {
    ColliderRecord* collider = nullptr;
    float fraction = 1.0f;
    btVector3 normal{0, 0, 0};
    btVector3 point{0, 0, 0};
    bool hasPoint = false;  // box casts report their contact point; rays compute it
    int triangle = -1;
    btTransform shapeWorld;
};

// Shared by the two kinds of cast: what passes the mask, and the compound bodies to test apart.
struct CastFilter {
    int layerMask = 0;
    bool hitTriggers = true;
    std::vector<BodyRecord*>& compounds;  // a scratch list, cleared by the cast

    // The range test on the layer comes before the shift, because shifting an int by a negative
    // count or by 32 or more is undefined. With mask 5 (bits 0 and 2), layer 2 gives (5 >> 2) & 1
    // = 1 and passes, while layer 1 gives 0 and is rejected.
    bool Accepts(const ColliderRecord& c) const {
        if (!c.shapeBuilt || (c.trigger && !hitTriggers)) return false;
        const int layer = c.layer();
        return layer >= 0 && layer < 32 && ((layerMask >> layer) & 1) != 0;
    }
    // For the broadphase: false for compound bodies, which are tested afterwards, child by child.
    bool NeedsObject(const btCollisionObject* object) const {
        // Although this method is const, it appends to the list behind the `compounds` reference.
        // The list is therefore complete only once the broadphase pass has ended.
        if (BodyRecord* body = PhysicsScene::BodyOf(object)) {
            if (body->compound) {
                // A body is listed once, however often its object is offered, so its children are
                // not tested twice.
                if (std::find(compounds.begin(), compounds.end(), body) == compounds.end())
                    compounds.push_back(body);
                return false;
            }
            // Without a compound, the body's shape is that of its one collider, so the front
            // collider decides for the whole body. A body without colliders can't be hit.
            return !body->colliders.empty() && Accepts(*body->colliders.front());
        }
        if (const ColliderRecord* c = PhysicsScene::ColliderOf(object)) return Accepts(*c);
        return false;
    }
    // For a compound body this would name the first collider whichever child was hit, which is why
    // the child pass sets `single` instead of relying on it.
    static ColliderRecord* ColliderFor(const btCollisionObject* object) {
        if (BodyRecord* body = PhysicsScene::BodyOf(object))
            return body->colliders.empty() ? nullptr : body->colliders.front();
        return PhysicsScene::ColliderOf(object);
    }
};

// Gives -1 unless the hit is on a mesh collider that has triangle indices, since an index means
// nothing for other shapes.
int TriangleOf(const ColliderRecord& c, const btCollisionWorld::LocalShapeInfo* info) {
    if (info == nullptr || c.desc.kind != ShapeKind::Mesh || c.meshIndices.empty()) return -1;
    return info->m_triangleIndex;
}

// What rays and sweeps share: the layer filter, the per-collider test of compound children
// (`single`), and turning a reported hit into a candidate.
template <typename Callback>
class FilteredCollector : public Callback {
public:
    // The filter and the output list are kept by reference, so both must outlive the collector.
    FilteredCollector(const CastFilter& filter, bool nearestOnly, std::vector<Candidate>& out)
        : filter_(filter), nearestOnly_(nearestOnly), out_(out) {}

    // The collider being tested on its own (compound children), or null for broadphase results.
    ColliderRecord* single = nullptr;
    // Meaningful only while `single` is set. Cast assigns the two together before each child test.
    btTransform singleWorld;

    // Replaces the library's own group and mask test. The library asks this during the broadphase
    // pass only, so Cast has to call Accepts itself for compound children.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return filter_.NeedsObject(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }

protected:
    // Adds the hit unless it starts inside (or on) the collider, which a cast does not report.
    // Returns the candidate added, or null.
    Candidate* Add(const btCollisionObject* object, btScalar fraction, const btVector3& normalLocal,
                   bool normalInWorldSpace, const btCollisionWorld::LocalShapeInfo* shapeInfo) {
        ColliderRecord* c = single != nullptr ? single : CastFilter::ColliderFor(object);
        // Written as a negated comparison so that a NaN fraction is dropped too. That also keeps
        // the later sort valid, as NaN would break its ordering.
        if (c == nullptr || !(fraction > 0.0f)) return nullptr;
        Candidate hit;
        hit.collider = c;
        hit.fraction = fraction;
        hit.normal = normalInWorldSpace ? normalLocal : object->getWorldTransform().getBasis() * normalLocal;
        hit.triangle = TriangleOf(*c, shapeInfo);
        // Kept with the hit because `singleWorld` is overwritten for the next child, while the
        // texture lookup runs after all tests are done.
        hit.shapeWorld = single != nullptr ? singleWorld : object->getWorldTransform();
        out_.push_back(hit);
        // Lowering the bound lets the library skip anything farther away, including children
        // tested later with this collector. After hits at 0.5 and 0.3 it stands at 0.3. When all
        // hits are wanted it stays at 1, so near hits do not hide far ones.
        if (nearestOnly_) this->m_closestHitFraction = std::min(this->m_closestHitFraction, fraction);
        // Points into the vector, so it is valid only until the next hit is added.
        return &out_.back();
    }

private:
    const CastFilter& filter_;
    bool nearestOnly_;
    std::vector<Candidate>& out_;
};

class RayCollector : public FilteredCollector<btCollisionWorld::RayResultCallback> {
public:
    using FilteredCollector::FilteredCollector;

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
        if (Add(result.m_collisionObject, result.m_hitFraction, result.m_hitNormalLocal, normalInWorldSpace,
                result.m_localShapeInfo) != nullptr) {
            m_collisionObject = result.m_collisionObject;
        }
        // The library takes the returned fraction as its new limit while it walks a mesh's
        // triangles.
        return m_closestHitFraction;
    }
};

class SweepCollector : public FilteredCollector<btCollisionWorld::ConvexResultCallback> {
public:
    using FilteredCollector::FilteredCollector;

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override {
        // The contact point is filled in at once through the returned pointer; a rejected hit
        // gives null and is skipped.
        if (Candidate* hit = Add(result.m_hitCollisionObject, result.m_hitFraction, result.m_hitNormalLocal,
                                 normalInWorldSpace, result.m_localShapeInfo)) {
            hit->point = result.m_hitPointLocal;  // in world space, despite its name
            hit->hasPoint = true;
        }
        return m_closestHitFraction;
    }
};

RayHit ToHit(const PhysicsScene& impl, const Candidate& c, const btVector3& from, const btVector3& to,
             float length) {
    RayHit hit;
    // The fraction runs from 0 at `from` to 1 at `to`, which lie `length` apart: 0.25 of a 40 unit
    // cast is a distance of 10.
    hit.distance = c.fraction * length;
    hit.point = c.hasPoint ? ToGlm(c.point) : ToGlm(from.lerp(to, c.fraction));
    const btScalar n = c.normal.length();
    // A zero normal is passed on as zero, since dividing by its length would give NaN.
    hit.normal = n > 0.0f ? ToGlm(c.normal / n) : glm::vec3(0.0f);
    hit.triangleIndex = c.triangle;
    hit.collider = c.collider->ref;
    // A collider that belongs to a body reports the body's transform, which may be that of another
    // object than the collider's own.
    if (c.collider->owner != nullptr) {
        hit.rigidBody = c.collider->owner->ref;
        hit.transform = Ref<Transform>(c.collider->owner->component->transform());
    } else {
        hit.transform = Ref<Transform>(c.collider->component->transform());
    }
    hit.textureCoord = impl.TextureCoordAt(*c.collider, c.shapeWorld, hit.point, hit.normal, c.triangle);
    return hit;
}

// Nearest first, one hit per collider; ties go to the older collider. In place: casts run every
// frame, and their lists keep their capacity from cast to cast.
void SortNearestFirst(std::vector<Candidate>& all, bool nearestOnly) {
    std::sort(all.begin(), all.end(), [](const Candidate& a, const Candidate& b) {
        if (a.fraction != b.fraction) return a.fraction < b.fraction;
        return a.collider->id < b.collider->id;
    });
    std::size_t kept = 0;
    // A mesh can report several triangles, so one collider may appear repeatedly. As the list is
    // sorted, its first entry is its nearest. Hits A 0.2, B 0.3, A 0.5 become A 0.2, B 0.3. Since
    // `kept` never exceeds `i`, the writes don't destroy entries still to be read.
    for (std::size_t i = 0; i < all.size(); ++i) {
        const ColliderRecord* collider = all[i].collider;
        const bool seen = std::any_of(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(kept),
                                      [collider](const Candidate& u) { return u.collider == collider; });
        if (!seen) all[kept++] = all[i];
        // The first entry is never a duplicate, so this stops after one round.
        if (nearestOnly && kept > 0) break;
    }
    all.resize(kept);
}

// Scratch lists of the casts, reused (casts run on the main thread only, one at a time).
struct CastScratch {
    std::vector<Candidate> candidates;
    std::vector<BodyRecord*> compounds;
};
CastScratch& Scratch() {
    static CastScratch scratch;
    return scratch;
}

}  // namespace

void PhysicsScene::Cast(const btConvexShape* castShape, const btTransform& from, const btTransform& to,
                        float length, int layerMask, bool hitTriggers, bool nearestOnly,
                        std::vector<RayHit>& hits) {
    CastScratch& scratch = Scratch();
    // Both lists still hold raw record pointers from the previous cast, and those records may have
    // been destroyed since.
    scratch.candidates.clear();
    scratch.compounds.clear();
    CastFilter filter{layerMask, hitTriggers, scratch.compounds};
    std::vector<Candidate>& candidates = scratch.candidates;
    if (castShape == nullptr) {
        RayCollector collector(filter, nearestOnly, candidates);
        // Must run while `single` is null, so that hits are attributed by their object. It also
        // fills the compound list that the loop below reads.
        dynamics_.rayTest(from.getOrigin(), to.getOrigin(), collector);
        for (BodyRecord* body : filter.compounds) {
            for (ColliderRecord* c : body->colliders) {
                // A negative index means the collider is not a child of the compound, so it has no
                // child transform to ask for.
                if (c->childIndex < 0 || !filter.Accepts(*c)) continue;
                collector.single = c;
                // The child's pose is stored relative to the body's frame, so the body's world
                // pose goes on the left.
                collector.singleWorld =
                    body->body->getWorldTransform() * body->compound->getChildTransform(c->childIndex);
                btCollisionWorld::rayTestSingle(from, to, body->body.get(), c->shape.get(),
                                                collector.singleWorld, collector);
            }
        }
    } else {
        SweepCollector collector(filter, nearestOnly, candidates);
        // The last argument is the allowed penetration; zero asks for contact at the surface
        // itself.
        dynamics_.convexSweepTest(castShape, from, to, collector, 0.0f);
        for (BodyRecord* body : filter.compounds) {
            for (ColliderRecord* c : body->colliders) {
                if (c->childIndex < 0 || !filter.Accepts(*c)) continue;
                collector.single = c;
                collector.singleWorld =
                    body->body->getWorldTransform() * body->compound->getChildTransform(c->childIndex);
                btCollisionWorld::objectQuerySingle(castShape, from, to, body->body.get(), c->shape.get(),
                                                    collector.singleWorld, collector, 0.0f);
            }
        }
    }
    SortNearestFirst(candidates, nearestOnly);
    hits.clear();
    for (const Candidate& c : candidates)
        hits.push_back(ToHit(*this, c, from.getOrigin(), to.getOrigin(), length));
}

}  // namespace physics_detail

namespace {

bool HitsTriggers(TriggerHits triggers, bool worldDefault) {
    // Any value other than Include or WorldDefault leaves triggers out, whatever the world's
    // setting.
    return triggers == TriggerHits::Include || (triggers == TriggerHits::WorldDefault && worldDefault);
}

void CollectRayHits(physics_detail::PhysicsScene& impl, const Ray& ray, float maxDistance, int layerMask,
                    bool hitTriggers, bool nearestOnly, std::vector<RayHit>& hits) {
    hits.clear();
    const float n = glm::length(ray.direction);
    // Rejects a zero direction, which could not be normalised, and NaN in either value. The list
    // is already cleared, so the caller sees no hits.
    if (!(n > 0.0f) || !(maxDistance > 0.0f)) return;
    const float length = std::min(maxDistance, physics_detail::kLongestCast);
    btTransform from = btTransform::getIdentity();
    btTransform to = btTransform::getIdentity();
    from.setOrigin(physics_detail::ToBt(ray.origin));
    // The direction need not be unit length: (0, 0, 5) with a distance of 20 ends 20 units along
    // z, not 100.
    to.setOrigin(physics_detail::ToBt(ray.origin + ray.direction / n * length));
    impl.Cast(nullptr, from, to, length, layerMask, hitTriggers, nearestOnly, hits);
}

void CollectBoxHits(physics_detail::PhysicsScene& impl, const glm::vec3& center, const glm::vec3& halfExtents,
                    const glm::vec3& direction, const glm::quat& orientation, float maxDistance,
                    int layerMask, bool hitTriggers, bool nearestOnly, std::vector<RayHit>& hits) {
    hits.clear();
    const float n = glm::length(direction);
    if (!(n > 0.0f) || !(maxDistance > 0.0f)) return;
    const float length = std::min(maxDistance, physics_detail::kLongestCast);
    // Negative extents are mirrored and flat ones given a little thickness, so the box keeps a
    // volume.
    const glm::vec3 half = glm::max(glm::abs(halfExtents), glm::vec3(1e-4f));
    btBoxShape box(physics_detail::ToBt(half));
    // The margin lies inside the box and must stay smaller than its thinnest half extent. With a
    // half extent of 0.004 it becomes 0.002; from 0.02 upwards it is kBoxMargin.
    box.setMargin(std::min(physics_detail::kBoxMargin, std::min({half.x, half.y, half.z}) * 0.5f));
    const glm::quat turn = glm::normalize(orientation);
    const btTransform from = physics_detail::ToBt(center, turn);
    // Both ends have the same rotation, so the box slides without turning.
    const btTransform to = physics_detail::ToBt(center + direction / n * length, turn);
    impl.Cast(&box, from, to, length, layerMask, hitTriggers, nearestOnly, hits);
}

}  // namespace

bool PhysicsWorld::CastRay(const Ray& ray, RayHit& hit, float maxDistance, int layerMask,
                           TriggerHits triggers) {
    // Must come first, or the cast would meet colliders where they stood at the last sync.
    scene_->SyncForCast();
    CollectRayHits(*scene_, ray, maxDistance, layerMask, HitsTriggers(triggers, castsHitTriggers), true,
                   castHits_);
    // On a miss `hit` keeps whatever the caller had in it.
    if (castHits_.empty()) return false;
    hit = castHits_.front();
    return true;
}

std::vector<RayHit> PhysicsWorld::CastRayAll(const Ray& ray, float maxDistance, int layerMask,
                                             TriggerHits triggers) {
    scene_->SyncForCast();
    // A local list, because it is handed to the caller; the single-hit casts reuse `castHits_`
    // instead.
    std::vector<RayHit> hits;
    CollectRayHits(*scene_, ray, maxDistance, layerMask, HitsTriggers(triggers, castsHitTriggers), false,
                   hits);
    return hits;
}

bool PhysicsWorld::CastBox(const glm::vec3& center, const glm::vec3& halfExtents, const glm::vec3& direction,
                           RayHit& hit, const glm::quat& orientation, float maxDistance, int layerMask,
                           TriggerHits triggers) {
    scene_->SyncForCast();
    // Passing true for `nearestOnly` leaves at most one entry in `castHits_`.
    CollectBoxHits(*scene_, center, halfExtents, direction, orientation, maxDistance, layerMask,
                   HitsTriggers(triggers, castsHitTriggers), true, castHits_);
    if (castHits_.empty()) return false;
    hit = castHits_.front();
    return true;
}

std::vector<RayHit> PhysicsWorld::CastBoxAll(const glm::vec3& center, const glm::vec3& halfExtents,
                                             const glm::vec3& direction, const glm::quat& orientation,
                                             float maxDistance, int layerMask, TriggerHits triggers) {
    scene_->SyncForCast();
    std::vector<RayHit> hits;
    // With false, the sweep goes on past the first collider and returns one hit for each collider
    // met, nearest first.
    CollectBoxHits(*scene_, center, halfExtents, direction, orientation, maxDistance, layerMask,
                   HitsTriggers(triggers, castsHitTriggers), false, hits);
    return hits;
}

}  // namespace eng
