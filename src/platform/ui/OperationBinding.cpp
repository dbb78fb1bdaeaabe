/*
 * Loads, copies and runs bindings that call a named operation on an object. decode checks a
 * binding against the operations declared by the target's components, so a wrong name or argument
 * kind is reported at load. copy redirects object references when objects are cloned. invoke turns
 * the stored argument into an OperationArg and passes it on, checking again that the objects still
 * exist, since they may have gone since loading.
 */
#include "platform/ui/OperationBinding.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"

#include <limits>

namespace cd {

namespace {

std::string quoted(std::string_view s) { return "\"" + std::string(s) + "\""; }

// Every argument kind the named operation accepts on some component of `target`, and
// the names of all operations there (for the message when there is none).
void declaredKinds(const GameObject& target, std::string_view operation, std::vector<ArgKind>& kinds, std::string& available)
{
    for (const auto& c : target.components()) {
        const ClassInfo* info = ComponentRegistry::instance().find(*c);
        // Components without registered class info cannot declare operations, so they add nothing
        // to either list.
        if (!info) continue;
        for (const auto& op : info->operations) {
            // Several components may declare the same operation with different argument kinds, so
            // all kinds are gathered instead of stopping at the first.
            if (op.name == operation) kinds.push_back(op.arg);
            available += (available.empty() ? "" : ", ") + info->name + "." + op.name;
        }
    }
}

bool declares(const std::vector<ArgKind>& kinds, ArgKind kind)
{
    for (ArgKind k : kinds)
        if (k == kind) return true;
    return false;
}

std::string kindList(const std::vector<ArgKind>& kinds)
{
    std::string out;
    for (std::size_t i = 0; i < kinds.size(); ++i) out += (i ? " or " : "") + std::string(argKindName(kinds[i]));
    return out;
}

} // namespace

FieldError FieldCodec<OperationBinding>::decode(const Value& v, OperationBinding& out, DecodeContext& context)
{
    if (!v.isObject()) return detail::expected("a binding {\"target\", \"operation\", \"argument\"}", v);
    // Unknown keys are refused, so a misspelt "argument" is reported rather than taken as a
    // missing one.
    for (const auto& [key, item] : v.asObject())
        if (key != "target" && key != "operation" && key != "argument")
            return "unknown key " + quoted(key) + " (a binding has \"target\", \"operation\" and \"argument\")";

    const Value* targetValue = v.member("target");
    if (!targetValue || !targetValue->isString()) return "a binding needs \"target\": the path of an object";
    const Value* operationValue = v.member("operation");
    if (!operationValue || !operationValue->isString() || operationValue->asString().empty())
        return "a binding needs \"operation\": the name of an operation";

    const std::string& path = targetValue->asString();
    const std::string& operation = operationValue->asString();
    std::string error;
    GameObject* target = context.resolveObject(path, error);
    if (!target) return "\"target\": " + error;

    std::vector<ArgKind> kinds;
    std::string available;
    declaredKinds(*target, operation, kinds, available);
    if (kinds.empty())
        return "no component of " + quoted(path) + " has an operation " + quoted(operation) +
               (available.empty() ? " (it has no operations)" : " (it has " + available + ")");

    OperationBinding made;
    made.target = target;
    made.operation = operation;
    const Value* arg = v.member("argument");
    // Shared start of the two argument errors, for example: operation "StartLevel" of
    // "Canvas/Panel" takes, followed by the accepted kinds.
    const std::string what = "operation " + quoted(operation) + " of " + quoted(path) + " takes " + kindList(kinds);
    if (!arg || arg->isNull()) {
        // A missing or null argument is fine only if some component declares the operation without
        // one.
        if (!declares(kinds, ArgKind::None)) return what + ", but the binding gives no \"argument\"";
    } else if (arg->isInt() && declares(kinds, ArgKind::Int)) {
        // The value is range-checked before narrowing to int: 3000000000 is an error instead of
        // wrapping to another number.
        const auto i = arg->asInt();
        if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max()) return "\"argument\": " + std::to_string(i) + " is out of range";
        made.argument = int(i);
    } else if (arg->isNumber() && declares(kinds, ArgKind::Float)) {
        made.argument = float(arg->asNumber());
    } else if (arg->isString() && declares(kinds, ArgKind::Text)) {
        made.argument = arg->asString();
    } else if (arg->isString() && declares(kinds, ArgKind::Object)) {
        // Text was tested first, so a string counts as an object path only when no component takes
        // the operation with text.
        GameObject* object = context.resolveObject(arg->asString(), error);
        if (!object) return "\"argument\": " + error;
        made.argument = Ref<GameObject>(object);
    } else {
        return what + ", got " + arg->kindName();
    }
    // Written only after every check has passed; a failed decode leaves the caller's binding
    // untouched.
    out = std::move(made);
    return std::nullopt;
}

void FieldCodec<OperationBinding>::copy(const OperationBinding& source, OperationBinding& target, const CloneMap& map)
{
    target.operation = source.operation;
    // Goes through the clone map so that a copied binding can refer to the copied object instead
    // of the source's; an empty reference stays empty without asking the map.
    target.target = source.target ? map.map(source.target.get()) : nullptr;
    // An object argument needs the same mapping as the target. The other kinds are plain values
    // and are copied as they are.
    if (const auto* object = std::get_if<Ref<GameObject>>(&source.argument))
        target.argument = Ref<GameObject>(object->get() ? map.map(object->get()) : nullptr);
    else
        target.argument = source.argument;
}

bool OperationBinding::invoke(Log& log, std::string_view source) const
{
    GameObject* object = target.get();
    if (!object) {
        log.warning(std::string(source) + ": the target of " + quoted(operation) + " is gone");
        return false;
    }
    OperationArg arg;
    // The case numbers follow the order of alternatives in Argument: 1 int, 2 float, 3 string, 4
    // object. Reordering the variant without changing them makes std::get throw. Index 0, no
    // argument, leaves arg as constructed.
    switch (argument.index()) {
    case 1: arg = std::get<int>(argument); break;
    case 2: arg = std::get<float>(argument); break;
    case 3: arg = std::get<std::string>(argument); break;
    case 4:
        // The call is dropped when the object has gone, so the handler is not run with a null
        // object in its place.
        if (!std::get<Ref<GameObject>>(argument)) {
            log.warning(std::string(source) + ": the object argument of " + quoted(operation) + " is gone");
            return false;
        }
        arg = std::get<Ref<GameObject>>(argument).get();
        break;
    default: break;
    }
    if (invokeOperation(*object, operation, arg)) return true;
    log.warning(std::string(source) + ": no component of " + quoted(object->name()) + " took " + quoted(operation));
    return false;
}

void invokeAll(const std::vector<OperationBinding>& bindings, Log& log, std::string_view source)
{
    // A handler may change the list (a button rebinding itself): walk a copy.
    const std::vector<OperationBinding> snapshot = bindings;
    // Results are ignored on purpose of order: a binding that returns false has logged its
    // warning, and the ones after it still run.
    for (const auto& b : snapshot) b.invoke(log, source);
}

} // namespace cd
