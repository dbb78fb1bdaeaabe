#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"

#include <string>
#include <string_view>
#include <typeindex>

namespace cd {

namespace detail {
// `binder`'s class and object, for log lines: `DialogBox on "DialogBox"`.
std::string describeBinder(const Component& binder);
std::string registeredClassName(std::type_index type);
} // namespace detail

// The component T on the active object named `objectName`, or null if there is none.
template <class T>
T* findComponentOn(const World& world, std::string_view objectName)
{
    GameObject* object = world.find(objectName);
    return object ? object->getComponent<T>() : nullptr;
}

// As findComponentOn, for a component that binds a reference by name: a missing object
// or component is a configuration error of the scene, logged in one line that names the
// binder, the object and the class. The binder carries on with a null reference.
template <class T>
T* bindComponentByName(const Component& binder, std::string_view objectName)
{
    World& world = binder.world();
    GameObject* object = world.find(objectName);
    T* found = object ? object->getComponent<T>() : nullptr;
    if (!found)
        world.log().error(detail::describeBinder(binder) + ": " +
                          (object ? "object \"" + std::string(objectName) + "\" has no " + detail::registeredClassName(typeid(T))
                                  : "no active object \"" + std::string(objectName) + "\" in the scene"));
    return found;
}

// Logs that a scene field the component needs is empty: `PauseGame on "Pause": "PauseUI" is not set`.
void logMissingField(const Component& component, std::string_view field);

} // namespace cd
