/*
 * Words failed scene lookups as error lines in the log of the owner's world. The three report
 * functions share describeComponent, which puts the component's class before the path of its
 * object. They return normally, so the caller must cope with the missing thing itself.
 */
#include "platform/scene/SceneBinding.h"

#include "platform/engine/Log.h"

namespace cd {

namespace {

std::string objectPath(const GameObject& object)
{
    std::string path = object.name();
    // Each parent goes in front on the way up, so Menu under Canvas becomes "Canvas/Menu".
    for (const GameObject* up = object.parent(); up; up = up->parent()) path = up->name() + "/" + path;
    return path;
}

} // namespace

std::string describeComponent(const Component& component)
{
    // A class the registry does not know is called "component" instead.
    const ClassInfo* info = ComponentRegistry::instance().find(component);
    return (info ? info->name : std::string("component")) + " on \"" + objectPath(component.gameObject()) + "\"";
}

void reportMissingBinding(const Component& owner, std::string_view objectName, std::string_view componentName)
{
    owner.world().log().error(describeComponent(owner) + ": no object \"" + std::string(objectName) + "\" with " +
                              std::string(componentName) + " in the scene; going on without it");
}

void reportMissingComponent(const Component& owner, std::string_view componentName)
{
    owner.world().log().error(describeComponent(owner) + ": no object with " + std::string(componentName) +
                              " in the scene; going on without it");
}

void reportUnsetField(const Component& owner, std::string_view field)
{
    owner.world().log().error(describeComponent(owner) + ": field \"" + std::string(field) + "\" is not set; going on without it");
}

} // namespace cd
