#include "world/SceneLinks.h"

#include "platform/engine/World.h"
#include "platform/scene/ClassInfo.h"

namespace cd {

void reportSceneFault(const Component& self, std::string_view problem)
{
    const ClassInfo* info = ComponentRegistry::instance().find(self);
    const std::string className = info ? info->name : "component";
    self.world().log().error(className + " on \"" + self.gameObject().name() + "\": " + std::string(problem));
}

GameObject* findSceneObject(const Component& self, std::string_view objectName)
{
    GameObject* object = self.world().find(objectName);
    if (!object) reportSceneFault(self, "no active scene object \"" + std::string(objectName) + "\"");
    return object;
}

} // namespace cd
