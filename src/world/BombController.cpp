/*
 * Runs a bomb's countdown and its explosion. update() lowers _bombTimer and shows the remaining
 * share on the indicator, while contacts and triggers go straight to explode(). explode() swaps
 * the bomb for its blast and starts a routine that kills the player after a delay. The countdown
 * path checks bombExploded first; the hit paths do not.
 */
#include "world/BombController.h"

#include "core/GameManager.h"
#include "core/PlayerController.h"
#include "platform/engine/World.h"
#include "platform/physics/Collider.h"
#include "platform/ui/Image.h"
#include "platform/engine/SceneLookup.h"

namespace cd {

void BombController::describe(ClassBuilder<BombController>& c)
{
    c.field("bombTimer", &BombController::bombTimer)
        .field("_bombTimer", &BombController::_bombTimer)
        .field("bombExploded", &BombController::bombExploded)
        .field("trapBomb", &BombController::trapBomb)
        .field("bombs", &BombController::bombs)
        .field("explosionPrefab", &BombController::explosionPrefab)
        .field("bombTimerPrefab", &BombController::bombTimerPrefab)
        .field("bombTimerIndicator", &BombController::bombTimerIndicator)
        .field("gameManager", &BombController::gameManager)
        .field("playerController", &BombController::playerController);
}

void BombController::start()
{
    gameManager = bindComponentByName<GameManager>(*this, "GameManager");
    playerController = bindComponentByName<PlayerController>(*this, "Player");
    // The countdown works on a copy, so bombTimer keeps the full length that update() divides by.
    _bombTimer = bombTimer;
}

// The countdown stands still while the level is held; with no enemy left it never fires.
void BombController::update()
{
    // A trap bomb leaves here every frame, so only a hit can set it off.
    if (!gameManager || gameManager->gameOnHold || trapBomb) return;
    if (_bombTimer > 0.0f) {
        _bombTimer -= world().time().deltaTime();
        // With bombTimer 5 and 2 seconds left the indicator shows 0.4. A bombTimer of 0 never gets
        // to this division, as _bombTimer then starts at 0 too.
        if (bombTimerIndicator) bombTimerIndicator->setFillAmount(_bombTimer / bombTimer);
        return;
    }
    // Reached in the frame after the timer runs out, since the branch above returns. Without the
    // bombExploded test the bomb would go off again every frame.
    if (!bombExploded && gameManager->numberOfEnemies >= 1) {
        if (bombTimerPrefab) bombTimerPrefab->setActive(false);
        explode();
    }
}

void BombController::onContactEnter(const ContactInfo& contact)
{
    // An object has one tag, so at most one of these tests matches and a contact explodes the bomb
    // once.
    if (contact.otherTag == "Weapon") explode();
    if (contact.otherTag == "Fire") explode();
}

void BombController::onTriggerEnter(Collider& other)
{
    const std::string& tag = other.tag();
    if (tag == "Weapon") explode();
    // "Freeze" is tested only here: frost sets the bomb off as a trigger volume, not as a solid
    // contact.
    if (tag == "Freeze") explode();
    if (tag == "Fire") explode();
}

// Also by a hit, whatever the bomb's state: each hit kills the player once more.
void BombController::explode()
{
    startRoutine(killPlayerLater());
    bombExploded = true;
    if (explosionPrefab) explosionPrefab->setActive(true);
    if (bombs) bombs->setActive(false);
}

Routine BombController::killPlayerLater()
{
    co_await WaitSeconds{playerDeathDelay};
    if (playerController) playerController->KillPlayer();
}

} // namespace cd
