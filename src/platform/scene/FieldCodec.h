#pragma once

// How each field type is read from scene data and copied into object copies.
// Included through ClassInfo.h; a new field type adds a FieldCodec specialisation.

#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/scene/Template.h"
#include "platform/scene/Value.h"

#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

namespace cd {

class Component;
class GameObject;
using FieldError = std::optional<std::string>;

// What a field needs from the loader: references by object path, templates by name.
class DecodeContext {
public:
    virtual ~DecodeContext() = default;
    // The object at `path` in the file being loaded ("Canvas/Panel"); null and an
    // error text if there is none.
    virtual GameObject* resolveObject(std::string_view path, std::string& error) = 0;
    virtual std::shared_ptr<const Template> resolveTemplate(std::string_view name, std::string& error) = 0;
};

// Maps objects and components of an original hierarchy to their copies.
class CloneMap {
public:
    virtual ~CloneMap() = default;
    virtual GameObject* map(GameObject* original) const = 0;
    virtual Component* map(Component* original) const = 0;
};

// One field of a component's (or a nested record's) table: how to set it from scene
// data and how to copy it into a copy of the object.
struct FieldInfo {
    std::string name;
    std::string typeName;
    std::function<FieldError(void* target, const Value& value, DecodeContext& context)> decode;
    std::function<void(const void* source, void* target, const CloneMap& map)> copy;
};

namespace detail {
std::string componentTypeName(std::type_index type);
Component* findComponentOfType(GameObject& object, std::type_index type, bool (*matches)(Component*));
FieldError decodeRecord(const std::vector<FieldInfo>& fields, void* target, const Value& value, DecodeContext& context);
void copyRecord(const std::vector<FieldInfo>& fields, const void* source, void* target, const CloneMap& map);
std::string expected(const char* what, const Value& got);
std::optional<float> numberAt(const Value& array, std::size_t index);
} // namespace detail

template <class T>
struct FieldCodec;

// Copies by assignment unless a codec knows better.
template <class T>
struct PlainCopy {
    static void copy(const T& source, T& target, const CloneMap&) { target = source; }
};

template <>
struct FieldCodec<bool> : PlainCopy<bool> {
    static std::string typeName() { return "bool"; }
    static FieldError decode(const Value& v, bool& out, DecodeContext&)
    {
        if (!v.isBool()) return detail::expected("true or false", v);
        out = v.asBool();
        return std::nullopt;
    }
};

template <>
struct FieldCodec<int> : PlainCopy<int> {
    static std::string typeName() { return "int"; }
    static FieldError decode(const Value& v, int& out, DecodeContext&)
    {
        if (!v.isInt()) return detail::expected("a whole number", v);
        const std::int64_t i = v.asInt();
        if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max())
            return "expected a 32-bit whole number, got " + std::to_string(i);
        out = int(i);
        return std::nullopt;
    }
};

template <>
struct FieldCodec<float> : PlainCopy<float> {
    static std::string typeName() { return "float"; }
    static FieldError decode(const Value& v, float& out, DecodeContext&)
    {
        if (!v.isNumber()) return detail::expected("a number", v);
        out = float(v.asNumber());
        return std::nullopt;
    }
};

template <>
struct FieldCodec<std::string> : PlainCopy<std::string> {
    static std::string typeName() { return "text"; }
    static FieldError decode(const Value& v, std::string& out, DecodeContext&)
    {
        if (!v.isString()) return detail::expected("text", v);
        out = v.asString();
        return std::nullopt;
    }
};

// [x, y] / [x, y, z] / [x, y, z, w]: a list of numbers of fixed length.
template <int N>
struct VectorCodec : PlainCopy<glm::vec<N, float>> {
    static FieldError decode(const Value& v, glm::vec<N, float>& out)
    {
        if (!v.isArray() || v.asArray().size() != std::size_t(N))
            return detail::expected(N == 2 ? "a list of 2 numbers" : N == 3 ? "a list of 3 numbers" : "a list of 4 numbers", v);
        for (int i = 0; i < N; ++i) {
            const auto n = detail::numberAt(v, std::size_t(i));
            if (!n) return "item " + std::to_string(i) + " of the list is not a number";
            out[i] = *n;
        }
        return std::nullopt;
    }
};

template <>
struct FieldCodec<Vec2> : VectorCodec<2> {
    static std::string typeName() { return "vec2"; }
    static FieldError decode(const Value& v, Vec2& out, DecodeContext&) { return VectorCodec<2>::decode(v, out); }
};

template <>
struct FieldCodec<Vec3> : VectorCodec<3> {
    static std::string typeName() { return "vec3"; }
    static FieldError decode(const Value& v, Vec3& out, DecodeContext&) { return VectorCodec<3>::decode(v, out); }
};

// Colours: "#RRGGBB", "#RRGGBBAA" or a list of 3 or 4 numbers 0..1.
template <>
struct FieldCodec<Color> : PlainCopy<Color> {
    static std::string typeName() { return "colour"; }
    static FieldError decode(const Value& v, Color& out, DecodeContext&);
};

// Euler angles in degrees, [x, y, z].
template <>
struct FieldCodec<Quat> : PlainCopy<Quat> {
    static std::string typeName() { return "rotation"; }
    static FieldError decode(const Value& v, Quat& out, DecodeContext&)
    {
        Vec3 degrees{};
        if (auto error = VectorCodec<3>::decode(v, degrees)) return error;
        out = fromEulerDegrees(degrees);
        return std::nullopt;
    }
};

// An object by path, or a component by the path of its object; null leaves it empty.
// Copies remap references that point inside the copied hierarchy.
template <class T>
struct FieldCodec<Ref<T>> {
    static std::string typeName()
    {
        if constexpr (std::is_same_v<T, GameObject>)
            return "object";
        else
            return detail::componentTypeName(typeid(T));
    }
    static FieldError decode(const Value& v, Ref<T>& out, DecodeContext& context)
    {
        if (v.isNull()) {
            out = nullptr;
            return std::nullopt;
        }
        if (!v.isString()) return detail::expected("an object path", v);
        std::string error;
        GameObject* object = context.resolveObject(v.asString(), error);
        if (!object) return error;
        if constexpr (std::is_same_v<T, GameObject>) {
            out = object;
        } else {
            Component* c = detail::findComponentOfType(*object, typeid(T), [](Component* x) { return dynamic_cast<T*>(x) != nullptr; });
            if (!c) return "object \"" + v.asString() + "\" has no " + typeName();
            out = static_cast<T*>(c);
        }
        return std::nullopt;
    }
    static void copy(const Ref<T>& source, Ref<T>& target, const CloneMap& map)
    {
        T* original = source.get();
        if constexpr (std::is_same_v<T, GameObject>)
            target = original ? map.map(original) : nullptr;
        else
            target = original ? static_cast<T*>(map.map(static_cast<Component*>(original))) : nullptr;
    }
};

template <>
struct FieldCodec<TemplateRef> : PlainCopy<TemplateRef> {
    static std::string typeName() { return "template"; }
    static FieldError decode(const Value& v, TemplateRef& out, DecodeContext& context)
    {
        if (v.isNull()) {
            out.target = nullptr;
            return std::nullopt;
        }
        if (!v.isString()) return detail::expected("a template name", v);
        std::string error;
        out.target = context.resolveTemplate(v.asString(), error);
        if (!out.target) return error;
        return std::nullopt;
    }
};

template <class E>
struct FieldCodec<std::vector<E>> {
    static std::string typeName() { return "list of " + FieldCodec<E>::typeName(); }
    static FieldError decode(const Value& v, std::vector<E>& out, DecodeContext& context)
    {
        if (!v.isArray()) return detail::expected("a list", v);
        std::vector<E> items(v.asArray().size());
        for (std::size_t i = 0; i < items.size(); ++i)
            if (auto error = FieldCodec<E>::decode(v.asArray()[i], items[i], context))
                return "item " + std::to_string(i) + ": " + *error;
        out = std::move(items);
        return std::nullopt;
    }
    static void copy(const std::vector<E>& source, std::vector<E>& target, const CloneMap& map)
    {
        target.resize(source.size());
        for (std::size_t i = 0; i < source.size(); ++i) FieldCodec<E>::copy(source[i], target[i], map);
    }
};

template <class Owner>
class FieldTableBuilder;

template <class R>
concept RecordWithTable = std::is_class_v<R> && requires(FieldTableBuilder<R>& b) { R::describe(b); };

// A record inside a component (an entry of a list, say) with its own table:
//   struct Sound { std::string name; float volume; static void describe(FieldTableBuilder<Sound>&); };
template <RecordWithTable R>
struct FieldCodec<R> {
    static const std::vector<FieldInfo>& fields()
    {
        static const std::vector<FieldInfo> table = [] {
            std::vector<FieldInfo> f;
            FieldTableBuilder<R> builder(f);
            R::describe(builder);
            return f;
        }();
        return table;
    }
    static std::string typeName() { return "record"; }
    static FieldError decode(const Value& v, R& out, DecodeContext& context) { return detail::decodeRecord(fields(), &out, v, context); }
    static void copy(const R& source, R& target, const CloneMap& map) { detail::copyRecord(fields(), &source, &target, map); }
};

} // namespace cd
