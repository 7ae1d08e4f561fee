#pragma once
// For tests that need a window. Without a display (no DISPLAY nor WAYLAND_DISPLAY) such a test
// skips; when a display is named, a window that does not open is a fault of the run (a broken
// display stack, a virtual server that went away) and fails the test, so that a skip never
// hides a test that did not run.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace testing_support {

inline bool DisplayIsNamed() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 != nullptr && *x11 != '\0') || (wayland != nullptr && *wayland != '\0');
}

}  // namespace testing_support

// In a test body or SetUp, after a window failed to open for `whyNot`.
#define TIDY_NO_WINDOW(whyNot)                                                                            \
    do {                                                                                                  \
        if (::testing_support::DisplayIsNamed()) GTEST_FAIL() << "the window did not open: " << (whyNot); \
        GTEST_SKIP() << "needs a display: " << (whyNot);                                                  \
    } while (false)
