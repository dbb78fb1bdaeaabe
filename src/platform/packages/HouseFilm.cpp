/*
 * Turns elapsed time into a camera position on an arc and a countdown label; the owner drives it
 * through advance, and Close only passes the click on to onClose.
 */
#include "platform/packages/HouseFilm.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace cd {

void HouseFilm::describe(ClassBuilder<HouseFilm>& c)
{
    c.field("flightCamera", &HouseFilm::flightCamera)
        .field("centre", &HouseFilm::centre)
        .field("radius", &HouseFilm::radius)
        .field("height", &HouseFilm::height)
        .field("startDegrees", &HouseFilm::startDegrees)
        .field("sweepDegrees", &HouseFilm::sweepDegrees)
        .field("countdown", &HouseFilm::countdown)
        .operation("Close", &HouseFilm::Close);
}

void HouseFilm::advance(float seconds, float length)
{
    elapsed_ += seconds;
    // A film without length counts as already at its end, which also avoids dividing by zero.
    const float progress = length > 0.0f ? std::clamp(elapsed_ / length, 0.0f, 1.0f) : 1.0f;
    placeCamera(progress);
    // Rounding up shows 12 with 11.2 seconds left, and 0 only once the time is used up.
    if (countdown) countdown->text = std::to_string(int(std::ceil(std::max(length - elapsed_, 0.0f))));
}

void HouseFilm::placeCamera(float progress)
{
    if (!flightCamera) return;
    const float angle = glm::radians(startDegrees + sweepDegrees * progress);
    // Angle 0 puts the camera on the negative z side of the centre, 90 degrees on the positive x
    // side.
    const Vec3 local = centre + Vec3(std::sin(angle) * radius, height, -std::cos(angle) * radius);
    Transform& camera = flightCamera->transform();
    camera.setPosition(transform().transformPoint(local));
    camera.lookAt(transform().transformPoint(centre));
}

void HouseFilm::Close()
{
    if (onClose) onClose();
}

} // namespace cd
