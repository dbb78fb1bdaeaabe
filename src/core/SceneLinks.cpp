#include "core/SceneLinks.h"

namespace cd {

void reportMissingSceneObject(const Component& self, std::string_view objectName, std::string_view what)
{
    const ClassInfo* own = ComponentRegistry::instance().find(self);
    std::string line = (own ? own->name : std::string("component")) + " on \"" + self.gameObject().name() +
                       "\": the scene has no active object \"" + std::string(objectName) + "\"";
    if (!what.empty()) line += " with a " + std::string(what);
    self.world().log().error(line + " (configuration error)");
}

GameObject* bindObjectByName(const Component& self, std::string_view objectName)
{
    GameObject* found = self.world().find(objectName);
    if (!found) reportMissingSceneObject(self, objectName);
    return found;
}

} // namespace cd
