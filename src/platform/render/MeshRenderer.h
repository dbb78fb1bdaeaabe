#pragma once

#include "platform/engine/Component.h"
#include "platform/geometry/MeshRef.h"
#include "platform/render/Material.h"
#include "platform/scene/ClassInfo.h"

#include <string>

namespace cd {

// Draws one built-in mesh with one material, posed by the object's transform. Models are
// objects whose children each carry one of these.
class MeshRenderer : public Component {
public:
    MeshRef mesh;
    MaterialRef material;
    bool castShadows = true;
    bool receiveShadows = true;

    // Swaps the material (a level marker turning gold when its star is earned). An
    // unknown name is logged and leaves the material as it was.
    void setMaterial(const std::string& name);
    // Points at a mesh by name; false (and nothing drawn changes) for an unknown one.
    bool setMesh(const std::string& name);

    void SetMaterial(std::string name) { setMaterial(name); }

    static void describe(ClassBuilder<MeshRenderer>& c)
    {
        c.field("mesh", &MeshRenderer::mesh)
            .field("material", &MeshRenderer::material)
            .field("castShadows", &MeshRenderer::castShadows)
            .field("receiveShadows", &MeshRenderer::receiveShadows)
            .operation("SetMaterial", &MeshRenderer::SetMaterial);
    }
};

} // namespace cd
