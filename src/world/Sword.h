#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/scene/ClassInfo.h"

namespace cd {

class BoxCollider;
class Rigidbody;

// The thrown sword: launched at the aim point without spin, then left to the physics
// engine, so it may bounce on into further contacts. It flies straight, weightless, to
// its first contact and falls from there, as every other thrown weapon does.
class Sword : public Component {
public:
    Ref<Rigidbody> rb;
    Ref<GameObject> target;
    Ref<BoxCollider> boxCollider;

    static void describe(ClassBuilder<Sword>& c);

protected:
    void start() override;
    void onContactEnter(const ContactInfo& contact) override;
};

} // namespace cd
