// The desktop window's own controls: F11 and Alt+Enter toggle full screen, and a gamepad is a
// pointer whose rumble joins the haptics. The pad is SDL's virtual one, driven as a real pad
// would be.
#include <SDL.h>
#include <gtest/gtest.h>

#include <atomic>

#include "engine/platform/desktop_haptics.h"
#include "engine/platform/haptics.h"
#include "engine/render/sdl_window.h"

namespace {

std::unique_ptr<eng::SdlWindow> OpenHiddenWindow(std::string& whyNot) {
    eng::WindowSettings settings;
    settings.hidden = true;
    settings.size = {320, 480};
    return eng::SdlWindow::Open(settings, whyNot);
}

std::vector<eng::WindowEvent> Poll(eng::SdlWindow& window) {
    std::vector<eng::WindowEvent> events;
    const glm::ivec2 drawable = window.drawableSize();
    window.PollEvents(events, {320, 480}, {0, 0, drawable.x, drawable.y});
    return events;
}

void PushKey(SDL_Keycode key, Uint16 mod) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = key;
    event.key.keysym.mod = mod;
    SDL_PushEvent(&event);
}

TEST(SdlWindowControlsTest, F11AndAltEnterToggleFullScreenAndTheGameNeverSeesThem) {
    std::string whyNot;
    auto window = OpenHiddenWindow(whyNot);
    if (!window) GTEST_SKIP() << "needs a display: " << whyNot;
    ASSERT_FALSE(window->fullscreen());
    PushKey(SDLK_F11, KMOD_NONE);
    EXPECT_TRUE(Poll(*window).empty());
    EXPECT_TRUE(window->fullscreen());
    PushKey(SDLK_RETURN, KMOD_LALT);
    EXPECT_TRUE(Poll(*window).empty());
    EXPECT_FALSE(window->fullscreen());
    PushKey(SDLK_RETURN, KMOD_NONE);  // Return alone is a key like any other
    const auto events = Poll(*window);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].key, "Return");
}

std::atomic<int> rumbles{0};

TEST(SdlWindowControlsTest, AGamepadsStickMovesThePointerItsButtonPressesAndItRumblesWithTheHaptics) {
    std::string whyNot;
    auto window = OpenHiddenWindow(whyNot);
    if (!window) GTEST_SKIP() << "needs a display: " << whyNot;
    auto& recorded = eng::Haptics::Use(std::make_unique<eng::DesktopHaptics>());
    // A hidden window never has the focus, and SDL reads pads only for a focused window unless told.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");

    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "test pad";
    desc.Rumble = [](void*, Uint16 low, Uint16 high) {
        if (low != 0 || high != 0) ++rumbles;
        return 0;
    };
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    ASSERT_GE(index, 0) << SDL_GetError();
    SDL_Joystick* stick = SDL_JoystickOpen(index);  // our handle, to move the pad's controls
    ASSERT_NE(stick, nullptr) << SDL_GetError();
    Poll(*window);  // the pad announces itself
    EXPECT_NE(eng::Haptics::LibraryName().find("rumble"), std::string::npos) << eng::Haptics::LibraryName();

    // The stick pushed right: the pointer moves right, frame after frame.
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTX, 32767);
    float lastX = -1.0f;
    int moves = 0;
    for (int frame = 0; frame < 5; ++frame) {
        SDL_Delay(20);
        for (const auto& e : Poll(*window)) {
            if (e.kind != eng::WindowEvent::Kind::MouseMove) continue;
            EXPECT_GT(e.position.x, lastX);
            lastX = e.position.x;
            ++moves;
        }
    }
    EXPECT_GE(moves, 3);
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTX, 0);

    // The A button is the finger.
    const auto kinds = [&](Uint8 state) {
        SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_A, state);
        SDL_JoystickUpdate();
        std::vector<eng::WindowEvent::Kind> seen;
        for (const auto& e : Poll(*window)) {
            if (e.kind != eng::WindowEvent::Kind::MouseMove) seen.push_back(e.kind);
        }
        return seen;
    };
    EXPECT_EQ(kinds(1), std::vector<eng::WindowEvent::Kind>{eng::WindowEvent::Kind::MouseDown});
    EXPECT_EQ(kinds(0), std::vector<eng::WindowEvent::Kind>{eng::WindowEvent::Kind::MouseUp});

    // A haptic pulse still reaches the recording back end, and the pad rumbles.
    eng::Haptics::Haptic(eng::HapticPreset::LightImpact, false);
    EXPECT_EQ(recorded.presetCount(eng::HapticPreset::LightImpact), 1);
    EXPECT_GE(rumbles.load(), 1);

    // Unplugged: the recording back end is the one installed again.
    SDL_JoystickClose(stick);
    SDL_JoystickDetachVirtual(index);
    Poll(*window);
    EXPECT_EQ(&eng::Haptics::backend(), &recorded);
}

}  // namespace
