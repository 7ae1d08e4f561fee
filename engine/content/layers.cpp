/*
 * Keeps one process-wide table of layer names and collision masks, filled by the first query that
 * needs it. Lookups by name or number and collision tests go through TheTable(), which sets
 * built-in defaults and then lays layers.json over them. A fault in the file throws ContentError
 * to that first reader only; later readers get the defaults plus whatever was read before the
 * fault, until Reload() clears the loaded flag.
 */
#include "engine/content/layers.h"

#include <array>

#include "engine/content/content_error.h"
#include "engine/content/resources.h"
#include "engine/core/log.h"

namespace eng {
namespace {

struct Table {
    bool loaded = false;
    bool fromFile = false;  // read whole from the content folder's layers.json
    std::array<std::string, Layers::kCount> names;
    // Kept symmetric, since Collide(a, b) looks only at row a.
    std::array<std::uint32_t, Layers::kCount> collidesWith;  // bit n: collides with layer n
};

// "neverCollide": [["A", "B"], ...], read once the names are known.
void ReadNeverCollide(Table& table, const nlohmann::json& pairs, LoadContext& ctx) {
    if (!pairs.is_array()) ctx.Fail("expected an array of pairs of layer names");
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        LoadContext at = ctx.At(std::to_string(i));
        const nlohmann::json& pair = pairs[i];
        if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string() || !pair[1].is_string())
            at.Fail("a pair is two layer names");
        int layers[2] = {-1, -1};
        for (int k = 0; k < 2; ++k) {
            const std::string name = pair[static_cast<std::size_t>(k)].get<std::string>();
            for (int l = 0; l < Layers::kCount; ++l) {
                // Layers without a name hold empty text, so an empty name must not match or it
                // would pick one of them.
                if (!name.empty() && table.names[static_cast<std::size_t>(l)] == name) layers[k] = l;
            }
            if (layers[k] < 0) at.At(std::to_string(k)).Fail("no layer is named '" + name + "'");
        }
        // Clears the bit in both rows: for layers 3 and 5, row 3 loses bit 5 (0x20) and row 5
        // loses bit 3 (0x08). A layer paired with itself clears the same bit twice, which changes
        // nothing more.
        table.collidesWith[static_cast<std::size_t>(layers[0])] &= ~(1u << layers[1]);
        table.collidesWith[static_cast<std::size_t>(layers[1])] &= ~(1u << layers[0]);
    }
}

// Separate from TheTable() so that Reload() can reach the flag without setting off a read.
Table& RawTable() {
    static Table table;
    return table;
}

Table& TheTable() {
    Table& table = RawTable();
    if (!table.loaded) {
        // Set before the file is read: if a fault throws below, the next call returns the partial
        // table instead of reading and throwing again. Collide() depends on this in its catch
        // block.
        table.loaded = true;
        table.fromFile = false;
        table.names = {};
        table.collidesWith.fill(~0u);
        table.names[0] = "Default";
        table.names[2] = "NoRays";
        if (Resources::Exists("layers.json")) {
            const nlohmann::json j = Resources::ParseFile("layers.json");
            LoadContext ctx{"layers.json", "", nullptr, nullptr};
            if (!j.is_object()) ctx.Fail("expected an object of layer numbers to names");
            for (const auto& [key, value] : j.items()) {
                // Skipped here because its pairs refer to names, which must all be in the table
                // first.
                if (key == "neverCollide") continue;
                LoadContext at = ctx.At(key);
                int index = -1;
                // std::stoi throws for text that is no number and for one too large for int; both
                // become a ContentError at this key.
                try {
                    index = std::stoi(key);
                } catch (const std::exception&) {
                    at.Fail("layer numbers go from 0 to 31");
                }
                if (index < 0 || index >= Layers::kCount) at.Fail("layer numbers go from 0 to 31");
                if (!value.is_string()) at.Fail("a layer name is a string");
                table.names[static_cast<std::size_t>(index)] = value.get<std::string>();
            }
            if (j.contains("neverCollide")) {
                LoadContext at = ctx.At("neverCollide");
                ReadNeverCollide(table, j["neverCollide"], at);
            }
            // Reached only when nothing above threw, so a partly read file leaves it false.
            table.fromFile = true;
        }
    }
    return table;
}

}  // namespace

int Layers::IndexOf(const std::string& name) {
    const Table& table = TheTable();
    for (int i = 0; i < kCount; ++i) {
        if (!name.empty() && table.names[static_cast<std::size_t>(i)] == name) return i;
    }
    return -1;
}

std::string Layers::NameOf(int layer) {
    if (layer < 0 || layer >= kCount) return {};
    return TheTable().names[static_cast<std::size_t>(layer)];
}

// With the built-in names, {"Default", "NoRays"} gives 1 | 4 = 5.
int Layers::Named(std::initializer_list<const char*> names) {
    int mask = 0;
    for (const char* name : names) {
        const int layer = IndexOf(name);
        if (layer >= 0) mask |= 1 << layer;
    }
    return mask;
}

bool Layers::Collide(int a, int b) {
    // Numbers outside 0 to 31 have no row or bit, so they count as colliding and the table is not
    // touched.
    if (a < 0 || a >= kCount || b < 0 || b >= kCount) return true;
    // Asked by physics in the middle of its step, where nothing may throw: a bad table is
    // reported here when this is its first reader, and what was read of it holds.
    try {
        return ((TheTable().collidesWith[static_cast<std::size_t>(a)] >> b) & 1u) != 0;
    } catch (const ContentError& e) {
        Log::Error(e.what());
        return ((TheTable().collidesWith[static_cast<std::size_t>(a)] >> b) & 1u) != 0;
    }
}

// Forgets the table without reading it: the next reader reads the file (and meets its faults).
void Layers::Reload() { RawTable().loaded = false; }

bool Layers::HasFile() { return TheTable().fromFile; }

std::string Layers::UnknownLayerReason(const std::string& name) {
    std::string reason = "unknown layer '" + name + "'";
    // False here means the file is absent or its read stopped at a fault; whether it exists tells
    // the two apart.
    if (HasFile()) return reason;
    return reason + (Resources::Exists("layers.json") ? ": layers.json does not load"
                                                      : ": the content folder has no layers.json");
}

}  // namespace eng
