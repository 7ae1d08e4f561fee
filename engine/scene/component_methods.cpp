/*
 * Keeps two process-wide tables, one of methods and one of routine factories, each keyed by
 * component type and then by name. Registration writes entries and lookup returns pointers into
 * them, with nullptr for an unknown type or name.
 */
#include "engine/scene/component_methods.h"

#include <map>
#include <typeindex>
#include <unordered_map>

namespace eng {
namespace {

// Node-based containers: MethodInfo addresses never move.
using Table = std::unordered_map<std::type_index, std::map<std::string, MethodInfo>>;

// A function-local static is built on first use, so registration from another file's static
// initialiser finds a constructed table.
Table& TheTable() {
    static Table table;
    return table;
}

using RoutineTable = std::unordered_map<std::type_index, std::map<std::string, RoutineInfo>>;

RoutineTable& TheRoutines() {
    static RoutineTable table;
    return table;
}

}  // namespace

void ComponentMethods::Add(std::type_index type, const std::string& name,
                           std::function<void(Component&)> call) {
    // Registering a name again assigns into the existing entry, so pointers already handed out see
    // the new callable.
    TheTable()[type][name] = MethodInfo{name, std::move(call)};
}

const MethodInfo* ComponentMethods::Find(std::type_index type, const std::string& name) {
    const Table& table = TheTable();
    // Uses find rather than operator[], so a failed lookup adds no empty entry. Base types are not
    // searched.
    auto methods = table.find(type);
    if (methods == table.end()) return nullptr;
    auto method = methods->second.find(name);
    return method == methods->second.end() ? nullptr : &method->second;
}

void ComponentMethods::AddRoutine(std::type_index type, const std::string& name,
                                  std::function<std::unique_ptr<Routine>(Component&)> make) {
    TheRoutines()[type][name] = RoutineInfo{name, std::move(make)};
}

const RoutineInfo* ComponentMethods::FindRoutine(std::type_index type, const std::string& name) {
    const RoutineTable& table = TheRoutines();
    auto routines = table.find(type);
    if (routines == table.end()) return nullptr;
    auto routine = routines->second.find(name);
    return routine == routines->second.end() ? nullptr : &routine->second;
}

}  // namespace eng
