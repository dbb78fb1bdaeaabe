/*
 * Takes a directional light's direction from its object's transform on each call.
 */
#include "platform/render/Lighting.h"

#include "platform/engine/Transform.h"

namespace cd {

Vec3 DirectionalLight::direction() const { return transform().forward(); }

} // namespace cd
