#pragma once
// Named methods of component types: `void()` members that scheduled calls
// (Component::ScheduleCall), animation events and content callbacks reach by name. The content
// registry fills the table when a type registers its methods (Registry's TypeBuilder::Method);
// the scene only looks them up.
//
// Named routines likewise: members that make a fresh Routine, which Component::StartRoutine
// (by name) starts (TypeBuilder::Routine registers them).
#include <functional>
#include <memory>
#include <string>
#include <typeindex>

namespace eng {

class Component;

struct MethodInfo {
    std::string name;
    std::function<void(Component&)> call;
};

class Routine;

struct RoutineInfo {
    std::string name;
    std::function<std::unique_ptr<Routine>(Component&)> make;
};

class ComponentMethods {
public:
    // A later registration of the same name replaces the earlier one.
    static void Add(std::type_index type, const std::string& name, std::function<void(Component&)> call);
    // The method registered for exactly this type under `name`, or nullptr. The pointer stays
    // valid for the life of the process.
    static const MethodInfo* Find(std::type_index type, const std::string& name);

    static void AddRoutine(std::type_index type, const std::string& name,
                           std::function<std::unique_ptr<Routine>(Component&)> make);
    static const RoutineInfo* FindRoutine(std::type_index type, const std::string& name);
};

}  // namespace eng
