/*
 * Feeds browser input and canvas size to the game through one window at a time. The emscripten
 * callbacks turn touch, mouse, key and visibility events into WindowEvents and pass them to the
 * window in `current`, since they are registered without user data. Most wait in `pending_`, still
 * in CSS pixels, until PollEvents maps them to the game's screen and hands them over; a hidden or
 * closing page goes through Urgent instead. Open creates the WebGL context before it registers the
 * callbacks, and the destructor undoes this in reverse.
 */
#include "web/src/web_window.h"

#include <emscripten/html5.h>
#include <emscripten/html5_webgl.h>

#include <cmath>

namespace eng {
namespace {

constexpr const char* kCanvas = "#canvas";

using Kind = WindowEvent::Kind;

// The window the callbacks feed: one page, one canvas, one window at a time.
WebWindow* current = nullptr;

// The engine's name of a key of the page ("Escape", "F1", "A", ...); empty for keys the game has
// no name for.
std::string EngineKeyName(const std::string& key) {
    if (key == "Escape" || key == "GoBack" || key == "BrowserBack") return "Escape";
    // A lone "F" is too short for this test and is handled as a letter below.
    if (key.size() >= 2 && key.size() <= 3 && key[0] == 'F' && key[1] >= '1' && key[1] <= '9') return key;
    if (key.size() == 1) {
        const char c = key[0];
        // Shift and Caps Lock make no difference: 'q' becomes 'q' - 'a' + 'A' = 'Q', the same name
        // a capital gives.
        if (c >= 'a' && c <= 'z') return std::string(1, static_cast<char>(c - 'a' + 'A'));
        if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return key;
        if (c == ' ') return "Space";
    }
    if (key == "Enter") return "Return";
    if (key == "Tab" || key == "Backspace") return key;
    if (key == "ArrowLeft") return "Left";
    if (key == "ArrowRight") return "Right";
    if (key == "ArrowUp") return "Up";
    if (key == "ArrowDown") return "Down";
    return "";
}

EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* touch, void*) {
    if (current == nullptr) return EM_TRUE;
    const Kind kind = type == EMSCRIPTEN_EVENT_TOUCHSTART  ? Kind::FingerDown
                      : type == EMSCRIPTEN_EVENT_TOUCHMOVE ? Kind::FingerMove
                                                           : Kind::FingerUp;  // end and cancel
    for (int i = 0; i < touch->numTouches; ++i) {
        const EmscriptenTouchPoint& point = touch->touches[i];
        // The list also holds fingers that are merely still down. Without this check, a second
        // finger landing would queue another FingerDown for the first.
        if (!point.isChanged) continue;
        WindowEvent event;
        event.kind = kind;
        event.finger = point.identifier;
        current->Queue(event, {static_cast<float>(point.targetX), static_cast<float>(point.targetY)});
    }
    // Handled: the page neither scrolls nor zooms, and no mouse events are made up from it.
    return EM_TRUE;
}

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* mouse, void*) {
    if (current == nullptr) return EM_FALSE;
    WindowEvent event;
    if (type == EMSCRIPTEN_EVENT_MOUSEMOVE) {
        event.kind = Kind::MouseMove;
    } else {
        // Button 0 is the left one; other buttons stay with the browser. Moves are queued whether
        // or not a button is held.
        if (mouse->button != 0) return EM_FALSE;
        event.kind = type == EMSCRIPTEN_EVENT_MOUSEDOWN ? Kind::MouseDown : Kind::MouseUp;
    }
    current->Queue(event, {static_cast<float>(mouse->targetX), static_cast<float>(mouse->targetY)});
    return EM_TRUE;
}

EM_BOOL OnKey(int, const EmscriptenKeyboardEvent* key, void*) {
    // A held key counts once: its automatic repeats are dropped here.
    if (current == nullptr || key->repeat) return EM_FALSE;
    WindowEvent event;
    event.kind = Kind::KeyDown;
    event.key = EngineKeyName(key->key);
    if (event.key.empty()) return EM_FALSE;
    const bool back = event.key == "Escape";
    current->Queue(event, {});
    // The back key is the game's; every other key still does what the browser does with it
    // (F5 reloads, F12 opens its tools).
    return back ? EM_TRUE : EM_FALSE;
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* visibility, void*) {
    if (current == nullptr) return EM_FALSE;
    WindowEvent event;
    event.kind = visibility->hidden ? Kind::Minimized : Kind::Restored;
    // Hidden: the browser may stop calling frames, or end the page, before the next one.
    if (visibility->hidden) {
        current->Urgent(event);
    } else {
        current->Queue(event, {});
    }
    return EM_FALSE;
}

// Registering a null callback removes the earlier one, so the same calls serve for both on and
// off.
void SetCallbacks(bool on) {
    const auto touch = on ? &OnTouch : nullptr;
    const auto mouse = on ? &OnMouse : nullptr;
    emscripten_set_touchstart_callback(kCanvas, nullptr, EM_FALSE, touch);
    emscripten_set_touchmove_callback(kCanvas, nullptr, EM_FALSE, touch);
    emscripten_set_touchend_callback(kCanvas, nullptr, EM_FALSE, touch);
    emscripten_set_touchcancel_callback(kCanvas, nullptr, EM_FALSE, touch);
    emscripten_set_mousedown_callback(kCanvas, nullptr, EM_FALSE, mouse);
    emscripten_set_mousemove_callback(kCanvas, nullptr, EM_FALSE, mouse);
    emscripten_set_mouseup_callback(kCanvas, nullptr, EM_FALSE, mouse);
    // Keys are heard on the whole window because a canvas receives them only while it has focus.
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, on ? &OnKey : nullptr);
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, on ? &OnVisibility : nullptr);
}

}  // namespace

std::unique_ptr<WebWindow> WebWindow::Open(std::string& whyNot) {
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    attributes.alpha = EM_FALSE;
    attributes.depth = EM_FALSE;  // the scene draws offscreen; the canvas only shows it
    attributes.stencil = EM_FALSE;
    attributes.antialias = EM_FALSE;
    attributes.premultipliedAlpha = EM_FALSE;
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context(kCanvas, &attributes);
    // Emscripten reports failure as zero or a negative handle.
    if (context <= 0) {
        whyNot = "this browser gives no WebGL2 context";
        return nullptr;
    }
    // GL calls go to the current context, so this must come before the renderer is built on the
    // window.
    emscripten_webgl_make_context_current(context);
    std::unique_ptr<WebWindow> window(new WebWindow(context));
    current = window.get();
    SetCallbacks(true);
    window->FollowCanvasSize();
    return window;
}

WebWindow::~WebWindow() {
    SetCallbacks(false);
    if (current == this) current = nullptr;
    emscripten_webgl_destroy_context(context_);
}

void WebWindow::FollowCanvasSize() {
    double cssW = 0.0;
    double cssH = 0.0;
    emscripten_get_element_css_size(kCanvas, &cssW, &cssH);
    const double ratio = emscripten_get_device_pixel_ratio();
    // Rounded to whole pixels and never below 1: a canvas 411 CSS pixels wide at ratio 1.5 gives
    // 616.5, so 617.
    const glm::ivec2 pixels{std::max(1, static_cast<int>(std::lround(cssW * ratio))),
                            std::max(1, static_cast<int>(std::lround(cssH * ratio)))};
    // At least 1 each way, because PollEvents divides by it.
    cssSize_ = {static_cast<float>(std::max(cssW, 1.0)), static_cast<float>(std::max(cssH, 1.0))};
    // Setting a canvas's size clears its picture even when the size is unchanged, so it is set
    // only on a real change.
    if (pixels != drawable_) {
        emscripten_set_canvas_element_size(kCanvas, pixels.x, pixels.y);
        drawable_ = pixels;
    }
}

void WebWindow::Queue(WindowEvent event, glm::vec2 cssPoint) {
    pending_.push_back({std::move(event), cssPoint});
}

// The handler runs inside the browser's event, before this returns. With no handler set, the event
// waits for the next PollEvents like the others.
void WebWindow::Urgent(const WindowEvent& event) {
    if (urgent_) {
        urgent_(event);
    } else {
        pending_.push_back({event, {}});
    }
}

// Appends to `out` in order of arrival; the caller clears it.
void WebWindow::PollEvents(std::vector<WindowEvent>& out, glm::ivec2 screen, glm::ivec4 viewport) {
    // CSS pixels to drawing-buffer pixels, then into the picture's part of the canvas.
    const glm::vec2 ratio = glm::vec2(drawable_) / cssSize_;
    // The viewport's y counts from the bottom, the events' from the top: in a buffer 1000 high, a
    // viewport at y 50 and 800 high starts 1000 - 50 - 800 = 150 from the top.
    const glm::vec2 originTopLeft{static_cast<float>(viewport.x),
                                  static_cast<float>(drawable_.y - viewport.y - viewport.w)};
    for (Pending& pending : pending_) {
        const Kind kind = pending.event.kind;
        const bool pointer = kind == Kind::MouseDown || kind == Kind::MouseMove || kind == Kind::MouseUp ||
                             kind == Kind::FingerDown || kind == Kind::FingerMove || kind == Kind::FingerUp;
        if (pointer) {
            pending.event.position = WindowPointToScreen(pending.css * ratio, originTopLeft,
                                                         glm::vec2(viewport.z, viewport.w), screen);
        }
        out.push_back(std::move(pending.event));
    }
    pending_.clear();
    // Comes last because the caller worked out `viewport` from the old drawable size; resizing
    // first would place this frame's points against a mismatched buffer.
    FollowCanvasSize();
}

}  // namespace eng

// The page's hooks (web_page.js): the browser's back gesture and the page closing.
extern "C" {
// Queues the same event as the Escape key, so the game sees it at its next PollEvents.
EMSCRIPTEN_KEEPALIVE void tidy_web_back() {
    if (eng::current == nullptr) return;
    eng::WindowEvent event;
    event.kind = eng::WindowEvent::Kind::KeyDown;
    event.key = "Escape";
    eng::current->Queue(event, {});
}

// Goes out at once, as no later frame may come to poll it. The window loop's handler ends the run
// from inside this call; the run, which owns the window, is destroyed only afterwards.
EMSCRIPTEN_KEEPALIVE void tidy_web_close() {
    if (eng::current == nullptr) return;
    eng::WindowEvent event;
    event.kind = eng::WindowEvent::Kind::CloseRequested;
    eng::current->Urgent(event);
}
}
