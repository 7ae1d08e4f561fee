/*
 * Keeps the table of loadable types that content reading looks up by JSON name or by C++ type, and
 * words the messages for numbers out of range. Registry owns each TypeInfo through its name map,
 * while the type map only points at the same entries. Methods are looked up in ComponentMethods
 * instead.
 */
#include "engine/content/registry.h"

#include <cmath>
#include <cstdio>

#include "engine/core/type_name.h"

namespace eng {
namespace {

// Whole numbers in full (1000000), others in the shortest of a few digits (0.25, 1e+30).
std::string NumberText(double value) {
    char text[32];
    // The limit keeps the text to 15 digits and a sign, well inside the buffer. Infinity and NaN
    // fail the test and print through %g.
    if (std::fabs(value) < 1e15 && value == std::floor(value)) {
        std::snprintf(text, sizeof text, "%.0f", value);
    } else {
        std::snprintf(text, sizeof text, "%.6g", value);
    }
    return text;
}

}  // namespace

// A minimum of 0 with no maximum gives "at least 0"; Between(0, 1) gives "from 0 to 1".
std::string FieldRange::Describe() const {
    const bool bounded = std::isfinite(max);
    if (minExcluded) {
        return "more than " + NumberText(min) + (bounded ? " and at most " + NumberText(max) : "");
    }
    if (!std::isfinite(min)) return "at most " + NumberText(max);
    return bounded ? "from " + NumberText(min) + " to " + NumberText(max) : "at least " + NumberText(min);
}

void content_detail::FailRange(double value, const FieldRange& range, const LoadContext& ctx) {
    ctx.Fail("must be " + range.Describe() + ", found " + NumberText(value));
}

// The pointer leads into the `fields` vector, so registering another field may invalidate it.
const FieldInfo* TypeInfo::FindField(const std::string& fieldName) const {
    for (const auto& field : fields) {
        if (field.name == fieldName) return &field;
    }
    return nullptr;
}

const MethodInfo* TypeInfo::FindMethod(const std::string& methodName) const {
    return ComponentMethods::Find(type, methodName);
}

// Built on first call, so registrations run during static initialisation find it ready whatever
// their order.
Registry& Registry::Instance() {
    static Registry registry;
    return registry;
}

// A name already present returns its existing entry, ignoring the other arguments.
TypeInfo& Registry::Add(const std::string& name, const std::type_info& type, bool isAsset) {
    auto& slot = byName_[name];
    if (!slot) {
        slot = std::make_unique<TypeInfo>();
        slot->name = name;
        slot->type = type;
        slot->isAsset = isAsset;
        byType_[std::type_index(type)] = slot.get();
        SetRegisteredTypeName(type, name);
    }
    return *slot;
}

const TypeInfo* Registry::Find(const std::string& name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second.get();
}

const TypeInfo* Registry::Find(const std::type_info& type) const {
    auto it = byType_.find(std::type_index(type));
    return it == byType_.end() ? nullptr : it->second;
}

const MethodInfo* Registry::FindMethod(const std::type_info& type, const std::string& method) const {
    return ComponentMethods::Find(type, method);
}

std::string Registry::TypeNameOf(const std::type_info& type) const { return RegisteredTypeName(type); }

}  // namespace eng
