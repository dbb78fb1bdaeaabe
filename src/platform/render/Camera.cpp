/*
 * Builds a camera's view and projection matrices and uses their product to go between the picture
 * and the world. The field of view is first fitted to the aspect, then goes into the projection. A
 * picture point is taken back through the inverse product to give a ray, while a world point goes
 * forward through the view, then the projection. Nothing is cached, so each call reads the current
 * pose, clip distances and aspect.
 */
#include "platform/render/Camera.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/ScreenShape.h"
#include "platform/engine/World.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace cd {

Mat4 viewMatrixFor(Vec3 position, Quat rotation)
{
    // The inverse of the camera's pose; the camera's scale never distorts the view.
    const glm::mat3 r = glm::mat3_cast(glm::conjugate(glm::normalize(rotation)));
    Mat4 view(r);
    // A world point p maps to r * (p - position), so the translation is the position already
    // turned by r.
    view[3] = Vec4(-(r * position), 1.0f);
    return view;
}

Mat4 perspectiveFor(float verticalFovDegrees, float aspect, float nearClip, float farClip)
{
    const float fov = glm::radians(std::clamp(verticalFovDegrees, 1.0f, 179.0f));
    const float n = std::max(nearClip, 1e-4f);
    // Keeps far beyond near, since equal distances would make the projection divide by zero.
    const float f = std::max(farClip, n * 1.001f);
    return glm::perspectiveLH_NO(fov, aspect > 0.0f ? aspect : portraitAspect, n, f);
}

float fittedVerticalFov(float designDegrees, float aspect)
{
    // Written as a negation so that NaN also returns the design angle.
    if (!(aspect > 0.0f) || aspect >= portraitAspect) return designDegrees;
    // The half-angle's tangent grows as the picture narrows: 60 degrees at aspect 0.45 gives 0.577
    // * 1.25 = 0.722, so about 71.6 degrees.
    const float halfTan = std::tan(glm::radians(std::clamp(designDegrees, 1.0f, 179.0f)) * 0.5f) * (portraitAspect / aspect);
    return glm::degrees(2.0f * std::atan(halfTan));
}

float Camera::aspect() const
{
    if (const World* w = gameObject().world())
        if (const ScreenShape* screen = w->service<ScreenShape>()) return screen->aspect();
    return aspect_;
}

Mat4 Camera::viewMatrix() const { return viewMatrixFor(transform().position(), transform().rotation()); }

Mat4 Camera::projectionMatrix() const { return perspectiveFor(verticalFieldOfView(), aspect(), nearClip, farClip); }

Ray Camera::screenPointToRay(Vec2 viewportPoint) const
{
    // Picture y runs down and clip y runs up, so (0, 0) becomes (-1, 1).
    const Vec2 ndc{viewportPoint.x * 2.0f - 1.0f, 1.0f - viewportPoint.y * 2.0f};
    const Mat4 inverse = glm::inverse(viewProjectionMatrix());
    Vec4 nearPoint = inverse * Vec4(ndc, -1.0f, 1.0f);
    Vec4 farPoint = inverse * Vec4(ndc, 1.0f, 1.0f);
    const Vec3 from = Vec3(nearPoint) / nearPoint.w;
    const Vec3 to = Vec3(farPoint) / farPoint.w;
    return Ray{from, glm::normalize(to - from)};
}

Vec3 Camera::worldToViewportPoint(Vec3 worldPoint) const
{
    const Vec4 viewPoint = viewMatrix() * Vec4(worldPoint, 1.0f);
    const Vec4 clip = projectionMatrix() * viewPoint;
    // In the camera's own plane w is zero and the division has no answer; the centre stands in,
    // with the depth kept.
    if (std::abs(clip.w) < 1e-7f) return {0.5f, 0.5f, viewPoint.z};
    const Vec2 ndc = Vec2(clip) / clip.w;
    return {ndc.x * 0.5f + 0.5f, 0.5f - ndc.y * 0.5f, viewPoint.z};
}

Camera* Camera::main(const World& world)
{
    if (GameObject* object = world.find("Main Camera"))
        if (auto* camera = object->getComponent<Camera>(); camera && camera->enabled()) return camera;
    Camera* found = nullptr;
    world.forEachObject([&](GameObject& o) {
        // The visit goes on after a match, so this check is what keeps the first camera found.
        if (found || !o.activeInHierarchy()) return;
        if (auto* camera = o.getComponent<Camera>(); camera && camera->enabled()) found = camera;
    });
    return found;
}

} // namespace cd
