/*
 * Opens a chest at its first hit. start() finds the chest's own parts, and both hit handlers lead
 * to open() as long as chestOpened is false. open() changes the collider, animation and effects
 * and hands the coins to CoinDropFromChest, all in one call.
 */
#include "world/ChestController.h"

#include "platform/anim/Animator.h"
#include "platform/engine/GameObject.h"
#include "platform/physics/Collider.h"
#include "world/CoinDropFromChest.h"
#include "platform/engine/SceneLookup.h"

namespace cd {

void ChestController::describe(ClassBuilder<ChestController>& c)
{
    c.field("glowPrefab", &ChestController::glowPrefab)
        .field("explosionPrefab", &ChestController::explosionPrefab)
        .field("chestOpened", &ChestController::chestOpened)
        .field("boxCollider", &ChestController::boxCollider)
        .field("anim", &ChestController::anim)
        .field("coinDrop", &ChestController::coinDrop);
}

void ChestController::start()
{
    anim = findOwnComponent<Animator>(*this);
    coinDrop = findOwnComponent<CoinDropFromChest>(*this);
    boxCollider = findOwnComponent<BoxCollider>(*this);
}

void ChestController::onContactEnter(const ContactInfo& contact)
{
    // "Fire" opens the chest only as a solid contact; the trigger handler below takes "Weapon"
    // alone.
    if ((contact.otherTag == "Weapon" || contact.otherTag == "Fire") && !chestOpened) open();
}

void ChestController::onTriggerEnter(Collider& other)
{
    // Once open, the box is itself a trigger, so later weapons passing through arrive here.
    // Without the chestOpened test each of them would release the coins again.
    if (other.tag() == "Weapon" && !chestOpened) open();
}

void ChestController::open()
{
    // Weapons thrown later pass through the open chest.
    if (boxCollider) boxCollider->setTrigger(true);
    if (anim) anim->setTrigger("OpenChest");
    if (coinDrop) coinDrop->DropCoins();
    if (glowPrefab) glowPrefab->setActive(false);
    if (explosionPrefab) explosionPrefab->setActive(true);
    chestOpened = true;
}

} // namespace cd
