/*
 * Launches the sword once in start() toward the aim point and turns gravity on when it touches
 * something.
 */
#include "world/Sword.h"

#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/engine/SceneLookup.h"
#include "world/ThrownFlight.h"

namespace cd {

void Sword::describe(ClassBuilder<Sword>& c)
{
    c.field("rb", &Sword::rb).field("target", &Sword::target).field("boxCollider", &Sword::boxCollider);
}

void Sword::start()
{
    rb = findOwnComponent<Rigidbody>(*this);
    boxCollider = findOwnComponent<BoxCollider>(*this);
    target = launchTowardAimPoint(*this, rb.get());
}

void Sword::onContactEnter(const ContactInfo&)
{
    // Without a Rigidbody, which start() reports, a contact changes nothing.
    if (rb) rb->setUseGravity(true);
}

} // namespace cd
