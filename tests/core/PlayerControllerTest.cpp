/*
 * Checks how the player aims and attacks through simulated touches. A finger on the touchpad
 * starts the aim, and lifting it starts the attack clip together with the input cooldown and the
 * manager's hold-off. Later an event in that clip creates the thrown object or switches on the
 * melee volume, and only then is the weapon booked, in its own count and in the total. As these
 * changes come at different moments, the tests step the clock in small amounts and check the state
 * in between.
 */
#include "LevelFixture.h"

#include "platform/anim/AnimationValidation.h"
#include "platform/physics/Collider.h"
#include "platform/render/ParticleSystem.h"

namespace cd::test {
namespace {

TEST_F(LevelTest, EveryEventOfTheCharacterClipsHasAReceiverOnThePlayer)
{
    loadLevel({.axe = 1});
    // Throws and strikes are carried out by clip events, so an event without a receiver would
    // leave an attack without effect. Comparing with an empty list prints the missing names on
    // failure.
    EXPECT_EQ(missingEventReceivers(game.object("Player"), *playerAnimator().controller()), std::vector<std::string>{});
}

TEST_F(LevelTest, AnAxeIsCreatedAtTheReleaseFrameAtTheSpawnPointAndBooked)
{
    loadLevel({.axe = 2, .enemies = 2});
    game.fingerDown(onTouchpad);
    game.step(3);
    EXPECT_TRUE(player().readyToShoot);
    EXPECT_TRUE(game.shown("Target"));
    EXPECT_TRUE(playerAnimator().getBool("ReadyToAttack"));
    EXPECT_TRUE(playerAnimator().isInState("Aim"));

    game.fingerUp(onTouchpad);
    game.step();
    EXPECT_FALSE(game.shown("Target"));
    EXPECT_FALSE(player().readyToShoot);
    EXPECT_TRUE(player().globalCooldownIsActive);
    EXPECT_TRUE(manager().weaponRecentlyUsed);
    // The lift sets the timer to 2 seconds, and the frame just stepped may already have been taken
    // off, hence the tolerance of one frame.
    EXPECT_NEAR(manager().weaponRecentlyUsedTimer, 2.0f, GameHarness::frameSeconds + 1e-4f);
    EXPECT_TRUE(playerAnimator().isInState("Throw"));
    EXPECT_EQ(weapons().axe, 2); // booked at the release, not at the lift
    EXPECT_TRUE(objectsNamed("ThrownAxe").empty());

    // This passes the release frame of the clip but stays inside the 0.3 s cooldown; the further
    // 0.1 s below goes beyond it.
    game.stepSeconds(0.25f);
    const std::vector<GameObject*> thrown = objectsNamed("ThrownAxe");
    ASSERT_EQ(thrown.size(), 1u);
    const Transform& spawn = game.object("Player/WeaponSpawn").transform();
    EXPECT_NEAR(glm::distance(thrown[0]->transform().position(), spawn.position()), 0.0f, 1e-4f);
    // A quaternion and its negative are the same rotation, so the absolute dot product is 1 when
    // the two agree.
    EXPECT_NEAR(std::abs(glm::dot(thrown[0]->transform().rotation(), spawn.rotation())), 1.0f, 1e-4f);
    EXPECT_EQ(weapons().axe, 1);
    EXPECT_EQ(manager().numberOfWeapons, 1);
    EXPECT_EQ(label("Canvas/Bar/Axe/Count"), "1");
    EXPECT_FALSE(playerAnimator().getBool("ReadyToAttack"));
    game.stepSeconds(0.1f);
    EXPECT_FALSE(player().globalCooldownIsActive);
}

// A second touch after a throw, by when it goes down and up (seconds after the lift
// frame of the first throw): only an aim taken after the 0.3 s cooldown throws.
TEST_F(LevelTest, TheInputCooldownIgnoresTouchesUntilItEnds)
{
    struct Case {
        const char* what;
        float downAt, upAt;
        std::size_t throws;
    };
    // A finger put down during the cooldown is ignored, but not forgotten: if it is still down at
    // 0.3 s the aim starts then, so a lift at 0.5 s throws a second axe. A lift at 0.2 s comes
    // before an aim could start and throws nothing.
    const Case cases[] = {
        {"down and up within the cooldown", 0.05f, 0.2f, 1},
        {"held across the end of the cooldown", 0.05f, 0.5f, 2},
        {"down after the cooldown", 0.4f, 0.5f, 2},
    };
    for (const Case& c : cases) {
        loadLevel({.axe = 3, .enemies = 2});
        aimAndLift();
        game.stepSeconds(c.downAt);
        game.fingerDown(onTouchpad);
        // Both times count from the first lift, so only their difference is stepped: 0.5 - 0.05 =
        // 0.45 s in the second case.
        game.stepSeconds(c.upAt - c.downAt);
        game.fingerUp(onTouchpad);
        // Leaves time for a second throw to reach its release frame before the axes are counted.
        game.stepSeconds(1.0f);
        EXPECT_EQ(objectsNamed("ThrownAxe").size(), c.throws) << c.what;
        EXPECT_EQ(manager().numberOfWeapons, 3 - int(c.throws)) << c.what;
    }
}

TEST_F(LevelTest, OnceTheLastWeaponIsBookedTouchesDoNothing)
{
    loadLevel({.axe = 1, .enemies = 2});
    throwOnce();
    ASSERT_EQ(manager().numberOfWeapons, 0);
    // The timer is still running down from the throw. An accepted lift would set it back to 2
    // seconds, so a smaller value afterwards shows that the touch was ignored.
    const float holdOff = manager().weaponRecentlyUsedTimer;
    game.fingerDown(onTouchpad);
    game.step(5);
    EXPECT_FALSE(player().readyToShoot);
    EXPECT_FALSE(game.shown("Target"));
    game.fingerUp(onTouchpad);
    game.step();
    EXPECT_LT(manager().weaponRecentlyUsedTimer, holdOff); // not restarted
    EXPECT_FALSE(player().globalCooldownIsActive);
}

TEST_F(LevelTest, AThrownShieldIsCreatedAlignedWithTheWorld)
{
    loadLevel({.axe = 1, .shield = 1, .enemies = 2});
    weapons().SelectShield();
    game.fingerDown(onTouchpad);
    game.step(3);
    EXPECT_TRUE(game.shown("Target"));
    EXPECT_TRUE(playerAnimator().getBool("ReadyToAttackShield"));
    EXPECT_TRUE(playerAnimator().isInState("AimShield"));
    game.fingerUp(onTouchpad);
    game.step();
    EXPECT_TRUE(playerAnimator().isInState("ThrowShield"));
    game.stepSeconds(0.3f);
    const std::vector<GameObject*> thrown = objectsNamed("ThrownShield");
    ASSERT_EQ(thrown.size(), 1u);
    EXPECT_NEAR(glm::distance(thrown[0]->transform().position(), game.object("Player/WeaponSpawn").transform().position()), 0.0f, 1e-4f);
    // The unrotated quaternion has a w of 1 or -1, so this checks that the shield has no rotation,
    // where the axe takes over that of the spawn point.
    EXPECT_NEAR(std::abs(thrown[0]->transform().rotation().w), 1.0f, 1e-5f);
    EXPECT_EQ(weapons().shield, 0);
    EXPECT_EQ(manager().numberOfWeapons, 1);
    EXPECT_FALSE(playerAnimator().getBool("ReadyToAttackShield"));
    // The only shield is used up at its release, so the selection and the hand model go back to
    // the axe without a touch.
    EXPECT_EQ(weapons().WeaponOnUse, "Axe");
    EXPECT_EQ(shownHandModels(), "AxeModel");
}

TEST_F(LevelTest, TheMeleeStrikeCreatesNothingAndIsBookedAtItsHittingFrames)
{
    loadLevel({.axe = 1, .meleeWeapon = 2, .enemies = 2});
    auto& volume = game.component<SphereCollider>("Player/MeleeVolume");
    EXPECT_FALSE(volume.enabled()); // off until a strike
    weapons().SelectMeleeWeapon();
    EXPECT_EQ(shownHandModels(), "MeleeModel");
    game.fingerDown(onTouchpad);
    game.stepSeconds(0.5f); // the aiming trigger is fired in every one of these frames
    EXPECT_TRUE(game.shown("MeleeTarget"));
    EXPECT_FALSE(game.shown("Target"));
    EXPECT_TRUE(playerAnimator().isInState("AimMelee"));
    game.fingerUp(onTouchpad);
    game.step();
    EXPECT_TRUE(playerAnimator().isInState("MeleeAttack"));
    EXPECT_EQ(weapons().meleeWeapon, 2); // not yet
    EXPECT_FALSE(game.shown("MeleeTarget"));

    // The strike is booked when the volume is switched on, not when it is switched off: melee goes
    // from 2 to 1 and the total from 3 to 2.
    game.stepSeconds(0.2f); // past MeleeAttackOn
    EXPECT_TRUE(volume.enabled());
    EXPECT_TRUE(game.shown("Player/MeleeEffect"));
    EXPECT_EQ(weapons().meleeWeapon, 1);
    EXPECT_EQ(manager().numberOfWeapons, 2);
    // The trigger was fired again in each aiming frame; if it stayed set, the animator would go
    // back to aiming after the strike with no finger down.
    EXPECT_FALSE(playerAnimator().isTriggerSet("ReadyToAttackMelee"));

    game.stepSeconds(0.2f); // past MeleeAttackOff
    EXPECT_FALSE(volume.enabled());
    EXPECT_FALSE(game.shown("Player/MeleeEffect"));
    game.stepSeconds(0.5f);
    EXPECT_TRUE(playerAnimator().isInState("Idle")); // the strike cleared the aiming trigger

    aimAndLift(); // a second strike right away
    game.stepSeconds(0.3f);
    EXPECT_EQ(weapons().meleeWeapon, 0);
    EXPECT_EQ(manager().numberOfWeapons, 1);
    // Searching backwards from position 0 can match only at the start, so this asks whether a root
    // object's name begins with "Thrown".
    for (std::size_t i = 0; i < game.world->rootCount(); ++i)
        EXPECT_EQ(game.world->root(i).name().rfind("Thrown", 0), std::string::npos) << game.world->root(i).name();
}

// The release creates and books the kind selected at the release, not the one aimed with.
TEST_F(LevelTest, AReleaseUsesTheSelectionAtItsOwnMoment)
{
    struct Case {
        const char* switchTo;
        const char* created; // "" for nothing
        std::array<int, 7> countsAfter;
        const char* handAfter;
    };
    // The counts run axe, hammer, sword, frost axe, fire axe, shield, melee, and the level starts
    // with {2, 1, 0, 0, 0, 1, 1}. In the first case the release takes the hammer, not the axe
    // aimed with. In the other two the axe clip's release creates nothing and the counts per kind
    // stay as they were.
    const Case cases[] = {
        {"Hammer", "ThrownHammer", {2, 0, 0, 0, 0, 1, 1}, "AxeModel"}, // hammer ran out: the axe comes back
        {"Shield", "", {2, 1, 0, 0, 0, 1, 1}, "AxeModel ShieldModel"},
        {"MeleeWeapon", "", {2, 1, 0, 0, 0, 1, 1}, "MeleeModel"},
    };
    for (const Case& c : cases) {
        loadLevel({.axe = 2, .hammer = 1, .shield = 1, .meleeWeapon = 1, .enemies = 2});
        aimAndLift();
        // The switch falls between the lift and the release frame: the axe's throw clip is already
        // playing, but nothing has been created or booked yet.
        ASSERT_TRUE(invokeOperation(game.object("GameManager"), "Select" + std::string(c.switchTo)));
        game.stepSeconds(0.3f);
        for (const char* name : {"ThrownAxe", "ThrownHammer", "ThrownShield"})
            EXPECT_EQ(objectsNamed(name).size(), std::string(name) == c.created ? 1u : 0u) << c.switchTo << ": " << name;
        for (std::size_t k = 0; k < 7; ++k)
            EXPECT_EQ(weapons().count(allWeaponKinds[k]), c.countsAfter[k]) << c.switchTo << ": " << kindNames[k];
        // The total goes from 5 to 4 in all three cases, also where no count per kind changed, so
        // here it can differ from their sum.
        EXPECT_EQ(manager().numberOfWeapons, 4) << c.switchTo;
        EXPECT_EQ(shownHandModels(), c.handAfter) << c.switchTo;
    }
}

TEST_F(LevelTest, AKillDuringAimingThrowsNothing)
{
    loadLevel({.axe = 2, .enemies = 2});
    game.fingerDown(onTouchpad);
    game.step(3);
    // The kill comes between finger down and finger up, so the lift finds a dead player: no
    // hold-off starts and both axes stay in stock.
    player().KillPlayer();
    game.fingerUp(onTouchpad);
    game.stepSeconds(1.0f);
    EXPECT_TRUE(player().playerIsDead);
    EXPECT_TRUE(playerAnimator().isInState("Death"));
    EXPECT_FALSE(manager().weaponRecentlyUsed);
    EXPECT_TRUE(objectsNamed("ThrownAxe").empty());
    EXPECT_EQ(manager().numberOfWeapons, 2);
    EXPECT_TRUE(game.shown("Canvas/PlayerDied"));
}

TEST_F(LevelTest, ASelectionOutsideTheSevenKindsStillRunsTheCooldownAndHoldOff)
{
    // "Spear" is none of the seven kinds, so there is no hand model and no target to show. The
    // touch still makes the player ready and the lift still starts both timers, but nothing is
    // created or booked.
    loadLevel({.axe = 2, .enemies = 2, .weaponOnUse = "Spear"});
    EXPECT_EQ(shownHandModels(), "");
    game.fingerDown(onTouchpad);
    game.step(3);
    EXPECT_TRUE(player().readyToShoot);
    EXPECT_FALSE(game.shown("Target"));
    EXPECT_FALSE(game.shown("MeleeTarget"));
    game.fingerUp(onTouchpad);
    game.step();
    EXPECT_TRUE(player().globalCooldownIsActive);
    EXPECT_TRUE(manager().weaponRecentlyUsed);
    game.stepSeconds(1.0f);
    EXPECT_TRUE(playerAnimator().isInState("Idle"));
    EXPECT_TRUE(objectsNamed("ThrownAxe").empty());
    EXPECT_EQ(manager().numberOfWeapons, 2);
}

TEST_F(LevelTest, RanksAreReadAtStartAndTheAimHelperLengthensTheAimTrail)
{
    struct Case {
        int aimHelperRank;
        float lifetime;
    };
    // Each rank adds 0.1 s to a base of 1.2 s, so rank 3 gives 1.5 and rank 5 gives 1.7.
    for (const Case c : {Case{0, 1.2f}, Case{3, 1.5f}, Case{5, 1.7f}}) {
        game.write("AimHelperRank", c.aimHelperRank);
        game.write("HammerRadiusRank", 2);
        game.write("FrostAxeRadiusRank", 4);
        game.write("MaximumEnergyRank", 3);
        loadLevel({.axe = 1});
        EXPECT_NEAR(game.component<ParticleSystem>("AimTrail").startLifetime, c.lifetime, 1e-5f) << c.aimHelperRank;
        EXPECT_EQ(upgrades().AimHelperRank, c.aimHelperRank);
        EXPECT_EQ(upgrades().HammerRadiusRank, 2);
        EXPECT_EQ(upgrades().FrostAxeRadiusRank, 4);
        // The store holds 3 for this rank, yet the field stays 0: unlike the ranks checked above,
        // it is not taken over at the start of a level.
        EXPECT_EQ(upgrades().MaximumEnergyRank, 0);
    }
}

TEST_F(LevelTest, PlayAnimationFiresTheNamedTrigger)
{
    loadLevel({.axe = 1});
    // The trigger's name travels as the operation's argument, so the Death state is reached here
    // without KillPlayer.
    ASSERT_TRUE(invokeOperation(game.object("Player"), "PlayAnimation", std::string("Death")));
    game.step();
    EXPECT_TRUE(playerAnimator().isInState("Death"));
}

} // namespace
} // namespace cd::test
