// One rendered frame of a plot-sized scene at the phone's default window size (540 x 960):
// a ground, a house of boxes, props, a fence, a car on a rope, an aim marker, a hundred
// particles and a game screen's worth of UI, with the sun's shadow map and 4x MSAA. The GPU's
// work is included (glFinish), so under Mesa's software renderer this is the real frame cost.
// Needs a display: run it under xvfb-run on a machine without one.
#include <benchmark/benchmark.h>

#include "engine/camera/camera.h"
#include "engine/graphics/billboard_source.h"
#include "engine/graphics/light.h"
#include "engine/graphics/line_renderer.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/graphics/sprite_renderer.h"
#include "engine/render/gl.h"
#include "engine/render/renderer.h"
#include "engine/render/sdl_window.h"
#include "engine/scene/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"

namespace {

// Works the billboards out from the index on each call and keeps no state, so the frames being
// timed get the same hundred particles and the iterations stay comparable.
class Sparks : public eng::Component, public eng::BillboardSource {
public:
    // Appends to `out` without clearing it, so entries that are already there stay.
    void CollectBillboards(std::vector<eng::Billboard>& out) const override {
        for (int i = 0; i < 100; ++i) {
            // Steps of 0.7 radians walk round a circle of radius 3, while the height cycles
            // through ten levels from 1.0 to 2.8. For i = 13 the angle is 9.1 and the height 1.0 +
            // 3 * 0.2 = 1.6.
            const float a = static_cast<float>(i) * 0.7f;
            out.push_back({{std::cos(a) * 3.0f, 1.0f + static_cast<float>(i % 10) * 0.2f, std::sin(a) * 3.0f},
                           {0.3f, 0.3f},
                           {1.0f, 0.8f, 0.3f, 0.7f},
                           a * 30.0f,
                           false});
        }
    }
};

// Makes a root object with one mesh. The shape is a cube unless `type` says otherwise, so the
// ground and the round props come through here too.
void AddBox(eng::World& world, const glm::vec3& position, const glm::vec3& scale, const glm::vec4& color,
            eng::PrimitiveType type = eng::PrimitiveType::Cube) {
    eng::SceneObject& object = world.CreateObject("Box");
    object.transform().SetPosition(position);
    object.transform().SetLocalScale(scale);
    auto& mesh = object.AddComponent<eng::MeshRenderer>();
    mesh.mesh = type;
    mesh.color = color;
}

// Fills the world from constants and loop indices alone, with nothing random, so that results from
// separate runs measure the same scene.
void BuildPlot(eng::World& world) {
    eng::SceneObject& camera = world.CreateObject("Main Camera");
    camera.SetTag("MainCamera");
    camera.transform().SetPosition({0, 22, -20});
    camera.transform().SetEulerDegrees({45, 0, 0});
    camera.AddComponent<eng::Camera>();
    world.CreateObject("Sun").AddComponent<eng::Light>().transform().SetEulerDegrees({50, -30, 0});

    AddBox(world, {0, 0, 0}, {2, 1, 2}, {0.45f, 0.65f, 0.35f, 1}, eng::PrimitiveType::Plane);
    // For a unit cube the walls reach from y = 0 to 4 and the roof below from 4 to 6, with a
    // quarter unit of overhang on each side.
    AddBox(world, {0, 2, 5}, {8, 4, 6}, {0.9f, 0.85f, 0.7f, 1});
    AddBox(world, {0, 5, 5}, {8.5f, 2, 6.5f}, {0.6f, 0.2f, 0.15f, 1});
    AddBox(world, {-6, 0.1f, -4}, {5, 0.2f, 3}, {0.3f, 0.6f, 0.9f, 0.8f});  // pool water, see-through
    // Forty posts 9 degrees apart on a circle of radius 9.5. Dividing by 40 leaves the last post
    // one step short of the first instead of on top of it; i = 10 stands at about (0, 0.5, 9.5).
    for (int i = 0; i < 40; ++i) {
        const float t = static_cast<float>(i) / 40.0f * 6.2832f;
        AddBox(world, {std::cos(t) * 9.5f, 0.5f, std::sin(t) * 9.5f}, {0.2f, 1, 0.2f},
               {0.95f, 0.95f, 0.95f, 1});
    }
    // A grid of six columns and five rows: i = 8 is column 2, row 1, so x = -1 and z = -6, and 8 %
    // 3 = 2 makes it a capsule. The red part grows with i, which gives each prop its own colour.
    for (int i = 0; i < 30; ++i) {
        const auto type = i % 3 == 0   ? eng::PrimitiveType::Sphere
                          : i % 3 == 1 ? eng::PrimitiveType::Cylinder
                                       : eng::PrimitiveType::Capsule;
        AddBox(world,
               {static_cast<float>(i % 6) * 2.5f - 6.0f, 0.4f, static_cast<float>(i / 6) * 2.0f - 8.0f},
               {0.6f, 0.4f, 0.6f}, {0.2f + 0.02f * i, 0.4f, 0.7f, 1}, type);
    }
    AddBox(world, {4, 0.6f, -3}, {1.8f, 1.0f, 4.0f}, {0.8f, 0.1f, 0.1f, 1});
    auto& rope = world.CreateObject("Rope").AddComponent<eng::LineRenderer>();
    // The lower end hangs just above the car, whose top is at 0.6 + 0.5 = 1.1.
    rope.positions = {{4, 12, -3}, {4, 1.2f, -3}};
    auto& aim = world.CreateObject("Aim").AddComponent<eng::SpriteRenderer>();
    aim.shape = eng::SpriteShape::Ring;
    aim.transform().SetPosition({4, 0.1f, -3});
    world.CreateObject("Sparks").AddComponent<Sparks>();

    eng::SceneObject& canvas = world.CreateObject("Canvas");
    canvas.AddComponent<eng::Canvas>();
    // Panels are 120 high and 160 apart, so 40 units stay free between neighbours. Labels go on
    // the even ones, five in all.
    for (int i = 0; i < 10; ++i) {
        eng::SceneObject& panel = world.CreateObject("Panel", &canvas.transform());
        auto& rt = panel.AddComponent<eng::UiRect>();
        rt.offset = {0, -800.0f + 160.0f * static_cast<float>(i)};
        rt.size = {800, 120};
        panel.AddComponent<eng::Image>().color = {0.1f, 0.1f, 0.1f, 0.4f};
        if (i % 2 == 0) {
            eng::SceneObject& label = world.CreateObject("Label", &panel.transform());
            label.AddComponent<eng::Text>().text = "Level " + std::to_string(i + 1) + " - tidy the plot";
        }
    }
}

void BM_RenderPlotFrame540x960(benchmark::State& state) {
    eng::WindowSettings settings;
    settings.hidden = true;
    settings.vsync = false;
    std::string whyNot;
    // GL calls need a current context, so the window opens before the renderer is built. As the
    // earlier local it is also destroyed after the renderer.
    auto window = eng::SdlWindow::Open(settings, whyNot);
    if (!window) {
        state.SkipWithError(("needs a display: " + whyNot).c_str());
        return;
    }
    eng::WorldSettings worldSettings;
    worldSettings.screen = {540, 960};
    eng::World world(worldSettings);
    BuildPlot(world);
    eng::RendererSettings rendererSettings;
    rendererSettings.msaaSamples = static_cast<int>(state.range(0));
    eng::Renderer renderer(rendererSettings);
    // The world advances once, outside the timed loop, so the loop measures rendering alone on an
    // unchanging scene. The render after it keeps first-use costs out of the timing.
    world.Frame(eng::World::kHeadlessFrameTime);
    renderer.Render(world);
    glFinish();
    for (auto _ : state) {
        renderer.Render(world);
        // Waits until the GL work is done. Without it an iteration could end with the drawing
        // still queued.
        glFinish();
    }
    state.counters["draw_calls"] = renderer.stats().drawCalls;
    state.counters["triangles"] = static_cast<double>(renderer.stats().triangles);
    // Read back from the renderer, so the report shows the sample count it holds and not just the
    // one asked for.
    state.counters["msaa"] = renderer.msaaSamples();
}
// Runs once with 4 samples and once with 0, to show what multisampling costs. Wall time is used
// because drawing may run outside the calling thread, where its CPU time would miss it.
BENCHMARK(BM_RenderPlotFrame540x960)->Arg(4)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
