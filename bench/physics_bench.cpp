// The physics layer's cost over the library it wraps: 200 boxes dropped in piles and 5
// ragdoll-sized chains of 11 hinged bodies, stepped 600 times (12 s of game time) through our
// components, and the same bodies built straight in a library world and stepped the same way.
// Reported per run of 600 steps: ours_ms, plain_ms and their ratio (aim: at most 1.15).
// Below it, a plot at rest with casts (see BM_PhysicsPlotAtRestAgainstPlainLibrary).
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/physics/collider.h"
#include "engine/physics/joint.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/world.h"

namespace {

// Both builds take this many steps, so one timed run covers 600 x 0.02 = 12 s of simulated time.
constexpr int kSteps = 600;
constexpr float kStep = 0.02f;
// Five chains of 11 links make 55 bodies and, with no hinge on a chain's first link, 50 hinges.
// With the 200 boxes that is 255 moving bodies on each side.
constexpr int kChains = 5;
constexpr int kLinks = 11;
const glm::vec3 kBoxSize(0.8f);
const glm::vec3 kLinkSize(0.25f, 0.25f, 0.4f);  // links lie along z
// Distance between link centres. Links are 0.4 long, so neighbours start 0.05 apart, and each
// hinge sits half a gap (0.225) behind its link's centre.
constexpr float kLinkGap = 0.45f;

// The scene, as positions: both builds read them, so both hold the same bodies.
glm::vec3 BoxPosition(int i) {
    // Layers of 40 boxes, 8 along x and 5 along z. Box 47 is layer 1, place 7, so it starts at
    // (4.7, 1.45, -3.0). The lowest layer starts 0.05 above the ground, and each layer is shifted
    // by 0.1 so that the piles don't stand perfectly straight.
    const int layer = i / 40;
    const int inLayer = i % 40;
    return {(inLayer % 8) * 1.3f - 4.5f + 0.1f * layer, 0.45f + layer * 1.0f, (inLayer / 8) * 1.3f - 3.0f};
}
// Chains hang at x = -4, -2, 0, 2 and 4, above the top box layer, whose upper faces are at 4.85.
// Nothing pins a chain's first link, so whole chains fall onto the piles.
glm::vec3 LinkPosition(int chain, int link) { return {chain * 2.0f - 4.0f, 7.0f, link * kLinkGap - 2.0f}; }
// Axes alternate between x and y, both across the chain's length, so the chain can bend in two
// directions. Link 0 has no hinge, so the first axis used is y.
glm::vec3 HingeAxis(int link) { return link % 2 == 0 ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0); }

double Milliseconds(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// Through our layer: objects with RigidBody, BoxCollider and HingeJoint components.
double RunOurs(int* awake = nullptr) {
    eng::World world;
    auto& ground = world.CreateObject("Ground");
    // Half the ground's height of 1 below zero, which puts its upper face at y = 0, where the
    // start heights expect it.
    ground.transform().SetPosition({0.0f, -0.5f, 0.0f});
    ground.AddComponent<eng::BoxCollider>().size = {100.0f, 1.0f, 100.0f};
    for (int i = 0; i < 200; ++i) {
        auto& box = world.CreateObject("Box");
        box.transform().SetPosition(BoxPosition(i));
        box.AddComponent<eng::BoxCollider>().size = kBoxSize;
        // The body keeps its default settings. RunPlain writes the matching values out by hand, so
        // a changed default has to be copied there or the two sides no longer simulate the same
        // thing.
        box.AddComponent<eng::RigidBody>();
    }
    for (int c = 0; c < kChains; ++c) {
        // Reset for each chain, so that its first link gets no hinge and chains aren't tied to
        // each other.
        eng::RigidBody* previous = nullptr;
        for (int l = 0; l < kLinks; ++l) {
            auto& link = world.CreateObject("Link");
            link.transform().SetPosition(LinkPosition(c, l));
            link.AddComponent<eng::BoxCollider>().size = kLinkSize;
            auto& body = link.AddComponent<eng::RigidBody>();
            if (previous != nullptr) {
                auto& hinge = link.AddComponent<eng::HingeJoint>();
                hinge.attachedBody = previous;
                // In the link's own space, halfway back to the previous link: a link at z = -1.55
                // gets its hinge at -1.775, midway to the one at -2.
                hinge.anchor = {0.0f, 0.0f, -kLinkGap * 0.5f};
                hinge.axis = HingeAxis(l);
                hinge.limited = true;
                // In degrees; RunPlain sets the same range as a quarter of pi either way.
                hinge.limits = {-45.0f, 45.0f, 0.0f};
            }
            previous = &body;
        }
    }
    auto& physics = eng::PhysicsWorld::Of(world);
    // The clock starts once the scene is built, and physics is stepped directly rather than
    // through world.Frame(), so that the figure can be set against stepSimulation().
    const auto start = std::chrono::steady_clock::now();
    for (int s = 0; s < kSteps; ++s) physics.Step(kStep);
    const double ms = Milliseconds(std::chrono::steady_clock::now() - start);
    // Counted after the time is taken, so the search through the scene isn't measured.
    if (awake != nullptr) {
        *awake = 0;
        for (auto* b : world.FindAllInScene<eng::RigidBody>()) *awake += b->IsSleeping() ? 0 : 1;
    }
    return ms;
}

// A plain library world with the settings ours uses.
struct PlainWorld {
    PlainWorld() {
        dynamics.setGravity(btVector3(0.0f, -9.81f, 0.0f));
        // By default the library refreshes the bounding box of every object at each step, sleeping
        // ones too. Turned off, only active objects are refreshed, which matters most in the plot
        // at rest.
        dynamics.setForceUpdateAllAabbs(false);
    }
    // Order matters here: members are built from top to bottom, and the dispatcher and the world
    // keep pointers to those above them. Destruction runs in reverse, so the world goes before
    // what it points to.
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld dynamics{&dispatcher, &broadphase, &solver, &configuration};
};

// The same bodies, settings and constraints, straight in the library.
double RunPlain(int* awake = nullptr) {
    // Declared before the shapes, bodies and constraints, so it outlives them. That is why they
    // must be taken out of the world by hand before returning.
    PlainWorld plain;
    btDiscreteDynamicsWorld& dynamics = plain.dynamics;

    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<std::unique_ptr<btTypedConstraint>> constraints;
    // As our layer sets them: box margins of 0.01, friction 0.6, sleeping below 0.1, and the
    // damping of the default angular drag 0.05 at a 0.02 s step.
    const float angularDamping = 1.0f - std::pow(1.0f / (1.0f + 0.05f * kStep), 1.0f / kStep);
    auto box = [&shapes](const glm::vec3& size) {
        // The library takes half extents, hence the 0.5; callers pass full sizes as they do to
        // BoxCollider. The vector owns the shape, and the returned pointer stays valid when the
        // vector grows.
        auto shape = std::make_unique<btBoxShape>(btVector3(size.x, size.y, size.z) * 0.5f);
        shape->setMargin(0.01f);
        shapes.push_back(std::move(shape));
        return shapes.back().get();
    };
    auto body = [&](btCollisionShape* shape, float mass, const glm::vec3& p) {
        btVector3 inertia(0, 0, 0);
        // With the inertia left at zero, a moving body would never turn.
        if (mass > 0.0f) shape->calculateLocalInertia(mass, inertia);
        // No motion state is given, so the body takes its start position from
        // m_startWorldTransform below.
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
        info.m_friction = 0.6f;
        info.m_linearSleepingThreshold = 0.1f;
        info.m_angularSleepingThreshold = 0.1f;
        info.m_startWorldTransform.setOrigin(btVector3(p.x, p.y, p.z));
        info.m_angularDamping = mass > 0.0f ? angularDamping : 0.0f;
        bodies.push_back(std::make_unique<btRigidBody>(info));
        dynamics.addRigidBody(bodies.back().get());
        return bodies.back().get();
    };
    // One shape serves all 200 boxes, and one more serves all links.
    btCollisionShape* boxShape = box(kBoxSize);
    for (int i = 0; i < 200; ++i) body(boxShape, 1.0f, BoxPosition(i));
    btCollisionShape* linkShape = box(kLinkSize);
    for (int c = 0; c < kChains; ++c) {
        btRigidBody* previous = nullptr;
        for (int l = 0; l < kLinks; ++l) {
            const glm::vec3 p = LinkPosition(c, l);
            btRigidBody* link = body(linkShape, 1.0f, p);
            if (previous != nullptr) {
                const glm::vec3 a = HingeAxis(l);
                const btVector3 axis(a.x, a.y, a.z);
                btVector3 x, y;
                // Finds two directions at right angles to the axis. For the axis (1, 0, 0) they
                // are (0, 1, 0) and (0, 0, 1).
                btPlaneSpace1(axis, x, y);
                // The matrix is filled row by row, so x, y and axis end up as its columns. The
                // hinge turns about the third column, which must therefore be the axis.
                const btMatrix3x3 basis(x.x(), y.x(), axis.x(), x.y(), y.y(), axis.y(), x.z(), y.z(),
                                        axis.z());
                // The hinge's frame in world space. Multiplying by the inverse of each body's
                // transform gives the same frame as seen from both, so the hinge starts at angle
                // zero, in the middle of its limits.
                const btTransform joint(basis, btVector3(p.x, p.y, p.z - kLinkGap * 0.5f));
                auto hinge = std::make_unique<btHingeConstraint>(
                    *link, *previous, link->getWorldTransform().inverse() * joint,
                    previous->getWorldTransform().inverse() * joint);
                hinge->setLimit(-SIMD_PI / 4.0f, SIMD_PI / 4.0f);
                // The flag turns off collisions between the two bodies that the hinge joins.
                dynamics.addConstraint(hinge.get(), true);
                constraints.push_back(std::move(hinge));
            }
            previous = link;
        }
    }
    // A static collision object for the ground, added after the bodies, as our layer does.
    btCollisionObject ground;
    ground.setCollisionShape(box({100.0f, 1.0f, 100.0f}));
    ground.getWorldTransform().setOrigin(btVector3(0.0f, -0.5f, 0.0f));
    ground.setFriction(0.6f);
    ground.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
    // A pair is skipped only when neither object is active. An active ground would keep its
    // contacts with sleeping boxes being worked out at every step.
    ground.forceActivationState(ISLAND_SLEEPING);
    dynamics.addCollisionObject(&ground, btBroadphaseProxy::StaticFilter, btBroadphaseProxy::AllFilter);

    const auto start = std::chrono::steady_clock::now();
    // With zero substeps the library makes exactly one step of the given length, without its time
    // accumulator, so that rounding can't drop or add a step.
    for (int s = 0; s < kSteps; ++s) dynamics.stepSimulation(kStep, 0, kStep);
    const double ms = Milliseconds(std::chrono::steady_clock::now() - start);
    if (awake != nullptr) {
        *awake = 0;
        for (std::size_t i = 0; i < bodies.size(); ++i) *awake += bodies[i]->isActive() ? 1 : 0;
    }
    // Constraints go first, since they refer to the bodies, and all of it goes before the locals
    // are destroyed, or the world would be left with dangling pointers.
    for (auto& c : constraints) dynamics.removeConstraint(c.get());
    for (auto& b : bodies) dynamics.removeRigidBody(b.get());
    dynamics.removeCollisionObject(&ground);
    return ms;
}

void BM_PhysicsLayerAgainstPlainLibrary(benchmark::State& state) {
    double ours = 0.0;
    double plain = 0.0;
    int oursAwake = 0;  // bodies still awake after the run: the two simulations should agree
    int plainAwake = 0;
    for (auto _ : state) {
        // Alternated, so that both see the same machine load.
        const double o = RunOurs(&oursAwake);
        const double p = RunPlain(&plainAwake);
        ours += o;
        plain += p;
        // In seconds, as the library expects. Only the stepping counts, so building the scenes
        // doesn't use up the minimum time.
        state.SetIterationTime((o + p) / 1000.0);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["ours_ms"] = ours / n;
    state.counters["plain_ms"] = plain / n;
    // The awake counts come from the last run alone, while the times are means over all runs.
    state.counters["ours_awake"] = oursAwake;
    state.counters["plain_awake"] = plainAwake;
    state.counters["ratio"] = plain > 0.0 ? ours / plain : 0.0;
}
BENCHMARK(BM_PhysicsLayerAgainstPlainLibrary)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(3.0);

// A plot at rest: 1,000 boxes asleep on the ground, each three levels below the plot's root
// (plot / area / row / box), as content nests them, stepped with three casts a step (two rays
// and a box sweep). The same boxes and casts straight in a library world beside it. Reported
// per run of kRestSteps steps: step_ratio (aim: at most 1.05) and cast_ratio (aim: at most 2).
constexpr int kRestAreas = 10;
constexpr int kRestRows = 10;
constexpr int kRestPerRow = 10;
// 200 x 0.02 = 4 s of simulated time, stepped before the clock starts.
constexpr int kRestWarmSteps = 200;  // time to fall asleep
constexpr int kRestSteps = 300;
const glm::vec3 kRestBox(0.8f);

// Two rows of five areas, 13 apart. Area 7 lies at (-4, 0, 6). An area's boxes span 11.6, which
// leaves 1.4 between areas.
glm::vec3 AreaOrigin(int area) { return {(area % 5) * 13.0f - 30.0f, 0.0f, (area / 5) * 13.0f - 7.0f}; }
// A height of 0.4 is half a box, so boxes start resting on the ground instead of falling. Spaced
// 1.2 apart, they leave gaps of 0.4 and don't touch.
glm::vec3 RestLocal(int row, int i) { return {i * 1.2f, 0.4f, row * 1.2f}; }

// The three casts of a step, as (origin, direction) pairs; the third is swept as a box.
struct RestCast {
    glm::vec3 origin;
    glm::vec3 direction;
};
RestCast CastOf(int step, int which) {
    // Runs from 0 to 0.98 and starts again every 50 steps, so casts move across the plot and 300
    // steps make six identical sweeps.
    const float t = static_cast<float>(step % 50) / 50.0f;
    // A ray straight down along z = 0, which meets either a box in its path or the ground in a
    // gap.
    if (which == 0) return {{-30.0f + 60.0f * t, 10.0f, 0.0f}, {0.0f, -1.0f, 0.0f}};
    // A ray along x at the height of the box centres, starting left of the plot, so it can pass
    // many boxes before it hits one.
    if (which == 1) return {{-40.0f, 0.4f, -6.0f + 18.0f * t}, {1.0f, 0.0f, 0.0f}};
    return {{5.0f - 20.0f * t, 8.0f, 6.0f}, {0.0f, -1.0f, 0.0f}};
}

// Results of one run, with times summed over its kRestSteps steps. The benchmark also uses it to
// add up times across runs, but there keeps the last run's awake and hits.
struct RestTimes {
    double step_ms = 0.0;
    double cast_ms = 0.0;
    int awake = 0;
    int hits = 0;
};

RestTimes RunRestOurs() {
    eng::World world;
    auto& ground = world.CreateObject("Ground");
    ground.transform().SetPosition({0.0f, -0.5f, 0.0f});
    ground.AddComponent<eng::BoxCollider>().size = {200.0f, 1.0f, 200.0f};
    auto& plot = world.CreateObject("Plot");
    std::vector<eng::RigidBody*> bodies;
    for (int a = 0; a < kRestAreas; ++a) {
        auto& area = world.CreateObject("Area", &plot.transform());
        // Only the area and the box are moved; the row adds no offset of its own. A box thus ends
        // up at AreaOrigin + RestLocal, the sum that RunRestPlain computes directly.
        area.transform().SetPositionInParent(AreaOrigin(a));
        for (int r = 0; r < kRestRows; ++r) {
            auto& row = world.CreateObject("Row", &area.transform());
            for (int i = 0; i < kRestPerRow; ++i) {
                auto& box = world.CreateObject("Box", &row.transform());
                box.transform().SetPositionInParent(RestLocal(r, i));
                box.AddComponent<eng::BoxCollider>().size = kRestBox;
                bodies.push_back(&box.AddComponent<eng::RigidBody>());
            }
        }
    }
    auto& physics = eng::PhysicsWorld::Of(world);
    for (int s = 0; s < kRestWarmSteps; ++s) physics.Step(kStep);
    RestTimes times;
    using Clock = std::chrono::steady_clock;
    // The braces matter: a duration declared without them starts with an indeterminate value.
    Clock::duration stepTime{}, castTime{};
    for (int s = 0; s < kRestSteps; ++s) {
        const auto t0 = Clock::now();
        physics.Step(kStep);
        const auto t1 = Clock::now();
        eng::RayHit hit;
        for (int c = 0; c < 2; ++c) {
            const RestCast cast = CastOf(s, c);
            times.hits += physics.CastRay(eng::Ray{cast.origin, cast.direction}, hit, 100.0f, -1,
                                          eng::TriggerHits::Skip)
                              ? 1
                              : 0;
        }
        const RestCast box = CastOf(s, 2);
        // The 0.3 is a half extent, matching castBox in RunRestPlain, and the quaternion, with w
        // first, means no rotation.
        times.hits += physics.CastBox(box.origin, glm::vec3(0.3f), box.direction, hit,
                                      glm::quat(1.0f, 0.0f, 0.0f, 0.0f), 100.0f, -1, eng::TriggerHits::Skip)
                          ? 1
                          : 0;
        const auto t2 = Clock::now();
        stepTime += t1 - t0;
        castTime += t2 - t1;
    }
    times.step_ms = Milliseconds(stepTime);
    times.cast_ms = Milliseconds(castTime);
    // Anything above zero means that the step time isn't purely that of a sleeping plot.
    for (auto* b : bodies) times.awake += b->IsSleeping() ? 0 : 1;
    return times;
}

RestTimes RunRestPlain() {
    PlainWorld plain;
    btDiscreteDynamicsWorld& dynamics = plain.dynamics;
    // With these numbers it is 1 - (1 / 1.001)^50, about 0.049. The library applies damping per
    // second, so one 0.02 s step divides the spin by 1.001.
    const float angularDamping = 1.0f - std::pow(1.0f / (1.0f + 0.05f * kStep), 1.0f / kStep);
    btBoxShape boxShape(btVector3(kRestBox.x, kRestBox.y, kRestBox.z) * 0.5f);
    boxShape.setMargin(0.01f);
    btVector3 inertia(0, 0, 0);
    boxShape.calculateLocalInertia(1.0f, inertia);
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    for (int a = 0; a < kRestAreas; ++a) {
        for (int r = 0; r < kRestRows; ++r) {
            for (int i = 0; i < kRestPerRow; ++i) {
                const glm::vec3 p = AreaOrigin(a) + RestLocal(r, i);
                btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, &boxShape, inertia);
                info.m_friction = 0.6f;
                info.m_linearSleepingThreshold = 0.1f;
                info.m_angularSleepingThreshold = 0.1f;
                info.m_angularDamping = angularDamping;
                info.m_startWorldTransform.setOrigin(btVector3(p.x, p.y, p.z));
                bodies.push_back(std::make_unique<btRigidBody>(info));
                dynamics.addRigidBody(bodies.back().get());
            }
        }
    }
    // Half extents, equal to the 200 x 1 x 200 ground in RunRestOurs.
    btBoxShape groundShape(btVector3(100.0f, 0.5f, 100.0f));
    groundShape.setMargin(0.01f);
    btCollisionObject ground;
    ground.setCollisionShape(&groundShape);
    ground.getWorldTransform().setOrigin(btVector3(0.0f, -0.5f, 0.0f));
    ground.setFriction(0.6f);
    ground.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
    ground.forceActivationState(ISLAND_SLEEPING);
    dynamics.addCollisionObject(&ground, btBroadphaseProxy::StaticFilter, btBroadphaseProxy::AllFilter);

    for (int s = 0; s < kRestWarmSteps; ++s) dynamics.stepSimulation(kStep, 0, kStep);
    RestTimes times;
    using Clock = std::chrono::steady_clock;
    Clock::duration stepTime{}, castTime{};
    btBoxShape castBox(btVector3(0.3f, 0.3f, 0.3f));
    castBox.setMargin(0.01f);
    for (int s = 0; s < kRestSteps; ++s) {
        const auto t0 = Clock::now();
        dynamics.stepSimulation(kStep, 0, kStep);
        const auto t1 = Clock::now();
        for (int c = 0; c < 2; ++c) {
            const RestCast cast = CastOf(s, c);
            // The library casts between two points, so the direction is stretched to the 100 units
            // that RunRestOurs passes as a distance.
            const glm::vec3 to = cast.origin + cast.direction * 100.0f;
            const btVector3 from(cast.origin.x, cast.origin.y, cast.origin.z);
            const btVector3 end(to.x, to.y, to.z);
            btCollisionWorld::ClosestRayResultCallback result(from, end);
            dynamics.rayTest(from, end, result);
            times.hits += result.hasHit() ? 1 : 0;
        }
        const RestCast box = CastOf(s, 2);
        const glm::vec3 to = box.origin + box.direction * 100.0f;
        btTransform from = btTransform::getIdentity();
        btTransform end = btTransform::getIdentity();
        from.setOrigin(btVector3(box.origin.x, box.origin.y, box.origin.z));
        end.setOrigin(btVector3(to.x, to.y, to.z));
        btCollisionWorld::ClosestConvexResultCallback result(from.getOrigin(), end.getOrigin());
        dynamics.convexSweepTest(&castBox, from, end, result, 0.0f);
        times.hits += result.hasHit() ? 1 : 0;
        const auto t2 = Clock::now();
        stepTime += t1 - t0;
        castTime += t2 - t1;
    }
    times.step_ms = Milliseconds(stepTime);
    times.cast_ms = Milliseconds(castTime);
    for (auto& b : bodies) times.awake += b->isActive() ? 1 : 0;
    // The bodies, the ground and their shapes are destroyed before the world, so it has to let go
    // of them here.
    for (auto& b : bodies) dynamics.removeRigidBody(b.get());
    dynamics.removeCollisionObject(&ground);
    return times;
}

void BM_PhysicsPlotAtRestAgainstPlainLibrary(benchmark::State& state) {
    RestTimes ours, plain;
    for (auto _ : state) {
        const RestTimes o = RunRestOurs();
        const RestTimes p = RunRestPlain();
        ours.step_ms += o.step_ms;
        ours.cast_ms += o.cast_ms;
        plain.step_ms += p.step_ms;
        plain.cast_ms += p.cast_ms;
        ours.awake = o.awake;
        plain.awake = p.awake;
        ours.hits = o.hits;
        plain.hits = p.hits;
        // Warm-up steps and scene building are left out, so the benchmark takes longer in real
        // time than the minimum time suggests.
        state.SetIterationTime((o.step_ms + o.cast_ms + p.step_ms + p.cast_ms) / 1000.0);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["ours_step_ms"] = ours.step_ms / n;
    state.counters["plain_step_ms"] = plain.step_ms / n;
    state.counters["step_ratio"] = plain.step_ms > 0.0 ? ours.step_ms / plain.step_ms : 0.0;
    state.counters["ours_cast_ms"] = ours.cast_ms / n;
    state.counters["plain_cast_ms"] = plain.cast_ms / n;
    state.counters["cast_ratio"] = plain.cast_ms > 0.0 ? ours.cast_ms / plain.cast_ms : 0.0;
    state.counters["ours_awake"] = ours.awake;
    state.counters["plain_awake"] = plain.awake;
    // Out of at most 900 casts a run. Close counts on both sides show that the casts met the same
    // scene, without which cast_ratio would mean little.
    state.counters["ours_hits"] = ours.hits;
    state.counters["plain_hits"] = plain.hits;
}
BENCHMARK(BM_PhysicsPlotAtRestAgainstPlainLibrary)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3.0);

}  // namespace
