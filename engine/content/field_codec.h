/*
 * Turns one JSON value into one typed field, with the codec picked at compile time from the
 * field's type. A value of the wrong kind fails through the context, so it becomes an exception
 * and not a silent conversion. Lists and optionals hand their content to the codec of the inner
 * type. Assets load at once, while references to scene objects wait in ctx.deferred until the tree
 * exists, or go to ctx.reach when content is only checked. Fields must therefore stay at their
 * address until the deferred work has run.
 */
#pragma once
// How each field type reads its JSON value. Specialise FieldCodec<T> for a new field type.
// Every failure names the place: LoadContext::Fail throws a ContentError.
#include <cmath>
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/content/asset.h"
#include "engine/content/load_context.h"
#include "engine/content/resources.h"
#include "engine/core/enum_names.h"
#include "engine/scene/scene_object.h"

namespace eng {

std::string JsonTypeName(const nlohmann::json& value);
std::string RegisteredTypeNameOf(const std::type_info& type);
// Checks that a template file exists under the content folder.
void CheckTemplateExists(const std::string& path, const LoadContext& ctx);

template <typename T, typename Enable = void>
struct FieldCodec {
    // The condition depends on T, so it fails only when a type without a codec is used; a plain
    // false could stop the build at once.
    static_assert(sizeof(T) == 0, "no FieldCodec for this field type");
};

template <>
struct FieldCodec<bool> {
    static void Load(bool& out, const nlohmann::json& j, LoadContext& ctx) {
        if (!j.is_boolean()) ctx.Fail("expected true or false, found " + JsonTypeName(j));
        out = j.get<bool>();
    }
};

template <typename T>
struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static void Load(T& out, const nlohmann::json& j, LoadContext& ctx) {
        // A number written as 3.0 is stored as floating point and refused here, although its value
        // is whole.
        if (!j.is_number_integer()) ctx.Fail("expected a whole number, found " + JsonTypeName(j));
        constexpr auto kMax = static_cast<std::uint64_t>(std::numeric_limits<T>::max());
        constexpr auto kMin = static_cast<std::int64_t>(std::numeric_limits<T>::min());
        bool fits = false;
        // Non-negative and negative numbers are compared in separate types, so no sign is lost.
        // For an 8-bit unsigned field, 300 fails because 300 <= 255 is false; -1 takes the other
        // branch and fails because -1 >= 0 is false.
        if (j.is_number_unsigned()) {
            fits = j.get<std::uint64_t>() <= kMax;
        } else {
            const auto value = j.get<std::int64_t>();
            fits = value >= kMin && (value < 0 || static_cast<std::uint64_t>(value) <= kMax);
        }
        if (!fits) {
            ctx.Fail("the number " + j.dump() + " is out of the range " +
                     std::to_string(std::numeric_limits<T>::min()) + " to " +
                     std::to_string(std::numeric_limits<T>::max()));
        }
        out = j.get<T>();
    }
};

template <typename T>
struct FieldCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static void Load(T& out, const nlohmann::json& j, LoadContext& ctx) {
        if (!j.is_number()) ctx.Fail("expected a number, found " + JsonTypeName(j));
        out = j.get<T>();
        // The parsed number is held as a double, so 1e39 is valid there but becomes infinity in a
        // float field.
        if (!std::isfinite(out)) ctx.Fail("the number " + j.dump() + " is too large");
    }
};

template <>
struct FieldCodec<std::string> {
    static void Load(std::string& out, const nlohmann::json& j, LoadContext& ctx) {
        if (!j.is_string()) ctx.Fail("expected a string, found " + JsonTypeName(j));
        out = j.get<std::string>();
    }
};

template <glm::length_t N>
struct FieldCodec<glm::vec<N, float, glm::defaultp>> {
    static void Load(glm::vec<N, float, glm::defaultp>& out, const nlohmann::json& j, LoadContext& ctx) {
        if (!j.is_array() || j.size() != static_cast<std::size_t>(N)) {
            ctx.Fail("expected an array of " + std::to_string(N) + " numbers, found " + JsonTypeName(j));
        }
        for (glm::length_t i = 0; i < N; ++i) {
            const auto& element = j[static_cast<std::size_t>(i)];
            if (!element.is_number()) ctx.At(static_cast<std::size_t>(i)).Fail("expected a number");
            out[i] = element.get<float>();
            if (!std::isfinite(out[i])) {
                ctx.At(static_cast<std::size_t>(i)).Fail("the number " + element.dump() + " is too large");
            }
        }
    }
};

// A rotation as [x, y, z, w], normalised; a zero quaternion is refused.
template <>
struct FieldCodec<glm::quat> {
    static void Load(glm::quat& out, const nlohmann::json& j, LoadContext& ctx) {
        glm::vec4 v(0.0f);
        FieldCodec<glm::vec4>::Load(v, j, ctx);
        const float length = glm::length(v);
        if (!(length > 1e-6f)) ctx.Fail("a rotation [x, y, z, w] needs a non-zero length");
        // The JSON order is x, y, z, w, but this constructor takes w first. [0, 0, 0, 2] has
        // length 2 and gives w = 1 with x, y and z at 0, which is no rotation.
        out = glm::quat(v.w / length, v.x / length, v.y / length, v.z / length);
    }
};

// A value that may be absent: null leaves it empty, anything else is a T.
template <typename T>
struct FieldCodec<std::optional<T>> {
    static void Load(std::optional<T>& out, const nlohmann::json& j, LoadContext& ctx) {
        if (j.is_null()) {
            out.reset();
            return;
        }
        // The new T is made inside the optional and loaded in place, so a deferred reference
        // writes to the final storage.
        out.emplace();
        FieldCodec<T>::Load(*out, j, ctx);
    }
};

template <typename E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static void Load(E& out, const nlohmann::json& j, LoadContext& ctx) {
        if (!j.is_string())
            ctx.Fail("expected a member name of " + EnumMemberList<E>() + ", found " + JsonTypeName(j));
        const auto& name = j.get_ref<const std::string&>();
        if (!ParseEnum(name, out)) {
            // Appended piece by piece: g++ 12 at -O2 warns falsely (-Wrestrict) on "'" + name.
            std::string message = "'";
            message.append(name).append("' is not one of ").append(EnumMemberList<E>());
            ctx.Fail(message);
        }
    }
};

template <typename T>
struct FieldCodec<std::vector<T>> {
    static void Load(std::vector<T>& out, const nlohmann::json& j, LoadContext& ctx) {
        if (!j.is_array()) ctx.Fail("expected an array, found " + JsonTypeName(j));
        // Sized first: reference elements are resolved later through their addresses.
        out.clear();
        // Earlier elements are dropped. The list must not be resized again until the deferred work
        // has run, since that could move its elements.
        out.resize(j.size());
        for (std::size_t i = 0; i < j.size(); ++i) {
            // The codec takes a non-const reference, so the context from At needs a name of its
            // own; it adds the index to the place, as in /points/2.
            LoadContext element = ctx.At(i);
            FieldCodec<T>::Load(out[i], j[i], element);
        }
    }
};

template <>
struct FieldCodec<TemplateRef> {
    static void Load(TemplateRef& out, const nlohmann::json& j, LoadContext& ctx) {
        if (j.is_null()) {
            out.path.clear();
            return;
        }
        if (!j.is_string()) ctx.Fail("expected a template file name, found " + JsonTypeName(j));
        CheckTemplateExists(j.get<std::string>(), ctx);
        out.path = j.get<std::string>();
        if (ctx.reach != nullptr) ctx.reach->Template(out.path, ctx);
    }
};

template <typename T>
struct FieldCodec<Ref<T>> {
    static void Load(Ref<T>& out, const nlohmann::json& j, LoadContext& ctx) {
        if (j.is_null()) {
            out.Reset();
            return;
        }
        if (!j.is_string()) ctx.Fail("expected a path, found " + JsonTypeName(j));
        const std::string path = j.get<std::string>();
        if constexpr (std::is_base_of_v<Asset, T>) {
            // Assets need no scene, so they load here even while content is only being checked;
            // the check is told afterwards.
            out = Resources::Load<T>(path, ctx);
            if (ctx.reach != nullptr) ctx.reach->Asset(path, ctx);
        } else if (ctx.reach != nullptr) {
            // A check has no objects to resolve to, so the target is described instead. accepts
            // stays empty for SceneObject and Transform, where the object alone is enough;
            // otherwise the cast also lets classes derived from T pass.
            ReferenceRequest request{path, {}, {}};
            if constexpr (!std::is_same_v<T, SceneObject> && !std::is_same_v<T, Transform>) {
                request.accepts = [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; };
                request.componentName = RegisteredTypeNameOf(typeid(T));
            }
            ctx.reach->Reference(std::move(request), ctx);
        } else {
            // Building a scene reference needs both hooks, so a context that lacks either one
            // refuses it.
            if (!ctx.resolvePath || ctx.deferred == nullptr)
                ctx.Fail("scene references are not allowed here");
            // out is captured by reference and must still exist when this runs. path and ctx are
            // copied, because a nested context may be gone by then and a late failure still has to
            // name its file and place.
            ctx.deferred->push_back([&out, path, ctx] {
                SceneObject* target = ctx.resolvePath(path);
                if (target == nullptr) ctx.Fail("path '" + path + "' resolves to no object");
                if constexpr (std::is_same_v<T, SceneObject>) {
                    out = Ref<SceneObject>(target);
                } else if constexpr (std::is_same_v<T, Transform>) {
                    out = Ref<Transform>(target->transform());
                } else {
                    T* component = target->Find<T>();
                    if (component == nullptr) {
                        ctx.Fail("'" + path + "' has no " + RegisteredTypeNameOf(typeid(T)) + " component");
                    }
                    out = Ref<T>(component);
                }
            });
        }
    }
};

}  // namespace eng
