#pragma once
// Registers the engine's components, then every game component and asset type, with its fields and methods, in the engine's
// registry. Registration is explicit (not static initialisers) so that nothing in a static
// library can be dropped by the linker; calling it again is harmless.
void RegisterGameTypes();
