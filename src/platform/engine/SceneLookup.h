#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/World.h"

#include <string>
#include <string_view>
#include <typeindex>

namespace cd {

// How components find the scene objects they work with, by name, once, when they bind.
// Something missing is a fault of the scene data, not of the run: each helper below logs
// one line that names the component, its object and what is missing, such as
//   EnemyController on "Goblin": no active object "Player" in the scene
// and hands back null, and the component carries on without it.

namespace detail {
// `PauseGame on "Pause"`: how the lines name the component.
std::string describeBinder(const Component& binder);
std::string registeredClassName(std::type_index type);
} // namespace detail

// Writes `<component> on "<object>": <problem>` to the log as an error.
void reportSceneFault(const Component& self, std::string_view problem);

// A field the scene left empty.
void reportUnsetField(const Component& self, std::string_view field);

// True when the field is set; otherwise reports it and answers false.
template <class R>
bool requireField(const Component& self, const R& field, std::string_view name)
{
    if (field) return true;
    reportUnsetField(self, name);
    return false;
}

// A platform package found by its kind rather than by an object name.
void reportMissingPackage(const Component& self, std::string_view what);

// The T on the active object named `objectName`, or null, without a word: for callers
// to whom its absence is normal.
template <class T>
T* findComponentOn(const World& world, std::string_view objectName)
{
    GameObject* object = world.find(objectName);
    return object ? object->getComponent<T>() : nullptr;
}

// The active object named `objectName`, or null (reported).
GameObject* bindObjectByName(const Component& self, std::string_view objectName);

// The T on the active object named `objectName`, or null (reported).
template <class T>
T* bindComponentByName(const Component& self, std::string_view objectName)
{
    GameObject* object = bindObjectByName(self, objectName);
    if (!object) return nullptr;
    T* found = object->getComponent<T>();
    if (!found) reportSceneFault(self, "object \"" + std::string(objectName) + "\" has no " + detail::registeredClassName(typeid(T)));
    return found;
}

// The T on the component's own object, or null (reported).
template <class T>
T* findOwnComponent(const Component& self)
{
    T* found = self.gameObject().getComponent<T>();
    if (!found) reportSceneFault(self, "its object has no " + detail::registeredClassName(typeid(T)));
    return found;
}

// Shows or hides a scene object a field points at; an empty field changes nothing.
inline void setShown(const Ref<GameObject>& object, bool shown)
{
    if (object) object->setActive(shown);
}

inline bool isShown(const Ref<GameObject>& object) { return object && object->activeSelf(); }

} // namespace cd
