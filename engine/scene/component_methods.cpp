#include "engine/scene/component_methods.h"

#include <map>
#include <typeindex>
#include <unordered_map>

namespace eng {
namespace {

// Node-based containers: MethodInfo addresses never move.
using Table = std::unordered_map<std::type_index, std::map<std::string, MethodInfo>>;

Table& TheTable() {
    static Table table;
    return table;
}

}  // namespace

void ComponentMethods::Add(std::type_index type, const std::string& name,
                           std::function<void(Component&)> call) {
    TheTable()[type][name] = MethodInfo{name, std::move(call)};
}

const MethodInfo* ComponentMethods::Find(std::type_index type, const std::string& name) {
    const Table& table = TheTable();
    auto methods = table.find(type);
    if (methods == table.end()) return nullptr;
    auto method = methods->second.find(name);
    return method == methods->second.end() ? nullptr : &method->second;
}

}  // namespace eng
