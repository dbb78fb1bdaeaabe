#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/scene/ClassInfo.h"

namespace cd {

class SphereCollider;

// Marks the melee weapon and names its strike volume. The player controller switches
// the strike on and off; enemies decide what it does to them.
class MeleeAttack : public Component {
public:
    Ref<SphereCollider> sphereCollider;

    static void describe(ClassBuilder<MeleeAttack>& c);
};

} // namespace cd
