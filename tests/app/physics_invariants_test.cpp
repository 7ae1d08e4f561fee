// The soak's physics check: finite poses and velocities, the kill plane and the speed cap.
#include "app/physics_invariants.h"

#include <gtest/gtest.h>

#include <limits>

#include "support/physics_scene.h"

namespace {

TEST(PhysicsInvariantsTest, EachBrokenInvariantIsNamedWithTheBody) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        glm::vec3 position;
        glm::vec3 velocity;
        const char* expected;  // nullptr: no violation
    };
    // The values bracket the limits: -99 passes and -101 fails around the kill plane at -100,
    // while 150 passes and 250 fails around the speed cap.
    const Case cases[] = {
        {{0, 1, 0}, {0, -3, 0}, nullptr},
        {{0, -99, 0}, {150, 0, 0}, nullptr},  // on the limits' safe side
        {{0, 1, 0}, {nan, 0, 0}, "RigidBody 'Body': velocity (nan, 0, 0) is not finite"},
        {{0, -101, 0},
         {0, 0, 0},
         "RigidBody 'Body': position (0, -101, 0) is below the kill plane at -100.000000"},
        {{0, 1, 0}, {0, 0, 250}, "RigidBody 'Body': speed of 250.000000 m/s is above the cap"},
    };
    for (const Case& c : cases) {
        // A new world for each case keeps an earlier case's body from being the one reported.
        eng::World world;
        eng::SceneObject& body = testing_support::MakeBox(world, "Body", c.position);
        body.Find<eng::RigidBody>()->velocity = c.velocity;
        const auto violation = FindPhysicsViolation(world);
        if (c.expected == nullptr) {
            // The message is evaluated only when the expectation fails, which is when violation
            // holds a value to dereference.
            EXPECT_FALSE(violation.has_value()) << *violation;
        } else {
            // With no violation found, "none" appears in the mismatch instead of an exception from
            // an empty optional.
            EXPECT_EQ(violation.value_or("none"), c.expected);
        }
    }
}

}  // namespace
