#pragma once
// Readable C++ type names for error messages ("empty reference to Spinner").
#include <string>
#include <typeinfo>

namespace eng {

// Demangled name without namespaces of the engine ("eng::Transform" reads "Transform").
std::string DemangledTypeName(const std::type_info& type);

// The name a type goes by in content and logs: the one it was registered under (the content
// registry sets it), else its demangled name.
void SetRegisteredTypeName(const std::type_info& type, const std::string& name);
std::string RegisteredTypeName(const std::type_info& type);

template <typename T>
std::string TypeName() {
    return DemangledTypeName(typeid(T));
}

}  // namespace eng
