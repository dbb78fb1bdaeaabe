#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/scene/ClassInfo.h"

namespace cd {

// A half-line in world space; `direction` has unit length.
struct Ray {
    Vec3 origin{0.0f};
    Vec3 direction = axis::forward;
    Vec3 pointAt(float distance) const { return origin + direction * distance; }
};

// The game is framed for portrait phones: cameras and layouts are made at 9:16, and a
// screen of another shape sees more around that picture, never less.
inline constexpr float portraitAspect = 9.0f / 16.0f;

// The vertical field of view that shows at `aspect` everything a camera of
// `designDegrees` shows at 9:16: the same width on taller screens (more above and below),
// the same height on wider ones (more at the sides).
float fittedVerticalFov(float designDegrees, float aspect);

// View and projection for the left-handed world: the camera looks along its +Z with
// +X to the right of the picture and +Y up. Clip depth is -1 at the near plane, +1 at far.
Mat4 viewMatrixFor(Vec3 position, Quat rotation);
Mat4 perspectiveFor(float verticalFovDegrees, float aspect, float nearClip, float farClip);

// The perspective camera the renderer draws through: the object "Main Camera".
// Viewport points are normalised like pointer events: (0, 0) top left, (1, 1) bottom
// right of the picture, which fills the screen.
class Camera : public Component {
public:
    float fieldOfView = 60.0f; // vertical, degrees, on a 9:16 picture (see fittedVerticalFov)
    float nearClip = 0.3f;
    float farClip = 100.0f;

    // Width over height of the picture: the world's ScreenShape when it has one, else
    // what setAspect last said (the renderer keeps it in step with the viewport).
    float aspect() const;
    void setAspect(float aspect) { aspect_ = aspect > 0.0f ? aspect : portraitAspect; }
    // The vertical field of view at this aspect.
    float verticalFieldOfView() const { return fittedVerticalFov(fieldOfView, aspect()); }

    Mat4 viewMatrix() const;
    Mat4 projectionMatrix() const;
    Mat4 viewProjectionMatrix() const { return projectionMatrix() * viewMatrix(); }

    // The ray from the near plane through this point of the picture (the physics ray cast
    // for a tap uses it).
    Ray screenPointToRay(Vec2 viewportPoint) const;
    // Where a world point lands in the picture: x, y as above, z the distance in front of
    // the camera (negative behind it).
    Vec3 worldToViewportPoint(Vec3 worldPoint) const;

    // The camera of the scene: the enabled Camera on "Main Camera", else the first one.
    static Camera* main(const World& world);

    static void describe(ClassBuilder<Camera>& c)
    {
        c.field("fieldOfView", &Camera::fieldOfView).field("nearClip", &Camera::nearClip).field("farClip", &Camera::farClip);
    }

private:
    float aspect_ = portraitAspect;
};

} // namespace cd
