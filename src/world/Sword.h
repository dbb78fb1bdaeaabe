#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/scene/ClassInfo.h"

namespace cd {

class BoxCollider;
class Rigidbody;

// The thrown sword: launched at the aim point without spin, then left entirely to the
// physics engine, so it may bounce on into further contacts.
class Sword : public Component {
public:
    Ref<Rigidbody> rb;
    Ref<GameObject> target;
    Ref<BoxCollider> boxCollider;

    static void describe(ClassBuilder<Sword>& c);

protected:
    void start() override;
};

} // namespace cd
