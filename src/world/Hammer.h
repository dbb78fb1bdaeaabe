#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/scene/ClassInfo.h"
#include "platform/scene/Template.h"

namespace cd {

class MeshCollider;
class PlayerUpgrades;
class Rigidbody;
class SoundManager;
class SphereCollider;

// The hammer: flies like the axes; at its first contact it leaves the impact effect,
// plays "Hammer", switches its body off and opens its blast volume (the sphere on its
// own object, sized by the hammer radius rank, carrying the hammer's tag) from 0.1 s to
// 0.2 s after the impact.
class Hammer : public Component {
public:
    Ref<Rigidbody> rb;
    Ref<GameObject> target;
    bool rotateIsActive = true;
    Ref<MeshCollider> meshCollider;
    Ref<SphereCollider> sphereCollider;
    TemplateRef explosionOnImpact;
    bool damagedEnemy = false;
    Ref<PlayerUpgrades> playerUpgrades;
    Ref<SoundManager> soundManager;

    static void describe(ClassBuilder<Hammer>& c);

protected:
    void start() override;
    void update() override;
    void onContactEnter(const ContactInfo& contact) override;
};

} // namespace cd
