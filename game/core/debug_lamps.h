#pragma once
// Lamps of the developers' overlay that gameplay code lights without knowing the overlay: the
// interface installs what each lamp does when its types are registered, and a lamp with nothing
// installed (a build without the interface) does nothing.

namespace DebugLamps {

// Green while the drunks' drag input is enabled, red while not.
inline void (*ShowDrunksInput)(bool enabled) = nullptr;

}  // namespace DebugLamps
