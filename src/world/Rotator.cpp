/*
 * Scales two turns by the frame time, so the pace does not depend on the frame rate.
 */
#include "world/Rotator.h"

#include "platform/engine/World.h"

namespace cd {

void Rotator::describe(ClassBuilder<Rotator>& c)
{
    c.field("rightSpeed", &Rotator::rightSpeed).field("upSpeed", &Rotator::upSpeed);
}

void Rotator::update()
{
    const float frameSeconds = world().time().deltaTime();
    transform().rotate(axis::right, rightSpeed * frameSeconds, Space::Self);
    // Turns about the y axis as already tilted by the line above, so the order matters.
    transform().rotate(axis::up, upSpeed * frameSeconds, Space::Self);
}

} // namespace cd
