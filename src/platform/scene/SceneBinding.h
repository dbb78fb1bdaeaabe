#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/scene/ClassInfo.h"

#include <string>
#include <string_view>
#include <typeindex>

namespace cd {

// Components bind to other objects of their scene by name when they are created or
// start. A missing object, or one without the component looked for, is a configuration
// error of the scene: one line in the log names who looked and for what, and the caller
// goes on without it.

// "MenuController on \"Canvas/Menu\"": how log lines name a component.
std::string describeComponent(const Component& component);

// Logs that `owner` found no object `objectName` carrying a `componentName`.
void reportMissingBinding(const Component& owner, std::string_view objectName, std::string_view componentName);

// Logs that no active object of the scene carries a `componentName` (a package found by
// its type rather than by an object name).
void reportMissingComponent(const Component& owner, std::string_view componentName);

// Logs that the scene left the field `field` of `owner` empty.
void reportUnsetField(const Component& owner, std::string_view field);

// The T on the active object named `objectName`, or null (and a logged line).
template <class T>
T* findComponentOnObject(const Component& owner, std::string_view objectName)
{
    GameObject* object = owner.world().find(objectName);
    T* found = object ? object->getComponent<T>() : nullptr;
    if (!found) reportMissingBinding(owner, objectName, detail::componentTypeName(typeid(T)));
    return found;
}

// True when the reference is set; otherwise logs the unset field and answers false.
template <class R>
bool requireField(const Component& owner, const R& reference, std::string_view field)
{
    if (reference) return true;
    reportUnsetField(owner, field);
    return false;
}

} // namespace cd
