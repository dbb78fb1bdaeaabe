#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/scene/ClassInfo.h"

#include <vector>

namespace cd {

class Animator;
class CapsuleCollider;
class CoinDrop;
class GameManager;
class Image;
class PlayerController;
class SoundManager;

// An enemy (tagged "Enemy"): stands, patrols its waypoints or chases the player, does
// its own damage bookkeeping from the tags of what touches it ("Weapon", "Fire",
// "Freeze"), and at zero health lowers the level's enemy count once and releases its
// coins. Its attack animation kills the player through KillPlayer.
class EnemyController : public Component {
public:
    Ref<GameObject> playerPosition;
    Ref<PlayerController> playerController;
    Ref<Animator> anim;
    Ref<CapsuleCollider> capsuleCollider;
    Ref<GameManager> gameManager;
    bool isDead = false;
    bool damagedRecently = false;
    Ref<GameObject> hitExplosion;
    int health = 0;
    int maxHealth = 0;
    Ref<GameObject> healthBar;
    Ref<Image> healthBarForeground;
    bool runsToPlayer = false;
    bool patrolling = false;
    float speed = 0.0f;
    std::vector<Ref<GameObject>> waypoints;
    float waitTimeOnASpot = 0.0f;
    float waitTime = 0.0f;
    int nextWaypoint = 1;
    Ref<GameObject> freezeEffect;
    Ref<CoinDrop> coinDrop;
    Ref<SoundManager> soundManager;

    // Called by the attack animation's event.
    void KillPlayer();

    static void describe(ClassBuilder<EnemyController>& c);

    static constexpr float attackRange = 1.5f;
    static constexpr float waypointReach = 0.1f;
    static constexpr float frozenSpeed = 0.001f;
    static constexpr int fireDamage = 10; // on top of the hit itself

protected:
    void start() override;
    void update() override;
    void onContactEnter(const ContactInfo& contact) override;
    void onTriggerEnter(Collider& other) override;

private:
    bool mayMove() const;
    void ChaseThePlayer(float frameSeconds);
    void EnemyPatrolling(float frameSeconds);
    void walkToward(Vec3 destination, float frameSeconds);
    void freeze();
    void HarmEnemy();
    void EnemyIsDead();
    void UpdateHealthBar();
    Routine ResetDamagedOnce();

    bool reportedBadWaypoint_ = false;
};

} // namespace cd
