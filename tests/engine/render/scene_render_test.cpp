// The 3D scene on screen: meshes where the camera sees them, lit, shadowed, culled the right
// way round, textures that change, lines and sprites.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/anim/particle_system.h"
#include "engine/geometry/shape_mesh.h"
#include "engine/graphics/debug_lines.h"
#include "engine/graphics/light.h"
#include "engine/graphics/line_renderer.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/graphics/sprite_renderer.h"
#include "engine/graphics/static_batch.h"
#include "gl_test.h"

namespace {

using testing_support::GlTest;
using testing_support::IsGreyish;
using testing_support::IsReddish;
using testing_support::Luminance;

// Draws small scenes through the real renderer and judges them by the pixels read back and by the
// renderer's counters. A test sets up a view, objects and often a light, then calls RenderFrame,
// which steps the world before it draws. PixelOf turns world points into the pixels to look at.
// Where a test draws several frames, the difference between them shows the effect of what it
// changed in between. The counters describe the latest frame, so they are read before the next
// one.
constexpr glm::vec4 kRed{0.85f, 0.1f, 0.1f, 1.0f};
constexpr glm::vec4 kGrey{0.6f, 0.6f, 0.6f, 1.0f};
// From behind the scene, so the cube's shadow falls towards the camera.
const glm::vec3 kSunAngles{50.0f, 160.0f, 0.0f};

class SceneRenderTest : public GlTest {
protected:
    eng::MeshRenderer& AddMesh(const std::string& name, eng::PrimitiveType type, const glm::vec3& position,
                               const glm::vec4& color) {
        eng::SceneObject& object = world().CreateObject(name);
        object.transform().SetPosition(position);
        auto& renderer = object.AddComponent<eng::MeshRenderer>();
        renderer.mesh = type;
        renderer.color = color;
        return renderer;
    }
    // Keeps the light's own shadow setting. Tests that want no shadows build their own sun and
    // switch them off there.
    void AddSun() {
        eng::SceneObject& sun = world().CreateObject("Sun");
        sun.transform().SetEulerDegrees(kSunAngles);
        sun.AddComponent<eng::Light>();
    }
    // Cuts the fraction off to get the pixel that holds the point. Nothing checks the bounds, so
    // the points passed in have to be in view.
    glm::ivec2 PixelOf(const eng::Camera& camera, const glm::vec3& point) {
        const glm::vec3 s = camera.ProjectToScreen(point);
        return {static_cast<int>(s.x), static_cast<int>(s.y)};
    }
};

// Pixels that differ from `a` to `b` by more than a rounding step in some channel.
int DifferentPixels(const eng::PixelImage& a, const eng::PixelImage& b) {
    // The loops follow the size of `a`, so `b` must be at least as large. Alpha is left out of the
    // comparison.
    int different = 0;
    for (int y = 0; y < a.height; ++y) {
        for (int x = 0; x < a.width; ++x) {
            // Widened to int before the subtraction: in unsigned bytes 10 - 12 would wrap to 254
            // and count as a large difference.
            const glm::ivec4 d = glm::abs(glm::ivec4(a.At(x, y)) - glm::ivec4(b.At(x, y)));
            if (std::max({d.x, d.y, d.z}) > 2) ++different;
        }
    }
    return different;
}

TEST_F(SceneRenderTest, MergedStillMeshesDrawTheSamePixelsInFewerCallsAndAHiddenFloorStaysHidden) {
    AddCamera({0.0f, 6.0f, -9.0f}, {0.0f, 1.0f, 0.0f});
    AddSun();
    eng::SceneObject& plot = world().CreateObject("Plot");
    // Off the origin, so the merged picture only matches if the parent's position is carried over
    // exactly once.
    plot.transform().SetPosition({0.5f, 0.0f, 0.0f});
    auto add = [&](eng::SceneObject& parent, eng::PrimitiveType type, const glm::vec3& at,
                   const glm::vec3& scale, const glm::vec4& color) {
        eng::SceneObject& object = world().CreateObject("Part", &parent.transform());
        object.transform().SetPositionInParent(at);
        object.transform().SetLocalScale(scale);
        // The turn grows with x, so the parts differ in rotation as well: the cube at x 2.4 is
        // turned by 48 degrees, the one at 0 not at all.
        object.transform().SetLocalEulerDegrees({0.0f, 20.0f * at.x, 0.0f});
        auto& renderer = object.AddComponent<eng::MeshRenderer>();
        renderer.mesh = type;
        renderer.color = color;
    };
    add(plot, eng::PrimitiveType::Plane, {0, 0, 0}, {1, 1, 1}, kGrey);
    eng::SceneObject& upper = world().CreateObject("Upper", &plot.transform());
    for (int i = -2; i <= 2; ++i) {
        add(plot, eng::PrimitiveType::Cube, {1.2f * i, 0.5f, 0}, {0.8f, 1.0f, 0.6f}, kRed);
        add(upper, eng::PrimitiveType::Sphere, {1.2f * i, 1.4f, 0}, {0.7f, 0.7f, 0.7f},
            {0.2f, 0.4f, 0.9f, 1});
    }
    // A negative scale in one axis reverses the winding of the triangles. Merging has to allow for
    // that, or the cylinder would show its inside and the pictures would differ.
    add(plot, eng::PrimitiveType::Cylinder, {0, 0.5f, 1.5f}, {0.5f, -1.0f, 0.5f}, kRed);  // mirrored
    // Vertex colours under a tinted renderer: the tint is baked in with the rest.
    eng::SceneObject& box = world().CreateObject("Box", &plot.transform());
    box.transform().SetPositionInParent({-1.5f, 0.4f, 1.5f});
    box.transform().SetLocalScale(glm::vec3(0.8f));
    box.AddComponent<eng::MeshRenderer>().color = {0.6f, 0.9f, 0.5f, 1.0f};
    auto& shape = box.AddComponent<eng::ShapeMesh>();
    shape.color = {0.9f, 0.7f, 0.2f, 1.0f};
    ASSERT_TRUE(shape.Rebuild());

    // The reference picture and its draw calls have to be taken before the batch is added, while
    // every part is still drawn by its own renderer.
    const eng::PixelImage alone = RenderFrame();
    const int callsAlone = renderer().stats().drawCalls;
    auto& batch = plot.AddComponent<eng::StaticBatch>();
    const eng::PixelImage merged = RenderFrame();
    // One plane, five cubes, five spheres, the cylinder and the box.
    EXPECT_EQ(batch.mergedCount(), 13);
    // For a picture of 180 x 320 this lets 57 pixels differ, which leaves room for rounding along
    // the edges. The check for the missing spheres asks for more than 576, ten times as many.
    EXPECT_LE(DifferentPixels(alone, merged), alone.width * alone.height / 1000);
    EXPECT_EQ(renderer().stats().drawCalls, 3)
        << "the sky, four colours in one look and the shadow casters, from " << callsAlone;

    // Switches off the parent of the spheres after they were merged, so the batch has to leave out
    // parts it has already taken in.
    upper.Switch(false);
    const eng::PixelImage hiddenMerged = RenderFrame();
    EXPECT_GT(DifferentPixels(merged, hiddenMerged), alone.width * alone.height / 100) << "the spheres went";
    batch.SetEnabled(false);  // every renderer on its own again
    const eng::PixelImage hiddenAlone = RenderFrame();
    EXPECT_LE(DifferentPixels(hiddenAlone, hiddenMerged), alone.width * alone.height / 1000);
}

TEST_F(SceneRenderTest, ARedCubeOnAGreyPlaneIsDrawnWhereTheCameraSeesItAndCastsItsShadow) {
    const eng::Camera& camera = AddCamera({0.0f, 4.0f, -7.0f}, {0.0f, 0.5f, 0.0f});
    AddSun();
    AddMesh("Ground", eng::PrimitiveType::Plane, {0, 0, 0}, kGrey);
    AddMesh("Cube", eng::PrimitiveType::Cube, {0, 0.5f, 0}, kRed);
    const eng::PixelImage image = RenderFrame();

    // The cube is one unit high and centred at y 0.5, so it stands on the ground and its top face
    // is at y 1.
    const glm::ivec2 cubeTop = PixelOf(camera, {0, 1.0f, 0});
    EXPECT_TRUE(IsReddish(image.At(cubeTop.x, cubeTop.y))) << "the cube's top, in the sun";
    const glm::ivec2 cubeFront = PixelOf(camera, {0, 0.5f, -0.5f});
    // In shade the red may fall below the 90 that IsReddish asks for, so only its ratio to green
    // is checked.
    EXPECT_GT(image.At(cubeFront.x, cubeFront.y).x, 2 * image.At(cubeFront.x, cubeFront.y).y)
        << "its front, in shade";
    const glm::ivec2 plane = PixelOf(camera, {-3.0f, 0.0f, -2.0f});
    EXPECT_TRUE(IsGreyish(image.At(plane.x, plane.y))) << "the plane, in the sun";
    const glm::u8vec4 sky = image.At(kWidth / 2, kHeight - 2);
    EXPECT_GT(sky.z, sky.x) << "above the horizon: the sky's clear colour";

    // The shadow falls from the cube along the sun's direction onto the ground.
    const glm::vec3 sunForward = eng::EulerToQuat(kSunAngles) * glm::vec3(0, 0, 1);
    const glm::vec3 topCorner{0.0f, 0.9f, 0.0f};
    // Follows the light from a point 0.9 up inside the cube until y reaches 0. With the sun at 50
    // degrees that is 0.9 / sin 50 = 1.17 along the ray, and it lands about 0.7 towards the
    // camera, just beyond the cube's front face at z -0.5.
    const glm::vec3 shadowPoint = topCorner + sunForward * (-topCorner.y / sunForward.y);
    const glm::ivec2 shadow = PixelOf(camera, shadowPoint);
    // Moved sideways only, so both samples are the same ground at the same z and differ in whether
    // the cube stands between them and the sun.
    const glm::ivec2 lit = PixelOf(camera, shadowPoint + glm::vec3(-2.5f, 0.0f, 0.0f));
    ASSERT_TRUE(IsGreyish(image.At(shadow.x, shadow.y))) << "the shadow point is on the ground, not the cube";
    EXPECT_LT(Luminance(image.At(shadow.x, shadow.y)), Luminance(image.At(lit.x, lit.y)) * 8 / 10)
        << "ground in the cube's shadow is darker than ground in the sun";

    EXPECT_EQ(renderer().stats().meshesDrawn, 2);
    EXPECT_GE(renderer().stats().shadowCasters, 2);
}

TEST_F(SceneRenderTest, EveryPrimitiveShowsItsLitSideTowardsTheCamera) {
    // A primitive with triangles wound the wrong way shows its inside: the far faces, turned
    // away from the light, come out nearly as dark as the ambient light alone.
    const struct {
        eng::PrimitiveType type;
        const char* name;
    } primitives[] = {{eng::PrimitiveType::Cube, "Cube"},
                      {eng::PrimitiveType::Sphere, "Sphere"},
                      {eng::PrimitiveType::Cylinder, "Cylinder"},
                      {eng::PrimitiveType::Capsule, "Capsule"}};
    const eng::Camera& camera = AddCamera({0.0f, 0.0f, -5.0f}, {0.0f, 0.0f, 0.0f});
    eng::SceneObject& sun = world().CreateObject("Sun");
    sun.transform().SetRotation(eng::LookRotation({0.0f, 0.0f, 1.0f}));  // from behind the camera
    // Without shadows the brightness depends only on which way a face is turned, which is what
    // tells the outside from the inside here.
    sun.AddComponent<eng::Light>().shadows = false;
    for (const auto& primitive : primitives) {
        eng::MeshRenderer& mesh = AddMesh(primitive.name, primitive.type, {0, 0, 0}, kRed);
        const eng::PixelImage image = RenderFrame();
        const glm::ivec2 centre = PixelOf(camera, {0, 0, 0});
        const glm::u8vec4 c = image.At(centre.x, centre.y);
        EXPECT_TRUE(IsReddish(c)) << primitive.name;
        // The red of kRed is 0.85 * 255, about 217, so the limit of 200 asks for nearly the full
        // colour and not just a reddish one.
        EXPECT_GT(c.x, 200) << primitive.name << ": the face towards the camera and the light";
        // The next primitive takes the same place, so this one has to be gone before the next
        // frame; otherwise the two would be drawn into each other.
        world().DestroyAtOnce(mesh.object());
    }
}

TEST_F(SceneRenderTest, AVertexColourMultipliesTheRenderersColour) {
    // A rounded box whose vertices are red under a white renderer: one material, its own colour.
    const eng::Camera& camera = AddCamera({0.0f, 0.0f, -5.0f}, {0.0f, 0.0f, 0.0f});
    eng::SceneObject& sun = world().CreateObject("Sun");
    sun.transform().SetRotation(eng::LookRotation({0.0f, 0.0f, 1.0f}));
    sun.AddComponent<eng::Light>().shadows = false;
    eng::MeshRenderer& renderer = AddMesh("Box", eng::PrimitiveType::Cube, {0, 0, 0}, {1, 1, 1, 1});
    auto& shape = renderer.object().AddComponent<eng::ShapeMesh>();
    shape.color = kRed;
    shape.groundShade = 0.0f;
    ASSERT_TRUE(shape.Rebuild());
    const glm::ivec2 centre = PixelOf(camera, {0, 0, 0});
    const glm::u8vec4 full = RenderFrame().At(centre.x, centre.y);
    EXPECT_TRUE(IsReddish(full));
    EXPECT_GT(full.x, 200);
    // Only the renderer's colour changes and the shape is not rebuilt, so the tint has to reach
    // the vertex colours at drawing time. If the first red was 217, the second may lie between 83
    // and 133.
    renderer.color = {0.5f, 0.5f, 0.5f, 1.0f};
    const glm::u8vec4 half = RenderFrame().At(centre.x, centre.y);
    EXPECT_TRUE(IsReddish(half));
    EXPECT_NEAR(half.x, full.x / 2, 25) << "the renderer's colour times the vertices' colour";
}

TEST_F(SceneRenderTest, AlikeShapesShareOneMeshAndDrawInOneCallWithoutABatch) {
    // Shapes on things that move (garbage, tools) never merge: only a shared mesh lets their
    // draws go as one instanced call.
    const eng::Camera& camera = AddCamera({0.0f, 3.0f, -8.0f}, {0.0f, 0.0f, 0.0f});
    eng::SceneObject& sun = world().CreateObject("Sun");
    sun.transform().SetRotation(eng::LookRotation({0.0f, 0.0f, 1.0f}));
    // With shadows off no casters are drawn, so the draw calls counted below are the sky and the
    // boxes alone.
    sun.AddComponent<eng::Light>().shadows = false;
    std::vector<eng::ShapeMesh*> shapes;
    for (int i = 0; i < 6; ++i) {
        eng::MeshRenderer& renderer =
            AddMesh("Bag", eng::PrimitiveType::Cube, {1.2f * i - 3.0f, 0, 0}, {1, 1, 1, 1});
        auto& shape = renderer.object().AddComponent<eng::ShapeMesh>();
        // Boxes 0 to 4 are alike and box 5 is grey. They stand in a row from x -3 to x 3.
        shape.color = i < 5 ? kRed : kGrey;
        ASSERT_TRUE(shape.Rebuild());
        shapes.push_back(&shape);
    }
    EXPECT_EQ(shapes[0]->sharedMesh(), shapes[4]->sharedMesh());
    EXPECT_NE(shapes[0]->sharedMesh(), shapes[5]->sharedMesh()) << "another colour, another mesh";
    // Has to come after the check that boxes 0 and 4 share a mesh. The rebuild then picks a mesh
    // for the new scale, which parts the two although their colour is still the same.
    shapes[4]->object().transform().SetLocalScale({2, 1, 1});
    ASSERT_TRUE(shapes[4]->Rebuild());
    EXPECT_NE(shapes[0]->sharedMesh(), shapes[4]->sharedMesh()) << "rounds in metres differ under scale";
    const eng::PixelImage image = RenderFrame();
    // Boxes 0 to 3 share a mesh and go in one call; boxes 4 and 5 need one each, and the sky is
    // the fourth.
    EXPECT_EQ(renderer().stats().drawCalls, 4) << "the sky, four alike boxes, the wide one, the grey one";
    const glm::ivec2 first = PixelOf(camera, {-3, 0, 0});
    EXPECT_TRUE(IsReddish(image.At(first.x, first.y))) << "each keeps its own colour";
}

TEST_F(SceneRenderTest, AQuadIsSeenFromItsFrontOnly) {
    const eng::Camera& camera = AddCamera({0.0f, 0.0f, -3.0f}, {0.0f, 0.0f, 0.0f});
    eng::MeshRenderer& quad = AddMesh("Quad", eng::PrimitiveType::Quad, {0, 0, 0}, kRed);
    const glm::ivec2 centre = PixelOf(camera, {0, 0, 0});
    EXPECT_TRUE(IsReddish(RenderFrame().At(centre.x, centre.y))) << "facing the camera";
    quad.transform().SetEulerDegrees({0.0f, 180.0f, 0.0f});
    EXPECT_FALSE(IsReddish(RenderFrame().At(centre.x, centre.y))) << "turned away";
    // Turned back to face the camera, so the mirroring is the only difference from the first
    // picture.
    quad.transform().SetEulerDegrees({0.0f, 0.0f, 0.0f});
    // Mirroring one axis reverses the winding. Culling that took no notice of the scale's sign
    // would drop the front and show nothing.
    quad.transform().SetLocalScale({-1.0f, 1.0f, 1.0f});
    EXPECT_TRUE(IsReddish(RenderFrame().At(centre.x, centre.y))) << "mirrored, still facing the camera";
}

TEST_F(SceneRenderTest, WithoutACameraComponentTheObjectTaggedMainCameraIsTheView) {
    eng::SceneObject& eye = world().CreateObject("Eye");
    // No Camera component is added anywhere in this test, so the view can only come from this
    // object's tag and transform.
    eye.SetTag("MainCamera");
    eye.transform().SetPosition({0.0f, 0.0f, -4.0f});
    AddMesh("Cube", eng::PrimitiveType::Cube, {0, 0, 0}, kRed);
    const eng::PixelImage image = RenderFrame();
    EXPECT_TRUE(IsReddish(image.At(kWidth / 2, kHeight / 2)));
    // 60 degrees of view: a unit cube 3.5 units away spans about a sixth of the height.
    int redRows = 0;
    for (int y = 0; y < kHeight; ++y) redRows += IsReddish(image.At(kWidth / 2, y)) ? 1 : 0;
    // The cube's near face is 4 - 0.5 = 3.5 away, where the view is 2 * 3.5 * tan 30 = 4.04 units
    // high. One unit of that takes 320 / 4.04, about 79 rows, and the count may be off by a tenth,
    // about 8.
    const float expected = 1.0f / (2.0f * 3.5f * std::tan(glm::radians(30.0f))) * kHeight;
    EXPECT_NEAR(redRows, expected, expected * 0.1f);
}

TEST_F(SceneRenderTest, AChangedTextureRectangleIsUploadedAloneAndShows) {
    AddCamera({0.0f, 0.0f, -1.2f}, {0.0f, 0.0f, 0.0f});
    eng::MeshRenderer& quad = AddMesh("Board", eng::PrimitiveType::Quad, {0, 0, 0}, glm::vec4(1.0f));
    auto texture = std::make_shared<eng::Texture>(8, 8, eng::Texture::Color32(255, 255, 255, 255));
    quad.SetTexture(texture);
    eng::PixelImage image = RenderFrame();
    EXPECT_EQ(renderer().stats().texelsUploaded, 64) << "the first draw uploads it all";
    const glm::u8vec4 before = image.At(kWidth / 4, kHeight / 2);

    // Paint the left half blue, in two strokes that touch.
    for (int y = 0; y < 8; ++y) {
        // 32 separate calls, 4 columns by 8 rows. They add up to one rectangle of 32 texels, which
        // is the upload expected in the next frame.
        for (int x = 0; x < 4; ++x) texture->SetPixel(x, y, {20, 40, 230, 255});
    }
    image = RenderFrame();
    EXPECT_EQ(renderer().stats().texelsUploaded, 32) << "only the changed half";
    // Columns 68 and 112, one on each side of the middle at 90, where the painted half of the
    // board ends.
    const glm::u8vec4 left = image.At(kWidth / 2 - kWidth / 8, kHeight / 2);
    const glm::u8vec4 right = image.At(kWidth / 2 + kWidth / 8, kHeight / 2);
    EXPECT_GT(left.z, 2 * left.x) << "painted";
    EXPECT_GT(before.x, 150);
    EXPECT_GT(right.x, 150) << "unchanged";
    // A third frame with the texture left alone: the upload has to clear the changed area, and the
    // counter has to start again from 0 for the new frame.
    RenderFrame();
    EXPECT_EQ(renderer().stats().texelsUploaded, 0) << "nothing changed, nothing sent";
}

TEST_F(SceneRenderTest, LinesAndSpritesFaceTheCamera) {
    const eng::Camera& camera = AddCamera({0.0f, 0.0f, -5.0f}, {0.0f, 0.0f, 0.0f});
    eng::SceneObject& rope = world().CreateObject("Rope");
    auto& line = rope.AddComponent<eng::LineRenderer>();
    line.positions = {{-1.0f, 1.0f, 0.0f}, {-1.0f, -1.0f, 0.0f}};
    line.width = 0.1f;
    line.color = kRed;
    eng::SceneObject& marker = world().CreateObject("Marker");
    marker.transform().SetPosition({1.0f, 0.0f, 0.0f});
    auto& sprite = marker.AddComponent<eng::SpriteRenderer>();
    sprite.shape = eng::SpriteShape::Disc;
    sprite.color = kRed;
    sprite.size = {1.0f, 1.0f};
    const eng::PixelImage image = RenderFrame();

    const glm::ivec2 ropeMiddle = PixelOf(camera, {-1.0f, 0.0f, 0.0f});
    // A rope 0.1 wide at x -1 covers -1.05 to -0.95, so -1.2 is clear of it by 0.15.
    const glm::ivec2 besideRope = PixelOf(camera, {-1.2f, 0.0f, 0.0f});
    EXPECT_TRUE(IsReddish(image.At(ropeMiddle.x, ropeMiddle.y))) << "on the rope";
    EXPECT_FALSE(IsReddish(image.At(besideRope.x, besideRope.y))) << "beside it";
    const glm::ivec2 discCentre = PixelOf(camera, {1.0f, 0.0f, 0.0f});
    // 0.45 from the centre in both axes is still inside the quad, which reaches 0.5, but its
    // distance of 0.64 is outside the disc's radius of 0.5.
    const glm::ivec2 discCorner = PixelOf(camera, {1.45f, 0.45f, 0.0f});
    EXPECT_TRUE(IsReddish(image.At(discCentre.x, discCentre.y))) << "the disc";
    EXPECT_FALSE(IsReddish(image.At(discCorner.x, discCorner.y)))
        << "the quad's corner lies outside the disc";
}

TEST_F(SceneRenderTest, ADebugLineIsDrawnUntilItsTimeIsUp) {
    const eng::Camera& camera = AddCamera({0.0f, 0.0f, -2.0f}, {0.0f, 0.0f, 0.0f});
    eng::DrawDebugLine(world(), {0.0f, -1.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, kRed, 0.5f);
    const glm::ivec2 onLine = PixelOf(camera, {0.0f, 0.0f, 0.0f});
    const glm::ivec2 beside = PixelOf(camera, {0.2f, 0.0f, 0.0f});
    const eng::PixelImage drawn = RenderFrame();
    EXPECT_TRUE(IsReddish(drawn.At(onLine.x, onLine.y))) << "on the line";
    EXPECT_FALSE(IsReddish(drawn.At(beside.x, beside.y))) << "beside it";
    // These frames have to outlast the line's 0.5 seconds, so with 40 of them a frame must be
    // longer than about 0.0125 seconds.
    for (int i = 0; i < 40; ++i) world().Frame(eng::World::kHeadlessFrameTime);
    EXPECT_FALSE(IsReddish(RenderFrame().At(onLine.x, onLine.y))) << "gone after half a second";
}

TEST_F(SceneRenderTest, LiveParticlesAreDrawnWhereTheyAre) {
    const eng::Camera& camera = AddCamera({0.0f, 0.0f, -5.0f}, {0.0f, 0.0f, 0.0f});
    eng::SceneObject& emitter = world().CreateObject("Sparks");
    emitter.transform().SetPosition({-1.0f, 0.5f, 0.0f});
    auto& particles = emitter.AddComponent<eng::ParticleSystem>();
    // Set before the first frame, so that the picture taken before Emit has no particles in it.
    particles.playWhenCreated = false;
    particles.speed = 0.0f;
    particles.size = 0.6f;
    // The same colour at both ends of a particle's life, so the check does not depend on its age
    // when drawn.
    particles.color = particles.endColor = kRed;
    const glm::vec3 at = camera.ProjectToScreen({-1.0f, 0.5f, 0.0f});
    EXPECT_FALSE(IsReddish(RenderFrame().At(static_cast<int>(at.x), static_cast<int>(at.y)))) << "none yet";
    particles.Emit(5);
    // RenderFrame steps the world once before drawing. With a speed of 0 the particles are still
    // at the emitter after that step, on the pixel found earlier.
    EXPECT_TRUE(IsReddish(RenderFrame().At(static_cast<int>(at.x), static_cast<int>(at.y))));
    // One quad for each emitted particle, even though all five lie on the same spot.
    EXPECT_EQ(renderer().stats().effectQuads, 5);
}

}  // namespace
