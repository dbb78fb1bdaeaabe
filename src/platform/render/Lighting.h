#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/scene/ClassInfo.h"

namespace cd {

// The sun: light along the object's forward (+Z) axis. The renderer uses the first
// enabled one; only it casts shadows.
class DirectionalLight : public Component {
public:
    Color color{1.0f, 0.96f, 0.88f, 1.0f};
    float intensity = 1.0f;
    bool shadows = true;
    float shadowStrength = 0.65f; // 0: shadows invisible, 1: only ambient light in shadow
    float shadowDistance = 40.0f; // how far from the camera shadows reach

    Vec3 direction() const;

    static void describe(ClassBuilder<DirectionalLight>& c)
    {
        c.field("color", &DirectionalLight::color)
            .field("intensity", &DirectionalLight::intensity)
            .field("shadows", &DirectionalLight::shadows)
            .field("shadowStrength", &DirectionalLight::shadowStrength)
            .field("shadowDistance", &DirectionalLight::shadowDistance);
    }
};

// Sky, fog and ambient light of a scene; one per scene (the first enabled one counts).
// Without one the renderer uses these defaults.
class Environment : public Component {
public:
    Color skyTop{0.33f, 0.55f, 0.86f, 1.0f};
    Color skyHorizon{0.78f, 0.87f, 0.95f, 1.0f};
    Color skyBottom{0.55f, 0.60f, 0.66f, 1.0f};
    // Ambient light from above and from below; surfaces blend them by how they face.
    Color ambientSky{0.50f, 0.56f, 0.66f, 1.0f};
    Color ambientGround{0.30f, 0.28f, 0.26f, 1.0f};
    bool fog = true;
    Color fogColor{0.78f, 0.87f, 0.95f, 1.0f};
    float fogStart = 25.0f; // distance from the camera
    float fogEnd = 80.0f;

    static void describe(ClassBuilder<Environment>& c)
    {
        c.field("skyTop", &Environment::skyTop)
            .field("skyHorizon", &Environment::skyHorizon)
            .field("skyBottom", &Environment::skyBottom)
            .field("ambientSky", &Environment::ambientSky)
            .field("ambientGround", &Environment::ambientGround)
            .field("fog", &Environment::fog)
            .field("fogColor", &Environment::fogColor)
            .field("fogStart", &Environment::fogStart)
            .field("fogEnd", &Environment::fogEnd);
    }
};

} // namespace cd
