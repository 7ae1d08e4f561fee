#pragma once
// Member names of enumerations, for content loading ("enums load by member name") and for the
// trace ("enums by member name").
//
//   enum class PlotSize { Small, Medium, Big };
//   ENG_ENUM_NAMES(PlotSize, {PlotSize::Small, "Small"}, {PlotSize::Medium, "Medium"},
//                  {PlotSize::Big, "Big"})
//
// The macro goes at namespace scope next to the enumeration (global or any namespace that
// encloses eng).
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace eng {

template <typename E>
struct EnumNames {
    static constexpr bool defined = false;
};

template <typename E>
inline constexpr bool kHasEnumNames = EnumNames<E>::defined;

// The member's name, or its number as text for a value that has no name.
template <typename E>
std::string EnumName(E value) {
    static_assert(kHasEnumNames<E>, "declare the member names with ENG_ENUM_NAMES");
    for (const auto& [member, name] : EnumNames<E>::members) {
        if (member == value) return name;
    }
    return std::to_string(static_cast<long long>(static_cast<std::underlying_type_t<E>>(value)));
}

// True and sets `out` when `name` is a member's name (exact, case-sensitive).
template <typename E>
bool ParseEnum(std::string_view name, E& out) {
    static_assert(kHasEnumNames<E>, "declare the member names with ENG_ENUM_NAMES");
    for (const auto& [member, memberName] : EnumNames<E>::members) {
        if (name == memberName) {
            out = member;
            return true;
        }
    }
    return false;
}

// "A, B, C": for error lines that list what would have been accepted.
template <typename E>
std::string EnumMemberList() {
    std::string list;
    for (const auto& entry : EnumNames<E>::members) {
        if (!list.empty()) list += ", ";
        list += entry.second;
    }
    return list;
}

}  // namespace eng

#define ENG_ENUM_NAMES(E, ...)                                                \
    template <>                                                               \
    struct eng::EnumNames<E> {                                                \
        static constexpr bool defined = true;                                 \
        static constexpr std::pair<E, const char*> members[] = {__VA_ARGS__}; \
    };
