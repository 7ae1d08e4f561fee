#pragma once
// The built-in player of --autoplay: plays levels as a person would, through the screens. On
// each level it taps to start, picks the offered tool through its button, finishes the subtask
// with the pointer where it can play the minigame (garbage: AutoplayBlower; pool: AutoplaySponge,
// tapping the done button should a scrubbed pool stop getting cleaner; car: AutoplayCrane; drunks:
// AutoplayDrunks; hot items: AutoplayHotItems), and claims the win; it runs no debug command. It prints one
// line per level: number, plot, subtasks with their progress (each "played": every minigame takes the
// pointer), stars, game seconds.
//
// It watches the game before every frame and acts on what the screens offer, so it needs no
// knowledge of timings. A level that makes no progress for a long while is reported as stuck, and
// so is a frame whose physics breaks its invariants (FindPhysicsViolation).
#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/autoplay_blower.h"
#include "app/autoplay_crane.h"
#include "app/autoplay_drunks.h"
#include "app/autoplay_hot_items.h"
#include "app/autoplay_sponge.h"
#include "app/tap_injector.h"
#include "game/core/subscription.h"
#include "game/core/tool_type.h"

namespace eng {
class World;
}
class BuildingPlot;
class SubtaskIdentifier;

class AutoplayPlayer {
public:
    // Where to tap a named UI object, if it can be tapped now.
    using TapPointFinder = std::function<std::optional<glm::vec2>(const std::string& objectName)>;
    // The stars the win screen shows.
    using StarsReader = std::function<int()>;

    AutoplayPlayer(int levels, TapPointFinder findTapPoint, StarsReader readStars, std::ostream& out);
    AutoplayPlayer(const AutoplayPlayer&) = delete;
    AutoplayPlayer& operator=(const AutoplayPlayer&) = delete;

    // Acts before frame `frame`; false once every level is played (or the game is stuck).
    bool BeforeFrame(eng::World& world, std::int64_t frame);
    int levelsWon() const { return levelsWon_; }
    bool stuck() const { return stuck_; }

private:
    bool TryTap(eng::World& world, const std::string& objectName, std::int64_t frame);
    void OnToolChanged(ToolType tool) { toolPicked_ = tool; }
    std::string Summary(eng::World& world);
    // Plays the current subtask with the pointer this frame when it can; false otherwise.
    bool PlayWithPointer(eng::World& world, BuildingPlot& plot, std::int64_t frame);

    int levels_;
    TapPointFinder findTapPoint_;
    StarsReader readStars_;
    std::ostream& out_;
    TapInjector taps_;
    std::optional<ToolType> toolPicked_;
    std::int64_t lastAction_ = 0;
    double levelStartTime_ = 0.0;
    bool claimed_ = false;
    int levelAtClaim_ = 0;
    int levelsWon_ = 0;
    bool stuck_ = false;
    AutoplayBlower blower_;
    AutoplaySponge sponge_;
    AutoplayHotItems hotItems_;
    AutoplayCrane crane_;
    AutoplayDrunks drunks_;
    const SubtaskIdentifier* pointerPlayed_ = nullptr;  // the subtask played with the pointer now
    float pointerProgress_ = 0.0f;                      // its progress at the last change
    std::int64_t pointerProgressFrame_ = 0;             // and the frame of that change
    Subscription subscription_;                         // its bus listener, for its whole life
};
