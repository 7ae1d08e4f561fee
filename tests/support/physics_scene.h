#pragma once
// Small physics scenes built in code, stepped headless: a ground slab, boxes, balls, and a
// component that records the physics messages it receives.
#include <string>
#include <vector>

#include "engine/physics/collider.h"
#include "engine/physics/contact.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/world.h"
#include "support/frames.h"

namespace testing_support {

// Frames of the headless loop (1/60 s each; a fixed step is 0.02 s).
// A static slab whose top face is at y = 0.
inline eng::SceneObject& MakeGround(eng::World& world, float halfWidth = 10.0f) {
    auto& ground = world.CreateObject("Ground");
    ground.transform().SetPosition({0.0f, -0.5f, 0.0f});
    ground.AddComponent<eng::BoxCollider>().size = {halfWidth * 2.0f, 1.0f, halfWidth * 2.0f};
    return ground;
}

// A box of `size` at `position`; with a body unless `mass` is 0.
inline eng::SceneObject& MakeBox(eng::World& world, const std::string& name, const glm::vec3& position,
                                 const glm::vec3& size = glm::vec3(1.0f), float mass = 1.0f,
                                 eng::Transform* parent = nullptr) {
    auto& box = world.CreateObject(name, parent);
    box.transform().SetPosition(position);
    box.AddComponent<eng::BoxCollider>().size = size;
    if (mass > 0.0f) box.AddComponent<eng::RigidBody>().mass = mass;
    return box;
}

// Counts the physics messages of its object.
class MessageRecorder : public eng::Component {
public:
    int collisionEnter = 0;
    int collisionStay = 0;
    int collisionExit = 0;
    int triggerEnter = 0;
    int triggerExit = 0;
    int jointBreaks = 0;
    std::vector<std::string> log;  // "enter Ground", "trigger-exit Zone", ...
    eng::Contact lastEnter;

    void OnContactBegin(const eng::Contact& c) override {
        ++collisionEnter;
        lastEnter = c;
        log.push_back("enter " + c.collider->object().name());
    }
    void OnContactStay(const eng::Contact&) override { ++collisionStay; }
    void OnContactEnd(const eng::Contact& c) override {
        ++collisionExit;
        log.push_back("exit " + c.collider->object().name());
    }
    void OnTriggerBegin(eng::Collider& other) override {
        ++triggerEnter;
        log.push_back("trigger-enter " + other.object().name());
    }
    void OnTriggerEnd(eng::Collider& other) override {
        ++triggerExit;
        log.push_back("trigger-exit " + other.object().name());
    }
    void OnJointBroken(float) override { ++jointBreaks; }
};

}  // namespace testing_support
