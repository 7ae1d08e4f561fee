#pragma once
// Registers the engine's own loadable components (cameras, UI, animation, ...) in the content
// registry, so that content files can name them. Explicit, like the game's registration;
// calling it again is harmless.
namespace eng {
void RegisterEngineTypes();
}
