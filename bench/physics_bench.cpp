// The physics layer's cost over the library it wraps: 200 boxes dropped in piles and 5
// ragdoll-sized chains of 11 hinged bodies, stepped 600 times (12 s of game time) through our
// components, and the same bodies built straight in a library world and stepped the same way.
// Reported per run of 600 steps: ours_ms, plain_ms and their ratio (aim: at most 1.15).
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/physics/collider.h"
#include "engine/physics/joint.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/world.h"

namespace {

constexpr int kSteps = 600;
constexpr float kStep = 0.02f;
constexpr int kChains = 5;
constexpr int kLinks = 11;
const glm::vec3 kBoxSize(0.8f);
const glm::vec3 kLinkSize(0.25f, 0.25f, 0.4f);  // links lie along z
constexpr float kLinkGap = 0.45f;

// The scene, as positions: both builds read them, so both hold the same bodies.
glm::vec3 BoxPosition(int i) {
    const int layer = i / 40;
    const int inLayer = i % 40;
    return {(inLayer % 8) * 1.3f - 4.5f + 0.1f * layer, 0.45f + layer * 1.0f, (inLayer / 8) * 1.3f - 3.0f};
}
glm::vec3 LinkPosition(int chain, int link) { return {chain * 2.0f - 4.0f, 7.0f, link * kLinkGap - 2.0f}; }
glm::vec3 HingeAxis(int link) { return link % 2 == 0 ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0); }

double Milliseconds(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// Through our layer: objects with RigidBody, BoxCollider and HingeJoint components.
double RunOurs(int* awake = nullptr) {
    eng::World world;
    auto& ground = world.CreateObject("Ground");
    ground.transform().SetPosition({0.0f, -0.5f, 0.0f});
    ground.AddComponent<eng::BoxCollider>().size = {100.0f, 1.0f, 100.0f};
    for (int i = 0; i < 200; ++i) {
        auto& box = world.CreateObject("Box");
        box.transform().SetPosition(BoxPosition(i));
        box.AddComponent<eng::BoxCollider>().size = kBoxSize;
        box.AddComponent<eng::RigidBody>();
    }
    for (int c = 0; c < kChains; ++c) {
        eng::RigidBody* previous = nullptr;
        for (int l = 0; l < kLinks; ++l) {
            auto& link = world.CreateObject("Link");
            link.transform().SetPosition(LinkPosition(c, l));
            link.AddComponent<eng::BoxCollider>().size = kLinkSize;
            auto& body = link.AddComponent<eng::RigidBody>();
            if (previous != nullptr) {
                auto& hinge = link.AddComponent<eng::HingeJoint>();
                hinge.connectedBody = previous;
                hinge.anchor = {0.0f, 0.0f, -kLinkGap * 0.5f};
                hinge.axis = HingeAxis(l);
                hinge.useLimits = true;
                hinge.limits = {-45.0f, 45.0f, 0.0f};
            }
            previous = &body;
        }
    }
    auto& physics = eng::PhysicsWorld::Of(world);
    const auto start = std::chrono::steady_clock::now();
    for (int s = 0; s < kSteps; ++s) physics.Step(kStep);
    const double ms = Milliseconds(std::chrono::steady_clock::now() - start);
    if (awake != nullptr) {
        *awake = 0;
        for (auto* b : world.FindAllInScene<eng::RigidBody>()) *awake += b->IsSleeping() ? 0 : 1;
    }
    return ms;
}

// The same bodies, settings and constraints, straight in the library.
double RunPlain(int* awake = nullptr) {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher(&configuration);
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld dynamics(&dispatcher, &broadphase, &solver, &configuration);
    dynamics.setGravity(btVector3(0.0f, -9.81f, 0.0f));
    dynamics.setForceUpdateAllAabbs(false);

    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<std::unique_ptr<btTypedConstraint>> constraints;
    // As our layer sets them: box margins of 0.01, friction 0.6, sleeping below 0.1, and the
    // damping of the default angular drag 0.05 at a 0.02 s step.
    const float angularDamping = 1.0f - std::pow(1.0f / (1.0f + 0.05f * kStep), 1.0f / kStep);
    auto box = [&shapes](const glm::vec3& size) {
        auto shape = std::make_unique<btBoxShape>(btVector3(size.x, size.y, size.z) * 0.5f);
        shape->setMargin(0.01f);
        shapes.push_back(std::move(shape));
        return shapes.back().get();
    };
    auto body = [&](btCollisionShape* shape, float mass, const glm::vec3& p) {
        btVector3 inertia(0, 0, 0);
        if (mass > 0.0f) shape->calculateLocalInertia(mass, inertia);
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
                btPlaneSpace1(axis, x, y);
                const btMatrix3x3 basis(x.x(), y.x(), axis.x(), x.y(), y.y(), axis.y(), x.z(), y.z(),
                                        axis.z());
                const btTransform joint(basis, btVector3(p.x, p.y, p.z - kLinkGap * 0.5f));
                auto hinge = std::make_unique<btHingeConstraint>(
                    *link, *previous, link->getWorldTransform().inverse() * joint,
                    previous->getWorldTransform().inverse() * joint);
                hinge->setLimit(-SIMD_PI / 4.0f, SIMD_PI / 4.0f);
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
    ground.forceActivationState(ISLAND_SLEEPING);
    dynamics.addCollisionObject(&ground, btBroadphaseProxy::StaticFilter, btBroadphaseProxy::AllFilter);

    const auto start = std::chrono::steady_clock::now();
    for (int s = 0; s < kSteps; ++s) dynamics.stepSimulation(kStep, 0, kStep);
    const double ms = Milliseconds(std::chrono::steady_clock::now() - start);
    if (awake != nullptr) {
        *awake = 0;
        for (std::size_t i = 0; i < bodies.size(); ++i) *awake += bodies[i]->isActive() ? 1 : 0;
    }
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
        state.SetIterationTime((o + p) / 1000.0);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["ours_ms"] = ours / n;
    state.counters["plain_ms"] = plain / n;
    state.counters["ours_awake"] = oursAwake;
    state.counters["plain_awake"] = plainAwake;
    state.counters["ratio"] = plain > 0.0 ? ours / plain : 0.0;
}
BENCHMARK(BM_PhysicsLayerAgainstPlainLibrary)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace
