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

// The fire axe: flies like the plain axe; its first contact leaves the impact effect
// (which carries the fire) and plays "FireAxe", once however many contacts follow.
class AxeFire : public Component {
public:
    Ref<Rigidbody> rb;
    Ref<GameObject> target;
    bool rotateIsActive = true;
    Ref<BoxCollider> boxCollider;
    Ref<CapsuleCollider> capsuleCollider;
    TemplateRef explosionOnImpact;
    bool damagedEnemy = false;
    Ref<PlayerUpgrades> playerUpgrades;
    Ref<SoundManager> soundManager;

    static void describe(ClassBuilder<AxeFire>& c);

protected:
    void start() override;
    void update() override;
    void onContactEnter(const ContactInfo& contact) override;
};

} // namespace cd
