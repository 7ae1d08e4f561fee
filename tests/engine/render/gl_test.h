#pragma once
// Fixture of the renderer's tests: a hidden window with an OpenGL context, a renderer and a
// world with a small portrait screen. Skips the test when the machine has no display (the
// test runner wraps these tests in xvfb-run when it can).
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/camera/camera.h"
#include "engine/render/gl.h"
#include "engine/render/renderer.h"
#include "engine/render/sdl_window.h"
#include "engine/scene/look_rotation.h"
#include "engine/scene/world.h"
#include "support/needs_display.h"

namespace testing_support {

class GlTest : public ::testing::Test {
protected:
    static constexpr int kWidth = 180;
    static constexpr int kHeight = 320;

    void SetUp() override {
        eng::WindowSettings settings;
        settings.title = "tidyplot test";
        settings.size = {64, 64};
        settings.hidden = true;
        settings.vsync = false;
        settings.openGlEs = openGlEs_;
        std::string whyNot;
        window_ = eng::SdlWindow::Open(settings, whyNot);
        if (!window_) TIDY_NO_WINDOW(whyNot);
        eng::WorldSettings worldSettings;
        worldSettings.screen = {kWidth, kHeight};
        world_ = std::make_unique<eng::World>(worldSettings);
        eng::RendererSettings rendererSettings;
        rendererSettings.msaaSamples = 0;  // exact edges for pixel counts
        renderer_ = std::make_unique<eng::Renderer>(rendererSettings);
    }
    void TearDown() override {
        // Anything the GL refused (a call ES 3.0 lacks, a bad enum) shows up here.
        if (window_) {
            EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        }
        renderer_.reset();
        world_.reset();
        window_.reset();
    }

    // Set by a fixture's constructor: run on an OpenGL ES 3.0 context, as in a browser.
    bool openGlEs_ = false;

    eng::World& world() { return *world_; }
    eng::Renderer& renderer() { return *renderer_; }

    // A main camera at `position` looking at `target`.
    eng::Camera& AddCamera(const glm::vec3& position, const glm::vec3& target) {
        eng::SceneObject& object = world_->CreateObject("Main Camera");
        object.SetTag(eng::Camera::kMainCameraTag);
        object.transform().SetPosition(position);
        object.transform().SetRotation(eng::LookRotation(target - position));
        return object.AddComponent<eng::Camera>();
    }

    // One frame of the loop, then the picture drawn for it. With TIDY_RENDER_TEST_OUTPUT set to
    // a folder, the pictures are also written there to be looked at.
    eng::PixelImage RenderFrame() {
        world_->Frame(eng::World::kHeadlessFrameTime);
        renderer_->Render(*world_);
        eng::PixelImage image = renderer_->ReadPixels();
        if (const char* folder = std::getenv("TIDY_RENDER_TEST_OUTPUT")) {
            const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
            eng::WritePng(std::string(folder) + "/" + info->test_suite_name() + "." + info->name() + "." +
                              std::to_string(++pictures_) + ".png",
                          image);
        }
        return image;
    }

private:
    std::unique_ptr<eng::SdlWindow> window_;
    std::unique_ptr<eng::World> world_;
    std::unique_ptr<eng::Renderer> renderer_;
    int pictures_ = 0;
};

// Colour tests with room for shading and filtering.
inline bool IsReddish(glm::u8vec4 c) { return c.x > 90 && c.x > 2 * c.y && c.x > 2 * c.z; }
inline bool IsGreyish(glm::u8vec4 c) {
    const int lo = std::min({c.x, c.y, c.z});
    const int hi = std::max({c.x, c.y, c.z});
    return hi - lo < 40 && hi > 40;
}
inline int Luminance(glm::u8vec4 c) { return (299 * c.x + 587 * c.y + 114 * c.z) / 1000; }
inline bool Near(glm::u8vec4 a, glm::u8vec4 b, int tolerance) {
    return std::abs(a.x - b.x) <= tolerance && std::abs(a.y - b.y) <= tolerance &&
           std::abs(a.z - b.z) <= tolerance;
}
inline glm::u8vec4 ToBytes(const glm::vec4& c) {
    return glm::u8vec4(glm::clamp(glm::round(c * 255.0f), glm::vec4(0.0f), glm::vec4(255.0f)));
}

}  // namespace testing_support
