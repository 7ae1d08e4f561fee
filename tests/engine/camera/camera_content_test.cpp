// Cameras from content: the brain's blend record and the custom blend list asset load by
// their field names, and a record with a wrong field is refused with its place.
#include <gtest/gtest.h>

#include "engine/camera/camera_brain.h"
#include "engine/content/content_error.h"
#include "engine/content/spawn.h"
#include "engine/register_engine.h"
#include "engine/scene/world.h"
#include "support/temp_folder.h"

namespace {

// Writes small JSON files to a temporary content folder, spawns them into a world and checks the
// resulting brain or the error text. One test follows a good record into the component's fields
// and the blend list it names; the other rewrites one file with a different fault each time. Types
// must be registered before anything is spawned, as the JSON refers to them by name.
class CameraContentTest : public ::testing::Test {
protected:
    void SetUp() override { eng::RegisterEngineTypes(); }
    // Declared before the world, so it is destroyed after it and the folder outlives whatever was
    // spawned from it.
    testing_support::TempContent content;
    eng::World world;
};

TEST_F(CameraContentTest, BlendRecordsAndTheCustomBlendListLoad) {
    content.Write("cameras/blends.json", R"({"type": "CustomBlendList", "blends": [
        {"from": "Menu", "to": "Plot", "style": "EaseIn", "time": 1},
        {"from": "Plot", "to": "Menu"}]})");
    content.Write("brain.json", R"({"name": "Main Camera", "tag": "MainCamera", "components": [
        {"type": "Camera", "verticalFov": 50},
        {"type": "CameraBrain", "defaultBlend": {"style": "Linear", "time": 0.25},
         "customBlends": "cameras/blends.json", "ignoreTimeScale": false}]})");
    const auto* brain = eng::SpawnTemplate(world, "brain.json").Find<eng::CameraBrain>();
    ASSERT_NE(brain, nullptr);
    EXPECT_EQ(brain->defaultBlend.style, eng::BlendStyle::Linear);
    EXPECT_FLOAT_EQ(brain->defaultBlend.time, 0.25f);
    EXPECT_FALSE(brain->ignoreTimeScale);
    ASSERT_TRUE(brain->customBlends);
    // Stops the test on a wrong size, because the second entry is read by index below.
    ASSERT_EQ(brain->customBlends->blends.size(), 2u);
    EXPECT_EQ(brain->BlendFor("Menu", "Plot").style, eng::BlendStyle::EaseIn);
    const eng::CustomBlend& defaults = brain->customBlends->blends[1];  // keys left out keep defaults
    EXPECT_EQ(defaults.style, eng::BlendStyle::EaseInOut);
    EXPECT_FLOAT_EQ(defaults.time, 2.0f);
}

TEST_F(CameraContentTest, ABadRecordIsRefusedWithItsPlaceAndReason) {
    struct Case {
        const char* blend;
        const char* message;
    };
    // Each message holds the file, the path to the faulty value inside the JSON, and the reason.
    // The 0 in the path is the index in the components array.
    const Case cases[] = {
        {R"({"style": "Linear", "speed": 2})",
         "brain.json: /components/0/defaultBlend/speed: unknown key 'speed' of CameraBlendDefinition"},
        {R"({"style": "Wobbly"})",
         "brain.json: /components/0/defaultBlend/style: 'Wobbly' is not one of Cut, "
         "Linear, EaseIn, EaseOut, EaseInOut"},
        {R"([1, 2])",
         "brain.json: /components/0/defaultBlend: expected CameraBlendDefinition (a JSON object), "
         "found an array"},
    };
    for (const Case& c : cases) {
        // The case's text becomes the value of defaultBlend, and the closing "}]}" ends the
        // component, the array and the object in turn.
        content.Write("brain.json", std::string(R"({"name": "Brain", "components": [{"type": "CameraBrain", )"
                                                R"("defaultBlend": )") +
                                        c.blend + "}]}");
        eng::Resources::UnloadAll();  // the file changed
        try {
            eng::SpawnTemplate(world, "brain.json");
            // Records the failure without leaving the loop, so the remaining cases still run.
            ADD_FAILURE() << c.blend << " loaded";
        } catch (const eng::ContentError& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
    // A refused spawn must leave nothing behind, not even the object whose component failed to
    // load.
    EXPECT_EQ(world.objectCount(), 0u);
}

}  // namespace
