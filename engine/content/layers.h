#pragma once
// The 32 object layers and their names. The table comes from content/layers.json
// ({"0": "Default", "2": "NoRays", ...}), read on first use; without the file only
// "Default" (0) and "NoRays" (2) have names. The file may also list pairs of layers
// whose objects never collide nor overlap triggers ("neverCollide": [["Garbage", "Car"]]); a
// layer may be paired with itself.
#include <cstdint>
#include <string>

namespace eng {

class Layers {
public:
    static constexpr int kCount = 32;
    // -1 when no layer has that name.
    static int IndexOf(const std::string& name);
    // Empty text for a layer without a name.
    static std::string NameOf(int layer);
    // Bit mask of the named layers; unknown names add nothing.
    static int Named(std::initializer_list<const char*> names);
    // Whether objects of the two layers collide (true unless paired under "neverCollide").
    static bool Collide(int a, int b);
    // Forgets the table, so the next use reads the content folder again.
    static void Reload();
    // Whether the table came whole from the content folder's layers.json (without one, or with
    // one that does not load, only the built-in layers and what was read before the fault exist).
    static bool HasFile();
    // "unknown layer 'Name'", and why when the table is at fault (missing or not loading).
    static std::string UnknownLayerReason(const std::string& name);
};

}  // namespace eng
