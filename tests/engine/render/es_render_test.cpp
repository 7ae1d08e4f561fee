// The renderer on an OpenGL ES 3.0 context, as a phone browser gives: the same shaders in their
// "#version 300 es" form, and only calls that ES offers (any other is a GL error at tear-down).
#include <gtest/gtest.h>

#include "engine/graphics/light.h"
#include "engine/graphics/line_renderer.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/graphics/sprite_renderer.h"
#include "engine/render/shader.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"
#include "gl_test.h"

namespace {

// Draws one scene that holds a lit mesh, a textured one, a line, a sprite and a canvas with an
// image and text, all on an OpenGL ES context. The fixture only sets a flag that GlTest reads when
// it opens the window. A few pixels and a counter show that the main parts arrived, and the base
// class's tear-down fails the test on a GL error.
class EsRenderTest : public testing_support::GlTest {
protected:
    // Set in the constructor because SetUp, which opens the window, runs right after it; the test
    // body would be too late.
    EsRenderTest() { openGlEs_ = true; }
};

TEST_F(EsRenderTest, EveryPassDrawsOnAnEsContext) {
    ASSERT_TRUE(eng::ShaderProgram::ContextIsEs());
    const eng::Camera& camera = AddCamera({0.0f, 4.0f, -7.0f}, {0.0f, 0.5f, 0.0f});
    world().CreateObject("Sun").AddComponent<eng::Light>().transform().SetEulerDegrees({50, -30, 0});
    auto& ground = world().CreateObject("Ground").AddComponent<eng::MeshRenderer>();
    ground.mesh = eng::PrimitiveType::Plane;
    ground.color = {0.6f, 0.6f, 0.6f, 1.0f};
    auto& cube = world().CreateObject("Cube").AddComponent<eng::MeshRenderer>();
    cube.transform().SetPosition({0, 0.5f, 0});
    cube.color = {0.85f, 0.1f, 0.1f, 1.0f};
    cube.SetTexture(std::make_shared<eng::Texture>(4, 4));
    world().CreateObject("Rope").AddComponent<eng::LineRenderer>().positions = {{2, 3, 0}, {2, 0, 0}};
    world().CreateObject("Aim").AddComponent<eng::SpriteRenderer>().shape = eng::SpriteShape::Ring;

    eng::SceneObject& canvas = world().CreateObject("Canvas");
    canvas.AddComponent<eng::Canvas>().designSize = {kWidth, kHeight};
    eng::SceneObject& bar = world().CreateObject("Bar", &canvas.transform());
    auto& rt = bar.AddComponent<eng::UiRect>();
    // Anchored and pivoted at the low corner, with the design size equal to the screen, the bar
    // covers pixels 0 to 60 across and 0 to 20 up, the area scanned below.
    rt.anchorLow = rt.anchorHigh = rt.origin = {0.0f, 0.0f};
    rt.size = {60, 20};
    bar.AddComponent<eng::Image>().color = {0.1f, 0.2f, 0.9f, 1.0f};
    auto& label = bar.AddComponent<eng::Text>();
    label.text = "ES";
    label.fontSize = 14;

    const eng::PixelImage image = RenderFrame();
    const glm::vec3 top = camera.ProjectToScreen({0, 1.0f, 0});
    EXPECT_TRUE(testing_support::IsReddish(image.At(static_cast<int>(top.x), static_cast<int>(top.y))));
    EXPECT_GT(image.At(55, 10).z, 200) << "the bar in the corner";
    int ink = 0;
    for (int y = 0; y < 20; ++y) {
        // The bar's own blue is 0.9 * 255, about 230, so a value under 100 in this area comes from
        // the label.
        for (int x = 0; x < 60; ++x) ink += image.At(x, y).z < 100 ? 1 : 0;
    }
    EXPECT_GT(ink, 10) << "its label's ink";
    // The ground and the cube; the line, the sprite and the canvas are not counted as meshes.
    EXPECT_EQ(renderer().stats().meshesDrawn, 2);
}

}  // namespace
