/*
 * Turns finger movement on the touchpad into a bounded aim point, then lines up the markers, the
 * character and the aim line with it. Each frame runs in that order because the later steps read
 * the aim position the first one wrote. Without an aim object the whole update is skipped; without
 * a touchpad the aim stays still but the rest still follows it.
 */
#include "core/AimRig.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/input/Touchpad.h"
#include "platform/render/ParticleSystem.h"

#include <algorithm>

namespace cd {

void AimRig::describe(ClassBuilder<AimRig>& c)
{
    c.field("touchpad", &AimRig::touchpad)
        .field("aimPosition", &AimRig::aimPosition)
        .field("target", &AimRig::target)
        .field("meleeTarget", &AimRig::meleeTarget)
        .field("character", &AimRig::character)
        .field("aimLine", &AimRig::aimLine)
        .field("arenaMin", &AimRig::arenaMin)
        .field("arenaMax", &AimRig::arenaMax)
        .field("dragScale", &AimRig::dragScale)
        .field("meleeReach", &AimRig::meleeReach);
}

void AimRig::awake()
{
    if (!touchpad)
        if (GameObject* pad = world().find("Touchpad")) touchpad = pad->getComponent<Touchpad>();
    if (!aimPosition) aimPosition = world().find("AimPosition");
    if (!touchpad) world().log().error("AimRig on \"" + gameObject().name() + "\": no Touchpad on an object \"Touchpad\"; the aim stays put");
    if (!aimPosition) world().log().error("AimRig on \"" + gameObject().name() + "\": no object \"AimPosition\"; there is nothing to aim");
}

void AimRig::update()
{
    if (!aimPosition) return;
    followFinger();
    placeMarkers();
    steerAimLine();
}

void AimRig::followFinger()
{
    if (!touchpad) return;
    const std::optional<std::int64_t> finger = touchpad->fingerId();
    const Vec2 drag = touchpad->dragSinceDown();
    // A finger that lands, lifts or is swapped only resets the baseline. Otherwise, going from an
    // old drag of 40 to a new finger's 0 would shift the aim by -40 * 0.014 = -0.56.
    if (finger != finger_) {
        finger_ = finger;
        lastDrag_ = drag;
        return;
    }
    if (!finger) return;
    moveAim(drag - lastDrag_);
    lastDrag_ = drag;
}

void AimRig::moveAim(Vec2 canvasDelta)
{
    Transform& aim = aimPosition->transform();
    Vec3 p = aim.position();
    // Canvas y runs down the screen; up the screen is into the arena.
    p.x = std::clamp(p.x + canvasDelta.x * dragScale.x, arenaMin.x, arenaMax.x);
    // The y members of the arena bounds hold z limits. A drag of 50 units up the screen has y =
    // -50 and adds 50 * 0.02 = 1 to z.
    p.z = std::clamp(p.z - canvasDelta.y * dragScale.y, arenaMin.y, arenaMax.y);
    aim.setPosition(p);
}

void AimRig::placeMarkers()
{
    const Vec3 aim = aimPosition->transform().position();
    if (target) {
        Transform& t = target->transform();
        t.setPosition({aim.x, t.position().y, aim.z});
    }
    // With no character there is no direction to measure, so the melee marker falls back to the
    // aim point.
    if (!character) {
        if (meleeTarget) meleeTarget->transform().setPosition({aim.x, meleeTarget->transform().position().y, aim.z});
        return;
    }
    Transform& body = character->transform();
    const Vec3 from = body.position();
    Vec3 flat{aim.x - from.x, 0.0f, aim.z - from.z};
    // Normalizing a near-zero vector would give an unusable direction, so the last facing and
    // marker stay.
    if (glm::length(flat) < 1e-4f) return;
    flat = glm::normalize(flat);
    body.setRotation(lookRotation(flat));
    if (meleeTarget) {
        Transform& m = meleeTarget->transform();
        // With the character at x 0, z 0 and the aim at x 3, z 4, the direction is 0.6, 0.8 and
        // the marker lands at 0.78, 1.04.
        m.setPosition({from.x + flat.x * meleeReach, m.position().y, from.z + flat.z * meleeReach});
    }
}

void AimRig::steerAimLine()
{
    if (!aimLine) return;
    Transform& line = aimLine->transform();
    line.lookAt(aimPosition->transform().position());
    const bool aiming = target && target->activeInHierarchy();
    if (aiming && !aimLine->isPlaying())
        aimLine->play();
    else if (!aiming && aimLine->isAlive())
        aimLine->stop(true);
}

} // namespace cd
