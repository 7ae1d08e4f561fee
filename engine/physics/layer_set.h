#pragma once
// Layer masks: one bit per object layer (0-31), as ray casts and box casts take them.
//
// Layer names come from content/layers.json (engine/content/layers.h). In content a mask is
// written as a number (the bits) or as a list of layer names: "layerMask": ["Default", "Ground"].
#include <string>

#include "engine/content/field_codec.h"
#include "engine/content/layers.h"

namespace eng {

struct LayerSet {
    int value = 0;

    LayerSet() = default;
    LayerSet(int bits) : value(bits) {}     // NOLINT(google-explicit-constructor): a mask is its bits
    operator int() const { return value; }  // NOLINT(google-explicit-constructor)

    bool Contains(int layer) const {
        return layer >= 0 && layer < Layers::kCount && (value >> layer & 1) != 0;
    }

    // Bits of the named layers; a name without a layer adds nothing (as Layers::Named).
    template <typename... Names>
    static int Named(const Names&... names) {
        int mask = 0;
        (AddLayer(mask, std::string(names)), ...);
        return mask;
    }
    static int IndexOf(const std::string& name) { return Layers::IndexOf(name); }
    static std::string NameOf(int layer) { return Layers::NameOf(layer); }

private:
    static void AddLayer(int& mask, const std::string& name) {
        const int layer = Layers::IndexOf(name);
        if (layer >= 0) mask |= 1 << layer;
    }
};

// A content mask: bits, or names of layers (an unknown name is refused, unlike Named: a typo
// in a level file should not silently cast against nothing).
template <>
struct FieldCodec<LayerSet> {
    static void Load(LayerSet& out, const nlohmann::json& j, LoadContext& ctx) {
        if (j.is_number_integer()) {
            out.value = static_cast<int>(j.get<long long>());
            return;
        }
        if (!j.is_array())
            ctx.Fail("expected a layer mask (a number or a list of layer names), found " + JsonTypeName(j));
        int mask = 0;
        for (std::size_t i = 0; i < j.size(); ++i) {
            LoadContext at = ctx.At(i);
            if (!j[i].is_string()) at.Fail("expected a layer name, found " + JsonTypeName(j[i]));
            const int layer = Layers::IndexOf(j[i].get<std::string>());
            if (layer < 0) at.Fail(Layers::UnknownLayerReason(j[i].get<std::string>()));
            mask |= 1 << layer;
        }
        out.value = mask;
    }
};

}  // namespace eng
