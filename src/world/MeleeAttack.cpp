/*
 * Registers the strike volume's field and adds no behaviour of its own.
 */
#include "world/MeleeAttack.h"

#include "platform/physics/Collider.h"

namespace cd {

void MeleeAttack::describe(ClassBuilder<MeleeAttack>& c) { c.field("sphereCollider", &MeleeAttack::sphereCollider); }

} // namespace cd
