/*
 * Turns a std::type_info into text for messages. A process-wide map of registered names is asked
 * first, and a type absent from it falls back to its demangled name. TypeName<T>() goes straight
 * to the demangler, so a registered name does not show there.
 */
#include "engine/core/type_name.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeindex>
#include <unordered_map>

namespace eng {
namespace {

std::unordered_map<std::type_index, std::string>& RegisteredNames() {
    static std::unordered_map<std::type_index, std::string> names;
    return names;
}

}  // namespace

void SetRegisteredTypeName(const std::type_info& type, const std::string& name) {
    RegisteredNames()[std::type_index(type)] = name;
}

std::string RegisteredTypeName(const std::type_info& type) {
    const auto& names = RegisteredNames();
    auto it = names.find(std::type_index(type));
    return it != names.end() ? it->second : DemangledTypeName(type);
}

std::string DemangledTypeName(const std::type_info& type) {
    int status = 0;
    // The demangler returns a malloc'd buffer, hence std::free as the deleter.
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    std::string name = (status == 0 && demangled) ? demangled.get() : type.name();
    const std::string enginePrefix = "eng::";
    // Erases every occurrence, template arguments included: "eng::Ref<eng::Transform>" becomes
    // "Ref<Transform>".
    for (std::size_t at = name.find(enginePrefix); at != std::string::npos; at = name.find(enginePrefix)) {
        name.erase(at, enginePrefix.size());
    }
    return name;
}

}  // namespace eng
