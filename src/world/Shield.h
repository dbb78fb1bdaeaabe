#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/scene/ClassInfo.h"

namespace cd {

class MeshCollider;
class Rigidbody;

// The thrown shield: flies spinning, drops at each contact, and keeps its collider for
// 0.2 s after the first one, so it may stop more than once in that window.
class Shield : public Component {
public:
    Ref<Rigidbody> rb;
    Ref<GameObject> target;
    Ref<MeshCollider> meshCollider;
    bool rotateIsActive = true;

    static void describe(ClassBuilder<Shield>& c);

protected:
    void start() override;
    void update() override;
    void onContactEnter(const ContactInfo& contact) override;

private:
    Routine disableColliderLater();
};

} // namespace cd
