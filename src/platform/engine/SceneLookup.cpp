#include "platform/engine/SceneLookup.h"

#include "platform/scene/ClassInfo.h"

namespace cd {

namespace detail {

std::string registeredClassName(std::type_index type)
{
    const ClassInfo* info = ComponentRegistry::instance().find(type);
    return info ? info->name : std::string("component of the expected kind");
}

std::string describeBinder(const Component& binder)
{
    return registeredClassName(typeid(binder)) + " on \"" + binder.gameObject().name() + "\"";
}

} // namespace detail

void logMissingField(const Component& component, std::string_view field)
{
    component.world().log().error(detail::describeBinder(component) + ": \"" + std::string(field) + "\" is not set");
}

} // namespace cd
