#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/scene/ClassInfo.h"

namespace cd {

class Rigidbody;

// A generic thrown weapon: flies spinning, drops at each contact and keeps its colliders.
// isThisShield and bounceCountForShield are scene values that nothing reads.
class WeaponController : public Component {
public:
    Ref<Rigidbody> rb;
    Ref<GameObject> target;
    bool rotateIsActive = true;
    bool isThisShield = false;
    int bounceCountForShield = 0;

    static void describe(ClassBuilder<WeaponController>& c);

protected:
    void start() override;
    void update() override;
    void onContactEnter(const ContactInfo& contact) override;
};

} // namespace cd
