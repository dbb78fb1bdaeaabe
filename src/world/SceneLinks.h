#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneLookup.h"

#include <string>
#include <string_view>
#include <typeindex>

namespace cd {

// What the world's components add to bindComponentByName (platform/engine/SceneLookup.h)
// for the scene objects and own components they bind to. A missing one is a fault of the
// scene data: one line in the log naming the component, its object and what is missing;
// the caller gets null and carries on.

// Writes that line: `EnemyController on "Goblin": <problem>`.
void reportSceneFault(const Component& self, std::string_view problem);

// The active scene object of that name, or null (reported).
GameObject* findSceneObject(const Component& self, std::string_view objectName);

// The T on the component's own object, or null (reported).
template <class T>
T* findOwnComponent(const Component& self)
{
    T* found = self.gameObject().getComponent<T>();
    if (!found) reportSceneFault(self, "its object has no " + detail::registeredClassName(typeid(T)));
    return found;
}

} // namespace cd
