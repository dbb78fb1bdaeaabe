/*
 * Looks up members of object values and words each kind for messages.
 */
#include "platform/scene/Value.h"

namespace cd {

const Value* Value::member(std::string_view key) const
{
    if (!isObject()) return nullptr;
    // A linear scan; the returned pointer is good only while this object stays unchanged and
    // alive.
    for (const auto& [name, value] : asObject())
        if (name == key) return &value;
    return nullptr;
}

const char* Value::kindName(Kind kind)
{
    switch (kind) {
    case Kind::Null: return "null";
    case Kind::Bool: return "true or false";
    case Kind::Int: return "a whole number";
    case Kind::Float: return "a number";
    case Kind::String: return "text";
    case Kind::Array: return "a list";
    case Kind::Object: return "an object";
    }
    return "a value";
}

} // namespace cd
