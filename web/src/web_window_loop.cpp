// The window mode of the browser build: the game on the page's canvas (WebWindow), drawn by the
// engine's renderer on WebGL2. The browser calls the frames (web_main.cpp); this is what runs
// around each one, as app/window_loop.cpp does on the desktop, less what the page has no use
// for: the debug overlay and the --screenshot (the browser takes pictures of its own page).
#include <algorithm>
#include <chrono>
#include <vector>

#include "app/window_loop.h"
#include "engine/platform/window_input.h"
#include "engine/render/render_error.h"
#include "engine/render/renderer.h"
#include "engine/scene/world.h"
#include "web/src/web_audio.h"
#include "web/src/web_page.h"
#include "web/src/web_window.h"

namespace {

using Clock = std::chrono::steady_clock;

class WebWindowLoop final : public WindowLoop {
public:
    WebWindowLoop(const CommandLine& cl, eng::World& world, std::unique_ptr<eng::WebWindow> window,
                  std::unique_ptr<eng::Renderer> renderer)
        : world_(world),
          window_(std::move(window)),
          renderer_(std::move(renderer)),
          input_(cl.scriptFile.empty()),
          scripted_(!cl.scriptFile.empty()),
          lastFrame_(Clock::now()) {
        if (scripted_) {
            if (cl.sizeGiven) world_.screen() = {cl.width, cl.height};
        } else {
            FollowWindowSize();
        }
        // The page hidden pauses the game at once (it saves, and the page copies the save to
        // storage): the browser may never call another frame. The page closing ends the run.
        window_->SetUrgentHandler([this](const eng::WindowEvent& event) {
            input_.Apply(event, world_);
            if (event.kind == eng::WindowEvent::Kind::CloseRequested) web::EndRunNow();
        });
        world_.SetRenderHook([this] { renderer_->Render(world_); });
    }

    ~WebWindowLoop() override {
        window_->SetUrgentHandler(nullptr);
        world_.SetRenderHook(nullptr);
    }

    bool BeforeFrame() override {
        events_.clear();
        const glm::ivec2 screen{world_.screen().width, world_.screen().height};
        window_->PollEvents(events_, screen, eng::FitViewport(screen, window_->drawableSize()));
        for (const eng::WindowEvent& event : events_) input_.Apply(event, world_);
        if (!scripted_) FollowWindowSize();
        return !input_.quitRequested();
    }

    float FrameDelta() override {
        const Clock::time_point now = Clock::now();
        const float real = std::chrono::duration<float>(now - lastFrame_).count();
        lastFrame_ = now;
        lastRealDelta_ = real;
        if (scripted_ || firstFrame_) {
            firstFrame_ = false;
            return eng::World::kHeadlessFrameTime;
        }
        // A page hidden for a while stalls its frames: slow the game then, never jump it.
        return std::clamp(real, 0.0f, kMaxFrameDelta);
    }

    bool AfterFrame(std::int64_t) override {
        renderer_->Present(window_->drawableSize());
        web::DrainAudioWhileSilent(std::min(lastRealDelta_, kMaxFrameDelta));
        if (!firstFrameShown_) {
            firstFrameShown_ = true;
            web::FirstFrameShown();
        }
        return true;
    }

    std::unique_ptr<eng::AudioOutput> AudioDevice() override {
        return std::make_unique<web::WebAudioOutput>();
    }

private:
    void FollowWindowSize() {
        const glm::ivec2 drawable = window_->drawableSize();
        if (drawable.x > 0 && drawable.y > 0) world_.screen() = {drawable.x, drawable.y};
    }

    eng::World& world_;
    std::unique_ptr<eng::WebWindow> window_;
    std::unique_ptr<eng::Renderer> renderer_;
    eng::WindowInput input_;
    bool scripted_;
    Clock::time_point lastFrame_;
    float lastRealDelta_ = 0.0f;
    bool firstFrame_ = true;
    bool firstFrameShown_ = false;
    std::vector<eng::WindowEvent> events_;
};

}  // namespace

std::unique_ptr<WindowLoop> WindowLoop::Open(const CommandLine& commandLine, eng::World& world,
                                             std::string& whyNot) {
    std::unique_ptr<eng::WebWindow> window = eng::WebWindow::Open(whyNot);
    if (!window) return nullptr;
    try {
        auto renderer = std::make_unique<eng::Renderer>();
        return std::make_unique<WebWindowLoop>(commandLine, world, std::move(window), std::move(renderer));
    } catch (const eng::RenderError& e) {
        whyNot = std::string("the renderer cannot start (") + e.what() + ")";
        return nullptr;
    }
}
