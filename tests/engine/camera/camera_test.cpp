// The rendering camera's projection: world to screen and back, rays through screen points,
// and which camera is the main one.
#include "engine/camera/camera.h"

#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

namespace {

// The default tag makes the camera a candidate for Camera::main(); a caller passes another tag to
// get one that main() has to pass over.
eng::Camera& MakeCamera(eng::World& world, const char* name, const char* tag = "MainCamera") {
    eng::SceneObject& object = world.CreateObject(name);
    object.SetTag(tag);
    return object.AddComponent<eng::Camera>();
}

struct ProjectionCase {
    const char* name;
    glm::vec3 position;
    glm::vec3 euler;
    float verticalFov;
    glm::vec3 screenPoint;  // x, y in pixels, z = depth
};

class CameraProjectionTest : public ::testing::TestWithParam<ProjectionCase> {};

TEST_P(CameraProjectionTest, ScreenToWorldAndRaysRoundTripThroughWorldToScreen) {
    const ProjectionCase& c = GetParam();
    eng::World world;  // 1080 x 1920
    eng::Camera& camera = MakeCamera(world, "Camera");
    camera.verticalFov = c.verticalFov;
    camera.transform().SetPosition(c.position);
    camera.transform().SetEulerDegrees(c.euler);

    const glm::vec3 worldPoint = camera.ScreenToWorldPoint(c.screenPoint);
    const glm::vec3 back = camera.ProjectToScreen(worldPoint);
    EXPECT_NEAR(back.x, c.screenPoint.x, 1e-2f);
    EXPECT_NEAR(back.y, c.screenPoint.y, 1e-2f);
    EXPECT_NEAR(back.z, c.screenPoint.z, 1e-3f);

    const eng::Ray ray = camera.RayThroughPixel(glm::vec2(c.screenPoint));
    EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
    EXPECT_NEAR(camera.ProjectToScreen(ray.origin).z, camera.near, 1e-4f);
    const glm::vec3 along = camera.ProjectToScreen(ray.GetPoint(25.0f));
    EXPECT_NEAR(along.x, c.screenPoint.x, 1e-2f);
    EXPECT_NEAR(along.y, c.screenPoint.y, 1e-2f);
}

INSTANTIATE_TEST_SUITE_P(
    Poses, CameraProjectionTest,
    ::testing::Values(ProjectionCase{"AtOriginCentre", {0, 0, 0}, {0, 0, 0}, 60, {540, 960, 10}},
                      ProjectionCase{"LookingDownCorner", {3, 20, -4}, {90, 0, 0}, 60, {0, 0, 5}},
                      ProjectionCase{"TurnedAndTilted", {-2, 5, 7}, {30, 135, 10}, 40, {900, 300, 42}},
                      ProjectionCase{"WideTopRight", {0, 1, 0}, {-10, 270, 0}, 100, {1080, 1920, 3}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CameraTest, KnownPointsLandWhereThePerspectiveSaysAndDepthIsAlongForward) {
    eng::World world;
    eng::Camera& camera = MakeCamera(world, "Camera");
    camera.verticalFov = 90.0f;  // tan(45) = 1: at depth d the screen's half height is d
    camera.transform().SetPosition({0, 0, -10});

    const glm::vec3 centre = camera.ProjectToScreen({0, 0, 0});
    EXPECT_NEAR(centre.x, 540.0f, 1e-3f);
    EXPECT_NEAR(centre.y, 960.0f, 1e-3f);
    EXPECT_NEAR(centre.z, 10.0f, 1e-5f);

    const glm::vec3 top = camera.ProjectToScreen({0, 10, 0});  // top edge, origin bottom left
    EXPECT_NEAR(top.y, 1920.0f, 1e-2f);
    const float aspect = 1080.0f / 1920.0f;
    const glm::vec3 right = camera.ProjectToScreen({10.0f * aspect, 0, 0});  // +x is right
    EXPECT_NEAR(right.x, 1080.0f, 1e-2f);

    EXPECT_LT(camera.ProjectToScreen({0, 0, -20}).z, 0.0f);  // behind the camera

    world.screen() = {1920, 1080};  // aspect follows the screen
    EXPECT_NEAR(camera.ProjectToScreen({10.0f * 1920.0f / 1080.0f, 0, 0}).x, 1920.0f, 1e-2f);
}

TEST(CameraTest, AScreenNarrowerThanNineBySixteenSeesAsMuchAcrossAndMoreUpAndDown) {
    eng::World world;
    eng::Camera& camera = MakeCamera(world, "Camera");
    camera.verticalFov = 90.0f;
    camera.transform().SetPosition({0, 0, -10});
    const float across = 10.0f * 9.0f / 16.0f;  // the half width a 9:16 screen shows at depth 10
    struct Case {
        int width, height;
    };
    for (const Case c : {Case{390, 844}, Case{1080, 1920}, Case{300, 1000}}) {
        world.screen() = {c.width, c.height};
        EXPECT_NEAR(camera.ProjectToScreen({across, 0, 0}).x, static_cast<float>(c.width), 0.05f)
            << c.width << "x" << c.height << ": the sides of a 9:16 view stay on screen";
        // A ray through the screen's right edge goes back to the same point.
        const eng::Ray ray = camera.RayThroughPixel(glm::vec2(static_cast<float>(c.width), c.height * 0.5f));
        const float toPlane = -ray.origin.z / ray.direction.z;  // the plane z = 0, depth 10
        EXPECT_NEAR((ray.origin + ray.direction * toPlane).x, across, 1e-3f);
    }
    world.screen() = {1920, 1080};  // wider screens keep the authored vertical field
    EXPECT_FLOAT_EQ(camera.drawnVerticalFov(), 90.0f);
    camera.narrowestAspect = 0.0f;  // switched off: the vertical field stays, the sides are cut
    world.screen() = {390, 844};
    EXPECT_FLOAT_EQ(camera.drawnVerticalFov(), 90.0f);
}

TEST(CameraTest, MainIsTheFirstEnabledCameraTaggedMainCameraOnAnActiveObject) {
    eng::World world;
    EXPECT_EQ(eng::Camera::main(), nullptr);
    MakeCamera(world, "NoTag", "");
    eng::Camera& disabled = MakeCamera(world, "Disabled");
    disabled.SetEnabled(false);
    eng::Camera& inactive = MakeCamera(world, "Inactive");
    inactive.object().Switch(false);
    eng::Camera& first = MakeCamera(world, "First");
    MakeCamera(world, "Second");

    EXPECT_EQ(eng::Camera::main(), &first);
    first.SetEnabled(false);
    EXPECT_EQ(eng::Camera::main()->object().name(), "Second");
    disabled.SetEnabled(true);
    EXPECT_EQ(eng::Camera::main(), &disabled);

    // The answer is kept between asks; every change that could move it is seen at once.
    disabled.object().SetTag("");  // no tag: no longer the main camera
    EXPECT_EQ(eng::Camera::main()->object().name(), "Second");
    inactive.object().Switch(true);
    EXPECT_EQ(eng::Camera::main(), &inactive);
    world.DestroyAtOnce(inactive.object());
    EXPECT_EQ(eng::Camera::main()->object().name(), "Second");
    first.SetEnabled(true);
    EXPECT_EQ(eng::Camera::main(), &first);
    {
        // Another world has its own main camera, and its own answer kept.
        eng::World other;
        EXPECT_EQ(eng::Camera::main(other), nullptr);
        eng::Camera& there = MakeCamera(other, "There");
        EXPECT_EQ(eng::Camera::main(other), &there);
    }
    EXPECT_EQ(eng::Camera::main(world), &first);
}

}  // namespace
