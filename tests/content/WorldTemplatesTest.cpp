#include "core/GameManager.h"
#include "core/PlayerController.h"
#include "platform/anim/AnimationValidation.h"
#include "platform/anim/Animator.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Image.h"
#include "support/GameHarness.h"
#include "world/EnemyController.h"

#include <gtest/gtest.h>

#include <string>

namespace cd::test {
namespace {

std::string vec(Vec3 v) { return "[" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + "]"; }

// The game's own templates in a level stripped to what they bind to by name: camera,
// level manager and rank holder (switched off, so the test sets their fields), player,
// sound manager, aim point and ground. Everything else comes from the real content.
class WorldContentTest : public ::testing::Test {
protected:
    static constexpr const char* rig = R"(
      { "name": "Main Camera", "tag": "MainCamera", "position": [0, 6, -12], "rotation": [20, 0, 0],
        "components": [ { "type": "Camera" } ] },
      { "name": "GameManager", "components": [ { "type": "GameManager", "enabled": false },
          { "type": "PlayerWeapons", "enabled": false }, { "type": "PlayerUpgrades", "enabled": false } ] },
      { "name": "LifeSystem-Classic", "components": [ { "type": "EnergyPool", "enabled": false } ] },
      { "name": "DialogBox" },
      { "name": "Touchpad", "components": [ { "type": "Touchpad", "enabled": false } ] },
      { "name": "Player", "position": [0, 0, -4], "components": [ { "type": "Animator", "controller": "Player", "enabled": false },
          { "type": "PlayerController", "enabled": false, "weaponSpawnPosition": "Player" } ] },
      { "name": "SoundManager", "components": [ { "type": "SoundManager", "sounds": [
          { "name": "FireAxe", "clip": "FireAxe" }, { "name": "FrostAxe", "clip": "FrostAxe" }, { "name": "Hammer", "clip": "Hammer" },
          { "name": "EnemyHit02", "clip": "EnemyHit02" }, { "name": "EnemyHit03", "clip": "EnemyHit03" } ] } ] },
      { "name": "AimPosition", "position": [0, 1, 12] },
      { "name": "Ground", "tag": "Ground", "position": [0, -0.5, 0], "components": [ { "type": "BoxCollider", "size": [60, 1, 60] } ] })";

    // Loads the rig and `objects` (JSON objects, comma-separated), then steps one frame.
    void loadLevel(const std::string& objects = "")
    {
        const std::string more = objects.empty() ? "" : ",\n" + objects;
        game.addScene("Level001", std::string(R"({"objects": [)") + rig + more + "]}");
        ASSERT_EQ(game.load("Level001"), "");
        game.step();
    }
    static std::string place(const std::string& templateName, const std::string& name, Vec3 at, const std::string& more = "")
    {
        return R"({ "template": ")" + templateName + R"(", "name": ")" + name + R"(", "position": )" + vec(at) + more + " }";
    }
    // A copy of a template, as the player controller makes a thrown weapon.
    GameObject& spawn(const std::string& templateName, Vec3 at)
    {
        std::string error;
        auto found = game.content.findTemplate(templateName, error);
        EXPECT_TRUE(found) << error;
        return game.world->instantiate(found->original(), at, identityRotation);
    }
    // Aims at `point` and throws `weapon` from `from` (in front of the player unless told).
    GameObject& throwAt(const std::string& weapon, Vec3 point, Vec3 from = {0.0f, 1.0f, -2.0f})
    {
        game.object("AimPosition").transform().setPosition(point);
        return spawn(weapon, from);
    }
    // From above, so that it comes down on the ground at the point rather than short of it.
    GameObject& dropOn(const std::string& weapon, Vec3 point) { return throwAt(weapon, point, point + Vec3(0.0f, 3.0f, -3.0f)); }
    int countNamed(const std::string& name) const
    {
        int n = 0;
        game.world->forEachObject([&](GameObject& o) {
            if (o.name() == name && !o.isBeingRemoved()) ++n;
        });
        return n;
    }
    GameManager& manager() const { return game.component<GameManager>("GameManager"); }
    EnemyController& enemy(const std::string& name) const { return game.component<EnemyController>(name); }

    GameHarness game;
};

// ---------------------------------------------------------------------------------------

const char* const everyTemplate[] = {
    "Axe", "FrostAxe", "FireAxe", "Hammer", "Shield", "Sword", "MeleeWeapon",
    "FireAxeImpact", "FrostAxeImpact", "HammerExplosion",
    "Goblin", "OrcBrute", "Skeleton", "HealthBar",
    "TimedBomb", "BombDial", "TrapBomb", "ExplosiveCrate",
    "Barrel", "BarrelFragments", "Vase", "VaseFragments", "WoodenCrate", "WoodenCrateFragments", "WoodBreakBurst", "ClayBreakBurst",
    "TreasureChest", "Coin",
};

class EveryWorldTemplate : public WorldContentTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(EveryWorldTemplate, LoadsIntoALevelAndRunsASecondWithoutALogLine)
{
    loadLevel(place(GetParam(), "Placed", {0, 0, 6}));
    EXPECT_EQ(validateAnimationEvents(game.object("Placed")), std::vector<std::string>{});
    game.stepSeconds(1.0f);
    EXPECT_EQ(game.log.lines(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Content, EveryWorldTemplate, ::testing::ValuesIn(everyTemplate),
                         [](const ::testing::TestParamInfo<const char*>& p) { return std::string(p.param); });

// ---------------------------------------------------------------------------------------

class EveryThrownTemplate : public WorldContentTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(EveryThrownTemplate, HitsAGoblinTenUnitsAwayAndKillsIt)
{
    loadLevel(place("Goblin", "Goblin", {0, 0, 8}));
    throwAt(GetParam(), {0.0f, 0.9f, 8.0f});
    game.stepSeconds(1.0f);
    EXPECT_TRUE(enemy("Goblin").isDead);
    EXPECT_EQ(game.component<Animator>("Goblin").currentStateName(), "Death");
}

INSTANTIATE_TEST_SUITE_P(Content, EveryThrownTemplate, ::testing::Values("Axe", "FrostAxe", "FireAxe", "Hammer", "Shield", "Sword"),
                         [](const ::testing::TestParamInfo<const char*>& p) { return std::string(p.param); });

TEST_F(WorldContentTest, TheFrostAxeFreezesASkeletonBesideWhereItLands)
{
    loadLevel(place("Skeleton", "Skeleton", {1.2f, 0, 8}, R"(, "components": [ { "type": "EnemyController", "health": 5 } ])"));
    dropOn("FrostAxe", {0.0f, 0.0f, 7.5f});
    game.stepSeconds(1.0f);
    EXPECT_FLOAT_EQ(enemy("Skeleton").speed, EnemyController::frozenSpeed);
    EXPECT_TRUE(game.shown("Skeleton/FreezeEffect"));
    EXPECT_FALSE(enemy("Skeleton").isDead);
}

TEST_F(WorldContentTest, TheFireAxeImpactBurnsAnElevenPointBruteAndThenLetsAxesThrough)
{
    loadLevel(place("OrcBrute", "Brute", {0, 0, 8}, R"(, "components": [ { "type": "EnemyController", "health": 11 } ])") + "," +
              place("Goblin", "Goblin", {0, 0, 14}));
    spawn("FireAxeImpact", {0.0f, 1.0f, 7.3f});
    game.stepSeconds(0.5f);
    EXPECT_TRUE(enemy("Brute").isDead);

    // The fire has died down (and the brute's coins lie flat): its volume no longer stops
    // what flies through the spot.
    game.stepSeconds(3.0f);
    throwAt("Axe", {0.0f, 1.0f, 14.0f});
    game.stepSeconds(1.0f);
    EXPECT_TRUE(enemy("Goblin").isDead);
}

// The axe's own hit makes the brute shrug off hits for 0.3 s; the flames flare up just
// after that, so the fire still costs it 11.
TEST_F(WorldContentTest, AThrownFireAxeHitsABruteAndItsFlamesThenBurnIt)
{
    loadLevel(place("OrcBrute", "Brute", {0, 0, 8}));
    const int health = enemy("Brute").health;
    ASSERT_GT(health, 1);
    ASSERT_LE(health, 12);
    throwAt("FireAxe", {0.0f, 1.0f, 8.0f});
    game.stepSeconds(0.4f);
    EXPECT_EQ(enemy("Brute").health, health - 1) << "the axe's hit";
    game.stepSeconds(0.4f);
    EXPECT_TRUE(enemy("Brute").isDead) << "then the flames";
}

// Thrown from the hand at a far brute, the axe ends up in its body; the flames only
// come out there once the axe's own hit has worn off, so they still burn it.
TEST_F(WorldContentTest, AFireAxeThatSinksIntoAFarBruteStillBurnsIt)
{
    loadLevel(place("OrcBrute", "Brute", {0, 0, 14.6f}));
    throwAt("FireAxe", {0.0f, 1.0f, 14.6f}, {0.45f, 1.75f, 0.55f});
    game.stepSeconds(1.5f);
    EXPECT_TRUE(enemy("Brute").isDead);
}

// A weapon stops at the enemy it kills, though the kill drops the enemy's body: the
// one behind it is not touched.
TEST_F(WorldContentTest, AnAxeStopsAtTheGoblinItKillsAndSparesTheOneBehind)
{
    loadLevel(place("Goblin", "Front", {0, 0, 8}) + "," + place("Goblin", "Behind", {0, 0, 9.2f}));
    throwAt("Axe", {0.0f, 1.0f, 8.0f}, {0.45f, 1.75f, 0.55f}); // from the player's hand
    game.stepSeconds(1.5f);
    EXPECT_TRUE(enemy("Front").isDead);
    EXPECT_FALSE(enemy("Behind").isDead);
}

// Thrown at one goblin, the hammer stops there and its blast takes the one beside it.
TEST_F(WorldContentTest, AHammerThrownAtAGoblinAlsoFellsTheGoblinBesideIt)
{
    loadLevel(place("Goblin", "Target", {0, 0, 8}) + "," + place("Goblin", "Beside", {1.2f, 0, 8}));
    throwAt("Hammer", {0.0f, 1.0f, 8.0f});
    game.stepSeconds(1.0f);
    EXPECT_TRUE(enemy("Target").isDead);
    EXPECT_TRUE(enemy("Beside").isDead);
}

TEST_F(WorldContentTest, TheHammersBlastHitsBothGoblinsBesideWhereItLands)
{
    const std::string twoPoints = R"(, "components": [ { "type": "EnemyController", "health": 2 } ])";
    loadLevel(place("Goblin", "Left", {-1.3f, 0, 8}, twoPoints) + "," + place("Goblin", "Right", {1.3f, 0, 8}, twoPoints));
    dropOn("Hammer", {0.0f, 0.0f, 8.0f});
    game.stepSeconds(1.0f);
    EXPECT_EQ(enemy("Left").health, 1);
    EXPECT_EQ(enemy("Right").health, 1);
}

TEST_F(WorldContentTest, AnExplodingCrateBurnsAGoblinAndSetsOffTheCrateBesideIt)
{
    loadLevel(place("ExplosiveCrate", "Crate", {0, 0, 8}) + "," + place("ExplosiveCrate", "Neighbour", {-2.2f, 0, 8}) + "," +
              place("Goblin", "Goblin", {2.0f, 0, 8}, R"(, "components": [ { "type": "EnemyController", "health": 11 } ])"));
    throwAt("Axe", {0.0f, 0.5f, 8.0f});
    game.stepSeconds(1.0f);
    for (const char* crate : {"Crate", "Neighbour"}) {
        EXPECT_FALSE(game.shown(std::string(crate) + "/Crate")) << crate;
        EXPECT_TRUE(game.shown(std::string(crate) + "/Explosion")) << crate;
    }
    EXPECT_TRUE(enemy("Goblin").isDead);
}

TEST_F(WorldContentTest, AThrownAxeSetsOffATrapBombAndThePlayerDies)
{
    loadLevel(place("TrapBomb", "Bomb", {0, 0, 10}));
    throwAt("Axe", {0.0f, 0.6f, 8.0f});
    game.stepSeconds(1.0f);
    EXPECT_FALSE(game.shown("Bomb/Bomb"));
    EXPECT_TRUE(game.shown("Bomb/Explosion"));
    EXPECT_TRUE(game.component<PlayerController>("Player").playerIsDead);
}

TEST_F(WorldContentTest, AnOrcsHealthBarStandsOverItsHeadReadingLeftToRightForTheCameraAndShortensWithAHit)
{
    loadLevel(place("OrcBrute", "Brute", {0, 0, 8}, R"(, "rotation": [0, 200, 0])"));
    throwAt("Axe", {0.0f, 1.2f, 8.0f});
    game.stepSeconds(1.0f);
    EXPECT_NEAR(game.component<Image>("Brute/HealthBar/Foreground").fillAmount, 2.0f / 3.0f, 1e-4f);

    UiDrawList list;
    game.ui().buildDrawList(list);
    ASSERT_EQ(list.worldCanvases.size(), 1u);
    const UiWorldCanvas& bar = list.worldCanvases[0];
    EXPECT_NEAR(bar.center.x, 0.0f, 0.01f);
    EXPECT_NEAR(bar.center.z, 8.0f, 0.01f);
    EXPECT_GT(bar.center.y, 2.9f); // above the brute's helmet
    // Canvas x runs along the camera's right, whatever way the brute turns.
    const Transform& camera = game.object("Main Camera").transform();
    EXPECT_GT(glm::dot(glm::normalize(Vec3(bar.canvasToWorld[0])), camera.right()), 0.999f);
    EXPECT_GT(glm::dot(glm::normalize(Vec3(bar.canvasToWorld[2])), camera.forward()), 0.999f);
}

TEST_F(WorldContentTest, TheTimedBombsDialEmptiesAndTheBombGoesOffWhileEnemiesAreLeft)
{
    loadLevel(place("TimedBomb", "Bomb", {0, 0, 8}, R"(, "components": [ { "type": "BombController", "bombTimer": 2 } ])"));
    manager().numberOfEnemies = 1;
    game.stepSeconds(1.0f);
    EXPECT_NEAR(game.component<Image>("Bomb/TimerDial/Indicator").fillAmount, 0.5f, 0.05f);
    game.stepSeconds(1.3f);
    EXPECT_FALSE(game.shown("Bomb/TimerDial"));
    EXPECT_TRUE(game.shown("Bomb/Explosion"));
    EXPECT_TRUE(game.component<PlayerController>("Player").playerIsDead);
}

TEST_F(WorldContentTest, AGoblinThatReachesThePlayerKillsHimWithItsAttack)
{
    loadLevel(place("Goblin", "Goblin", {0, 0, 0},
                    R"(, "rotation": [0, 180, 0], "components": [ { "type": "EnemyController", "runsToPlayer": true, "patrolling": true } ])"));
    game.stepSeconds(1.1f); // 2.5 units to go at 3 units/s
    EXPECT_EQ(game.component<Animator>("Goblin").currentStateName(), "Attack");
    game.stepSeconds(1.0f);
    EXPECT_TRUE(game.component<PlayerController>("Player").playerIsDead);
}

// ---------------------------------------------------------------------------------------

struct PropCase {
    const char* prop;
    const char* fragments;
};

class EveryBreakable : public WorldContentTest, public ::testing::WithParamInterface<PropCase> {};

TEST_P(EveryBreakable, AnAxeBreaksItIntoLoosePiecesThatFlyApartAndGoWithIt)
{
    loadLevel(place(GetParam().prop, "Prop", {0, 0, 8}));
    game.stepSeconds(0.5f); // settled on the ground, still whole
    ASSERT_TRUE(game.shown("Prop/object"));
    throwAt("Axe", {0.0f, 0.5f, 8.0f});
    game.stepSeconds(0.5f);

    EXPECT_EQ(countNamed("object"), 0);
    ASSERT_EQ(countNamed(GetParam().fragments), 1);
    const GameObject& pieces = *game.object(GetParam().fragments).findChild("fragments");
    EXPECT_GE(pieces.childCount(), 6u);
    for (std::size_t i = 0; i < pieces.childCount(); ++i) {
        const GameObject& piece = pieces.child(i);
        EXPECT_NE(piece.getComponent<Rigidbody>(), nullptr) << piece.name();
        EXPECT_NE(piece.getComponent<Collider>(), nullptr) << piece.name();
        // Pushed apart by the break, not flung off by pieces that start inside each other.
        EXPECT_LT(glm::distance(piece.transform().position(), Vec3(0, 0.5f, 8)), 6.0f) << piece.name();
    }
    game.stepSeconds(2.0f);
    EXPECT_EQ(countNamed("Prop"), 0);
    EXPECT_EQ(countNamed(GetParam().fragments), 0);
}

INSTANTIATE_TEST_SUITE_P(Content, EveryBreakable,
                         ::testing::Values(PropCase{"Barrel", "BarrelFragments"}, PropCase{"Vase", "VaseFragments"},
                                           PropCase{"WoodenCrate", "WoodenCrateFragments"}),
                         [](const ::testing::TestParamInfo<PropCase>& p) { return std::string(p.param.prop); });

TEST_F(WorldContentTest, AnAxeOpensTheChestWhichSwapsItsGlowForItsBurstAndReleasesItsCoins)
{
    loadLevel(place("TreasureChest", "Chest", {0, 0, 8}));
    throwAt("Axe", {0.0f, 0.5f, 8.0f});
    game.stepSeconds(1.0f);
    EXPECT_EQ(game.component<Animator>("Chest").currentStateName(), "Opening");
    EXPECT_FALSE(game.shown("Chest/Glow"));
    EXPECT_TRUE(game.shown("Chest/Burst"));
    const int coins = manager().coinCollectedOnThisLevel;
    EXPECT_GE(coins, 10);
    EXPECT_LE(coins, 19);
    EXPECT_EQ(countNamed("Coin"), coins);
}

} // namespace
} // namespace cd::test
