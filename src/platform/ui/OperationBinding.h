#pragma once

#include "platform/engine/Ref.h"
#include "platform/scene/ClassInfo.h"

#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace cd {

class Log;

// "Call this operation on that object": one entry of a button's onClick or of a back
// binding. In scene data:
//   {"target": "Canvas/Panel/Thing", "operation": "StartLevel", "argument": 3}
// The argument is optional: a whole number, a number, text, or an object path (for an
// operation taking an object). The loader checks that some component of the target
// declares the operation with an argument of that kind, so a typo fails the load.
struct OperationBinding {
    using Argument = std::variant<std::monostate, int, float, std::string, Ref<GameObject>>;

    Ref<GameObject> target;
    std::string operation;
    Argument argument;

    // Calls it. False, with a warning naming `source`, if the target is gone or none of
    // its components took the call.
    bool invoke(Log& log, std::string_view source) const;
};

// Calls each binding in order.
void invokeAll(const std::vector<OperationBinding>& bindings, Log& log, std::string_view source);

template <>
struct FieldCodec<OperationBinding> {
    static std::string typeName() { return "binding"; }
    static FieldError decode(const Value& v, OperationBinding& out, DecodeContext& context);
    static void copy(const OperationBinding& source, OperationBinding& target, const CloneMap& map);
};

} // namespace cd
