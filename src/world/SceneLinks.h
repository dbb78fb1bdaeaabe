#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"

#include <string>
#include <string_view>

namespace cd {

// How world components bind to the scene objects they work with. A missing object or
// component is a fault of the scene data: one clear line in the log naming the
// component, its object and what is missing; the caller gets null and carries on.

// Writes that line: `EnemyController on "Goblin": <problem>`.
void reportSceneFault(const Component& self, std::string_view problem);

// The active scene object of that name, or null (reported).
GameObject* findSceneObject(const Component& self, std::string_view objectName);

// The component of type T on the active scene object of that name, or null (reported).
template <class T>
T* findOnSceneObject(const Component& self, std::string_view objectName, std::string_view componentName)
{
    GameObject* object = findSceneObject(self, objectName);
    if (!object) return nullptr;
    T* found = object->getComponent<T>();
    if (!found) reportSceneFault(self, "\"" + std::string(objectName) + "\" has no " + std::string(componentName));
    return found;
}

// The component of type T on the component's own object, or null (reported).
template <class T>
T* findOwnComponent(const Component& self, std::string_view componentName)
{
    T* found = self.gameObject().getComponent<T>();
    if (!found) reportSceneFault(self, "its object has no " + std::string(componentName));
    return found;
}

} // namespace cd
