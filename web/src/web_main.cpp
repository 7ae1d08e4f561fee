// tidyplot in the browser: the page (web/shell.html) loads this module with the content packed
// beside it, mounts the browser's storage at /data, turns its URL into a command line and calls
// main. The game then runs one frame per display refresh, called by the browser, until the run
// ends; the page stays, showing the last frame.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/autoplay_player.h"
#include "app/command_line.h"
#include "app/game_runner.h"
#include "engine/platform/file_system.h"
#include "engine/scene/world.h"
#include "engine/ui/ui_input.h"
#include "game/flow/game_manager.h"
#include "web/src/web_page.h"

namespace {

// The data folder: the page mounts the browser's storage here before main.
constexpr const char* kWebDataFolder = "/data";
// The content, packed with the build (web/CMakeLists.txt).
constexpr const char* kWebContentFolder = "/content";

std::unique_ptr<GameRun> run;
bool autoplayRun = false;

// The page's side of web_page.h.
EM_JS(void, JsSetBodyData, (const char* name, const char* value),
      { document.body.setAttribute('data-' + UTF8ToString(name), UTF8ToString(value)); });
EM_JS(void, JsShowFailure, (const char* line), {
    if (Module.tidyShowFailure) Module.tidyShowFailure(UTF8ToString(line));
});
EM_JS(void, JsFirstFrameShown, (), {
    if (Module.tidyFirstFrameShown) Module.tidyFirstFrameShown();
});
EM_JS(void, JsPersistDataFolder, (), {
    if (Module.tidyPersist) Module.tidyPersist();
});

void OnDataFileChanged(const std::string&) { web::PersistDataFolder(); }

bool finished = false;

void Finish() {
    if (!run || finished) return;
    finished = true;
    const int status = run->End();
    emscripten_cancel_main_loop();
    if (autoplayRun) {
        const AutoplayPlayer* autoplay = run->autoplay();
        const int won = autoplay != nullptr ? autoplay->levelsWon() : 0;
        std::string result = "won " + std::to_string(won);
        if (autoplay != nullptr && autoplay->stuck()) {
            result = "failed: stuck on level " + std::to_string(won + 1);
        } else if (status != 0) {
            result = "failed: exit status " + std::to_string(status);
        }
        std::cout << "autoplay: " << result << std::endl;
        web::SetBodyData("result", result);
    }
    // The world goes with the run, once the caller is out of it: a quit from the page's own event
    // arrives inside the window loop that the run owns. The page keeps its last picture.
    emscripten_async_call([](void*) { run.reset(); }, nullptr, 0);
}

// The game's own time per frame (the world's frame, drawing, presenting), as a mean over the
// last kFrameWindow frames (fewer at first) on the page's body (data-frame-ms), every 30 frames.
constexpr int kFrameWindow = 120;
double frameTimes[kFrameWindow] = {};
int framesTimed = 0;

void StepFrame() {
    if (!run || finished) return;
    const double start = emscripten_get_now();
    const bool more = run->Frame();
    frameTimes[framesTimed++ % kFrameWindow] = emscripten_get_now() - start;
    if (framesTimed % 30 == 0) {
        const int count = std::min(framesTimed, kFrameWindow);
        double sum = 0.0;
        for (int i = 0; i < count; ++i) sum += frameTimes[i];
        char text[32];
        std::snprintf(text, sizeof text, "%.2f", sum / count);
        web::SetBodyData("frame-ms", text);
    }
    if (!more) Finish();
}

}  // namespace

namespace web {

void SetBodyData(const std::string& name, const std::string& value) {
    JsSetBodyData(name.c_str(), value.c_str());
}
void ShowFailure(const std::string& line) { JsShowFailure(line.c_str()); }
void FirstFrameShown() { JsFirstFrameShown(); }
void PersistDataFolder() { JsPersistDataFolder(); }
void EndRunNow() { Finish(); }

}  // namespace web

// For tests and for people debugging the page: where on the page (CSS pixels from the canvas's
// top left, "x y") a tap on the UI object `name` would press it now, or "" when it cannot be
// tapped (hidden, covered, no such object). The page reaches it as Module.ccall.
extern "C" EMSCRIPTEN_KEEPALIVE const char* tidy_web_tap_point(const char* name) {
    static std::string answer;
    answer.clear();
    if (!run || finished || name == nullptr) return answer.c_str();
    eng::World& world = run->world();
    const std::optional<glm::vec2> point = eng::TappablePointOf(world, name);
    if (!point) return answer.c_str();
    double cssW = 0.0;
    double cssH = 0.0;
    emscripten_get_element_css_size("#canvas", &cssW, &cssH);
    // The world's screen is the canvas's drawing buffer, its origin bottom left.
    const eng::Screen& screen = world.screen();
    const double x = point->x * cssW / std::max(screen.width, 1);
    const double y = (screen.height - point->y) * cssH / std::max(screen.height, 1);
    char text[64];
    std::snprintf(text, sizeof text, "%.1f %.1f", x, y);
    answer = text;
    return answer.c_str();
}

int main(int argc, char** argv) {
    // Milliseconds since navigation when the game's code starts: the load's share of the wait.
    web::SetBodyData("main-start", std::to_string(static_cast<long>(emscripten_get_now())));
    CommandLine commandLine;
    try {
        commandLine = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const std::invalid_argument& e) {
        std::cerr << "tidyplot: " << e.what() << '\n';
        web::ShowFailure(e.what());
        if (std::find(argv + 1, argv + argc, std::string("--autoplay")) != argv + argc)
            web::SetBodyData("result", std::string("failed: ") + e.what());
        return 2;
    }
    if (commandLine.dataDir.empty()) commandLine.dataDir = kWebDataFolder;
    if (commandLine.contentDir.empty()) commandLine.contentDir = kWebContentFolder;
    commandLine.headless = false;  // the page is the window
    // The packed content is the repository's, checked by the desktop runs and the tests; checking
    // it again here took a third of a second of every start.
    commandLine.contentPacked = true;
    // The page's sound waits for a touch: its mixer need not hold up the first frame.
    commandLine.soundAfterFirstFrame = true;
    autoplayRun = commandLine.autoplay;
    eng::SetFileChangeObserver(&OnDataFileChanged);

    int status = 0;
    run = GameRun::Start(commandLine, status);
    if (!run || !run->hasWindow()) {
        const bool started = run != nullptr;
        const std::string why = started ? "this browser gives no WebGL2 context" : "the game cannot start";
        web::ShowFailure(why + " (the browser's console says more)");
        if (autoplayRun) web::SetBodyData("result", "failed: " + why);
        run.reset();
        return started ? 1 : status;
    }
    // Milliseconds since navigation when the content is checked and the game scene loaded.
    web::SetBodyData("game-loaded", std::to_string(static_cast<long>(emscripten_get_now())));
    if (const GameManager* manager = GameManager::Existing())
        web::SetBodyData("start-level", std::to_string(manager->Progress.Level));
    // The browser calls each frame at its display's rate; main returns to it now.
    emscripten_set_main_loop(&StepFrame, 0, 1);
    return 0;
}
