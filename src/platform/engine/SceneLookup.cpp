/*
 * Turns faults found while components bind to the scene into one-line errors in the world's log.
 * The reports here all go through reportSceneFault, which puts the component's class and object
 * name in front of the problem, while bindObjectByName does a lookup and reports its own failure.
 */
#include "platform/engine/SceneLookup.h"

#include "platform/engine/Log.h"
#include "platform/scene/ClassInfo.h"

namespace cd {

namespace detail {

std::string registeredClassName(std::type_index type)
{
    const ClassInfo* info = ComponentRegistry::instance().find(type);
    // An unregistered class gets a general phrase, so the message still reads as a sentence.
    return info ? info->name : std::string("component of the expected kind");
}

std::string describeBinder(const Component& binder)
{
    // typeid on the reference yields the derived class, not Component.
    return registeredClassName(typeid(binder)) + " on \"" + binder.gameObject().name() + "\"";
}

} // namespace detail

void reportSceneFault(const Component& self, std::string_view problem)
{
    self.world().log().error(detail::describeBinder(self) + ": " + std::string(problem));
}

void reportUnsetField(const Component& self, std::string_view field) { reportSceneFault(self, "\"" + std::string(field) + "\" is not set"); }

void reportMissingPackage(const Component& self, std::string_view what)
{
    reportSceneFault(self, "the scene has no active " + std::string(what));
}

GameObject* bindObjectByName(const Component& self, std::string_view objectName)
{
    GameObject* found = self.world().find(objectName);
    if (!found) reportSceneFault(self, "no active object \"" + std::string(objectName) + "\" in the scene");
    return found;
}

} // namespace cd
