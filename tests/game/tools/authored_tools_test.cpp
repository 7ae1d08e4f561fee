// The five authored tools over a flat ground: each shows a model, and the four that hug the
// ground settle on it facing along the normal, with their effects and their animation's
// wobble running while the finger is down. The wobble turns a child of the model, so it never
// undoes the model's own turn.
#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "engine/anim/particle_system.h"
#include "engine/content/layers.h"
#include "engine/content/spawn.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/platform/desktop_haptics.h"
#include "engine/platform/haptics.h"
#include "engine/scene/world.h"
#include "game/register_game.h"
#include "game/tools/tool_controller.h"
#include "game/tools/tool_visuals.h"
#include "support/frames.h"
#include "support/physics_scene.h"
#include "support/temp_folder.h"

namespace {

class AuthoredToolsTest : public ::testing::Test {
protected:
    AuthoredToolsTest() { RegisterGameTypes(); }

    testing_support::RepositoryContent content;
    eng::World world;
    eng::DesktopHaptics& haptics = eng::Haptics::Use(std::make_unique<eng::DesktopHaptics>());
};

TEST_F(AuthoredToolsTest, EachToolShowsAModelThatSettlesOnTheGroundAndWobblesOnlyInAChild) {
    eng::SceneObject& ground = testing_support::MakeGround(world, 20.0f);
    ToolController& controller = *eng::SpawnTemplate(world, "scenes/tools.json").Find<ToolController>();
    ASSERT_EQ(controller.Tools.size(), 5u);

    for (ToolInfo& tool : controller.Tools) {
        SCOPED_TRACE(eng::EnumName(tool.ToolType));
        for (ToolInfo& other : controller.Tools) other.ToolGO->Switch(false);
        tool.ToolTR->SetPosition({0, 0.5f, 0});
        tool.ToolGO->Switch(true);
        const ToolVisuals& visuals = *tool.ToolGO->Find<ToolVisuals>();
        // The sponge casts against "Paint" alone, the others against "Default".
        ground.SetLayer(visuals.layerMask.Contains(0) ? 0 : eng::Layers::IndexOf("Paint"));
        eng::Transform& model = *visuals.toolVisuals;
        EXPECT_GE(model.object().FindAllInTree<eng::MeshRenderer>().size(), 3u) << "a model of several parts";

        world.input().QueuePointer(eng::Input::PointerEvent::Down, {100, 100});
        testing_support::RunFrames(world, 90);
        if (visuals.updateToolVisuals) {
            EXPECT_NEAR(model.position().y, 0.0f, 1e-3f) << "on the ground";
            EXPECT_GT(glm::dot(model.forward(), glm::vec3(0, 1, 0)), 0.999f) << "facing along the normal";
            for (const auto& effect : visuals.toolParticle) {
                EXPECT_TRUE(effect->emitter.enabled);
                EXPECT_GT(effect->particleCount(), 0);
            }
        }
        if (visuals.toolAnim) {
            EXPECT_NE(&visuals.toolAnim->transform(), &model) << "the wobble goes on a child";
            EXPECT_TRUE(visuals.toolAnim->GetBool("Move"));
        }
        world.input().QueuePointer(eng::Input::PointerEvent::Up, {100, 100});
        testing_support::RunFrames(world, 2);
    }
}

}  // namespace
