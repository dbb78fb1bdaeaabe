#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/scene/ClassInfo.h"

namespace cd {

class BoxCollider;
class SphereCollider;

// An explosive crate, a tool for the player: anything but the ground sets it off. It
// shakes the camera, shows its blast, pushes the rigid bodies around it away and opens
// its blast volume (carrying the crate's tag) until both colliders go off 0.5 s later.
// It keeps no exploded flag: every touch in that half second sets it off again.
class ExplosiveCrate : public Component {
public:
    Ref<BoxCollider> boxCollider;
    Ref<SphereCollider> sphereCollider;
    Ref<GameObject> explosiveEffect;
    Ref<GameObject> explosiveCrate;
    float radius = 0.0f;
    float power = 0.0f;

    static constexpr float upwardModifier = 3.0f;
    static constexpr float blastSeconds = 0.5f;

    static void describe(ClassBuilder<ExplosiveCrate>& c);

protected:
    void start() override;
    void onContactEnter(const ContactInfo& contact) override;
    void onTriggerEnter(Collider& other) override;

private:
    void explode();
    void pushBodiesAround();
    Routine shutDownLater();
};

} // namespace cd
