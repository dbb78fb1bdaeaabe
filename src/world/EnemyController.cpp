/*
 * Drives one foe through standing, walking, attacking, being hit and dying. update asks mayMove
 * first and then either chases the player or walks the waypoint loop, both through walkToward.
 * Contacts and triggers lead to HarmEnemy, which takes health, opens a short spell in which
 * further hits are ignored, and ends in either death or a health bar update. start has to run
 * first, since it binds the game manager without which mayMove refuses every step.
 */
#include "world/EnemyController.h"

#include "audio/SoundManager.h"
#include "core/GameManager.h"
#include "core/PlayerController.h"
#include "platform/anim/Animator.h"
#include "platform/engine/World.h"
#include "platform/packages/CameraShaker.h"
#include "platform/physics/Collider.h"
#include "platform/ui/Image.h"
#include "world/CoinDrop.h"
#include "platform/engine/SceneLookup.h"

#include <string>

namespace cd {

namespace {

// Moves `from` toward `to` by at most `maxStep`, never past it.
Vec3 moveTowards(Vec3 from, Vec3 to, float maxStep)
{
    // With a step of 2, going from 0 to 10 gives 2, while going from 9 to 10 lands exactly on 10
    // because the distance of 1 is within the step. The zero test keeps the division below from
    // meeting a zero distance even if maxStep were negative.
    const Vec3 offset = to - from;
    const float distance = glm::length(offset);
    if (distance <= maxStep || distance == 0.0f) return to;
    return from + offset / distance * maxStep;
}

void show(const Ref<GameObject>& object, bool shown)
{
    if (object) object->setActive(shown);
}

} // namespace

void EnemyController::describe(ClassBuilder<EnemyController>& c)
{
    c.field("playerPosition", &EnemyController::playerPosition)
        .field("playerController", &EnemyController::playerController)
        .field("anim", &EnemyController::anim)
        .field("capsuleCollider", &EnemyController::capsuleCollider)
        .field("gameManager", &EnemyController::gameManager)
        .field("isDead", &EnemyController::isDead)
        .field("damagedRecently", &EnemyController::damagedRecently)
        .field("hitExplosion", &EnemyController::hitExplosion)
        .field("health", &EnemyController::health)
        .field("maxHealth", &EnemyController::maxHealth)
        .field("healthBar", &EnemyController::healthBar)
        .field("healthBarForeground", &EnemyController::healthBarForeground)
        .field("runsToPlayer", &EnemyController::runsToPlayer)
        .field("patrolling", &EnemyController::patrolling)
        .field("speed", &EnemyController::speed)
        .field("waypoints", &EnemyController::waypoints)
        .field("waitTimeOnASpot", &EnemyController::waitTimeOnASpot)
        .field("waitTime", &EnemyController::waitTime)
        .field("nextWaypoint", &EnemyController::nextWaypoint)
        .field("freezeEffect", &EnemyController::freezeEffect)
        .field("coinDrop", &EnemyController::coinDrop)
        .field("soundManager", &EnemyController::soundManager)
        .operation("KillPlayer", &EnemyController::KillPlayer);
}

void EnemyController::start()
{
    playerPosition = bindObjectByName(*this, "Player");
    if (playerPosition) playerController = bindComponentByName<PlayerController>(*this, "Player");
    anim = findOwnComponent<Animator>(*this);
    capsuleCollider = findOwnComponent<CapsuleCollider>(*this);
    gameManager = bindComponentByName<GameManager>(*this, "GameManager");
    soundManager = bindComponentByName<SoundManager>(*this, "SoundManager");
    coinDrop = findOwnComponent<CoinDrop>(*this);

    if (anim) anim->setFloat("Idle", 1.0f);
    // A foe that starts with 1 health dies at its first hit, so it gets no bar, and its maxHealth
    // stays as it was set.
    if (health >= 2) {
        show(healthBar, true);
        maxHealth = health;
    }
    waitTime = waitTimeOnASpot;
}

void EnemyController::update()
{
    if (!mayMove()) {
        // A foe held in place stands, rather than walking on the spot.
        if (!isDead && anim) anim->setFloat("Walking", 0.0f);
        return;
    }
    const float frameSeconds = world().time().deltaTime();
    if (runsToPlayer)
        ChaseThePlayer(frameSeconds);
    else
        EnemyPatrolling(frameSeconds);
}

// Enemies stand still while the level is held, once it is lost, and while a second
// chance is on offer.
bool EnemyController::mayMove() const
{
    // patrolling gates both ways of moving: a foe with runsToPlayer set but patrolling off never
    // chases. Without a game manager the foe stands still too.
    if (!patrolling || isDead || !gameManager) return false;
    if (gameManager->gameOnHold || gameManager->levelFailed) return false;
    return !gameManager->secondChanceIsActive || gameManager->secondChanceUsed;
}

void EnemyController::ChaseThePlayer(float frameSeconds)
{
    if (!playerPosition) return;
    const Vec3 player = playerPosition->transform().position();
    if (glm::length(player - transform().position()) > attackRange) {
        walkToward(player, frameSeconds);
        return;
    }
    // Being in range only starts the animation; the player dies when KillPlayer is called, not
    // here.
    if (anim) {
        anim->setFloat("Walking", 0.0f);
        anim->setTrigger("Attacking");
    }
}

void EnemyController::EnemyPatrolling(float frameSeconds)
{
    // The range tests must come before the element is read, and the last test catches a slot that
    // holds no object. The report is made once, as this branch would otherwise log on every frame.
    if (nextWaypoint < 0 || std::size_t(nextWaypoint) >= waypoints.size() || !waypoints[std::size_t(nextWaypoint)]) {
        // The walk starts toward index 1, so a patrol needs two waypoints at least.
        if (!reportedBadWaypoint_)
            reportSceneFault(*this, "patrols but has no waypoint " + std::to_string(nextWaypoint) + " (waypoints has " +
                                        std::to_string(waypoints.size()) + "); it stands still");
        reportedBadWaypoint_ = true;
        return;
    }
    const Vec3 waypoint = waypoints[std::size_t(nextWaypoint)]->transform().position();
    walkToward(waypoint, frameSeconds);
    if (glm::length(waypoint - transform().position()) >= waypointReach) return;

    // The wait runs down only within waypointReach of the spot. A wait of 1 s at 0.25 s a frame
    // takes four frames to reach zero, and the fifth refills it and picks the next index. With
    // three waypoints the order is 1, 2, 0, 1.
    if (waitTime <= 0.0f) {
        waitTime = waitTimeOnASpot;
        nextWaypoint = std::size_t(nextWaypoint) + 1 < waypoints.size() ? nextWaypoint + 1 : 0;
    } else {
        waitTime -= frameSeconds;
    }
    // Has to follow walkToward, which has just set "Walking" to the speed in this same frame.
    if (anim) anim->setFloat("Walking", 0.0f);
}

void EnemyController::walkToward(Vec3 destination, float frameSeconds)
{
    transform().setPosition(moveTowards(transform().position(), destination, speed * frameSeconds));
    transform().lookAt(destination, axis::up);
    if (anim) anim->setFloat("Walking", speed);
}

void EnemyController::onContactEnter(const ContactInfo& contact)
{
    if (contact.otherTag == "Weapon" && !damagedRecently) HarmEnemy();
    // Fire costs 11 health in all: fireDamage here and 1 more in HarmEnemy. A foe with 12 is left
    // with 1. The extra goes first so that HarmEnemy's death test sees the full loss.
    if (contact.otherTag == "Fire" && !damagedRecently) {
        health -= fireDamage;
        HarmEnemy();
    }
}

void EnemyController::onTriggerEnter(Collider& other)
{
    const std::string& tag = other.tag();
    if (tag == "Weapon" && !damagedRecently) HarmEnemy();
    // Freezing does not look at damagedRecently, so a hit just before cannot block it.
    if (tag == "Freeze") freeze();
    if (tag == "Fire") world().log().info("fire damage");
}

// For good: nothing gives the speed back.
void EnemyController::freeze()
{
    // Small but not zero, so a frozen walker still creeps by 0.001 units a second. Attacking does
    // not depend on speed.
    speed = frozenSpeed;
    show(freezeEffect, true);
    if (!patrolling && anim) anim->setFloat("Idle", frozenSpeed);
}

void EnemyController::HarmEnemy()
{
    if (CameraShaker* shaker = CameraShaker::onMainCamera(world())) shaker->shakeOnce(2.5f, 2.5f, 0.1f, 0.1f);
    // Set before anything else can report a touch, so a weapon that arrives both as a contact and
    // as a trigger counts once.
    damagedRecently = true;
    health -= 1;
    show(hitExplosion, true);
    // The upper bound is left out of the range, so this plays "EnemyHit02" or "EnemyHit03".
    const int variant = world().random().range(2, 4);
    if (soundManager) soundManager->PlaySound("EnemyHit0" + std::to_string(variant));
    startRoutine(ResetDamagedOnce());

    // Tests below 1 rather than for exactly 0, as fire can take health well under zero. The bar is
    // not updated on death because EnemyIsDead hides it.
    if (health < 1) {
        if (anim) anim->setBool("Death", true);
        if (capsuleCollider) capsuleCollider->setEnabled(false);
        EnemyIsDead();
        if (coinDrop) coinDrop->DropCoins();
    } else {
        if (anim) anim->setTrigger("Damaged");
        UpdateHealthBar();
    }
}

void EnemyController::EnemyIsDead()
{
    // Keeps the level's enemy count from dropping twice for one foe.
    if (isDead) return;
    if (gameManager) gameManager->numberOfEnemies -= 1;
    isDead = true;
    show(healthBar, false);
    show(freezeEffect, false);
}

void EnemyController::UpdateHealthBar()
{
    // The casts keep the fraction: 3 of 4 health fills 0.75, where integer division would give 0.
    if (healthBarForeground && maxHealth > 0) healthBarForeground->setFillAmount(float(health) / float(maxHealth));
}

Routine EnemyController::ResetDamagedOnce()
{
    co_await WaitSeconds{0.3f};
    damagedRecently = false;
    show(hitExplosion, false);
}

void EnemyController::KillPlayer()
{
    if (playerController) playerController->KillPlayer();
}

} // namespace cd
