/*
 * Throws the area weapons in short simulated levels and checks what an impact leaves behind: when
 * and how wide the blast volume opens, how the effect grows with rank, and how many sounds,
 * effects and hits result. Most tests spawn a weapon from a template and step frames until it has
 * landed; the fire axe test reports contacts by hand instead. Hammer and frost axe share one
 * parameterised test, with small accessors hiding where each keeps its volume and its impact flag.
 */
#include "world/WorldFixture.h"

#include "world/AxeFire.h"
#include "world/AxeFrost.h"
#include "world/EnemyController.h"
#include "world/Hammer.h"

#include <gtest/gtest.h>

namespace cd::test {
namespace {

// Stands across the flight of weapons spawned near z 0, at their height of 1, so the impact comes
// from a plain obstacle and not from an enemy.
constexpr const char* wall = R"({ "name": "Wall", "position": [0, 1, 5], "components": [ { "type": "BoxCollider", "size": [6, 6, 0.5] } ] })";

struct PulseCase {
    const char* name;
    const char* templateName;
    int rank;
};

class VolumePulse : public WorldTest, public ::testing::WithParamInterface<PulseCase> {
protected:
    bool isHammer() const { return std::string(GetParam().templateName) == "Hammer"; }
    // The hammer carries the sphere on itself, the frost axe on its child "FreezeVolume".
    SphereCollider& volumeOf(GameObject& weapon) const
    {
        return isHammer() ? *weapon.getComponent<SphereCollider>() : *weapon.findChild("FreezeVolume")->getComponent<SphereCollider>();
    }
    bool impacted(GameObject& weapon) const
    {
        return isHammer() ? weapon.getComponent<Hammer>()->damagedEnemy : weapon.getComponent<AxeFrost>()->damagedEnemy;
    }
};

TEST_P(VolumePulse, TheVolumeIsOpenFromATenthToAFifthOfASecondAfterTheImpactWithTheRadiusOfTheRank)
{
    loadLevel(wall);
    (isHammer() ? ranks().HammerRadiusRank : ranks().FrostAxeRadiusRank) = GetParam().rank;
    GameObject& weapon = spawn(GetParam().templateName, {0, 1, 0});
    game.step();
    SphereCollider& volume = volumeOf(weapon);
    // Rank 3, for example, gives 2.0 + 3 * 0.2 = 2.6. The rank was set before the spawn, and one
    // frame has run since.
    EXPECT_FLOAT_EQ(volume.radius(), 2.0f + float(GetParam().rank) * 0.2f);
    // The cap of 60 frames, one second, makes a weapon that never lands fail the assertion below
    // instead of looping forever. The volume has to stay closed during the whole flight.
    for (int frames = 0; !impacted(weapon) && frames < 60; ++frames) {
        EXPECT_FALSE(volume.enabled());
        game.step();
    }
    ASSERT_TRUE(impacted(weapon));
    const double impact = game.world->time().time();
    // Only steps time forward, so the calls must come with rising offsets. The 1e-4 slack keeps
    // rounding from adding a frame when the target falls exactly on one.
    const auto enabledAt = [&](double secondsAfterImpact) {
        while (game.world->time().time() < impact + secondsAfterImpact - 1e-4) game.step();
        return volume.enabled();
    };
    // The probes keep clear of the edges at 0.1 and 0.2 s. With frames of 1/60 s they stop at
    // frame 3 (0.05 s), 8 (0.133 s), 11 (0.183 s) and 14 (0.233 s).
    EXPECT_FALSE(enabledAt(0.05));
    EXPECT_TRUE(enabledAt(0.12));
    EXPECT_TRUE(enabledAt(0.17));
    EXPECT_FALSE(enabledAt(0.22));
    EXPECT_FALSE(enabledAt(1.0));
}

INSTANTIATE_TEST_SUITE_P(World, VolumePulse,
                         ::testing::Values(PulseCase{"HammerRank0", "Hammer", 0}, PulseCase{"HammerRank2", "Hammer", 2},
                                           PulseCase{"HammerRank5", "Hammer", 5}, PulseCase{"FrostAxeRank0", "FrostAxe", 0},
                                           PulseCase{"FrostAxeRank3", "FrostAxe", 3}, PulseCase{"FrostAxeRank5", "FrostAxe", 5}),
                         CaseName());

class ExplosionEffectScale : public WorldTest, public ::testing::WithParamInterface<int> {};

TEST_P(ExplosionEffectScale, GrowsByATenthPerHammerRank)
{
    loadLevel();
    ranks().HammerRadiusRank = GetParam();
    GameObject& effect = spawn("HammerBurst", {0, 0, 5});
    game.step();
    EXPECT_FLOAT_EQ(effect.transform().localScale().x, 1.0f + float(GetParam()) / 10.0f);
    // The effect must scale evenly, so y and z are compared with x.
    EXPECT_EQ(effect.transform().localScale(), Vec3(effect.transform().localScale().x));
}

// The end of Range is exclusive: this runs ranks 0 to 5.
INSTANTIATE_TEST_SUITE_P(World, ExplosionEffectScale, ::testing::Range(0, 6));

TEST_F(WorldTest, TheFireAxeLeavesOneEffectAndOneSoundHoweverManyContactsItReports)
{
    loadLevel();
    GameObject& axe = spawn("FireAxe", {0, 1, 0});
    game.step();
    auto& fireAxe = *axe.getComponent<AxeFire>();
    // All three contacts arrive before the next frame, so the weapon itself has to ignore the
    // repeats; waiting for physics to stop reporting them would be too late.
    for (int contact = 0; contact < 3; ++contact) ComponentEvents::contactEnter(fireAxe, ContactInfo{nullptr, nullptr, "Untagged", 3.0f});
    game.step();
    EXPECT_EQ(countNamed("FireBurst"), 1);
    EXPECT_EQ(plays("FireAxe"), 1);
    EXPECT_TRUE(fireAxe.damagedEnemy);
    EXPECT_FALSE(fireAxe.rotateIsActive);
    EXPECT_FALSE(axe.getComponent<BoxCollider>()->enabled());
    EXPECT_FALSE(axe.getComponent<CapsuleCollider>()->enabled());
}

TEST_F(WorldTest, EachAreaWeaponPlaysItsOwnSoundOnceAtItsImpact)
{
    loadLevel(wall);
    spawn("FrostAxe", {-1, 1, 0});
    spawn("Hammer", {1, 1, 0});
    game.stepSeconds(1.0f);
    EXPECT_EQ(plays("FrostAxe"), 1);
    EXPECT_EQ(plays("Hammer"), 1);
    EXPECT_EQ(countNamed("FrostBurst"), 1);
    EXPECT_EQ(countNamed("HammerBurst"), 1);
}

TEST_F(WorldTest, AFrostAxeThatLandsOnTheGroundStillFreezesTheEnemyBesideIt)
{
    loadLevel(enemy("Goblin", {0.8f, 0, 3}, R"("health": 2, "speed": 3)"));
    // From (0, 1, 0) the flight line crosses y 0 at z 2.5, about 0.94 from the goblin at x 0.8, z
    // 3. That is well inside the rank 0 radius of 2.0, though the axe never aims at the goblin.
    game.object("AimPosition").transform().setPosition({0, -1, 5}); // a low throw into the ground
    spawn("FrostAxe", {0, 1, 0});
    game.stepSeconds(1.0f);
    auto& goblin = game.component<EnemyController>("Goblin");
    EXPECT_FLOAT_EQ(goblin.speed, 0.001f);
    EXPECT_EQ(goblin.health, 2); // frost does no damage
}

TEST_F(WorldTest, EveryEnemyInTheHammersBlastTakesOneHitAndTheStruckOneNoSecond)
{
    // Struck is hit by the hammer and also stands in its blast, so ending at 4 rather than 3
    // proves the single hit. Beside is 1.7 to the side, within reach of the 2.0 radius; Far, at 5,
    // is not.
    loadLevel(enemy("Struck", {0, 0, 6}, R"("health": 5)") + "," + enemy("Beside", {1.7f, 0, 6}, R"("health": 5)") + "," +
              enemy("Far", {5, 0, 6}, R"("health": 5)"));
    spawn("Hammer", {0, 1, 0});
    game.stepSeconds(1.0f);
    EXPECT_EQ(game.component<EnemyController>("Struck").health, 4);
    EXPECT_EQ(game.component<EnemyController>("Beside").health, 4);
    EXPECT_EQ(game.component<EnemyController>("Far").health, 5);
}

} // namespace
} // namespace cd::test
