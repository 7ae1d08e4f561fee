#pragma once
// The frame loop's error barrier: an exception escaping a component callback is logged as an
// error with its message and the loop goes on with the next callback, so one faulty callback
// costs its own work and never the frame. Content errors raised at load time are not caught here: loaders let
// them reach the caller.
#include <exception>
#include <string>

#include "engine/core/log.h"

namespace eng {

// Runs `call`; returns false (after logging) when it threw.
template <typename Call>
bool GuardedCall(Call&& call) {
    try {
        call();
        return true;
    } catch (const std::exception& e) {
        Log::Error(e.what());
    } catch (...) {
        Log::Error("unknown exception in a callback");
    }
    return false;
}

}  // namespace eng
