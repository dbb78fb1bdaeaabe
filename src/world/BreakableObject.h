#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/scene/ClassInfo.h"
#include "platform/scene/Template.h"

namespace cd {

class TapGesture;

// A prop that breaks: a hard enough contact, a bump by an enemy, a weapon or frost
// volume entering it, or (if so set) a tap swaps its intact model (the child "object")
// for a copy of `fragments`, whose pieces (the children of its child "fragments") burst
// apart, lose their colliders after a while, and go with the prop.
class BreakableObject : public Component {
public:
    TemplateRef fragments;
    float waitForRemoveCollider = 1.0f;
    float waitForRemoveRigid = 10.0f;
    float waitForDestroy = 2.0f;
    float explosiveForce = 350.0f;
    float durability = 5.0f;
    TemplateRef breakParticles;
    bool mouseClickDestroy = false;
    Ref<GameObject> fragmentd;
    bool broken = false;
    Ref<GameObject> frags;

    void triggerBreak();

    static void describe(ClassBuilder<BreakableObject>& c);

protected:
    void onEnable() override;
    void onDisable() override;
    void onContactEnter(const ContactInfo& contact) override;
    void onTriggerEnter(Collider& other) override;

private:
    void listenForTaps();
    void stopListeningForTaps();
    bool tapHitsMe(Vec2 viewportPoint) const;
    void removeOwnBody();
    Routine breakApart();
    void burstPieces();
    void showBurstParticles();
    void hideOwnChildren();
    Routine removePieceCollidersLater();
    Routine freezePiecesLater();

    Ref<TapGesture> tapGesture_;
    int tapListener_ = 0;
};

} // namespace cd
