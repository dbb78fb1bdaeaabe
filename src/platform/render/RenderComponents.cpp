/*
 * Ties each component class to the type name scene files use for it, so renaming one of these
 * strings cuts off scenes that still contain the old name.
 */
#include "platform/render/RenderComponents.h"

#include "platform/render/Camera.h"
#include "platform/render/Lighting.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"

namespace cd {

void registerRenderComponents()
{
    auto& registry = ComponentRegistry::instance();
    registry.add<MeshRenderer>("MeshRenderer");
    registry.add<Camera>("Camera");
    registry.add<DirectionalLight>("DirectionalLight");
    registry.add<Environment>("Environment");
    registry.add<ParticleSystem>("ParticleSystem");
}

} // namespace cd
