/*
 * Swaps a renderer's mesh or material by name, changing the field only once the lookup has
 * succeeded.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"

namespace cd {

void MeshRenderer::setMaterial(const std::string& name)
{
    auto found = MaterialLibrary::instance().find(name);
    if (!found) {
        // An object outside a world has no log to write to, so the unknown name is then ignored
        // without a message.
        if (World* w = gameObject().world())
            w->log().warning("object \"" + gameObject().name() + "\": MeshRenderer: unknown material \"" + name + "\"; kept \"" +
                             material.name() + "\"");
        return;
    }
    material.target = std::move(found);
}

bool MeshRenderer::setMesh(const std::string& name)
{
    const MeshData* data = findMesh(name);
    if (!data) return false;
    mesh = {name, data};
    return true;
}

} // namespace cd
