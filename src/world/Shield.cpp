/*
 * Launches the shield once in start(), tumbles it frame by frame while rotateIsActive holds, and
 * at a contact hands it to gravity and to a delayed routine that ends its collisions and lays it
 * down.
 */
#include "world/Shield.h"

#include "platform/engine/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/engine/SceneLookup.h"
#include "world/RestOnGround.h"
#include "world/ThrownFlight.h"

namespace cd {

void Shield::describe(ClassBuilder<Shield>& c)
{
    c.field("rb", &Shield::rb)
        .field("target", &Shield::target)
        .field("meshCollider", &Shield::meshCollider)
        .field("rotateIsActive", &Shield::rotateIsActive);
}

void Shield::start()
{
    rb = findOwnComponent<Rigidbody>(*this);
    meshCollider = findOwnComponent<MeshCollider>(*this);
    target = launchTowardAimPoint(*this, rb.get());
}

void Shield::update()
{
    if (rotateIsActive) spinEndOverEnd(transform(), world().time().deltaTime());
}

void Shield::onContactEnter(const ContactInfo&)
{
    dropUnderGravity(rb.get());
    rotateIsActive = false;
    // A second contact within the 0.2 s starts a second routine; it disables the collider again,
    // and its beginFor() call returns at once.
    startRoutine(disableColliderLater());
}

Routine Shield::disableColliderLater()
{
    co_await WaitSeconds{0.2f};
    if (meshCollider) meshCollider->setEnabled(false);
    RestOnGround::beginFor(gameObject(), axis::forward, shieldRestHeight);
}

} // namespace cd
