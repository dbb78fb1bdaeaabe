/*
 * Checks the two things in a level that blow up: bombs, by countdown or by touch, and explosive
 * crates. Each test writes its hazard as level text, loads it, lets time pass or brings a poke
 * into contact, and then reads which child objects are shown, which colliders are on and whether
 * the player is dead. Delays are tested from both sides, with one check shortly before the moment
 * and one shortly after. The bomb and crate touch suites share one case type but expect different
 * tags to count.
 */
#include "world/WorldFixture.h"

#include "platform/packages/CameraShaker.h"
#include "platform/ui/Image.h"
#include "world/BombController.h"
#include "world/ExplosiveCrate.h"

#include <gtest/gtest.h>

namespace cd::test {
namespace {

// A bomb "Bomb" with its model, hidden explosion and countdown dial.
std::string bomb(float seconds, bool trap)
{
    // The bomb finds its parts by path ("Bomb/Model" and so on), so the child names below must
    // match these fields. The collider's centre is at (3, 0.5, 0) in the level, which is where the
    // tests aim their pokes.
    return R"({ "name": "Bomb", "position": [3, 0, 0],
        "components": [ { "type": "SphereCollider", "radius": 0.5, "center": [0, 0.5, 0] },
                        { "type": "BombController", "bombTimer": )" +
           std::to_string(seconds) + R"(, "trapBomb": )" + (trap ? "true" : "false") + R"(,
                          "bombs": "Bomb/Model", "explosionPrefab": "Bomb/Explosion",
                          "bombTimerPrefab": "Bomb/Timer", "bombTimerIndicator": "Bomb/Timer/Dial" } ],
        "children": [ { "name": "Model" }, { "name": "Explosion", "active": false },
                      { "name": "Timer", "children": [ { "name": "Dial", "components": [ { "type": "Image" } ] } ] } ] })";
}

class BombTest : public WorldTest {
protected:
    void loadBomb(float seconds, bool trap, const std::string& more = "")
    {
        loadLevel(bomb(seconds, trap) + (more.empty() ? "" : "," + more));
        // A countdown does nothing on running out when no enemies are left, so one is counted
        // here, before the first frame.
        manager().numberOfEnemies = 1;
        game.step();
    }
    BombController& theBomb() const { return game.component<BombController>("Bomb"); }
    bool exploded() const { return theBomb().bombExploded; }
    float dial() const { return game.component<Image>("Bomb/Timer/Dial").fillAmount; }
    // Steps until `seconds` of level time have passed since the load.
    void stepUntil(double seconds)
    {
        while (game.world->time().time() < seconds - 1e-4) game.step();
    }
};

TEST_F(BombTest, TheCountdownStandsStillWhileTheLevelIsHeld)
{
    loadBomb(10.0f, false);
    // Holding begins one frame after the load and lasts until second 5. The ten-second countdown
    // therefore ends close to second 15, not 10.
    manager().gameOnHold = true; // the intro dialog, say
    const float atHold = dial();
    stepUntil(5.0);
    EXPECT_FLOAT_EQ(dial(), atHold);
    manager().gameOnHold = false;
    stepUntil(14.9);
    EXPECT_FALSE(exploded());
    // With about 0.1 s of 10 left, the dial shows roughly 0.01.
    EXPECT_NEAR(dial(), 0.01f, 0.01f);
    stepUntil(15.1);
    EXPECT_TRUE(exploded());
    EXPECT_FALSE(game.shown("Bomb/Timer"));
    EXPECT_FALSE(game.shown("Bomb/Model"));
    EXPECT_TRUE(game.shown("Bomb/Explosion"));
}

TEST_F(BombTest, TheDialShowsTheShareOfTimeLeft)
{
    loadBomb(4.0f, false);
    float last = dial();
    while (!exploded()) {
        game.step();
        // The share may stay level or fall between frames but never rise.
        EXPECT_LE(dial(), last);
        last = dial();
    }
    // The timer moves in whole frames, so it can end slightly below zero, by no more than one
    // frame. The dial must still read exactly 0 at that point.
    EXPECT_NEAR(theBomb()._bombTimer, 0.0f, GameHarness::frameSeconds);
    EXPECT_LE(theBomb()._bombTimer, 0.0f);
    EXPECT_FLOAT_EQ(dial(), 0.0f);
}

TEST_F(BombTest, TheCountdownKillsThePlayerAFifthOfASecondAfterItEnds)
{
    loadBomb(1.0f, false);
    while (!exploded()) game.step();
    // The two waits lie on either side of the 0.2 s delay: alive after 0.15 s, dead after 0.25 s.
    game.stepSeconds(0.15f);
    EXPECT_FALSE(player().playerIsDead);
    game.stepSeconds(0.1f);
    EXPECT_TRUE(player().playerIsDead);
}

TEST_F(BombTest, ACountdownThatEndsAfterTheLastEnemyDiedDoesNothing)
{
    loadBomb(1.0f, false);
    // Clears the count that `loadBomb` set. The one-second countdown then has three seconds to run
    // out, and the bomb must keep its model and its timer display.
    manager().numberOfEnemies = 0;
    game.stepSeconds(3.0f);
    EXPECT_FALSE(exploded());
    EXPECT_TRUE(game.shown("Bomb/Model"));
    EXPECT_TRUE(game.shown("Bomb/Timer"));
    EXPECT_FALSE(player().playerIsDead);
}

TEST_F(BombTest, ATrapBombHasNoCountdown)
{
    loadBomb(0.5f, true);
    game.stepSeconds(3.0f);
    EXPECT_FALSE(exploded());
    // Not just unexploded: the timer still holds its full starting value, so a trap bomb doesn't
    // count down at all.
    EXPECT_FLOAT_EQ(theBomb()._bombTimer, 0.5f);
}

// One poke and the result expected from it. `trigger` picks a trigger volume over a solid contact,
// and `explodes` drives the checks for both outcomes.
struct BombHitCase {
    const char* name;
    const char* tag;
    bool trigger;
    bool explodes;
};

class BombHit : public BombTest, public ::testing::WithParamInterface<BombHitCase> {};

TEST_P(BombHit, AWeaponFireOrFrostTouchSetsATrapBombOffAndThePlayerDiesAFifthOfASecondLater)
{
    const BombHitCase& c = GetParam();
    // The poke sits at the centre of the bomb's collider. As a trap the bomb has no countdown, so
    // an explosion can come only from the touch.
    loadBomb(10.0f, true, poke("Poke", c.tag, {3, 0.5f, 0}, c.trigger));
    touchWith("Poke");
    EXPECT_EQ(exploded(), c.explodes);
    EXPECT_EQ(game.shown("Bomb/Explosion"), c.explodes);
    EXPECT_EQ(game.shown("Bomb/Model"), !c.explodes);
    EXPECT_TRUE(game.shown("Bomb/Timer")); // a hit leaves the countdown display alone
    game.stepSeconds(0.12f);
    EXPECT_FALSE(player().playerIsDead);
    // Brings the wait to 0.24 s, past the 0.2 s delay. In the cases that are no hit the player
    // must still be alive here.
    game.stepSeconds(0.12f);
    EXPECT_EQ(player().playerIsDead, c.explodes);
}

// Weapon and fire count through either kind of contact, but frost only as a trigger volume.
INSTANTIATE_TEST_SUITE_P(World, BombHit,
                         ::testing::Values(BombHitCase{"SolidWeapon", "Weapon", false, true},
                                           BombHitCase{"WeaponVolume", "Weapon", true, true},
                                           BombHitCase{"SolidFire", "Fire", false, true},
                                           BombHitCase{"FireVolume", "Fire", true, true},
                                           BombHitCase{"FreezeVolume", "Freeze", true, true},
                                           BombHitCase{"SolidFreezeIsNoHit", "Freeze", false, false},
                                           BombHitCase{"AnEnemyIsNoHit", "Enemy", false, false},
                                           BombHitCase{"TheGroundIsNoHit", "Ground", false, false}),
                         CaseName());

TEST_F(BombTest, AThrownAxeSetsOffATrapBomb)
{
    loadBomb(10.0f, true);
    // Weapons fly at the aim point, so it is moved onto the bomb before the axe appears. The axe
    // then has about 6.7 units to cover, 3 across and 6 forward, within the second that follows.
    game.object("AimPosition").transform().setPosition({3, 0.5f, 0});
    spawn("Axe", {0, 0.5f, -6});
    game.stepSeconds(1.0f);
    EXPECT_TRUE(exploded());
}

TEST_F(BombTest, AHitAfterTheCountdownExplosionKillsThePlayerOnceMore)
{
    loadBomb(0.2f, false, poke("Poke", "Weapon", {3, 0.5f, 0}, false));
    while (!exploded()) game.step();
    game.stepSeconds(0.3f);
    ASSERT_TRUE(player().playerIsDead);
    // Reset by hand so that a second kill can be seen. The bomb has already exploded, yet a touch
    // must start the 0.2 s delay again, and the 0.25 s wait below covers it.
    player().playerIsDead = false;
    touchWith("Poke");
    game.stepSeconds(0.25f);
    EXPECT_TRUE(player().playerIsDead);
}

// An explosive crate "name" resting on the ground, blast volume of radius 2 (switched
// off), pushing with `power` up to 4 units away.
std::string crate(const std::string& name, Vec3 at, float power = 300.0f)
{
    // The name is also the start of the paths to the effect and the model, so crates in one level
    // need different names. The box is one unit high around its origin, which puts a resting crate
    // at height 0.5. Two reaches matter: the trigger sphere of radius 2 and the push of radius 4.
    return R"({ "name": ")" + name + R"(", "tag": "Crate", "position": )" + vec(at) + R"(,
        "components": [ { "type": "Rigidbody" }, { "type": "BoxCollider", "size": [1, 1, 1] },
                        { "type": "SphereCollider", "radius": 2, "isTrigger": true, "enabled": false },
                        { "type": "ExplosiveCrate", "explosiveEffect": ")" +
           name + R"(/Effect", "explosiveCrate": ")" + name + R"(/Model", "radius": 4, "power": )" + std::to_string(power) + R"( } ],
        "children": [ { "name": "Effect", "active": false }, { "name": "Model" } ] })";
}

class CrateTest : public WorldTest {
protected:
    // Judged by the effect child being shown, since the crate object itself remains in the level
    // after it goes off.
    bool exploded(const std::string& name) const { return game.shown(name + "/Effect"); }
};

TEST_F(CrateTest, ACrateThatLandsOnTheGroundStaysWhole)
{
    // Starting at height 2, the crate really falls and strikes the ground; the final height near
    // 0.5 confirms that it landed.
    loadLevel(crate("Crate", {0, 2, 0}));
    game.stepSeconds(2.0f);
    EXPECT_FALSE(exploded("Crate"));
    EXPECT_TRUE(game.shown("Crate/Model"));
    EXPECT_NEAR(game.object("Crate").transform().position().y, 0.5f, 0.05f);
}

class CrateTouch : public CrateTest, public ::testing::WithParamInterface<BombHitCase> {};

TEST_P(CrateTouch, AnythingButTheGroundSetsACrateOff)
{
    const BombHitCase& c = GetParam();
    loadLevel(crate("Crate", {0, 0.5f, 0}) + "," + poke("Poke", c.tag, {0, 1.2f, 0}, c.trigger, 0.3f));
    // Lets the crate settle first. It is in contact with the ground by then, and that alone must
    // not set it off.
    game.step(5);
    touchWith("Poke");
    EXPECT_EQ(exploded("Crate"), c.explodes);
    EXPECT_EQ(game.shown("Crate/Model"), !c.explodes);
    // The blast volume is off in the level data and comes on only when the crate goes off, so its
    // state tells the two outcomes apart.
    EXPECT_EQ(game.component<SphereCollider>("Crate").enabled(), c.explodes);
    EXPECT_EQ(CameraShaker::onMainCamera(*game.world)->activeShakes() > 0, c.explodes);
}

// Wider than the bomb's list: an enemy or an untagged object sets a crate off too. The ground
// doesn't, whether it is solid or a trigger volume.
INSTANTIATE_TEST_SUITE_P(World, CrateTouch,
                         ::testing::Values(BombHitCase{"Weapon", "Weapon", false, true}, BombHitCase{"Enemy", "Enemy", false, true},
                                           BombHitCase{"Untagged", "Untagged", false, true},
                                           BombHitCase{"FreezeVolume", "Freeze", true, true},
                                           BombHitCase{"FireVolume", "Fire", true, true},
                                           BombHitCase{"Ground", "Ground", false, false},
                                           BombHitCase{"GroundVolume", "Ground", true, false}),
                         CaseName());

TEST_F(CrateTest, BothCollidersGoOffHalfASecondAfterTheBlast)
{
    loadLevel(crate("Crate", {0, 0.5f, 0}) + "," + poke("Poke", "Weapon", {0, 1.2f, 0}, false, 0.3f));
    game.step(5);
    touchWith("Poke");
    // At 0.4 s both colliders are still on; 0.15 s later, at 0.55 s, the half second has passed
    // and both must be off.
    game.stepSeconds(0.4f);
    EXPECT_TRUE(game.component<BoxCollider>("Crate").enabled());
    EXPECT_TRUE(game.component<SphereCollider>("Crate").enabled());
    game.stepSeconds(0.15f);
    EXPECT_FALSE(game.component<BoxCollider>("Crate").enabled());
    EXPECT_FALSE(game.component<SphereCollider>("Crate").enabled());
}

TEST_F(CrateTest, ACrateInTheBlastGoesOffInTurnAndOneOutOfReachStaysWhole)
{
    // The blast sphere reaches x = 2. The second crate's near face is at 2.2 - 0.5 = 1.7, inside
    // it, so it goes off as well. Its own sphere ends at 4.2, far short of the third crate's face
    // at 7.5.
    loadLevel(crate("First", {0, 0.5f, 0}) + "," + crate("Second", {2.2f, 0.5f, 0}) + "," + crate("Third", {8, 0.5f, 0}) + "," +
              poke("Poke", "Weapon", {0, 1.2f, 0}, false, 0.3f));
    game.step(5);
    touchWith("Poke");
    game.step(3);
    EXPECT_TRUE(exploded("First"));
    EXPECT_TRUE(exploded("Second"));
    EXPECT_FALSE(exploded("Third"));
}

// A coin dropped inside the open blast (by a foe the blast killed) does not set it off
// again; something that was there before it went off still does.
TEST_F(CrateTest, WhatTheBlastMadeDoesNotSetItOffAgain)
{
    loadLevel(crate("Crate", {0, 0.5f, 0}) + "," + poke("Poke", "Weapon", {0, 1.2f, 0}, false, 0.3f) + "," +
              poke("Before", "Enemy", {1.2f, 0.5f, 0}, true, 0.3f));
    game.step(5);
    touchWith("Poke");
    const CameraShaker& shaker = *CameraShaker::onMainCamera(*game.world);
    // The number of running shakes stands in for the number of blasts. The comparisons below rely
    // on these shakes still being active a few frames later.
    const std::size_t blasts = shaker.activeShakes();
    ASSERT_GE(blasts, 1u);

    GameObject& coin = game.world->createObject("Coin");
    coin.setTag("Coin");
    // One unit from the crate, well inside the sphere of radius 2, so the coin does meet the blast
    // volume and must be ignored because it was created after the explosion.
    coin.transform().setPosition({-1.0f, 0.5f, 0.0f});
    coin.addComponent<Rigidbody>();
    coin.addComponent<SphereCollider>().setRadius(0.2f);
    game.step(3);
    EXPECT_EQ(shaker.activeShakes(), blasts) << "the coin set the blast off";

    // This poke was in the level before the crate went off, so its touch must start a fresh blast
    // even though the crate has already exploded.
    touchWith("Before");
    EXPECT_GT(shaker.activeShakes(), blasts);
}

TEST_F(CrateTest, TheBlastPushesBodiesInReachAwayAndUpward)
{
    const std::string ball = R"({ "name": "%s", "position": %s,
        "components": [ { "type": "Rigidbody" }, { "type": "SphereCollider", "radius": 0.3 } ] })";
    const auto ballAt = [&](const std::string& name, Vec3 at) {
        std::string text = ball;
        // Each call replaces the first "%s" still in the text, so the name has to go in before the
        // position.
        text.replace(text.find("%s"), 2, name);
        text.replace(text.find("%s"), 2, vec(at));
        return text;
    };
    // "Near", at distance 3, is outside the trigger sphere of radius 2 but within the push radius
    // of 4, so it shows that the push has its own reach. "Far", at distance 6, is beyond both.
    loadLevel(crate("Crate", {0, 0.5f, 0}) + "," + ballAt("Near", {3, 0.3f, 0}) + "," + ballAt("Far", {-6, 0.3f, 0}) + "," +
              poke("Poke", "Weapon", {0, 1.2f, 0}, false, 0.3f));
    // The balls and the crate come to rest first, so the speeds read later come from the blast and
    // not from settling.
    game.step(20);
    touchWith("Poke");
    game.step(2);
    const Vec3 near = game.component<Rigidbody>("Near").velocity();
    // The crate is at x = 0, so a positive x speed means away from it, and a positive y means the
    // push also lifts a ball that lay on the ground.
    EXPECT_GT(near.x, 1.0f);
    EXPECT_GT(near.y, 0.0f);
    EXPECT_LT(glm::length(game.component<Rigidbody>("Far").velocity()), 0.1f);
}

} // namespace
} // namespace cd::test
