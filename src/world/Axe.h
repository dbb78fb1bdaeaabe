#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/scene/ClassInfo.h"

namespace cd {

class BoxCollider;
class CapsuleCollider;
class Rigidbody;

// The plain thrown axe: flies at the aim point spinning, and at its first contact of any
// kind drops and switches both of its colliders off, so only that contact counts.
class Axe : public Component {
public:
    Ref<Rigidbody> rb;
    Ref<GameObject> target;
    bool rotateIsActive = true;
    Ref<BoxCollider> boxCollider;
    Ref<CapsuleCollider> capsuleCollider;

    static void describe(ClassBuilder<Axe>& c);

protected:
    void start() override;
    void update() override;
    void onContactEnter(const ContactInfo& contact) override;
};

} // namespace cd
