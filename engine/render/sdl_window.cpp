/*
 * Opens an SDL window with an OpenGL context and turns SDL's event queue into the engine's
 * WindowEvents. SdlWindow::Open builds things in a fixed order (SDL, window, context, GL
 * functions, icon, gamepad), and the destructor takes them down in reverse. Each PollEvents call
 * drains the queue: an event passes the filter, then the gamepad, then the full screen keys, and
 * what is left is translated by EngineKeyName or WindowUnitsToScreen. Pointer positions depend on
 * the screen size and viewport passed to that call, so these must describe the picture as
 * currently shown.
 */
#include "engine/render/sdl_window.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>

#include "engine/render/gl.h"
#include "engine/render/sdl_gamepad.h"
#include "engine/render/sdl_pointer.h"

namespace eng {
namespace {

// SDL is started once per window and shut down with it; tests open several in turn.
struct SdlVideo {
    // On false, whyNot holds the reason and nothing is left started, so Stop must be called only
    // after a Start that returned true.
    static bool Start(std::string& whyNot) {
#if defined(__linux__) && !defined(__ANDROID__)
        // Probing for a display that is not there makes the back ends print to stderr; a desktop
        // session names its display, and a console user can still pick a driver (SDL_VIDEODRIVER).
        const auto set = [](const char* name) {
            // A variable that is set but empty counts as not set.
            return std::getenv(name) != nullptr && *std::getenv(name) != 0;
        };
        if (!set("DISPLAY") && !set("WAYLAND_DISPLAY") && !set("SDL_VIDEODRIVER")) {
            whyNot = "no display (neither DISPLAY nor WAYLAND_DISPLAY is set)";
            return false;
        }
#endif
        // The hints go in before SDL starts. These two stop SDL turning touches into mouse events
        // and mouse events into touches, either of which would report one press twice.
        SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
        SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
        // With the hint, Android's back button arrives as the key SDLK_AC_BACK, which
        // EngineKeyName maps to "Escape", instead of leaving the app.
        SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
        SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
        // The class a desktop matches the window to its entry (StartupWMClass) and icon by.
        setenv("SDL_VIDEO_X11_WMCLASS", "tidyplot", 0);
        SDL_SetHint(SDL_HINT_APP_NAME, "Tidy Plot");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            whyNot = std::string("no display (") + SDL_GetError() + ")";
            return false;
        }
        // With no display SDL falls back on drivers that show nothing; that is no display to us.
        const std::string driver = SDL_GetCurrentVideoDriver() != nullptr ? SDL_GetCurrentVideoDriver() : "";
        // Initialisation succeeded by this point, so this failure has to call Stop itself; the
        // earlier ones have nothing to undo.
        if (driver == "offscreen" || driver == "dummy" || driver.empty()) {
            whyNot = "no display (only SDL's '" + driver + "' video driver)";
            Stop();
            return false;
        }
        return true;
    }
    // SDL counts subsystem starts, so each successful Start needs exactly one Stop.
    static void Stop() { SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS); }
};

// The window's icon, drawn here so no image file is needed: the game's little house on its
// green plot under a blue sky (the installed SVG icon shows the same).
void SetWindowIcon(SDL_Window* window) {
    constexpr int kSize = 64;
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormat(0, kSize, kSize, 32, SDL_PIXELFORMAT_RGBA32);
    // The icon is optional: without a surface the window just keeps its default one.
    if (icon == nullptr) return;
    auto* pixels = static_cast<Uint32*>(icon->pixels);
    const auto rgba = [icon](int r, int g, int b, int a) {
        return SDL_MapRGBA(icon->format, static_cast<Uint8>(r), static_cast<Uint8>(g), static_cast<Uint8>(b),
                           static_cast<Uint8>(a));
    };
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            // A rounded square (corner radius 14) holds sky, lawn, walls, roof and door.
            const int cx = std::clamp(x, 14, kSize - 15);
            const int cy = std::clamp(y, 14, kSize - 15);
            // (cx, cy) is the nearest point of the inner square 14..49, so only the corners are
            // cut. Pixel (0, 0) has the nearest point (14, 14) and 196 + 196 > 196, so it is
            // transparent; (14, 0) gives 0 + 196 and is just inside.
            const bool inside = (x - cx) * (x - cx) + (y - cy) * (y - cy) <= 14 * 14;
            Uint32 colour = rgba(0, 0, 0, 0);
            if (inside) {
                colour = y < 44 ? rgba(124, 200, 245, 255) : rgba(92, 191, 74, 255);
                // The half width grows with y in integer steps: 2 at y = 14 (x 30..34) and 15 * 18
                // / 16 + 2 = 18 at y = 29 (x 14..50), which overhangs the walls at 18..45.
                const bool roof = y >= 14 && y < 30 && std::abs(x - 32) <= (y - 14) * 18 / 16 + 2;
                const bool walls = y >= 28 && y < 49 && x >= 18 && x < 46;
                const bool door = y >= 37 && y < 49 && x >= 29 && x < 36;
                const bool pane = y >= 32 && y < 38 && ((x >= 21 && x < 27) || (x >= 38 && x < 44));
                // Later colours win, so the order matters: panes and door go over the walls, and
                // the roof covers the wall's top rows 28 and 29.
                if (walls) colour = rgba(255, 244, 223, 255);
                if (pane) colour = rgba(124, 200, 245, 255);
                if (door) colour = rgba(138, 90, 59, 255);
                if (roof) colour = rgba(224, 85, 75, 255);
            }
            // The pitch is in bytes and a pixel takes 4; rows may be padded, so kSize can't stand
            // in for it.
            pixels[y * (icon->pitch / 4) + x] = colour;
        }
    }
    // SDL keeps its own copy of the icon, so the surface can be freed straight away.
    SDL_SetWindowIcon(window, icon);
    SDL_FreeSurface(icon);
}

}  // namespace

// Example: an 800 x 600 window with a 1600 x 1200 drawable has ratio 2, so point (100, 50) becomes
// pixel (200, 100). With viewport (0, 100, 1600, 1000) the picture's top edge is 1200 - 100 - 1000
// = 100 pixels down, so the point lies on that edge. A window side of 0 falls back to ratio 1
// rather than dividing by zero.
glm::vec2 WindowUnitsToScreen(glm::vec2 windowPoint, SDL_Window* window, glm::ivec2 screen,
                              glm::ivec4 viewport) {
    int windowW = 0;
    int windowH = 0;
    SDL_GetWindowSize(window, &windowW, &windowH);
    int drawW = 0;
    int drawH = 0;
    SDL_GL_GetDrawableSize(window, &drawW, &drawH);
    // Window units to drawable pixels (high-DPI), then into the picture's part of the window.
    const glm::vec2 ratio{windowW > 0 ? static_cast<float>(drawW) / static_cast<float>(windowW) : 1.0f,
                          windowH > 0 ? static_cast<float>(drawH) / static_cast<float>(windowH) : 1.0f};
    const glm::vec2 pixel = windowPoint * ratio;
    // The viewport's y counts from the bottom and the pixel's from the top, hence the flip by the
    // drawable's height.
    const glm::vec2 originTopLeft{static_cast<float>(viewport.x),
                                  static_cast<float>(drawH - viewport.y - viewport.w)};
    return WindowPointToScreen(pixel, originTopLeft, glm::vec2(viewport.z, viewport.w), screen);
}

// The ranges work because SDL numbers F1 to F12, the letters and the digits consecutively: SDLK_F5
// is 4 past SDLK_F1 and gives "F5", SDLK_c is 2 past SDLK_a and gives "C". An empty result makes
// PollEvents drop the key press.
std::string EngineKeyName(int key) {
    if (key == SDLK_ESCAPE || key == SDLK_AC_BACK) return "Escape";
    if (key >= SDLK_F1 && key <= SDLK_F12) {
        // Appended, not "F" + ...: g++ 12 at -O2 warns falsely (-Wrestrict) on the sum.
        std::string name = "F";
        name += std::to_string(key - SDLK_F1 + 1);
        return name;
    }
    if (key >= SDLK_a && key <= SDLK_z) return std::string(1, static_cast<char>('A' + (key - SDLK_a)));
    if (key >= SDLK_0 && key <= SDLK_9) return std::string(1, static_cast<char>('0' + (key - SDLK_0)));
    switch (key) {
        case SDLK_SPACE:
            return "Space";
        case SDLK_RETURN:
            return "Return";
        case SDLK_TAB:
            return "Tab";
        case SDLK_BACKSPACE:
            return "Backspace";
        case SDLK_LEFT:
            return "Left";
        case SDLK_RIGHT:
            return "Right";
        case SDLK_UP:
            return "Up";
        case SDLK_DOWN:
            return "Down";
        default:
            return "";
    }
}

std::unique_ptr<SdlWindow> SdlWindow::Open(const WindowSettings& settings, std::string& whyNot) {
    if (!SdlVideo::Start(whyNot)) return nullptr;
    // SDL reads these attributes when it creates the window and context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, settings.openGlEs ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        settings.openGlEs ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);  // the scene draws offscreen; the window shows it
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (settings.resizable) flags |= SDL_WINDOW_RESIZABLE;
    flags |= settings.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    SDL_Window* window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                          SDL_WINDOWPOS_CENTERED, settings.size.x, settings.size.y, flags);
    if (window == nullptr) {
        // The error text is read before the clean-up, whose own SDL calls could replace it; the
        // failures below keep the same order.
        whyNot = std::string("no window (") + SDL_GetError() + ")";
        SdlVideo::Stop();
        return nullptr;
    }
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (context == nullptr) {
        whyNot = std::string(settings.openGlEs ? "no OpenGL ES 3.0 context (" : "no OpenGL 3.3 context (") +
                 SDL_GetError() + ")";
        SDL_DestroyWindow(window);
        SdlVideo::Stop();
        return nullptr;
    }
#if !defined(__EMSCRIPTEN__)
    // Must be set before glewInit: it makes GLEW load entry points even where the driver doesn't
    // list their extension. glewInit also needs a current context, which SDL_GL_CreateContext has
    // just provided.
    glewExperimental = GL_TRUE;
    const GLenum glew = glewInit();
    // GLEW asks for a core-profile-invalid enum while it loads; that error is not ours.
    while (glGetError() != GL_NO_ERROR) {
    }
    if (glew != GLEW_OK) {
        whyNot = std::string("cannot load OpenGL (") +
                 reinterpret_cast<const char*>(glewGetErrorString(glew)) + ")";
        SDL_GL_DeleteContext(context);
        SDL_DestroyWindow(window);
        SdlVideo::Stop();
        return nullptr;
    }
#endif
    // True only if vsync was asked for and the driver accepted it, so vsync() reports what is in
    // effect. When it isn't wanted it is switched off explicitly, as the default interval may be
    // on.
    const bool vsync = settings.vsync && SDL_GL_SetSwapInterval(1) == 0;
    if (!settings.vsync) SDL_GL_SetSwapInterval(0);
    SetWindowIcon(window);
    // The constructor is private, which rules out make_unique. From here the object owns window,
    // context and SDL's start, and its destructor does the clean-up.
    auto opened = std::unique_ptr<SdlWindow>(new SdlWindow(window, context, vsync));
    opened->gamepad_ = std::make_unique<SdlGamepad>();
    return opened;
}

SdlWindow::~SdlWindow() {
    // Members are destroyed after this body, which would be after SDL has stopped, so the gamepad
    // is released by hand first.
    gamepad_.reset();
    SDL_GL_DeleteContext(context_);
    SDL_DestroyWindow(window_);
    SdlVideo::Stop();
}

// In drawable pixels, which on a high-DPI display can outnumber the window's units.
glm::ivec2 SdlWindow::drawableSize() const {
    int w = 0;
    int h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return {w, h};
}

void SdlWindow::SwapBuffers() { SDL_GL_SwapWindow(window_); }

// Appends to `out` without clearing it. In the switch, `break` leads to the push_back below, while
// `continue` drops the event and fetches the next one.
void SdlWindow::PollEvents(std::vector<WindowEvent>& out, glm::ivec2 screen, glm::ivec4 viewport) {
    using Kind = WindowEvent::Kind;
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        // A swallowed event reaches neither the gamepad nor the full screen keys, and this holds
        // for quit requests too.
        if (filter_ && filter_(event)) continue;
        if (gamepad_ && gamepad_->Handle(event, out, window_, screen, viewport)) continue;
        // Only the first press toggles, so holding the key doesn't flicker; its repeats fall
        // through to SDL_KEYDOWN below and are dropped there.
        if (event.type == SDL_KEYDOWN && event.key.repeat == 0 &&
            (event.key.keysym.sym == SDLK_F11 ||
             (event.key.keysym.sym == SDLK_RETURN && (event.key.keysym.mod & KMOD_ALT) != 0))) {
            ToggleFullscreen();
            continue;
        }
        WindowEvent e;
        switch (event.type) {
            case SDL_QUIT:
                e.kind = Kind::CloseRequested;
                break;
            case SDL_WINDOWEVENT:
                switch (event.window.event) {
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        e.kind = Kind::FocusLost;
                        break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        e.kind = Kind::FocusGained;
                        break;
                    case SDL_WINDOWEVENT_MINIMIZED:
                        e.kind = Kind::Minimized;
                        break;
                    case SDL_WINDOWEVENT_RESTORED:
                        e.kind = Kind::Restored;
                        break;
                    // SDL can also send SDL_QUIT when its last window closes, so one click may
                    // yield two CloseRequested events.
                    case SDL_WINDOWEVENT_CLOSE:
                        e.kind = Kind::CloseRequested;
                        break;
                    default:
                        continue;
                }
                break;
            case SDL_APP_WILLENTERBACKGROUND:
                e.kind = Kind::Minimized;
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                e.kind = Kind::Restored;
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT)
                    continue;
                e.kind = event.type == SDL_MOUSEBUTTONDOWN ? Kind::MouseDown : Kind::MouseUp;
                e.position = WindowUnitsToScreen({event.button.x, event.button.y}, window_, screen, viewport);
                break;
            case SDL_MOUSEMOTION:
                if (event.motion.which == SDL_TOUCH_MOUSEID) continue;
                e.kind = Kind::MouseMove;
                e.position = WindowUnitsToScreen({event.motion.x, event.motion.y}, window_, screen, viewport);
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                // Finger positions come as fractions of the window, so they are scaled to window
                // units first: x = 0.25 in an 800 wide window is 200.
                int windowW = 0;
                int windowH = 0;
                SDL_GetWindowSize(window_, &windowW, &windowH);
                e.kind = event.type == SDL_FINGERDOWN ? Kind::FingerDown
                         : event.type == SDL_FINGERUP ? Kind::FingerUp
                                                      : Kind::FingerMove;
                e.finger = static_cast<std::int64_t>(event.tfinger.fingerId);
                e.position = WindowUnitsToScreen({event.tfinger.x * static_cast<float>(windowW),
                                                  event.tfinger.y * static_cast<float>(windowH)},
                                                 window_, screen, viewport);
                break;
            }
            case SDL_KEYDOWN:
                if (event.key.repeat != 0) continue;
                e.kind = Kind::KeyDown;
                e.key = EngineKeyName(event.key.keysym.sym);
                if (e.key.empty()) continue;
                break;
            default:
                continue;
        }
        out.push_back(std::move(e));
    }
    // Runs once per call, even if the queue was empty, and after the loop, so whatever it adds
    // follows the events above.
    if (gamepad_) gamepad_->Move(out, window_, screen, viewport);
}

void SdlWindow::ToggleFullscreen() {
    SDL_SetWindowFullscreen(window_, fullscreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

bool SdlWindow::fullscreen() const {
    // The desktop flag is made of several bits, one shared with plain SDL_WINDOW_FULLSCREEN, so
    // the whole mask is compared rather than tested for non-zero.
    return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
}

}  // namespace eng
