#pragma once

#include "platform/engine/Component.h"
#include "platform/scene/FieldCodec.h"
#include "platform/scene/Value.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <variant>
#include <vector>

namespace cd {

class GameObject;
class DecodeContext;
class CloneMap;

// An error text, or nothing when all went well.
using FieldError = std::optional<std::string>;

// The argument an operation takes, if any. Buttons and animation events pass it.
enum class ArgKind { None, Int, Float, Text, Object };
using OperationArg = std::variant<std::monostate, int, float, std::string, GameObject*>;

struct OperationInfo {
    std::string name;
    ArgKind arg = ArgKind::None;
    std::function<void(Component& target, const OperationArg& arg)> invoke;
};

// A component class as the scene loader, the copier and the event dispatch see it.
class ClassInfo {
public:
    std::string name;
    std::type_index type = typeid(void);
    // Start steps of one batch run in increasing order of this; equal orders keep
    // creation order.
    int startOrder = 0;
    std::function<std::unique_ptr<Component>()> create;
    std::vector<FieldInfo> fields;
    std::vector<OperationInfo> operations;

    const FieldInfo* field(std::string_view fieldName) const;
    const OperationInfo* operation(std::string_view operationName) const;
};

const char* argKindName(ArgKind kind);
// The kind of argument a value carries (None for an empty one).
ArgKind argKindOf(const OperationArg& arg);


// Builds a table of fields, for a component class or for a record inside one.
template <class Owner>
class FieldTableBuilder {
public:
    explicit FieldTableBuilder(std::vector<FieldInfo>& fields) : fields_(fields) {}

    template <class M>
    FieldTableBuilder& field(std::string name, M Owner::*member)
    {
        fields_.push_back(FieldInfo{
            std::move(name), FieldCodec<M>::typeName(),
            [member](void* target, const Value& value, DecodeContext& context) {
                return FieldCodec<M>::decode(value, static_cast<Owner*>(target)->*member, context);
            },
            [member](const void* source, void* target, const CloneMap& map) {
                FieldCodec<M>::copy(static_cast<const Owner*>(source)->*member, static_cast<Owner*>(target)->*member, map);
            }});
        return *this;
    }

private:
    std::vector<FieldInfo>& fields_;
};

// The table a component class declares in `static void describe(ClassBuilder<T>&)`.
template <class T>
class ClassBuilder : public FieldTableBuilder<T> {
public:
    explicit ClassBuilder(ClassInfo& info) : FieldTableBuilder<T>(info.fields), info_(info) {}

    template <class M>
    ClassBuilder& field(std::string name, M T::*member)
    {
        FieldTableBuilder<T>::field(std::move(name), member);
        return *this;
    }
    ClassBuilder& operation(std::string name, void (T::*fn)())
    {
        info_.operations.push_back({std::move(name), ArgKind::None,
                                    [fn](Component& c, const OperationArg&) { (static_cast<T&>(c).*fn)(); }});
        return *this;
    }
    template <class A>
    ClassBuilder& operation(std::string name, void (T::*fn)(A))
    {
        using Arg = std::remove_cvref_t<std::remove_pointer_t<A>>;
        constexpr ArgKind kind = std::is_same_v<Arg, int>           ? ArgKind::Int
                                 : std::is_same_v<Arg, float>       ? ArgKind::Float
                                 : std::is_same_v<Arg, std::string> ? ArgKind::Text
                                                                    : ArgKind::Object;
        static_assert(kind != ArgKind::Object || std::is_same_v<Arg, GameObject>,
                      "operations take no argument, or one int, float, text or GameObject*");
        info_.operations.push_back({std::move(name), kind, [fn](Component& c, const OperationArg& arg) {
                                        if constexpr (kind == ArgKind::Object)
                                            (static_cast<T&>(c).*fn)(std::get<GameObject*>(arg));
                                        else
                                            (static_cast<T&>(c).*fn)(std::get<Arg>(arg));
                                    }});
        return *this;
    }
    ClassBuilder& startOrder(int order)
    {
        info_.startOrder = order;
        return *this;
    }

private:
    ClassInfo& info_;
};

// Every component class the scene files may name. Filled at start-up by each module's
// register function; lookups by name (scene files) and by C++ type (copies).
class ComponentRegistry {
public:
    static ComponentRegistry& instance();

    // Registers T under `name`, with the table from T::describe if T declares one.
    // Registering the same class again is harmless.
    template <class T>
    const ClassInfo& add(std::string name)
    {
        if (const ClassInfo* existing = find(std::type_index(typeid(T)))) return *existing;
        auto info = std::make_unique<ClassInfo>();
        info->name = std::move(name);
        info->type = typeid(T);
        info->create = [] { return std::unique_ptr<Component>(new T()); };
        if constexpr (requires(ClassBuilder<T>& b) { T::describe(b); }) {
            ClassBuilder<T> builder(*info);
            T::describe(builder);
        }
        return insert(std::move(info));
    }

    const ClassInfo* find(std::string_view name) const;
    const ClassInfo* find(std::type_index type) const;
    const ClassInfo* find(const Component& component) const { return find(std::type_index(typeid(component))); }

private:
    const ClassInfo& insert(std::unique_ptr<ClassInfo> info);
    std::vector<std::unique_ptr<ClassInfo>> classes_;
};

// Calls the named operation on every component of `target` that has it (as animation
// events and buttons do). Returns false if no component has it or the argument kind
// does not match; the caller reports that.
bool invokeOperation(GameObject& target, std::string_view operation, const OperationArg& arg = {});

} // namespace cd
