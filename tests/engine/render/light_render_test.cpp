// How the scene is lit and finished: colours lit in linear light and written as sRGB, the sky's
// gradient, soft shadows that stay attached to their casters, antialiased edges.
#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "engine/graphics/light.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/render/color_space.h"
#include "gl_test.h"

namespace {

using testing_support::GlTest;
using testing_support::Luminance;

class LightRenderTest : public GlTest {
protected:
    eng::MeshRenderer& AddMesh(eng::PrimitiveType type, const glm::vec3& position, const glm::vec3& scale,
                               const glm::vec4& color) {
        eng::SceneObject& object = world().CreateObject("Mesh");
        object.transform().SetPosition(position);
        object.transform().SetLocalScale(scale);
        auto& renderer = object.AddComponent<eng::MeshRenderer>();
        renderer.mesh = type;
        renderer.color = color;
        return renderer;
    }
    eng::Light& AddSun(const glm::vec3& angles) {
        eng::SceneObject& sun = world().CreateObject("Sun");
        sun.transform().SetEulerDegrees(angles);
        return sun.AddComponent<eng::Light>();
    }
    static glm::ivec2 PixelOf(const eng::Camera& camera, const glm::vec3& point) {
        const glm::vec3 s = camera.ProjectToScreen(point);
        const glm::ivec2 pixel{static_cast<int>(s.x), static_cast<int>(s.y)};
        EXPECT_TRUE(pixel.x >= 0 && pixel.y >= 0 && pixel.x < kWidth && pixel.y < kHeight) << "off screen";
        return glm::clamp(pixel, glm::ivec2(0), glm::ivec2(kWidth - 1, kHeight - 1));
    }
};

TEST_F(LightRenderTest, ColoursAreLitInLinearLightAndWrittenAsSrgb) {
    // A plane straight under the camera and the sun, no ambient light: what shows is the authored
    // colour, made linear, times the sun, encoded again. In full sun an authored colour shows as
    // itself; half the light is not half the value (that would be lighting in sRGB).
    AddCamera({0.0f, 5.0f, 0.0f}, {0.0f, 0.0f, 0.01f});
    eng::Light& sun = AddSun({90.0f, 0.0f, 0.0f});
    sun.color = glm::vec3(1.0f);
    sun.ambientColor = glm::vec3(0.0f);
    sun.shadows = false;
    eng::MeshRenderer& plane =
        AddMesh(eng::PrimitiveType::Plane, {0, 0, 0}, glm::vec3(1.0f), glm::vec4(1.0f));
    struct Case {
        glm::vec3 authored;
        float intensity;
    };
    for (const Case& c :
         {Case{glm::vec3(0.5f), 1.0f}, Case{glm::vec3(1.0f), 0.5f}, Case{glm::vec3(0.5f), 0.5f},
          Case{{0.9f, 0.3f, 0.1f}, 0.25f}, Case{{0.2f, 0.6f, 0.8f}, 1.0f}}) {
        plane.color = glm::vec4(c.authored, 1.0f);
        sun.intensity = c.intensity;
        const glm::u8vec4 drawn = RenderFrame().At(kWidth / 2, kHeight / 2);
        const glm::vec3 expected = eng::LinearToSrgb(eng::SrgbToLinear(c.authored) * c.intensity);
        EXPECT_TRUE(testing_support::Near(drawn, testing_support::ToBytes(glm::vec4(expected, 1.0f)), 2))
            << "authored " << c.authored.x << ", " << c.authored.y << ", " << c.authored.z << " in a sun of "
            << c.intensity << ": drawn " << int(drawn.x) << ", " << int(drawn.y) << ", " << int(drawn.z)
            << ", expected " << expected.x * 255.0f << ", " << expected.y * 255.0f << ", "
            << expected.z * 255.0f;
    }
    EXPECT_NEAR(eng::LinearToSrgb(0.5f), 0.7354f, 1e-3f);
    EXPECT_NEAR(eng::SrgbToLinear(eng::LinearToSrgb(0.02f)), 0.02f, 1e-5f);
}

TEST_F(LightRenderTest, TheSkyDeepensFromAPaleHazeLowDownToBlueUpHigh) {
    // Looking up, level and down on a plot as the game's cameras do: the top of the picture is
    // always the deeper blue, and the colour runs there without steps.
    eng::Camera& camera = AddCamera({0.0f, 2.0f, 0.0f}, {0.0f, 2.0f, 10.0f});
    for (const float lookY : {3.0f, 0.0f, -6.0f}) {
        camera.transform().SetRotation(eng::LookRotation({0.0f, lookY, 10.0f}));
        const eng::PixelImage image = RenderFrame();
        const glm::u8vec4 top = image.At(kWidth / 2, kHeight - 1);
        const glm::u8vec4 bottom = image.At(kWidth / 2, 0);
        EXPECT_LT(top.x + 20, bottom.x) << "looking " << lookY << ": less red up high";
        EXPECT_LT(Luminance(top) + 10, Luminance(bottom)) << "looking " << lookY << ": paler low down";
        EXPECT_GT(top.z, top.x + 60) << "looking " << lookY << ": blue up high";
        int largestStep = 0;
        for (int y = 1; y < kHeight; ++y)
            largestStep = std::max(largestStep, std::abs(Luminance(image.At(kWidth / 2, y)) -
                                                         Luminance(image.At(kWidth / 2, y - 1))));
        EXPECT_LE(largestStep, 3) << "looking " << lookY << ": a smooth gradient";
    }
}

TEST_F(LightRenderTest, AShadowsEdgeIsARampOfValues) {
    // A 2 m post on a plot-sized lawn throws its shadow 1.7 m along +z; its far edge is seen from
    // the side.
    const float tanElevation = std::tan(glm::radians(50.0f));
    const float edge = 0.5f + 2.0f / tanElevation;
    const eng::Camera& camera = AddCamera({5.0f, 4.0f, edge}, {0.0f, 0.0f, edge});
    AddSun({50.0f, 0.0f, 0.0f});
    AddMesh(eng::PrimitiveType::Plane, {0, 0, 0}, glm::vec3(6.0f), {0.6f, 0.6f, 0.6f, 1.0f});
    AddMesh(eng::PrimitiveType::Cube, {0, 1.0f, 0}, {1.0f, 2.0f, 1.0f}, {0.6f, 0.6f, 0.6f, 1.0f});
    const eng::PixelImage image = RenderFrame();

    // Along the ground from well inside the shadow to well outside it.
    std::vector<std::pair<glm::ivec2, int>> line;
    for (int i = 0; i <= 200; ++i) {
        const glm::ivec2 p =
            PixelOf(camera, {0.0f, 0.0f, edge - 0.6f + 1.2f * static_cast<float>(i) / 200.0f});
        if (line.empty() || line.back().first != p) line.emplace_back(p, Luminance(image.At(p.x, p.y)));
    }
    const int dark = line.front().second;
    const int lit = line.back().second;
    ASSERT_GT(lit - dark, 40) << "in the shadow and in the sun";
    std::set<int> between;
    int previous = dark;
    for (const auto& [pixel, value] : line) {
        EXPECT_GE(value, previous - 3) << "the light only grows across the edge, at " << pixel.x;
        previous = std::max(previous, value);
        if (value > dark + (lit - dark) / 5 && value < lit - (lit - dark) / 5) between.insert(pixel.x);
    }
    EXPECT_GE(between.size(), 5u) << "a soft edge spans pixels of values between shadow and sun";
}

TEST_F(LightRenderTest, ShadowsStayAttachedAndSunlitGroundIsClean) {
    // From high to low suns: no gap between a cube and its shadow, and no speckles of self-shadow
    // on the ground in the sun.
    for (const float elevation : {60.0f, 35.0f, 20.0f}) {
        world().ClearScene();
        const eng::Camera& camera = AddCamera({8.0f, 6.0f, 0.0f}, {0.0f, 0.0f, 0.0f});
        AddSun({elevation, 0.0f, 0.0f});
        AddMesh(eng::PrimitiveType::Plane, {0, 0, 0}, glm::vec3(6.0f), {0.6f, 0.6f, 0.6f, 1.0f});
        AddMesh(eng::PrimitiveType::Cube, {0, 0.5f, 0}, glm::vec3(1.0f), {0.6f, 0.6f, 0.6f, 1.0f});
        const eng::PixelImage image = RenderFrame();

        int lo = 255, hi = 0;
        for (float x = -1.0f; x <= 1.0f; x += 0.1f) {
            for (float z = -2.5f; z <= -0.8f; z += 0.1f) {
                const glm::ivec2 p = PixelOf(camera, {x, 0.0f, z});
                lo = std::min(lo, Luminance(image.At(p.x, p.y)));
                hi = std::max(hi, Luminance(image.At(p.x, p.y)));
            }
        }
        EXPECT_LE(hi - lo, 4) << "sun at " << elevation << ": the sunlit ground is even";
        const glm::ivec2 contact = PixelOf(camera, {0.0f, 0.0f, 0.55f});
        EXPECT_LT(Luminance(image.At(contact.x, contact.y)), lo * 3 / 4)
            << "sun at " << elevation << ": the shadow starts at the cube's foot";
    }
}

TEST_F(LightRenderTest, MultisamplingSmoothsTheEdgesOfMeshes) {
    // A dark cube turned against the sky: without multisampling every pixel is cube or sky; with it
    // the pixels its slanted edges cross are blends of the two.
    AddCamera({0.0f, 0.0f, -4.0f}, {0.0f, 0.0f, 0.0f});
    AddSun({50.0f, -30.0f, 0.0f});
    eng::MeshRenderer& cube =
        AddMesh(eng::PrimitiveType::Cube, {0, 0, 0}, glm::vec3(1.0f), {0.1f, 0.1f, 0.1f, 1.0f});
    cube.transform().SetEulerDegrees({0.0f, 0.0f, 25.0f});
    const auto blends = [](const eng::PixelImage& image) {
        int n = 0;
        for (int y = 0; y < image.height; ++y) {
            for (int x = 0; x < image.width; ++x)
                n += image.At(x, y).z > 60 && image.At(x, y).z < 170 ? 1 : 0;
        }
        return n;
    };
    const eng::PixelImage aliased = RenderFrame();

    eng::RendererSettings settings;
    settings.msaaSamples = 4;
    eng::Renderer multisampled(settings);
    if (multisampled.msaaSamples() == 0) GTEST_SKIP() << "the driver offers no multisampling";
    multisampled.Render(world());
    const eng::PixelImage smooth = multisampled.ReadPixels();
    EXPECT_LT(blends(aliased), 10);
    EXPECT_GT(blends(smooth), 60) << "the four edges, one pixel wide";
}

}  // namespace
