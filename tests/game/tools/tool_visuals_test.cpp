// The tool's model over the ground: the downward cast, the fixed glide fraction, the turn, and
// effects exactly in the frames where the finger is down over a surface.
#include "game/tools/tool_visuals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/platform/desktop_haptics.h"
#include "engine/platform/haptics.h"
#include "engine/scene/world.h"
#include "game/register_game.h"
#include "support/physics_scene.h"

namespace {

using testing_support::MakeGround;
using testing_support::RunFrames;

class ToolVisualsTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterGameTypes();
        MakeGround(world, 5.0f);  // top face at y = 0, from -5 to 5 on x and z
        carrier.transform().SetPosition({0, 3, 0});
        model.transform().SetPosition({0, 3, 0});
        effect.emitter.enabled = true;
        visuals.toolVisuals = model.transform();
        visuals.updateToolVisuals = true;
        visuals.layerMask = eng::LayerSet::Named("Default");
        visuals.toolParticle = {eng::Ref<eng::ParticleSystem>(effect)};
    }
    void Press(eng::Input::PointerEvent kind) { world.input().QueuePointer(kind, {100, 100}); }
    bool EffectsOn() const { return effect.emitter.enabled; }

    eng::World world;
    eng::DesktopHaptics& haptics = eng::Haptics::Use(std::make_unique<eng::DesktopHaptics>());
    eng::SceneObject& carrier = world.CreateObject("Carrier");
    eng::SceneObject& model = world.CreateObject("Model");
    eng::ParticleSystem& effect = model.AddComponent<eng::ParticleSystem>();
    ToolVisuals& visuals = carrier.AddComponent<ToolVisuals>();
};

TEST_F(ToolVisualsTest, TheModelGlidesAFixedShareOfTheWayEachFrameAndFacesAlongTheNormal) {
    RunFrames(world, 1);
    EXPECT_FALSE(EffectsOn()) << "effects start off";
    EXPECT_NEAR(model.transform().position().y, 3.0f * (1.0f - 0.24f), 1e-4f)
        << "0.24 of the way to the ground";
    RunFrames(world, 60);
    EXPECT_NEAR(model.transform().position().y, 0.0f, 1e-3f);
    EXPECT_NEAR(glm::dot(model.transform().forward(), glm::vec3(0, 1, 0)), 1.0f, 1e-3f)
        << "at the hit point the model faces along the surface normal";

    visuals.rotateTool = false;
    model.transform().SetEulerDegrees({0, 40, 0});
    carrier.transform().SetPosition({2, 3, 0});
    RunFrames(world, 5);
    EXPECT_NEAR(model.transform().eulerDegrees().y, 40.0f, 1e-3f) << "without turning it only glides";
    EXPECT_GT(model.transform().position().x, 1.0f);
}

TEST_F(ToolVisualsTest, AModelSettlingToLookStraightUpKeepsItsTurnAboutTheNormal) {
    // The model comes in from behind and below the carrier's line, as a tool does that follows
    // the finger forwards, and settles exactly on the hit point: its forward ends along the
    // normal, straight up, where the look rotation alone no longer fixes the turn about it.
    model.transform().SetPosition({0, 0.5f, -2});
    RunFrames(world, 40);
    ASSERT_NEAR(glm::dot(model.transform().forward(), glm::vec3(0, 1, 0)), 1.0f, 1e-3f);
    const glm::vec3 upWhileSettling = model.transform().up();
    float largestStep = 0.0f;
    for (int frame = 0; frame < 200; ++frame) {
        const glm::quat before = model.transform().rotation();
        RunFrames(world, 1);
        const float cosHalf = std::abs(glm::dot(before, model.transform().rotation()));
        largestStep = std::max(largestStep, glm::degrees(2.0f * std::acos(std::min(cosHalf, 1.0f))));
    }
    EXPECT_NEAR(model.transform().position().y, 0.0f, 1e-5f) << "settled on the hit point";
    EXPECT_GT(glm::dot(model.transform().up(), upWhileSettling), 0.999f)
        << "looking straight up, the model keeps the turn it settled with";
    EXPECT_LT(largestStep, 1.0f) << "and never spins on the way";
}

TEST_F(ToolVisualsTest, EffectsRunOnlyInFramesWhereTheFingerIsDownOverASurface) {
    RunFrames(world, 2);
    const int tapsBefore = haptics.presetCount(eng::HapticPreset::LightImpact);
    Press(eng::Input::PointerEvent::Down);
    RunFrames(world, 1);
    EXPECT_FALSE(EffectsOn()) << "the press is noted after the aim: effects start a frame later";
    RunFrames(world, 3);
    EXPECT_TRUE(EffectsOn());
    EXPECT_EQ(haptics.presetCount(eng::HapticPreset::LightImpact) - tapsBefore, 3)
        << "a light tap every frame";

    carrier.transform().SetPosition({20, 3, 0});  // off every surface, finger still down
    RunFrames(world, 1);
    EXPECT_FALSE(EffectsOn());
    RunFrames(world, 60);
    EXPECT_NEAR(model.transform().position().x, 20.0f, 1e-2f) << "back under the carrier";
    EXPECT_NEAR(model.transform().position().y, 3.0f, 1e-2f);
    EXPECT_NEAR(glm::dot(model.transform().forward(), glm::vec3(0, 1, 0)), 1.0f, 1e-3f)
        << "facing straight up";

    carrier.transform().SetPosition({0, 3, 0});
    RunFrames(world, 1);
    EXPECT_TRUE(EffectsOn());
    Press(eng::Input::PointerEvent::Up);
    RunFrames(world, 1);
    EXPECT_TRUE(EffectsOn()) << "the release is noted after the aim too";
    RunFrames(world, 1);
    EXPECT_FALSE(EffectsOn());
}

TEST_F(ToolVisualsTest, APressThatEndedWhileTheToolWasHiddenDoesNotComeBackWithIt) {
    // A subtask ends under the held finger, the tool is hidden, the finger lifts, and the tool
    // is picked again later with no finger down.
    RunFrames(world, 2);
    Press(eng::Input::PointerEvent::Down);
    RunFrames(world, 2);
    ASSERT_TRUE(EffectsOn());
    carrier.Switch(false);
    Press(eng::Input::PointerEvent::Up);
    RunFrames(world, 5);
    const int tapsBefore = haptics.presetCount(eng::HapticPreset::LightImpact);
    carrier.Switch(true);
    RunFrames(world, 10);
    EXPECT_FALSE(EffectsOn());
    EXPECT_EQ(haptics.presetCount(eng::HapticPreset::LightImpact), tapsBefore) << "no tap without a finger";

    Press(eng::Input::PointerEvent::Down);  // a new press works as before
    RunFrames(world, 2);
    EXPECT_TRUE(EffectsOn());
}

TEST_F(ToolVisualsTest, TheBoxVariantHitsASurfaceBesideTheCarriersLine) {
    // A narrow plank whose edge lies 0.05 to the side of the carrier's vertical line.
    auto& plank = world.CreateObject("Plank");
    plank.transform().SetPosition({1.05f + 0.5f, 1.0f, 0});
    plank.AddComponent<eng::BoxCollider>().size = {1.0f, 0.2f, 1.0f};
    carrier.transform().SetPosition({1.0f, 3, 0});
    RunFrames(world, 1);
    EXPECT_NEAR(visuals.position.y, 0.0f, 1e-3f) << "the thin ray misses the plank";
    visuals.usePreciseRaycast = false;
    RunFrames(world, 1);
    EXPECT_NEAR(visuals.position.y, 1.1f, 1e-3f) << "the 0.1 box finds its top face";
}

}  // namespace
