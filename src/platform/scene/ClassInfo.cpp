/*
 * Looks up component classes and their fields and operations by name, and uses those tables to
 * decode, copy and call components without knowing their C++ types. decodeRecord matches the keys
 * of a scene value to a field table and lets each field's own decoder write its member; copyRecord
 * walks the same table to copy. invokeOperation goes from an object's components through the
 * registry to the handlers. Decoding errors travel up as text, each level adding where it
 * happened.
 */
#include "platform/scene/ClassInfo.h"

#include "platform/engine/GameObject.h"

#include <cctype>
#include <cstdio>

namespace cd {

// Null when there is no such field. The pointer goes into the vector, so it holds only until a
// field is added.
const FieldInfo* ClassInfo::field(std::string_view fieldName) const
{
    for (const auto& f : fields)
        if (f.name == fieldName) return &f;
    return nullptr;
}

const OperationInfo* ClassInfo::operation(std::string_view operationName) const
{
    for (const auto& op : operations)
        if (op.name == operationName) return &op;
    return nullptr;
}

const char* argKindName(ArgKind kind)
{
    switch (kind) {
    case ArgKind::None: return "no argument";
    case ArgKind::Int: return "a whole number";
    case ArgKind::Float: return "a number";
    case ArgKind::Text: return "text";
    case ArgKind::Object: return "an object";
    }
    // Reached only by a value outside the enum.
    return "an argument";
}

// Goes by the type held, so a null GameObject pointer still counts as Object.
ArgKind argKindOf(const OperationArg& arg)
{
    if (std::holds_alternative<int>(arg)) return ArgKind::Int;
    if (std::holds_alternative<float>(arg)) return ArgKind::Float;
    if (std::holds_alternative<std::string>(arg)) return ArgKind::Text;
    if (std::holds_alternative<GameObject*>(arg)) return ArgKind::Object;
    return ArgKind::None;
}

// Made on the first call, so it can be used while other static objects are still being set up.
ComponentRegistry& ComponentRegistry::instance()
{
    static ComponentRegistry registry;
    return registry;
}

const ClassInfo* ComponentRegistry::find(std::string_view name) const
{
    for (const auto& c : classes_)
        if (c->name == name) return c.get();
    return nullptr;
}

const ClassInfo* ComponentRegistry::find(std::type_index type) const
{
    for (const auto& c : classes_)
        if (c->type == type) return c.get();
    return nullptr;
}

const ClassInfo& ComponentRegistry::insert(std::unique_ptr<ClassInfo> info)
{
    // The vector may move its pointers as it grows, but the ClassInfo objects stay put, so
    // references given out by add() remain good.
    classes_.push_back(std::move(info));
    return *classes_.back();
}

namespace {

// Kinds must be equal, with no conversion: an Int given to a Float operation does not match.
bool argMatches(ArgKind kind, const OperationArg& arg)
{
    // An argument given to a no-argument handler is ignored.
    return kind == ArgKind::None || kind == argKindOf(arg);
}

} // namespace

bool invokeOperation(GameObject& target, std::string_view operation, const OperationArg& arg)
{
    bool found = false;
    // Handlers may add components to this object; walk a snapshot.
    std::vector<Component*> components;
    for (const auto& c : target.components()) components.push_back(c.get());
    for (Component* c : components) {
        const ClassInfo* info = ComponentRegistry::instance().find(*c);
        const OperationInfo* op = info ? info->operation(operation) : nullptr;
        if (!op || !argMatches(op->arg, arg)) continue;
        found = true;
        // A disabled component is skipped but still counts as found, so the caller does not report
        // a missing operation. An object outside a world has its handlers called regardless.
        if (c->isActiveAndEnabled() || !target.world()) op->invoke(*c, arg);
    }
    return found;
}

namespace detail {

std::string componentTypeName(std::type_index type)
{
    const ClassInfo* info = ComponentRegistry::instance().find(type);
    return info ? info->name : std::string("component");
}

Component* findComponentOfType(GameObject& object, std::type_index, bool (*matches)(Component*))
{
    for (const auto& c : object.components())
        if (matches(c.get())) return c.get();
    return nullptr;
}

std::string expected(const char* what, const Value& got)
{
    return std::string("expected ") + what + ", got " + got.kindName();
}

// The caller must already have checked that the value is an array and the index within it.
std::optional<float> numberAt(const Value& array, std::size_t index)
{
    const Value& item = array.asArray()[index];
    if (!item.isNumber()) return std::nullopt;
    return float(item.asNumber());
}

// Keys missing from the value leave their members as they were. The first error stops the loop,
// with earlier fields already written. Nested records chain their messages, as in: field "a":
// field "b": expected an object.
FieldError decodeRecord(const std::vector<FieldInfo>& fields, void* target, const Value& value, DecodeContext& context)
{
    if (!value.isObject()) return expected("an object", value);
    for (const auto& [key, item] : value.asObject()) {
        const FieldInfo* field = nullptr;
        for (const auto& f : fields)
            if (f.name == key) field = &f;
        if (!field) return "unknown field \"" + key + "\"";
        if (auto error = field->decode(target, item, context)) return "field \"" + key + "\": " + *error;
    }
    return std::nullopt;
}

void copyRecord(const std::vector<FieldInfo>& fields, const void* source, void* target, const CloneMap& map)
{
    for (const auto& f : fields) f.copy(source, target, map);
}

} // namespace detail

namespace {

// "#FF8000" gives 1, 128/255 (about 0.502) and 0, with alpha 1 as there is no fourth pair.
std::optional<Color> parseHexColor(const std::string& text)
{
    if (text.size() != 7 && text.size() != 9) return std::nullopt;
    if (text[0] != '#') return std::nullopt;
    // Checked first because std::stoi would throw on "zz" and accept "+5".
    for (std::size_t i = 1; i < text.size(); ++i)
        if (!std::isxdigit(static_cast<unsigned char>(text[i]))) return std::nullopt;
    auto channel = [&](std::size_t at) { return float(std::stoi(text.substr(at, 2), nullptr, 16)) / 255.0f; };
    return Color{channel(1), channel(3), channel(5), text.size() == 9 ? channel(7) : 1.0f};
}

} // namespace

FieldError FieldCodec<Color>::decode(const Value& v, Color& out, DecodeContext&)
{
    if (v.isString()) {
        const auto color = parseHexColor(v.asString());
        if (!color) return "expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", got \"" + v.asString() + "\"";
        out = *color;
        return std::nullopt;
    }
    if (!v.isArray() || (v.asArray().size() != 3 && v.asArray().size() != 4))
        return detail::expected("a colour \"#RRGGBB\" or a list of 3 or 4 numbers", v);
    // Three numbers leave alpha at 1. List items are taken as they are, neither divided by 255 nor
    // clamped. Filling a local first keeps `out` untouched if a later item is bad.
    Color c{0.0f, 0.0f, 0.0f, 1.0f};
    for (std::size_t i = 0; i < v.asArray().size(); ++i) {
        const auto n = detail::numberAt(v, i);
        if (!n) return "item " + std::to_string(i) + " of the colour is not a number";
        c[int(i)] = *n;
    }
    out = c;
    return std::nullopt;
}

Template::Template(std::string name, std::unique_ptr<GameObject> original) : name_(std::move(name)), original_(std::move(original)) {}
// Defined here, where GameObject is a complete type, as deleting the original requires.
Template::~Template() = default;

} // namespace cd
