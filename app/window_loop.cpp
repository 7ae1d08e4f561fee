/*
 * Joins a window, a renderer and the input translation to the world behind the WindowLoop
 * interface. One turn is BeforeFrame, FrameDelta, the world's frame, then AfterFrame; FrameDelta
 * takes the time stamps that AfterFrame and Pace measure from, so it has to run before them in
 * each turn. The world draws through a render hook that lives exactly as long as the loop. The
 * exported function at the end opens the window, then the renderer, and gives the caller a loop to
 * own.
 */
#include "app/window_loop.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

#include "app/app_identity.h"
#include "app/debug_commands.h"
#include "engine/core/log.h"
#include "engine/debug/debug_menu.h"
#include "engine/platform/application.h"
#include "engine/platform/window_input.h"
#include "engine/render/debug_overlay.h"
#include "engine/render/render_error.h"
#include "engine/render/renderer.h"
#include "engine/render/sdl_audio.h"
#include "engine/render/sdl_window.h"
#include "engine/scene/world.h"

namespace {

using Clock = std::chrono::steady_clock;

class SdlWindowLoop final : public WindowLoop {
public:
    SdlWindowLoop(const CommandLine& cl, eng::World& world, std::unique_ptr<eng::SdlWindow> window,
                  std::unique_ptr<eng::Renderer> renderer)
        : world_(world),
          window_(std::move(window)),
          renderer_(std::move(renderer)),
          overlay_(*window_),
          input_(cl.scriptFile.empty()),
          scripted_(!cl.scriptFile.empty()),
          screenshotFile_(cl.screenshotFile),
          screenshotFrame_(cl.atFrame.value_or(0)),
          lastFrame_(Clock::now()) {
        if (scripted_) {
            // The screen a headless run of the same script would have.
            if (cl.sizeGiven) world_.screen() = {cl.width, cl.height};
        } else {
            // Done here as well, so that the world has the window's size before the first turn.
            FollowWindowSize();
        }
        debugItems_.AddButton("Game", "Force subtask done",
                              [] { RunDebugCommand("ForceSubtaskDone", 0.0f); });
        debugItems_.AddSlider(
            "Game", "Progress", 0.0f, 1.0f, [this] { return progress_; },
            [this](float value) {
                progress_ = value;
                RunDebugCommand("Progress", value);
            });
        world_.SetRenderHook([this] { renderer_->Render(world_); });
    }

    // The hook holds this object's address and the world belongs to the caller, so it must not
    // stay behind.
    ~SdlWindowLoop() override { world_.SetRenderHook(nullptr); }

    bool BeforeFrame() override {
        events_.clear();
        // Events are polled against the size the world had in the last frame; a resize is taken
        // over only after they are applied.
        const glm::ivec2 screen{world_.screen().width, world_.screen().height};
        window_->PollEvents(events_, screen, eng::FitViewport(screen, window_->drawableSize()));
        for (const eng::WindowEvent& event : events_) {
            // F1 is not swallowed: the event still goes on to the input below.
            if (event.kind == eng::WindowEvent::Kind::KeyDown && event.key == "F1") overlay_.Toggle();
            input_.Apply(event, world_);
        }
        if (!scripted_) FollowWindowSize();
        return !input_.quitRequested();
    }

    float FrameDelta() override {
        const Clock::time_point now = Clock::now();
        frameStart_ = now;
        const float real = std::chrono::duration<float>(now - lastFrame_).count();
        lastFrame_ = now;
        // Kept before clamping, so the overlay is given the true time even after a stall.
        lastRealDelta_ = real;
        // The first real delta would count everything since the constructor ran, so that frame
        // gets the fixed step too.
        if (scripted_ || firstFrame_) {
            firstFrame_ = false;
            return eng::World::kHeadlessFrameTime;
        }
        return std::clamp(real, 0.0f, kMaxFrameDelta);
    }

    bool AfterFrame(std::int64_t frame) override {
        const eng::FrameStats& stats = renderer_->stats();
        // Taken before the present, the swap and the pacing sleep, so waiting does not count as
        // frame time.
        const double frameMs = std::chrono::duration<double, std::milli>(Clock::now() - frameStart_).count();
        if (stats_ != nullptr) {
            char line[160];
            std::snprintf(line, sizeof line,
                          "{\"frame\":%lld,\"drawCalls\":%d,\"triangles\":%lld,\"frameMs\":%.3f,"
                          "\"renderMs\":%.3f}\n",
                          static_cast<long long>(frame), stats.drawCalls, stats.triangles, frameMs,
                          stats.cpuMilliseconds);
            *stats_ << line;
        }
        const glm::ivec2 drawable = window_->drawableSize();
        // Frame 0 means no screenshot was asked for. The pixels are read before the overlay is
        // drawn, so it is not in the picture, and the run ends here even if the file cannot be
        // written.
        if (screenshotFrame_ > 0 && frame == screenshotFrame_) {
            if (!eng::WritePng(screenshotFile_, renderer_->ReadPixels())) {
                eng::Log::Error("screenshot: cannot write " + screenshotFile_);
            }
            return false;
        }
        renderer_->Present(drawable);
        overlay_.Draw(world_, stats, lastRealDelta_, frameMs);
        window_->SwapBuffers();
        Pace();
        return true;
    }

    void WriteStatsTo(std::ostream* out) override { stats_ = out; }
    std::unique_ptr<eng::AudioOutput> AudioDevice() override {
        return std::make_unique<eng::SdlAudioOutput>();
    }

private:
    void FollowWindowSize() {
        const glm::ivec2 drawable = window_->drawableSize();
        // A window without a drawable area leaves the world at its last size rather than at zero.
        if (drawable.x > 0 && drawable.y > 0) world_.screen() = {drawable.x, drawable.y};
    }

    // Without a waiting swap the loop would spin: sleep off what is left of the frame.
    void Pace() {
        const int rate = eng::Application::frameRateCap > 0 ? eng::Application::frameRateCap : 60;
        const auto budget = std::chrono::duration<double>(1.0 / rate);
        // Measured from FrameDelta's stamp. At a rate of 60 the budget is about 16.7 ms, so a turn
        // that took 6 ms sleeps about 10.7 ms, and one whose swap already waited that long does
        // not sleep.
        const auto spent = Clock::now() - lastFrame_;
        if (spent < budget) std::this_thread::sleep_for(budget - spent);
    }

    eng::World& world_;
    // Members are destroyed in reverse order, so the overlay and the renderer go before the
    // window. The overlay is also constructed from window_, which must therefore be declared
    // first.
    std::unique_ptr<eng::SdlWindow> window_;
    std::unique_ptr<eng::Renderer> renderer_;
    eng::DebugOverlay overlay_;
    eng::WindowInput input_;
    bool scripted_;
    std::string screenshotFile_;
    std::int64_t screenshotFrame_;
    Clock::time_point lastFrame_;
    Clock::time_point frameStart_;
    std::ostream* stats_ = nullptr;  // the caller's
    float lastRealDelta_ = 0.0f;
    bool firstFrame_ = true;
    float progress_ = 0.0f;
    std::vector<eng::WindowEvent> events_;
    eng::DebugMenuItems debugItems_;
};

}  // namespace

// The module's one entry point (see window_loop.h).
extern "C" __attribute__((visibility("default"))) WindowLoop* TidyOpenWindowLoop(const CommandLine& cl,
                                                                                 eng::World& world,
                                                                                 std::string& whyNot) {
    eng::WindowSettings settings;
    settings.title = kWindowTitle;
    settings.size = {cl.width, cl.height};
    std::unique_ptr<eng::SdlWindow> window = eng::SdlWindow::Open(settings, whyNot);
    if (!window) return nullptr;
    // If the renderer throws, the window is closed by its unique_ptr and the caller gets the
    // reason instead of an exception.
    try {
        auto renderer = std::make_unique<eng::Renderer>();
        return new SdlWindowLoop(cl, world, std::move(window), std::move(renderer));
    } catch (const eng::RenderError& e) {
        whyNot = std::string("the renderer cannot start (") + e.what() + ")";
        return nullptr;
    }
}
