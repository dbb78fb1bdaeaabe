#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/World.h"
#include "platform/scene/ClassInfo.h"

#include <string>
#include <string_view>
#include <typeindex>

namespace cd {

// Logs that `self` found no scene object `objectName` (with a `what`, if given): a
// configuration error of the scene, reported once, when the component binds.
void reportMissingSceneObject(const Component& self, std::string_view objectName, std::string_view what = {});

// The active scene object named `objectName`, or null (reported).
GameObject* bindObjectByName(const Component& self, std::string_view objectName);

// The T on the scene object named `objectName`, or null (reported).
template <class T>
T* bindByName(const Component& self, std::string_view objectName)
{
    GameObject* object = self.world().find(objectName);
    T* found = object ? object->getComponent<T>() : nullptr;
    if (!found) {
        const ClassInfo* wanted = ComponentRegistry::instance().find(std::type_index(typeid(T)));
        reportMissingSceneObject(self, objectName, wanted ? std::string_view(wanted->name) : std::string_view("component"));
    }
    return found;
}

// Logs that the scene left the field `field` of `self` empty: a configuration error.
void reportUnsetField(const Component& self, std::string_view field);

// True when the field is set; otherwise reports it (as above) and answers false.
template <class R>
bool requireField(const Component& self, const R& field, std::string_view name)
{
    if (field) return true;
    reportUnsetField(self, name);
    return false;
}

// Logs that `self` found no active `what` (a platform package it finds by kind, not by
// an object name): a configuration error.
void reportMissingPackage(const Component& self, std::string_view what);

// Shows or hides a scene object a field points at; an empty field changes nothing.
inline void setShown(const Ref<GameObject>& object, bool shown)
{
    if (object) object->setActive(shown);
}

inline bool isShown(const Ref<GameObject>& object) { return object && object->activeSelf(); }

} // namespace cd
