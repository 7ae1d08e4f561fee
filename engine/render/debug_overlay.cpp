/*
 * Builds the developer panel with Dear ImGui and shares the window's input with it. The
 * constructor sets up the ImGui context and its SDL and OpenGL back ends, then hooks Filter into
 * the window; the destructor undoes this, hook first. While the panel is visible, Filter feeds
 * events to ImGui and keeps from the game those that ImGui claims. Draw then builds the widgets
 * anew in each visible frame, and a press or a slider change acts on the cameras or the DebugMenu
 * right there, in the middle of drawing.
 */
#include "engine/render/debug_overlay.h"

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include <algorithm>
#include <string>

#include "engine/camera/camera.h"
#include "engine/camera/camera_brain.h"
#include "engine/camera/virtual_camera.h"
#include "engine/debug/debug_menu.h"
#include "engine/render/sdl_window.h"
#include "engine/render/shader.h"
#include "engine/scene/world.h"

namespace eng {
namespace {

// ImGui's OpenGL back end puts this line in front of its own shaders, so it has to match the kind
// of context the window got: ES 3.00 or desktop core 3.30.
const char* GlslVersion() { return ShaderProgram::ContextIsEs() ? "#version 300 es" : "#version 330 core"; }

void DrawCameraMenu(World& world) {
    if (!ImGui::CollapsingHeader("Camera", ImGuiTreeNodeFlags_DefaultOpen)) return;
    Camera* camera = Camera::main(world);
    if (camera == nullptr) {
        ImGui::TextUnformatted("No main camera (a Camera tagged MainCamera).");
    } else {
        const glm::vec3 p = camera->transform().position();
        const glm::vec3 e = camera->transform().eulerDegrees();
        ImGui::Text("Position %.2f %.2f %.2f", p.x, p.y, p.z);
        ImGui::Text("Rotation %.1f %.1f %.1f", e.x, e.y, e.z);
        ImGui::Text("Field of view %.1f", camera->verticalFov);
        if (const CameraBrain* brain = camera->object().Find<CameraBrain>()) {
            const Ref<VirtualCamera> live = brain->ActiveVirtualCamera();
            ImGui::Text("Live: %s", live ? live->object().name().c_str() : "(none)");
            if (const CameraBlend* blend = brain->ActiveBlend()) {
                ImGui::Text("Blending %s -> %s, %.0f%%", blend->fromName.c_str(), blend->toName.c_str(),
                            static_cast<double>(std::clamp(blend->progress(), 0.0f, 1.0f) * 100.0f));
            }
        }
    }
    std::vector<VirtualCamera*> cameras = world.FindAllInScene<VirtualCamera>();
    // The highest priority among the listed cameras, those that are off included, and at least 0.
    // "Make live" goes one above it: with priorities 10 and 20 the chosen camera gets 21, and with
    // nothing but negative ones it gets 1.
    int top = 0;
    for (const VirtualCamera* c : cameras) top = std::max(top, c->priority);
    for (std::size_t i = 0; i < cameras.size(); ++i) {
        VirtualCamera* c = cameras[i];
        // The buttons below share one label, and ImGui derives a widget's identity from its label;
        // the pushed index keeps the rows apart.
        ImGui::PushID(static_cast<int>(i));
        ImGui::Text("%-24s priority %d%s", c->object().name().c_str(), c->priority,
                    c->enabled() ? "" : " (off)");
        ImGui::SameLine();
        if (ImGui::SmallButton("Make live")) c->SetPriority(top + 1);
        ImGui::PopID();
    }
}

void DrawMenuItems() {
    // Held by value, so a callback that changes the menu cannot upset this loop. The items are
    // fetched again for each open section, so a change made in one section shows in the later ones
    // within the same frame.
    const std::vector<std::string> sections = DebugMenu::Sections();
    for (const std::string& section : sections) {
        if (!ImGui::CollapsingHeader(section.c_str(), ImGuiTreeNodeFlags_DefaultOpen)) continue;
        // A copy: a callback may add or remove items.
        const std::vector<DebugMenuItem> items = DebugMenu::Items();
        for (const DebugMenuItem& item : items) {
            if (item.section != section) continue;
            ImGui::PushID(item.id);
            switch (item.kind) {
                case DebugMenuItem::Kind::Button:
                    if (ImGui::Button(item.label.c_str())) DebugMenu::Press(item.id);
                    break;
                case DebugMenuItem::Kind::Slider: {
                    // The value is read afresh in each frame and ImGui edits this local copy; Set
                    // runs only in frames where the user moved the slider. An item without a
                    // getter shows its minimum.
                    float value = item.getValue ? item.getValue() : item.min;
                    if (ImGui::SliderFloat(item.label.c_str(), &value, item.min, item.max))
                        DebugMenu::Set(item.id, value);
                    break;
                }
                case DebugMenuItem::Kind::Text: {
                    const std::string line = item.text ? item.text() : std::string();
                    // Unformatted, so a '%' in the game's text is printed as it is and not read as
                    // a format.
                    ImGui::TextUnformatted(line.c_str());
                    break;
                }
            }
            ImGui::PopID();
        }
    }
}

}  // namespace

DebugOverlay::DebugOverlay(SdlWindow& window) : window_(window) {
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // no imgui.ini in whatever folder the game runs from
    ImGui::StyleColorsDark();
    ImGui_ImplSDL2_InitForOpenGL(window.native(), window.glContext());
    ImGui_ImplOpenGL3_Init(GlslVersion());
    // Hooked in last, because Filter hands events to the SDL back end, which has to be initialised
    // by then. The callback captures this object, so it must be removed before the object goes.
    window_.SetEventFilter([this](const SDL_Event& event) { return Filter(event); });
}

DebugOverlay::~DebugOverlay() {
    window_.SetEventFilter(nullptr);
    ImGui_ImplOpenGL3_Shutdown();
    // Both back ends keep their state in the ImGui context, so the context is destroyed after
    // them.
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
}

// True keeps the event from the game. ImGui sees the event before the decision, even when the game
// gets it too. The capture flags date from ImGui's last NewFrame, so they tell what the pointer or
// the focus was on then.
bool DebugOverlay::Filter(const SDL_Event& event) {
    if (!visible_) return false;
    ImGui_ImplSDL2_ProcessEvent(&event);
    const ImGuiIO& io = ImGui::GetIO();
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEWHEEL:
            return io.WantCaptureMouse;
        case SDL_FINGERDOWN:
            return io.WantCaptureMouse;
        case SDL_KEYDOWN:
            // F1 always reaches the game loop, which closes the overlay with it.
            return io.WantCaptureKeyboard && event.key.keysym.sym != SDLK_F1;
        case SDL_TEXTINPUT:
            return io.WantTextInput;
        default:
            return false;
    }
}

void DebugOverlay::Draw(World& world, const FrameStats& stats, float frameSeconds) {
    // Moves 5% of the way to the new frame time, so the numbers stay readable: from 16.67 ms, one
    // frame of 36.67 ms lifts the average to 17.67 ms. It runs while hidden as well, so the
    // average is current when the panel opens.
    smoothedFrame_ += (frameSeconds - smoothedFrame_) * 0.05f;
    if (!visible_) return;
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    ImGui::SetNextWindowPos(ImVec2(8, 8), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(360, 420), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowBgAlpha(0.85f);
    if (ImGui::Begin("Debug (F1)")) {
        const FrameClock& clock = world.clock();
        // The floor of 0.0001 s avoids a division by zero and caps the display at 10000 fps.
        ImGui::Text("%.1f fps, %.2f ms a frame, render %.2f ms",
                    static_cast<double>(1.0f / std::max(smoothedFrame_, 1e-4f)),
                    static_cast<double>(smoothedFrame_ * 1000.0f), stats.cpuMilliseconds);
        ImGui::Text("Frame %lld, game time %.2f s, scale %.2f", static_cast<long long>(clock.frameNumber()),
                    clock.gameTime(), static_cast<double>(clock.timeScale()));
        ImGui::Text("Screen %d x %d, %zu objects", world.screen().width, world.screen().height,
                    world.objectCount());
        ImGui::Text("Draw calls %d, meshes %d (culled %d), shadow casters %d", stats.drawCalls,
                    stats.meshesDrawn, stats.meshesCulled, stats.shadowCasters);
        ImGui::Text("Triangles %lld, effect quads %d, UI quads %d", stats.triangles, stats.effectQuads,
                    stats.uiQuads);
        DrawCameraMenu(world);
        DrawMenuItems();
    }
    // Begin returns false for a collapsed window, yet ImGui requires an End for each Begin, so
    // this stays outside the if.
    ImGui::End();
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

}  // namespace eng
