#pragma once
// A tap as a finger makes it: down before one frame, up at the same point before the next, so
// a button sees a press and a release over itself.
#include <cstdint>
#include <glm/glm.hpp>
#include <utility>
#include <vector>

#include "engine/input/input.h"

class TapInjector {
public:
    // Queues the press for the frame about to run (`frame`) and its release for the next.
    void Tap(eng::Input& input, glm::vec2 at, std::int64_t frame) {
        input.QueuePointer(eng::Input::PointerEvent::Down, at);
        releases_.emplace_back(frame + 1, at);
    }
    // Call before each frame: queues the releases due then.
    void BeforeFrame(eng::Input& input, std::int64_t frame) {
        for (auto it = releases_.begin(); it != releases_.end();) {
            if (it->first == frame) {
                input.QueuePointer(eng::Input::PointerEvent::Up, it->second);
                it = releases_.erase(it);
            } else {
                ++it;
            }
        }
    }
    bool pending() const { return !releases_.empty(); }

private:
    std::vector<std::pair<std::int64_t, glm::vec2>> releases_;
};
