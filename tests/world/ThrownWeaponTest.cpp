/*
 * Throws weapons from their templates in WorldTest's small arena and checks flight, hit and
 * landing against worked-out numbers. Most tests follow one path: load a level, spawn a weapon by
 * template name, step the game, then read health, velocity, rotation or collider flags back from
 * the live objects. Two parameter tables drive them, one listing the kinds and whether they spin,
 * the other pairing a kind with a check to run after its first contact. The level has to be loaded
 * before a spawn, since the aim point belongs to it.
 */
#include "world/WorldFixture.h"

#include "platform/engine/Math.h"
#include "world/Axe.h"
#include "world/AxeFire.h"
#include "world/AxeFrost.h"
#include "world/EnemyController.h"
#include "world/Hammer.h"
#include "world/Shield.h"
#include "world/WeaponController.h"

#include <gtest/gtest.h>

#include <functional>

namespace cd::test {
namespace {

constexpr Vec3 spawnPoint{0.0f, 1.0f, 0.0f};

// The spin flag of the kinds that spin; null for the sword.
bool* spinFlag(GameObject& weapon)
{
    if (auto* w = weapon.getComponent<Axe>()) return &w->rotateIsActive;
    if (auto* w = weapon.getComponent<Shield>()) return &w->rotateIsActive;
    if (auto* w = weapon.getComponent<WeaponController>()) return &w->rotateIsActive;
    if (auto* w = weapon.getComponent<AxeFire>()) return &w->rotateIsActive;
    if (auto* w = weapon.getComponent<AxeFrost>()) return &w->rotateIsActive;
    if (auto* w = weapon.getComponent<Hammer>()) return &w->rotateIsActive;
    return nullptr;
}

struct KindCase {
    const char* name;
    const char* templateName;
    bool spins;
};

const auto everyKind = ::testing::Values(KindCase{"Axe", "Axe", true}, KindCase{"Sword", "Sword", false},
                                         KindCase{"Shield", "Shield", true}, KindCase{"Generic", "ThrownWeapon", true},
                                         KindCase{"FireAxe", "FireAxe", true}, KindCase{"FrostAxe", "FrostAxe", true},
                                         KindCase{"Hammer", "Hammer", true});

class EveryThrownWeapon : public WorldTest, public ::testing::WithParamInterface<KindCase> {};

TEST_P(EveryThrownWeapon, CreatedAtTheSpawnPointItHitsAnEnemyTenUnitsAwayWellWithinTheHoldOff)
{
    loadLevel(enemy("Goblin", {0, 0, 10}, R"("health": 5)"));
    game.step();
    spawn(GetParam().templateName, spawnPoint);
    auto& goblin = game.component<EnemyController>("Goblin");
    float flown = 0.0f;
    // Ends at the first loss of health, or after 2 s of game time so that a miss fails the test
    // instead of hanging it.
    while (goblin.health == 5 && flown < 2.0f) {
        game.step();
        flown += GameHarness::frameSeconds;
    }
    EXPECT_EQ(goblin.health, 4);
    // 9.5 units to the enemy's skin at 26 units/s is 0.37 s; the throw hold-off is 2 s.
    EXPECT_LT(flown, 0.5f);
}

TEST_P(EveryThrownWeapon, FliesAtTwentySixTowardTheAimPointAndSpinsAboutItsOwnXAxis)
{
    loadLevel();
    // Away from the centre line the way to the aim point is (-2, -0.5, 12), so an error in any of
    // the three axes shows.
    const Vec3 from{2.0f, 1.5f, 0.0f};
    GameObject& weapon = spawn(GetParam().templateName, from);
    game.step();
    // Measured from the launch position, as the weapon has already moved by the time it is read.
    const Vec3 toAim = game.object("AimPosition").transform().position() - from;
    const Vec3 velocity = weapon.getComponent<Rigidbody>()->velocity();
    EXPECT_NEAR(glm::length(velocity), 26.0f, 1e-3f);
    EXPECT_NEAR(glm::dot(glm::normalize(velocity), glm::normalize(toAim)), 1.0f, 1e-5f);

    // Turned at the aim point, then turned about its own x axis a frame's worth each frame.
    const float degreesPerFrame = GetParam().spins ? 700.0f * GameHarness::frameSeconds : 0.0f;
    // At 60 frames a second the spin is 700 / 60 = 11.67 degrees a frame, 128.3 after eleven. The
    // spin stands on the right of the product, which turns the weapon about its own x axis and not
    // the world's.
    const auto spunBy = [&](int frames) { return lookRotation(toAim) * glm::angleAxis(glm::radians(degreesPerFrame * float(frames)), axis::right); };
    // A quaternion and its negative are the same turn, hence the absolute value.
    EXPECT_NEAR(std::abs(glm::dot(weapon.transform().rotation(), spunBy(1))), 1.0f, 1e-5f);
    game.step(10);
    EXPECT_NEAR(std::abs(glm::dot(weapon.transform().rotation(), spunBy(11))), 1.0f, 1e-5f);
}

TEST_P(EveryThrownWeapon, LaunchedFromTheAimPointItselfItHasNoSpeed)
{
    loadLevel();
    // The direction has zero length here. Plain normalising would give NaN, which never equals
    // zero, so the exact comparison below would catch it.
    GameObject& weapon = spawn(GetParam().templateName, game.object("AimPosition").transform().position());
    game.step();
    EXPECT_EQ(weapon.getComponent<Rigidbody>()->velocity(), Vec3(0.0f));
}

TEST_P(EveryThrownWeapon, WithoutAnAimPointItSaysSoAndStaysWhereItWasMade)
{
    loadLevel();
    game.object("AimPosition").setActive(false);
    GameObject& weapon = spawn(GetParam().templateName, spawnPoint);
    game.step(5);
    EXPECT_TRUE(game.log.contains("on \"" + weapon.name() + "\": no active object \"AimPosition\" in the scene")) << GetParam().name;
    EXPECT_EQ(weapon.getComponent<Rigidbody>()->velocity(), Vec3(0.0f));
}

TEST_P(EveryThrownWeapon, StillLaunchesWhileTheLevelIsHeld)
{
    loadLevel();
    manager().gameOnHold = true;
    GameObject& weapon = spawn(GetParam().templateName, spawnPoint);
    game.step(3);
    EXPECT_GT(weapon.transform().position().z, spawnPoint.z + 1.0f);
}

// Covers tests of this suite defined further down as well: GoogleTest combines tests and tables
// when it starts up, not in source order.
INSTANTIATE_TEST_SUITE_P(World, EveryThrownWeapon, everyKind, CaseName());

// What a weapon does at its first solid contact, here with a wall.
struct StopCase {
    const char* name;
    const char* templateName;
    // Has to be false for a kind without a spin flag, because the test dereferences the flag when
    // this is true.
    bool dropsAndStopsSpinning;
    std::function<void(GameObject& weapon, GameHarness& game)> expectAfter;
};

class WeaponStop : public WorldTest, public ::testing::WithParamInterface<StopCase> {};

TEST_P(WeaponStop, AtItsFirstContactAWeaponDropsAsItsKindSays)
{
    loadLevel(R"({ "name": "Wall", "position": [0, 1, 5], "components": [ { "type": "BoxCollider", "size": [6, 6, 0.5] } ] })");
    GameObject& weapon = spawn(GetParam().templateName, spawnPoint);
    Rigidbody& body = *weapon.getComponent<Rigidbody>();
    bool* spinning = spinFlag(weapon);
    // The sword has no flag to watch, so for it the loop runs until z 4, short of the wall's face
    // at 4.75. The limit of 60 frames ends the wait if no contact comes; about eleven are needed
    // at 26 units/s.
    int frames = 0;
    while ((spinning ? *spinning : weapon.transform().position().z < 4.0f) && frames++ < 60) game.step();
    game.step();
    if (GetParam().dropsAndStopsSpinning) {
        EXPECT_TRUE(body.useGravity());
        EXPECT_LT(glm::length(body.velocity()), 1.0f);
        EXPECT_FALSE(*spinning);
    }
    GetParam().expectAfter(weapon, game);
}

INSTANTIATE_TEST_SUITE_P(
    World, WeaponStop,
    ::testing::Values(
        StopCase{"AxeSwitchesBothCollidersOff", "Axe", true,
                 [](GameObject& w, GameHarness&) {
                     EXPECT_FALSE(w.getComponent<BoxCollider>()->enabled());
                     EXPECT_FALSE(w.getComponent<CapsuleCollider>()->enabled());
                 }},
        StopCase{"ShieldKeepsItsColliderForAFifthOfASecond", "Shield", true,
                 [](GameObject& w, GameHarness& game) {
                     EXPECT_TRUE(w.getComponent<MeshCollider>()->enabled());
                     // The two waits bracket the moment: still on after 0.12 s, off after 0.22 s.
                     game.stepSeconds(0.12f);
                     EXPECT_TRUE(w.getComponent<MeshCollider>()->enabled());
                     game.stepSeconds(0.1f);
                     EXPECT_FALSE(w.getComponent<MeshCollider>()->enabled());
                 }},
        StopCase{"GenericWeaponKeepsItsColliders", "ThrownWeapon", true,
                 [](GameObject& w, GameHarness& game) {
                     game.stepSeconds(1.0f);
                     EXPECT_TRUE(w.getComponent<SphereCollider>()->enabled());
                     EXPECT_TRUE(w.getComponent<WeaponController>()->isThisShield); // a scene value, kept as set
                     EXPECT_EQ(w.getComponent<WeaponController>()->bounceCountForShield, 2);
                 }},
        StopCase{"SwordIsLeftToThePhysicsEngineWithItsWeight", "Sword", false,
                 [](GameObject& w, GameHarness& game) {
                     // From z 4 the sword needs about 0.03 s more to reach the wall, so this reads
                     // it after the contact.
                     game.stepSeconds(0.2f);
                     EXPECT_TRUE(w.getComponent<Rigidbody>()->useGravity());
                     EXPECT_TRUE(w.getComponent<BoxCollider>()->enabled());
                 }}),
    CaseName());

// Whatever its colliders do after the hit, a stopped weapon ends up lying on the ground
// below the wall it hit, and stays there: none falls through the world or hangs in the air.
TEST_P(EveryThrownWeapon, AfterItsHitItComesToRestOnTheGround)
{
    loadLevel(R"({ "name": "Wall", "position": [0, 1, 5], "components": [ { "type": "BoxCollider", "size": [6, 6, 0.5] } ] })");
    GameObject& weapon = spawn(GetParam().templateName, spawnPoint);
    game.stepSeconds(3.0f);
    ASSERT_FALSE(weapon.isBeingRemoved());
    // The ground's top is at y 0 and the throw started at y 1, so the rest height must lie
    // between, with 0.05 allowed for sinking in; z below 5 means it did not get through the wall.
    const Vec3 rest = weapon.transform().position();
    EXPECT_GT(rest.y, -0.05f);
    EXPECT_LT(rest.y, 1.0f);
    EXPECT_LT(rest.z, 5.0f);
    // Another 3 s tells a weapon at rest from one that is still sinking slowly.
    game.stepSeconds(3.0f);
    EXPECT_NEAR(weapon.transform().position().y, rest.y, 0.05f);
}

// Past the ground's edge there is nothing to lie on: it is removed once out of sight.
TEST_F(WorldTest, AWeaponThatStopsPastTheGroundIsRemoved)
{
    // The ground reaches to z 30 and the wall's face is at 39.75, about 1.5 s of flight, which
    // leaves over 4 s of the 6 to fall out of sight.
    loadLevel(R"({ "name": "Wall", "position": [0, 1, 40], "components": [ { "type": "BoxCollider", "size": [6, 6, 0.5] } ] },
                 { "name": "Far", "position": [0, 1, 45] })");
    game.object("AimPosition").transform().setPosition({0.0f, 1.0f, 45.0f});
    spawn("Axe", spawnPoint);
    game.stepSeconds(6.0f);
    EXPECT_FALSE(exists("Axe"));
}

} // namespace
} // namespace cd::test
