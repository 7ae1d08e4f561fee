// The ragdoll controller on the repository's drunk rig: the two modes, the recorded poses, the
// stand-up blend from wherever physics left the body to the authored lying pose, and the hand
// over to the animator.
#include "game/minigames/removal/rag_doll_controller.h"

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>
#include <sstream>
#include <string>

#include "engine/anim/animator.h"
#include "engine/content/spawn.h"
#include "engine/scene/world.h"
#include "game/core/gameplay_configuration.h"
#include "game/register_game.h"
#include "support/frames.h"
#include "support/physics_scene.h"
#include "support/temp_folder.h"

namespace {

using testing_support::RunFrames;

float AngleBetween(const glm::quat& a, const glm::quat& b) {
    return glm::degrees(2.0f * std::acos(std::min(1.0f, std::abs(glm::dot(a, b)))));
}

class RagDollControllerTest : public ::testing::Test {
protected:
    RagDollControllerTest() {
        RegisterGameTypes();
        auto& ground = testing_support::MakeGround(world, 8.0f);
        ground.SetTag("Ground");
    }

    RagDollController& Spawn(const glm::vec3& at = glm::vec3(0.0f)) {
        auto& drunk = eng::SpawnTemplate(world, "props/drunk.json");
        drunk.transform().SetPosition(at);
        return *drunk.Find<RagDollController>();
    }
    static eng::Animator& AnimatorOf(RagDollController& c) { return *c.animator(); }

    testing_support::RepositoryContent content;
    eng::World world;
};

TEST_F(RagDollControllerTest, TheRigGathersItsBonesInHierarchyOrderAndItsLyingPoseIsTheAuthoredOne) {
    RagDollController& ragdoll = Spawn();
    ASSERT_TRUE(ragdoll.ragdollSetupComplete);
    std::vector<std::string> names;
    for (const auto& body : ragdoll.allRigidbodies) names.push_back(body->object().name());
    const std::vector<std::string> expected = {"Hips",       "Spine",      "Head",       "UpperArm_L",
                                               "LowerArm_L", "UpperArm_R", "LowerArm_R", "UpperLeg_L",
                                               "LowerLeg_L", "UpperLeg_R", "LowerLeg_R"};
    EXPECT_EQ(names, expected);
    EXPECT_EQ(ragdoll.allHingeJoints.size(), expected.size() - 1)
        << "every bone but the hips hangs on a hinge";
    ASSERT_TRUE(ragdoll.tposeRotations.has_value());
    EXPECT_EQ(ragdoll.tposeRotations->size(), expected.size());
    // The rig is authored lying on its back: the recorded lying pose is that pose.
    ASSERT_EQ(ragdoll.onGroundRotations.size(), expected.size());
    std::ostringstream recorded;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const glm::quat q = ragdoll.allRigidbodies[i]->transform().rotation();
        recorded << "[" << q.x << ", " << q.y << ", " << q.z << ", " << q.w << "], ";
        EXPECT_LT(AngleBetween(q, ragdoll.onGroundRotations[i]), 0.05f) << names[i];
    }
    EXPECT_FALSE(HasFailure()) << "as recorded: " << recorded.str();
}

}  // namespace
