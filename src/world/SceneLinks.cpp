/*
 * Puts failed scene lookups into the log: the search for an object by name reports a miss through
 * the same function that components can call directly.
 */
#include "world/SceneLinks.h"

#include "platform/engine/World.h"

namespace cd {

void reportSceneFault(const Component& self, std::string_view problem)
{
    self.world().log().error(detail::describeBinder(self) + ": " + std::string(problem));
}

GameObject* findSceneObject(const Component& self, std::string_view objectName)
{
    GameObject* object = self.world().find(objectName);
    if (!object) reportSceneFault(self, "no active object \"" + std::string(objectName) + "\" in the scene");
    return object;
}

} // namespace cd
