/*
 * Gives the object's rigid body one random push per enabling. Enabling clears the one-time flag
 * and draws three impulse components; the first update that finds the flag clear applies them and
 * sets it. Starting fetches the body and draws afresh, so whichever draw came last before that
 * update is the one used.
 */
#include "world/DropAnimation.h"

#include "platform/engine/World.h"
#include "platform/physics/Rigidbody.h"
#include "platform/engine/SceneLookup.h"

namespace cd {

void DropAnimation::describe(ClassBuilder<DropAnimation>& c)
{
    c.field("rb", &DropAnimation::rb)
        .field("impulseRandomizerX", &DropAnimation::impulseRandomizerX)
        .field("impulseRandomizerY", &DropAnimation::impulseRandomizerY)
        .field("impulseRandomizerZ", &DropAnimation::impulseRandomizerZ)
        .field("m_oneTime", &DropAnimation::m_oneTime);
}

void DropAnimation::onEnable()
{
    m_oneTime = false;
    drawImpulse();
}

void DropAnimation::start()
{
    rb = findOwnComponent<Rigidbody>(*this);
    drawImpulse();
}

void DropAnimation::update()
{
    if (m_oneTime) return;
    if (rb) rb->addForce({impulseRandomizerX, impulseRandomizerY, impulseRandomizerZ}, ForceMode::Impulse);
    // Set even when there was no body to push, so the attempt is not repeated until the next
    // enabling.
    m_oneTime = true;
}

void DropAnimation::drawImpulse()
{
    Random& random = world().random();
    impulseRandomizerX = random.range(lowestImpulse, highestImpulse);
    impulseRandomizerY = random.range(lowestImpulse, highestImpulse);
    impulseRandomizerZ = random.range(lowestImpulse, highestImpulse);
}

} // namespace cd
