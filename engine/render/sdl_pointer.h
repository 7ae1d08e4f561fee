#pragma once
// Where a point of an SDL window lands on the game's screen.
#include <glm/glm.hpp>

struct SDL_Window;

namespace eng {

// A point in the window's units (origin top left) as screen pixels (origin bottom left) of a
// screen `screen` pixels large shown at `viewport` (x, y from the drawable's bottom left,
// width, height in drawable pixels), high-DPI scaling included.
glm::vec2 WindowUnitsToScreen(glm::vec2 windowPoint, SDL_Window* window, glm::ivec2 screen,
                              glm::ivec4 viewport);

}  // namespace eng
