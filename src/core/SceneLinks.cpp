/*
 * Writes the error lines for scene links that fail and looks up objects by name. The report
 * functions only log and return, so callers must cope with the null or empty link themselves.
 */
#include "core/SceneLinks.h"

namespace cd {

namespace {

// "MenuController on \"Menu\"": how the lines below name the component.
std::string describe(const Component& self)
{
    // A class missing from the registry is named "component", so the report still tells which
    // object it sits on.
    const ClassInfo* own = ComponentRegistry::instance().find(self);
    return (own ? own->name : std::string("component")) + " on \"" + self.gameObject().name() + "\"";
}

} // namespace

void reportMissingSceneObject(const Component& self, std::string_view objectName, std::string_view what)
{
    std::string line = describe(self) + ": the scene has no active object \"" + std::string(objectName) + "\"";
    // The extra part is added only when the caller looked for a component and not just the object.
    if (!what.empty()) line += " with a " + std::string(what);
    self.world().log().error(line + " (configuration error)");
}

void reportUnsetField(const Component& self, std::string_view field)
{
    self.world().log().error(describe(self) + ": field \"" + std::string(field) + "\" is not set (configuration error)");
}

void reportMissingPackage(const Component& self, std::string_view what)
{
    self.world().log().error(describe(self) + ": the scene has no active " + std::string(what) + " (configuration error)");
}

GameObject* bindObjectByName(const Component& self, std::string_view objectName)
{
    GameObject* found = self.world().find(objectName);
    // The null is still returned after the report.
    if (!found) reportMissingSceneObject(self, objectName);
    return found;
}

} // namespace cd
