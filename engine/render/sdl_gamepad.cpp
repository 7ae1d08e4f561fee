/*
 * Turns one game controller into pointer events and rumble. Handle reacts to plugging and buttons
 * as their events arrive, while Move polls the stick once a frame and shifts cursor_, the position
 * that presses, releases and moves all report through PointerEvent. Opening a pad with motors
 * wraps the installed haptics back end in RumbleHaptics, and Close unwraps it again.
 */
#include "engine/render/sdl_gamepad.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/platform/haptics.h"
#include "engine/render/sdl_pointer.h"

namespace eng {
namespace {

// A full deflection crosses a 540-point-wide window in about a second; the first 20 % of the
// stick's travel is dead zone, so a pad at rest never drifts the cursor.
constexpr float kCursorSpeed = 600.0f;  // window units per second
constexpr float kDeadZone = 0.2f;

// Maps a raw axis to -1..1. A raw -19660 is about -0.6; past the dead zone that is (0.6 - 0.2) /
// 0.8 = 0.5, squared 0.25, so the result is -0.25, or 150 window units a second.
float Deflection(Sint16 raw) {
    // Sint16 reaches -32768, which the division takes just past -1; hence the clamp.
    const float value = std::clamp(static_cast<float>(raw) / 32767.0f, -1.0f, 1.0f);
    const float magnitude = std::abs(value);
    if (magnitude < kDeadZone) return 0.0f;
    // Rescaled past the dead zone and squared, for fine aim near the middle.
    const float scaled = (magnitude - kDeadZone) / (1.0f - kDeadZone);
    // Squaring loses the direction, so the sign is put back from the raw value.
    return std::copysign(scaled * scaled, value);
}

// How hard and how long a preset pulse rumbles: low-frequency motor, high-frequency motor, ms.
struct Rumble {
    Uint16 low;
    Uint16 high;
    Uint32 ms;
};

// None gives zero strength, and since a new SDL rumble replaces the one before it, playing that
// stops the motors.
Rumble RumbleOf(HapticPreset preset) {
    switch (preset) {
        case HapticPreset::Selection:
            return {0, 0x3000, 30};
        case HapticPreset::LightImpact:
            return {0x2000, 0x4000, 40};
        case HapticPreset::MediumImpact:
            return {0x5000, 0x6000, 60};
        case HapticPreset::HeavyImpact:
            return {0x9000, 0x9000, 90};
        case HapticPreset::Success:
            return {0x3000, 0x7000, 120};
        case HapticPreset::Warning:
            return {0x6000, 0x3000, 150};
        case HapticPreset::Failure:
            return {0x9000, 0x2000, 200};
        case HapticPreset::None:
            break;
    }
    return {0, 0, 0};
}

// The installed back end with the pad's motors beside it: each request goes on to `inner`
// unchanged and also rumbles the pad.
class RumbleHaptics final : public HapticsBackend {
public:
    RumbleHaptics(std::unique_ptr<HapticsBackend> inner, SDL_GameController* pad)
        : inner_(std::move(inner)), pad_(pad) {}

    // Leaves inner_ null, and the other methods use it unchecked, so the wrapper must not be
    // called after this.
    std::unique_ptr<HapticsBackend> TakeInner() { return std::move(inner_); }

    std::string Name() const override { return inner_->Name() + " with gamepad rumble"; }
    void SetHapticsActive(bool active) override { inner_->SetHapticsActive(active); }
    bool HapticsActive() const override { return inner_->HapticsActive(); }
    // True whatever the inner back end says, since Open makes this wrapper only for a pad that has
    // motors.
    bool IsSupported() const override { return true; }
    bool IsAndroid() const override { return inner_->IsAndroid(); }
    bool IsIOS() const override { return inner_->IsIOS(); }
    float IOSVersion() const override { return inner_->IOSVersion(); }

    void HandheldVibrate() override {
        inner_->HandheldVibrate();
        Play({0x7000, 0x7000, 200});
    }
    void Vibrate() override {
        inner_->Vibrate();
        Play({0x7000, 0x7000, 200});
    }
    void Haptic(HapticPreset preset, bool fallBackToVibrate) override {
        inner_->Haptic(preset, fallBackToVibrate);
        Play(RumbleOf(preset));
    }
    void ContinuousHaptic(float intensity, float sharpness, float duration, HapticPreset fallback,
                          Component* host) override {
        inner_->ContinuousHaptic(intensity, sharpness, duration, fallback, host);
        const float i = std::clamp(intensity, 0.0f, 1.0f);
        const float s = std::clamp(sharpness, 0.0f, 1.0f);
        // Sharpness shares the strength out between the motors: intensity 0.8 with sharpness 0.25
        // gives the low one 0.6 of full power and the high one 0.2. The length is capped at 10
        // seconds.
        Play({static_cast<Uint16>(0xFFFF * i * (1.0f - s)), static_cast<Uint16>(0xFFFF * i * s),
              static_cast<Uint32>(std::clamp(duration, 0.0f, 10.0f) * 1000.0f)});
    }
    void StopContinuousHaptic() override {
        inner_->StopContinuousHaptic();
        Play({0, 0, 0});
    }

private:
    // The inner back end's on/off state governs the pad too, so no pulse starts while haptics are
    // off.
    void Play(Rumble rumble) {
        if (inner_->HapticsActive()) SDL_GameControllerRumble(pad_, rumble.low, rumble.high, rumble.ms);
    }

    std::unique_ptr<HapticsBackend> inner_;
    // Not owned: SdlGamepad closes it, after taking this wrapper out of Haptics.
    SDL_GameController* pad_;
};

}  // namespace

SdlGamepad::SdlGamepad() {
    started_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!started_) return;
    // Pads plugged in before the window opened announce themselves as added, like later ones.
}

// The pad is closed while its subsystem is still up. SDL counts subsystem starts, so only a start
// that succeeded is paired with a quit.
SdlGamepad::~SdlGamepad() {
    Close();
    if (started_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void SdlGamepad::Open(int deviceIndex) {
    // While one pad is in use, others are passed over.
    if (pad_ != nullptr || !SDL_IsGameController(deviceIndex)) return;
    pad_ = SDL_GameControllerOpen(deviceIndex);
    if (pad_ == nullptr) return;
    // The added event carries a device index, but later events name the pad by its instance id, so
    // that is what is kept for comparing.
    padId_ = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad_));
    if (SDL_GameControllerHasRumble(pad_) == SDL_TRUE) {
        // The first Swap takes the installed back end out for the wrapper to own; the second puts
        // the wrapper in its place.
        auto rumble = std::make_unique<RumbleHaptics>(Haptics::Swap(nullptr), pad_);
        Haptics::Swap(std::move(rumble));
    }
}

void SdlGamepad::Close() {
    if (pad_ == nullptr) return;
    // Hand the back end that was there before the pad back, records and all.
    if (auto* rumble = dynamic_cast<RumbleHaptics*>(&Haptics::backend())) Haptics::Swap(rumble->TakeInner());
    // Only after the wrapper is gone, because its Play would use the closed pad.
    SDL_GameControllerClose(pad_);
    pad_ = nullptr;
    padId_ = -1;
    // Left true, this would make Handle drop the next pad's first press as a repeat.
    pressed_ = false;
}

// cursor_ is in window units; the event carries the matching point on the game's screen, found
// through the viewport the picture is shown in.
WindowEvent SdlGamepad::PointerEvent(WindowEvent::Kind kind, SDL_Window* window, glm::ivec2 screen,
                                     glm::ivec4 viewport) const {
    WindowEvent e;
    e.kind = kind;
    e.position = WindowUnitsToScreen(cursor_, window, screen, viewport);
    return e;
}

bool SdlGamepad::Handle(const SDL_Event& event, std::vector<WindowEvent>& out, SDL_Window* window,
                        glm::ivec2 screen, glm::ivec4 viewport) {
    switch (event.type) {
        case SDL_CONTROLLERDEVICEADDED:
            Open(event.cdevice.which);
            return true;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (event.cdevice.which == padId_) {
                // A pad pulled out with the button held sends no release of its own use here, so
                // one is made up. It has to come before Close, which clears pressed_.
                if (pressed_)
                    out.push_back(PointerEvent(WindowEvent::Kind::MouseUp, window, screen, viewport));
                Close();
            }
            return true;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            // Buttons of other pads are taken but have no effect.
            if (event.cbutton.which != padId_) return true;
            if (event.cbutton.button == SDL_CONTROLLER_BUTTON_BACK) {
                // Back acts as the Escape key, on the press alone; its release is swallowed.
                if (event.type == SDL_CONTROLLERBUTTONDOWN) {
                    WindowEvent back;
                    back.kind = WindowEvent::Kind::KeyDown;
                    back.key = "Escape";
                    out.push_back(back);
                }
                return true;
            }
            if (event.cbutton.button != SDL_CONTROLLER_BUTTON_A) return true;
            const bool down = event.type == SDL_CONTROLLERBUTTONDOWN;
            // A repeated state is dropped, so presses and releases alternate.
            if (down == pressed_) return true;
            pressed_ = down;
            out.push_back(PointerEvent(down ? WindowEvent::Kind::MouseDown : WindowEvent::Kind::MouseUp,
                                       window, screen, viewport));
            return true;
        }
        case SDL_CONTROLLERAXISMOTION:
            return true;  // read once a frame in Move
        default:
            return false;
    }
}

void SdlGamepad::Move(std::vector<WindowEvent>& out, SDL_Window* window, glm::ivec2 screen,
                      glm::ivec4 viewport) {
    const std::uint64_t now = SDL_GetTicks64();
    // The first call has no earlier time to measure from, so it counts as zero seconds and moves
    // nothing.
    const float seconds = lastMoveTicks_ == 0 ? 0.0f : static_cast<float>(now - lastMoveTicks_) / 1000.0f;
    // Stored even without a pad, so one plugged in later does not start with all the time since
    // the last pad.
    lastMoveTicks_ = now;
    if (pad_ == nullptr) return;
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(window, &w, &h);
    // Done once: a pad plugged in later carries on from where the cursor was left.
    if (!cursorPlaced_) {
        cursor_ = {static_cast<float>(w) * 0.5f, static_cast<float>(h) * 0.5f};
        cursorPlaced_ = true;
    }
    glm::vec2 stick{Deflection(SDL_GameControllerGetAxis(pad_, SDL_CONTROLLER_AXIS_LEFTX)),
                    Deflection(SDL_GameControllerGetAxis(pad_, SDL_CONTROLLER_AXIS_LEFTY))};
    // The d-pad overrides the stick at full speed, axis by axis. Up is negative, as window units
    // run downwards from the top left.
    if (SDL_GameControllerGetButton(pad_, SDL_CONTROLLER_BUTTON_DPAD_LEFT)) stick.x = -1.0f;
    if (SDL_GameControllerGetButton(pad_, SDL_CONTROLLER_BUTTON_DPAD_RIGHT)) stick.x = 1.0f;
    if (SDL_GameControllerGetButton(pad_, SDL_CONTROLLER_BUTTON_DPAD_UP)) stick.y = -1.0f;
    if (SDL_GameControllerGetButton(pad_, SDL_CONTROLLER_BUTTON_DPAD_DOWN)) stick.y = 1.0f;
    // At rest nothing is sent or warped, which leaves the system's mouse free to move.
    if (stick == glm::vec2(0.0f) || seconds <= 0.0f) return;
    // A long stall (a dragged window) must not fling the cursor.
    const float step = kCursorSpeed * std::min(seconds, 0.1f);
    // At full deflection a 16 ms frame moves 9.6 units, and a 2 second stall counts as 0.1 s, so
    // 60. The clamp keeps the cursor within the window.
    cursor_ = glm::clamp(cursor_ + stick * step, glm::vec2(0.0f),
                         glm::vec2(static_cast<float>(w), static_cast<float>(h)));
    // The system's own cursor shows where the pad points.
    SDL_WarpMouseInWindow(window, static_cast<int>(cursor_.x), static_cast<int>(cursor_.y));
    out.push_back(PointerEvent(WindowEvent::Kind::MouseMove, window, screen, viewport));
}

}  // namespace eng
