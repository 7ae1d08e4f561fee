// The F1 overlay reads the debug menu's items while shown, and only then.
#include "engine/render/debug_overlay.h"

#include <gtest/gtest.h>

#include "engine/camera/virtual_camera.h"
#include "engine/debug/debug_menu.h"
#include "engine/render/gl.h"
#include "engine/render/sdl_window.h"
#include "engine/scene/world.h"
#include "support/needs_display.h"

namespace {

// Tells whether the overlay draws by counting how often it asks a menu item for its text. One Draw
// while hidden must leave `reads` at 0, and two after Toggle must bring it to 2. The hidden window
// has to be open before the overlay is built on it, and its GL context also serves the error check
// at the end.
TEST(DebugOverlayTest, TheOverlayDrawsTheMenuWhileShown) {
    eng::WindowSettings settings;
    settings.hidden = true;
    settings.size = {320, 480};
    std::string whyNot;
    auto window = eng::SdlWindow::Open(settings, whyNot);
    if (!window) TIDY_NO_WINDOW(whyNot);

    eng::World world;
    world.CreateObject("PlotCamera").AddComponent<eng::VirtualCamera>();
    int reads = 0;
    eng::DebugMenuItems items;
    // The lambda holds `reads` by reference, so the counter is declared before the items and
    // outlives them.
    items.AddText("Level", [&reads] { return "read " + std::to_string(++reads); });
    items.AddButton("Level", "Win", [] {});

    eng::DebugOverlay overlay(*window);
    overlay.Draw(world, {}, 1.0f / 60.0f);
    EXPECT_EQ(reads, 0) << "hidden: nothing drawn";
    overlay.Toggle();
    for (int frame = 0; frame < 2; ++frame) overlay.Draw(world, {}, 1.0f / 60.0f);
    EXPECT_EQ(reads, 2) << "shown: the text line is read each frame";
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace
