/*
 * Loads a small level with one enemy, brings pokes into contact with it and steps the game, then
 * checks what changed. Results are read from the enemy's own fields, its animator parameters, the
 * visibility of its child objects, the log, the sounds played and the manager's counters. Hits
 * come first, then death, freezing, patrolling, chasing and the level states that stop movement. A
 * test loads its enemy before using the accessors, because these look the objects up by name in
 * the loaded level. Much of the timing turns on a 0.3 s window after a hit, during which further
 * damage is ignored.
 */
#include "world/WorldFixture.h"

#include "platform/anim/Animator.h"
#include "platform/packages/CameraShaker.h"
#include "platform/ui/Image.h"
#include "world/CoinDrop.h"
#include "world/EnemyController.h"

#include <gtest/gtest.h>

#include <vector>

namespace cd::test {
namespace {

class EnemyTest : public WorldTest {
protected:
    // One enemy "Goblin" at the origin, and one poke of each kind touching its body.
    void loadEnemy(const std::string& fields, const std::string& more = "")
    {
        // The pokes share this point, one unit above the enemy's origin. The last argument of
        // `poke` makes the contact a trigger volume (true) or a solid one (false), so one tag can
        // be tried both ways.
        const Vec3 body{0, 1, 0};
        // `fields` is spliced into the enemy's description and `more` is appended to the object
        // list. `more` must hold complete objects without a leading comma, since the comma is
        // added here and only when there is something to add.
        loadLevel(enemy("Goblin", {0, 0, 0}, fields) + "," + poke("Weapon", "Weapon", body, false) + "," +
                  poke("WeaponVolume", "Weapon", body, true) + "," + poke("Fire", "Fire", body, false) + "," +
                  poke("FireVolume", "Fire", body, true) + "," + poke("Freeze", "Freeze", body, true) + "," +
                  poke("Bump", "Enemy", body, false) + (more.empty() ? "" : "," + more));
        // One frame runs before the test body goes on, so values such as the starting "Idle" are
        // read from an enemy that has already lived through a frame.
        game.step();
    }
    EnemyController& goblin() const { return game.component<EnemyController>("Goblin"); }
    Animator& anim() const { return game.component<Animator>("Goblin"); }
    Vec3 where() const { return game.object("Goblin").transform().position(); }
};

// `healthLost` is the total over both touches, not the cost of the second one.
struct RepeatCase {
    const char* name;
    const char* poke;
    float gapSeconds;
    int healthLost;
};

class RepeatedHits : public EnemyTest, public ::testing::WithParamInterface<RepeatCase> {};

TEST_P(RepeatedHits, AnEnemyTakesOneHitPointPerThreeTenthsOfASecond)
{
    loadEnemy(R"("health": 5)");
    touchWith(GetParam().poke);
    game.stepSeconds(GetParam().gapSeconds);
    touchWith(GetParam().poke);
    // Health is not clamped at zero. A fire touch takes 11 from 5 and leaves -6, and a second one
    // that counted would leave -17. For the weapon, a gap of 0.1 s leaves 5 - 1 = 4, while 0.35 s
    // leaves 5 - 2 = 3.
    EXPECT_EQ(goblin().health, 5 - GetParam().healthLost);
}

INSTANTIATE_TEST_SUITE_P(World, RepeatedHits,
                         ::testing::Values(RepeatCase{"SolidWeaponTwiceInATenth", "Weapon", 0.1f, 1},
                                           RepeatCase{"WeaponVolumeTwiceInAFifth", "WeaponVolume", 0.2f, 1},
                                           RepeatCase{"FireTwiceInAFifth", "Fire", 0.2f, 11},
                                           RepeatCase{"SolidWeaponAgainAfterTheReset", "Weapon", 0.35f, 2},
                                           RepeatCase{"WeaponVolumeAgainAfterTheReset", "WeaponVolume", 0.35f, 2}),
                         CaseName());

struct TouchCase {
    const char* name;
    const char* poke;
    int health;
    int healthAfter;
    bool dead;
};

class EnemyTouch : public EnemyTest, public ::testing::WithParamInterface<TouchCase> {};

TEST_P(EnemyTouch, WhatATouchCostsDependsOnTheTagAndTheKindOfContact)
{
    loadEnemy("\"health\": " + std::to_string(GetParam().health));
    touchWith(GetParam().poke);
    EXPECT_EQ(goblin().health, GetParam().healthAfter);
    EXPECT_EQ(goblin().isDead, GetParam().dead);
    // The animator's "Death" flag has to agree with `isDead` in the surviving cases too, so a hit
    // that doesn't kill must not start the death animation.
    EXPECT_EQ(anim().getBool("Death"), GetParam().dead);
}

// The two fire rows sit on either side of the kill limit: 11 - 11 = 0 is dead, 12 - 11 = 1 is
// alive. Fire hurts only through solid contact, whereas a weapon costs one point through either
// kind.
INSTANTIATE_TEST_SUITE_P(World, EnemyTouch,
                         ::testing::Values(TouchCase{"SolidWeaponCostsOne", "Weapon", 3, 2, false},
                                           TouchCase{"WeaponVolumeCostsOne", "WeaponVolume", 3, 2, false},
                                           TouchCase{"SolidFireCostsElevenAndKillsAtEleven", "Fire", 11, 0, true},
                                           TouchCase{"SolidFireLeavesOneOfTwelve", "Fire", 12, 1, false},
                                           TouchCase{"FireVolumeCostsNothing", "FireVolume", 3, 3, false},
                                           TouchCase{"FreezeCostsNothing", "Freeze", 1, 1, false},
                                           TouchCase{"AnotherEnemyCostsNothing", "Bump", 1, 1, false}),
                         CaseName());

TEST_F(EnemyTest, AFireVolumeOnlyWritesFireDamageToTheLog)
{
    loadEnemy(R"("health": 3)");
    touchWith("FireVolume");
    EXPECT_TRUE(game.log.contains("fire damage"));
    // The flag stays false because this contact is no hit: it takes no health and doesn't open the
    // 0.3 s window that would shield the enemy from the next weapon.
    EXPECT_FALSE(goblin().damagedRecently);
}

TEST_F(EnemyTest, AHitShakesTheCameraShowsTheHitEffectForThreeTenthsAndPlaysOneHitSound)
{
    loadEnemy(R"("health": 3)");
    touchWith("Weapon");
    CameraShaker* shaker = CameraShaker::onMainCamera(*game.world);
    ASSERT_NE(shaker, nullptr);
    EXPECT_EQ(shaker->activeShakes(), 1u);
    EXPECT_TRUE(game.shown("Goblin/Hit"));
    EXPECT_TRUE(anim().isTriggerSet("Damaged"));
    // Either of two sounds may answer a hit, so the test adds their counts and asks for exactly
    // one in total.
    EXPECT_EQ(plays("EnemyHit02") + plays("EnemyHit03"), 1);
    // Just past the 0.3 s window, by which time both the hit effect and the `damagedRecently` flag
    // must have been cleared.
    game.stepSeconds(0.32f);
    EXPECT_FALSE(game.shown("Goblin/Hit"));
    EXPECT_FALSE(goblin().damagedRecently);
}

// Health goes from 11 to exactly 0, so this single contact is both a hit and a death. The shake,
// sound and effect must come once, not once for each role, and the "Damaged" trigger stays unset.
TEST_F(EnemyTest, AKillingFireContactStillShakesSoundsAndShowsTheHitOnce)
{
    loadEnemy(R"("health": 11)");
    touchWith("Fire");
    EXPECT_EQ(CameraShaker::onMainCamera(*game.world)->activeShakes(), 1u);
    EXPECT_EQ(plays("EnemyHit02") + plays("EnemyHit03"), 1);
    EXPECT_TRUE(game.shown("Goblin/Hit"));
    EXPECT_FALSE(anim().isTriggerSet("Damaged"));
}

TEST_F(EnemyTest, BothHitSoundsComeUp)
{
    loadEnemy(R"("health": 100)");
    // Waiting 0.32 s after each touch lets the window close, so all 20 touches count and health
    // ends at 100 - 20 = 80. The large starting health keeps the enemy alive throughout, and 20
    // hits give both sounds ample chance to turn up.
    for (int hit = 0; hit < 20; ++hit) {
        touchWith("Weapon");
        game.stepSeconds(0.32f);
    }
    EXPECT_EQ(goblin().health, 80);
    EXPECT_GT(plays("EnemyHit02"), 0);
    EXPECT_GT(plays("EnemyHit03"), 0);
    EXPECT_EQ(plays("EnemyHit02") + plays("EnemyHit03"), 20);
}

TEST_F(EnemyTest, TheHealthBarShowsFromTwoHitPointsAndFollowsTheHits)
{
    loadEnemy(R"("health": 4)");
    EXPECT_TRUE(game.shown("Goblin/HealthBar"));
    EXPECT_EQ(goblin().maxHealth, 4);
    touchWith("Weapon");
    // The fill is health over `maxHealth`: one weapon hit on 4 points leaves 3 / 4 = 0.75.
    EXPECT_FLOAT_EQ(game.component<Image>("Goblin/HealthBar/Fill").fillAmount, 0.75f);
    touchWith("Fire"); // still within the 0.3 s: ignored
    EXPECT_FLOAT_EQ(game.component<Image>("Goblin/HealthBar/Fill").fillAmount, 0.75f);
    game.stepSeconds(0.35f);
    // The same fire touch that was ignored a moment ago now counts: 3 - 11 is below zero, so the
    // enemy dies and its bar is hidden.
    touchWith("Fire");
    EXPECT_TRUE(goblin().isDead);
    EXPECT_FALSE(game.shown("Goblin/HealthBar"));
}

TEST_F(EnemyTest, AnEnemyOfOneHitPointHasNoHealthBar)
{
    loadEnemy(R"("health": 1)");
    EXPECT_FALSE(game.shown("Goblin/HealthBar"));
    // `maxHealth` stays 0 here instead of becoming 1; it takes the starting health only for an
    // enemy that gets a bar. Code that divides by it must allow for that.
    EXPECT_EQ(goblin().maxHealth, 0);
    touchWith("Weapon");
    EXPECT_TRUE(goblin().isDead);
    EXPECT_FALSE(game.shown("Goblin/HealthBar"));
}

TEST_F(EnemyTest, ADeathCountsOnceSwitchesTheBodyOffAndBooksTheCoins)
{
    loadEnemy(R"("health": 1)");
    // Set after loading, so the death takes the count from 2 to 1 and a second, wrongly counted
    // death would show as 0.
    manager().numberOfEnemies = 2;
    const int coins = game.component<CoinDrop>("Goblin").coinAmount;
    touchWith("Weapon");
    EXPECT_TRUE(goblin().isDead);
    EXPECT_EQ(manager().numberOfEnemies, 1);
    EXPECT_FALSE(game.component<CapsuleCollider>("Goblin").enabled());
    EXPECT_EQ(manager().coinCollectedOnThisLevel, coins);
    // Longer than the 0.3 s window, so that window cannot be what makes the next two touches
    // harmless. Neither may change the enemy count, the coins or the health of a dead enemy.
    game.stepSeconds(0.4f);
    touchWith("Fire");
    touchWith("Weapon");
    EXPECT_EQ(manager().numberOfEnemies, 1);
    EXPECT_EQ(manager().coinCollectedOnThisLevel, coins);
    EXPECT_EQ(goblin().health, 0);
}

struct FreezeCase {
    const char* name;
    bool patrolling;
    float idleAfter;
};

class Freezing : public EnemyTest, public ::testing::WithParamInterface<FreezeCase> {};

TEST_P(Freezing, FrostSlowsAnEnemyForGoodWithoutDamage)
{
    // Both cases get the same waypoints and speed; only the "patrolling" flag differs, which
    // decides the "Idle" value expected after freezing.
    loadEnemy(std::string(R"("health": 3, "speed": 4, "waypoints": ["A", "B"], "patrolling": )") +
                  (GetParam().patrolling ? "true" : "false"),
              R"({ "name": "A", "position": [0, 0, 0] }, { "name": "B", "position": [0, 0, 8] })");
    touchWith("Weapon");
    touchWith("Freeze"); // right after a hit: freezing ignores the 0.3 s
    EXPECT_FLOAT_EQ(goblin().speed, 0.001f);
    EXPECT_TRUE(game.shown("Goblin/Frozen"));
    EXPECT_FLOAT_EQ(anim().getFloat("Idle"), GetParam().idleAfter);
    EXPECT_EQ(goblin().health, 2);
    const Vec3 frozenAt = where();
    game.stepSeconds(5.0f);
    EXPECT_FLOAT_EQ(goblin().speed, 0.001f);
    // At speed 0.001, five seconds cover at most 0.005 units, just under this limit. At the
    // original speed of 4 the enemy would have walked about 20 units, so the check also catches a
    // thaw partway through.
    EXPECT_LT(glm::length(where() - frozenAt), 0.006f);
    EXPECT_TRUE(game.shown("Goblin/Frozen"));
}

// Frost leaves "Idle" at 1 for a patrolling enemy but drops it to 0.001 for a standing one.
INSTANTIATE_TEST_SUITE_P(World, Freezing,
                         ::testing::Values(FreezeCase{"WhilePatrolling", true, 1.0f}, FreezeCase{"WhileStanding", false, 0.001f}),
                         CaseName());

TEST_F(EnemyTest, TheFrozenLookGoesWithDeath)
{
    loadEnemy(R"("health": 1)");
    touchWith("Freeze");
    // The weapon touch takes the last hit point: being frozen doesn't shield the enemy, and
    // freezing itself opens no window that would block this hit.
    touchWith("Weapon");
    EXPECT_FALSE(game.shown("Goblin/Frozen"));
}

struct PatrolCase {
    const char* name;
    std::vector<Vec3> waypoints;
    std::vector<int> visits; // the waypoint being walked to, each time it changes
};

class Patrol : public EnemyTest, public ::testing::WithParamInterface<PatrolCase> {};

TEST_P(Patrol, AnEnemyWalksItsWaypointsInALoopStartingTowardTheSecond)
{
    std::string names, objects;
    // Builds two matching texts: the quoted names for the enemy's "waypoints" list and the objects
    // those names refer to. For two points the names come out as "W0", "W1".
    for (std::size_t i = 0; i < GetParam().waypoints.size(); ++i) {
        const std::string name = "W" + std::to_string(i);
        names += (i ? ", \"" : "\"") + name + "\"";
        objects += (i ? ", " : "") + std::string(R"({ "name": ")") + name + R"(", "position": )" + vec(GetParam().waypoints[i]) + " }";
    }
    // High speed and no waiting keep the walk short in level time. The enemy starts at the origin,
    // which is also where waypoint 0 lies in both cases, so the first target is waypoint 1.
    loadEnemy(R"("health": 1, "patrolling": true, "speed": 12, "waitTimeOnASpot": 0, "waypoints": [)" + names + "]", objects);
    std::vector<int> visits{goblin().nextWaypoint};
    std::vector<Vec3> reached;
    // The limit on level time ends the loop for an enemy that gets stuck, which then fails the
    // comparison of `visits` below.
    while (visits.size() < GetParam().visits.size() && game.world->time().time() < 30.0) {
        game.step();
        if (goblin().nextWaypoint != visits.back()) {
            visits.push_back(goblin().nextWaypoint);
            // Taken in the frame in which the target changes, so it is the spot where the enemy
            // stood on finishing with the previous waypoint.
            reached.push_back(where());
        }
    }
    EXPECT_EQ(visits, GetParam().visits);
    // `reached[i]` belongs to `visits[i]`, the target just completed, and is one entry shorter
    // than `visits`. With visits 1, 0, 1, 0, 1 the first position is compared with waypoint 1 at
    // (0, 0, 4).
    for (std::size_t i = 0; i < reached.size(); ++i)
        EXPECT_LT(glm::length(reached[i] - GetParam().waypoints[std::size_t(GetParam().visits[i])]), 0.1f) << "visit " << i;
}

INSTANTIATE_TEST_SUITE_P(World, Patrol,
                         ::testing::Values(PatrolCase{"TwoWaypoints", {{0, 0, 0}, {0, 0, 4}}, {1, 0, 1, 0, 1}},
                                           PatrolCase{"ThreeWaypoints", {{0, 0, 0}, {3, 0, 3}, {-3, 0, 3}}, {1, 2, 0, 1, 2}}),
                         CaseName());

TEST_F(EnemyTest, APatrollingEnemyFacesItsWaypointAndWaitsThereBeforeTurningBack)
{
    loadEnemy(R"("health": 1, "patrolling": true, "speed": 6, "waitTimeOnASpot": 0.5, "waypoints": ["A", "B"])",
              R"({ "name": "A", "position": [0, 0, 0] }, { "name": "B", "position": [6, 0, 0] })");
    game.step();
    // B lies along +x from the enemy, so a dot product of 1 with the right axis means it faces the
    // waypoint exactly.
    EXPECT_NEAR(glm::dot(game.object("Goblin").transform().forward(), axis::right), 1.0f, 1e-4f);
    EXPECT_FLOAT_EQ(anim().getFloat("Walking"), 6.0f);
    while (glm::length(where() - Vec3(6, 0, 0)) >= 0.1f) game.step();
    // The clock starts once the enemy is within 0.1 of B, and the wait is measured until
    // `nextWaypoint` leaves 1.
    const double arrived = game.world->time().time();
    EXPECT_FLOAT_EQ(anim().getFloat("Walking"), 0.0f);
    while (goblin().nextWaypoint == 1) game.step();
    EXPECT_NEAR(game.world->time().time() - arrived, 0.5, 0.05);
    // The target has changed but the turn is only checked a frame later, when the enemy has
    // started back toward A.
    game.step();
    EXPECT_NEAR(glm::dot(game.object("Goblin").transform().forward(), -axis::right), 1.0f, 1e-4f);
}

TEST_F(EnemyTest, APatrolWithTooFewWaypointsStandsStillAndSaysSo)
{
    // The list holds only index 0, while a patrol starts toward index 1. The enemy must stay at
    // the origin, not fall back on A at (3, 0, 0).
    loadEnemy(R"("health": 1, "patrolling": true, "speed": 6, "waypoints": ["A"])", R"({ "name": "A", "position": [3, 0, 0] })");
    game.stepSeconds(0.5f);
    EXPECT_EQ(where(), Vec3(0.0f));
    EXPECT_TRUE(game.log.contains("EnemyController on \"Goblin\": patrols but has no waypoint 1"));
}

TEST_F(EnemyTest, AChasingEnemyRunsAtThePlayerThenAttacksEveryFrameInRange)
{
    // No waypoints are given: with "runsToPlayer" set, the player is the target and the missing
    // list doesn't stop the enemy.
    loadEnemy(R"("health": 1, "patrolling": true, "runsToPlayer": true, "speed": 6)");
    const Vec3 player = game.object("Player").transform().position();
    const Vec3 start = where();
    game.step();
    EXPECT_NEAR(glm::length(where() - start), 6.0f * GameHarness::frameSeconds, 1e-4f);
    EXPECT_NEAR(glm::dot(game.object("Goblin").transform().forward(), glm::normalize(player - start)), 1.0f, 1e-4f);
    EXPECT_FLOAT_EQ(anim().getFloat("Walking"), 6.0f);
    EXPECT_FALSE(anim().isTriggerSet("Attacking"));
    while (glm::length(player - where()) > 1.5f) game.step();
    game.step();
    for (int frame = 0; frame < 3; ++frame) {
        // The trigger is cleared before each step, so finding it set again proves that this very
        // frame set it.
        anim().resetTrigger("Attacking");
        game.step();
        EXPECT_TRUE(anim().isTriggerSet("Attacking")) << "frame " << frame;
    }
    EXPECT_FLOAT_EQ(anim().getFloat("Walking"), 0.0f);
    // The enemy may overshoot the 1.5 attack range by at most one frame's stride, 6 times the
    // frame length, and must then stand still while it attacks.
    EXPECT_GT(glm::length(player - where()), 1.5f - 6.0f * GameHarness::frameSeconds);

    touchWith("Freeze"); // already in range: freezing only slows the walk
    anim().resetTrigger("Attacking");
    game.step();
    EXPECT_TRUE(anim().isTriggerSet("Attacking"));
}

struct GateCase {
    const char* name;
    bool patrolling, dead, onHold, failed, secondChanceActive, secondChanceUsed;
    bool moves;
};

class MovementGate : public EnemyTest, public ::testing::WithParamInterface<GateCase> {};

// A foe stopped in mid-walk also stops its walk animation.
TEST_P(MovementGate, EnemiesMoveOnlyWhileTheLevelRunsFreely)
{
    const GateCase& c = GetParam();
    loadEnemy(std::string(R"("health": 1, "runsToPlayer": true, "speed": 3, "patrolling": )") + (c.patrolling ? "true" : "false"));
    // The enemy is already walking when the flags change, so the blocked cases test stopping in
    // mid-walk. "NotPatrolling" differs in the level data itself and never gets going.
    game.stepSeconds(0.1f);
    goblin().isDead = c.dead;
    manager().gameOnHold = c.onHold;
    manager().levelFailed = c.failed;
    manager().secondChanceIsActive = c.secondChanceActive;
    manager().secondChanceUsed = c.secondChanceUsed;
    const Vec3 before = where();
    game.stepSeconds(0.5f);
    // An exact comparison: a blocked enemy may not drift at all.
    EXPECT_EQ(where() != before, c.moves);
    // A dead enemy's "Walking" value is left unchecked; only its position has to stay put.
    if (!c.dead) {
        EXPECT_EQ(anim().getFloat("Walking") > 0.0f, c.moves);
    }
}

// An open second-chance offer blocks movement until it is used: active alone stops the enemy,
// active and used lets it walk again. Used without being active has no effect.
INSTANTIATE_TEST_SUITE_P(
    World, MovementGate,
    ::testing::Values(GateCase{"Free", true, false, false, false, false, false, true},
                      GateCase{"NotPatrolling", false, false, false, false, false, false, false},
                      GateCase{"Dead", true, true, false, false, false, false, false},
                      GateCase{"Held", true, false, true, false, false, false, false},
                      GateCase{"LevelLost", true, false, false, true, false, false, false},
                      GateCase{"SecondChanceOnOffer", true, false, false, false, true, false, false},
                      GateCase{"SecondChanceTaken", true, false, false, false, true, true, true},
                      GateCase{"SecondChanceSpentWithoutOffer", true, false, false, false, false, true, true}),
    CaseName());

TEST_F(EnemyTest, ItsAttackKillsThePlayer)
{
    loadEnemy(R"("health": 1)");
    // Calls the operation by name on the enemy, so the outcome is checked without a chase or an
    // attack animation.
    invokeOperation(game.object("Goblin"), "KillPlayer");
    EXPECT_TRUE(player().playerIsDead);
}

TEST_F(EnemyTest, StartsIdle)
{
    loadEnemy(R"("health": 1, "waitTimeOnASpot": 1.5)");
    EXPECT_FLOAT_EQ(anim().getFloat("Idle"), 1.0f);
    EXPECT_FLOAT_EQ(goblin().waitTime, 1.5f);
    // The index starts at 1 even for an enemy that has no waypoints and doesn't patrol.
    EXPECT_EQ(goblin().nextWaypoint, 1);
}

} // namespace
} // namespace cd::test
