// The window mode of a build made without the renderer (TIDY_WINDOW off).
#include "app/window_loop.h"

std::unique_ptr<WindowLoop> WindowLoop::Open(const CommandLine&, eng::World&, std::string& whyNot) {
    whyNot = "this build has no window";
    return nullptr;
}
