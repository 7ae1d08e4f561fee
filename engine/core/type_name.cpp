#include "engine/core/type_name.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace eng {

std::string DemangledTypeName(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    std::string name = (status == 0 && demangled) ? demangled.get() : type.name();
    const std::string enginePrefix = "eng::";
    for (std::size_t at = name.find(enginePrefix); at != std::string::npos; at = name.find(enginePrefix)) {
        name.erase(at, enginePrefix.size());
    }
    return name;
}

}  // namespace eng
