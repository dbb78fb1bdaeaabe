#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/scene/ClassInfo.h"

namespace cd {

class Animator;
class BoxCollider;
class CoinDropFromChest;

// A treasure chest: opens once when a weapon or fire hits it, plays "OpenChest", swaps
// its glow for a burst, releases its coins and lets later weapons pass through.
class ChestController : public Component {
public:
    Ref<GameObject> glowPrefab;
    Ref<GameObject> explosionPrefab;
    bool chestOpened = false;
    Ref<BoxCollider> boxCollider;
    Ref<Animator> anim;
    Ref<CoinDropFromChest> coinDrop;

    static void describe(ClassBuilder<ChestController>& c);

protected:
    void start() override;
    void onContactEnter(const ContactInfo& contact) override;
    void onTriggerEnter(Collider& other) override;

private:
    void open();
};

} // namespace cd
