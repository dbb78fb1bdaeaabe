#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/scene/ClassInfo.h"
#include "platform/scene/Template.h"

namespace cd {

class BoxCollider;
class CapsuleCollider;
class PlayerUpgrades;
class Rigidbody;
class SoundManager;
class SphereCollider;

// The frost axe: flies like the plain axe; at its first contact, whatever it touched, it
// leaves the impact effect, plays "FrostAxe" and opens its freeze volume (sized by the
// frost radius rank) from 0.1 s to 0.2 s after the impact.
class AxeFrost : public Component {
public:
    Ref<Rigidbody> rb;
    Ref<GameObject> target;
    bool rotateIsActive = true;
    Ref<BoxCollider> boxCollider;
    Ref<CapsuleCollider> capsuleCollider;
    Ref<SphereCollider> sphereCollider;
    TemplateRef explosionOnImpact;
    bool damagedEnemy = false;
    Ref<PlayerUpgrades> playerUpgrades;
    Ref<SoundManager> soundManager;

    static void describe(ClassBuilder<AxeFrost>& c);

protected:
    void start() override;
    void update() override;
    void onContactEnter(const ContactInfo& contact) override;
};

} // namespace cd
