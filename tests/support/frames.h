#pragma once
// Running a world's frames headless, as tidyplot does: each frame 1/60 s of real time.
#include "engine/scene/world.h"

namespace testing_support {

inline void RunFrames(eng::World& world, int frames) {
    for (int i = 0; i < frames; ++i) world.Frame(eng::World::kHeadlessFrameTime);
}

// The frames that make up `seconds`, rounded to the nearest frame.
inline void RunSeconds(eng::World& world, float seconds) {
    RunFrames(world, static_cast<int>(seconds * 60.0f + 0.5f));
}

}  // namespace testing_support
