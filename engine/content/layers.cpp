#include "engine/content/layers.h"

#include <array>

#include "engine/content/resources.h"

namespace eng {
namespace {

struct Table {
    bool loaded = false;
    std::array<std::string, Layers::kCount> names;
};

Table& TheTable() {
    static Table table;
    if (!table.loaded) {
        table.loaded = true;
        table.names = {};
        table.names[0] = "Default";
        table.names[2] = "Ignore Raycast";
        if (Resources::Exists("layers.json")) {
            const nlohmann::json j = Resources::ParseFile("layers.json");
            LoadContext ctx{"layers.json", "", nullptr, nullptr};
            if (!j.is_object()) ctx.Fail("expected an object of layer numbers to names");
            for (const auto& [key, value] : j.items()) {
                LoadContext at = ctx.At(key);
                int index = -1;
                try {
                    index = std::stoi(key);
                } catch (const std::exception&) {
                    at.Fail("layer numbers go from 0 to 31");
                }
                if (index < 0 || index >= Layers::kCount) at.Fail("layer numbers go from 0 to 31");
                if (!value.is_string()) at.Fail("a layer name is a string");
                table.names[static_cast<std::size_t>(index)] = value.get<std::string>();
            }
        }
    }
    return table;
}

}  // namespace

int Layers::NameToLayer(const std::string& name) {
    const Table& table = TheTable();
    for (int i = 0; i < kCount; ++i) {
        if (!name.empty() && table.names[static_cast<std::size_t>(i)] == name) return i;
    }
    return -1;
}

std::string Layers::LayerToName(int layer) {
    if (layer < 0 || layer >= kCount) return {};
    return TheTable().names[static_cast<std::size_t>(layer)];
}

int Layers::GetMask(std::initializer_list<const char*> names) {
    int mask = 0;
    for (const char* name : names) {
        const int layer = NameToLayer(name);
        if (layer >= 0) mask |= 1 << layer;
    }
    return mask;
}

void Layers::Reload() { TheTable().loaded = false; }

}  // namespace eng
