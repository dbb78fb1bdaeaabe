/*
 * Tests how coins are held, released and thrown, from killed enemies and from chests. A drop picks
 * its count when the level starts, books the whole count with the level manager as soon as it is
 * released, and then lets the coins appear one at a time, so booked and visible coins are checked
 * separately. Chests are opened by touch or by a thrown axe, and the last tests look at the
 * impulse of single coins.
 */
#include "world/WorldFixture.h"

#include "platform/anim/Animator.h"
#include "world/ChestController.h"
#include "world/CoinDrop.h"
#include "world/CoinDropFromChest.h"
#include "world/DropAnimation.h"

#include <gtest/gtest.h>

#include <set>

namespace cd::test {
namespace {

// Half a unit up, so that the box of side 1 stands on the ground. The pokes and the axe targets
// are placed by this same point.
constexpr Vec3 chestAt{0.0f, 0.5f, 4.0f};

// A closed chest "Chest" with its glow on, its burst hidden and 10 to 19 coins.
std::string chest()
{
    // The component paths refer to the children listed at the end, so a child cannot be renamed
    // without changing its path.
    return R"({ "name": "Chest", "position": )" + vec(chestAt) + R"(,
        "components": [ { "type": "Animator", "controller": "Chest" }, { "type": "BoxCollider", "size": [1, 1, 1] },
                        { "type": "CoinDropFromChest", "minimumCoins": 10, "maximumCoins": 20, "pos": "Chest/Mouth", "coin": "Coin" },
                        { "type": "ChestController", "glowPrefab": "Chest/Glow", "explosionPrefab": "Chest/Burst" } ],
        "children": [ { "name": "Glow" }, { "name": "Burst", "active": false }, { "name": "Mouth", "position": [0, 1, 0] } ] })";
}

class ChestTest : public WorldTest {
protected:
    void loadChest()
    {
        loadLevel(chest() + "," + poke("Weapon", "Weapon", chestAt, false) + "," + poke("WeaponVolume", "Weapon", chestAt, true) + "," +
                  poke("Fire", "Fire", chestAt, false) + "," + poke("FireVolume", "Fire", chestAt, true) + "," +
                  poke("Freeze", "Freeze", chestAt, true) + "," + poke("Bump", "Enemy", chestAt, false));
        game.step();
    }
    ChestController& theChest() const { return game.component<ChestController>("Chest"); }
    int coinsHeld() const { return game.component<CoinDropFromChest>("Chest").coinAmount; }
};

struct ChestTouchCase {
    const char* name;
    // Names the poke object made in loadChest, so the solid and the volume form of one tag are
    // told apart here.
    const char* poke;
    bool opens;
};

class ChestTouch : public ChestTest, public ::testing::WithParamInterface<ChestTouchCase> {};

TEST_P(ChestTouch, AWeaponOrFireHitOpensTheChestAndReleasesItsCoins)
{
    loadChest();
    // Taken while the chest is still closed, to compare what it held with what gets booked.
    const int coins = coinsHeld();
    touchWith(GetParam().poke);
    game.step();
    const bool opens = GetParam().opens;
    EXPECT_EQ(theChest().chestOpened, opens);
    // The collider turns into a trigger instead of going off, so it no longer blocks what flies
    // through.
    EXPECT_EQ(game.component<BoxCollider>("Chest").isTrigger(), opens);
    EXPECT_EQ(game.component<Animator>("Chest").isInState("Open"), opens);
    EXPECT_EQ(game.shown("Chest/Glow"), !opens);
    EXPECT_EQ(game.shown("Chest/Burst"), opens);
    EXPECT_EQ(manager().coinCollectedOnThisLevel, opens ? coins : 0);
}

// A weapon opens the chest in both forms, but fire needs a solid contact, and frost and enemies
// leave it shut.
INSTANTIATE_TEST_SUITE_P(World, ChestTouch,
                         ::testing::Values(ChestTouchCase{"SolidWeapon", "Weapon", true}, ChestTouchCase{"WeaponVolume", "WeaponVolume", true},
                                           ChestTouchCase{"SolidFire", "Fire", true}, ChestTouchCase{"FireVolume", "FireVolume", false},
                                           ChestTouchCase{"Freeze", "Freeze", false}, ChestTouchCase{"Enemy", "Bump", false}),
                         CaseName());

TEST_F(ChestTest, AChestHitTwiceOpensOnceAndBooksItsCoinsOnce)
{
    loadChest();
    const int coins = coinsHeld();
    touchWith("Weapon");
    touchWith("Fire");
    touchWith("WeaponVolume");
    // Leaves time for the coins to come out: at one per 0.02 s physics step, the largest count of
    // 19 takes 0.38 s.
    game.stepSeconds(1.0f);
    EXPECT_EQ(manager().coinCollectedOnThisLevel, coins);
    EXPECT_EQ(countNamed("Coin"), coins);
}

TEST_F(ChestTest, AnOpenChestLetsTheNextAxeThrough)
{
    loadLevel(chest());
    // The target is 8 units behind the chest, so the chest stands in the path of both axes.
    game.object("AimPosition").transform().setPosition(chestAt + Vec3(0, 0, 8));
    spawn("Axe", {0, 0.5f, 0});
    game.stepSeconds(0.5f);
    ASSERT_TRUE(theChest().chestOpened);
    const int booked = manager().coinCollectedOnThisLevel;
    GameObject& second = spawn("Axe", {0, 0.5f, 0});
    game.stepSeconds(0.5f);
    // The chest's far side is at z 4.5, so an axe beyond z 5 has passed through. The unchanged
    // total shows that it released nothing more.
    EXPECT_GT(second.transform().position().z, chestAt.z + 1.0f);
    EXPECT_EQ(manager().coinCollectedOnThisLevel, booked);
}

struct CountCase {
    const char* name;
    const char* component; // the drop's component with its bounds
    // Both ends are included here, whereas the upper bound in the component text is not.
    int lowest, highest;   // of the coins held
};

class CoinCount : public WorldTest, public ::testing::WithParamInterface<CountCase> {};

TEST_P(CoinCount, ADropHoldsACountFromItsRange)
{
    std::string drops;
    // The 120 drops share one name, which is why they are gathered by walking through the objects
    // and not looked up.
    for (int i = 0; i < 120; ++i) drops += (i ? ", " : "") + std::string(R"({ "name": "Drop", "components": [ )") + GetParam().component + " ] }";
    loadLevel(drops);
    game.step();
    std::set<int> seen;
    game.world->forEachObject([&](GameObject& o) {
        if (auto* d = o.getComponent<CoinDrop>()) seen.insert(d->coinAmount);
        if (auto* d = o.getComponent<CoinDropFromChest>()) seen.insert(d->coinAmount);
    });
    std::set<int> expected;
    for (int n = GetParam().lowest; n <= GetParam().highest; ++n) expected.insert(n);
    // Equal sets mean that no count fell outside the range and none inside it was missed. With an
    // even draw from ten values, 120 drops make a missing one very unlikely.
    EXPECT_EQ(seen, expected);
}

// An enemy's count starts at 3 and stays below howManyCoins, so 4 gives 3 and 10 gives 3 to 9. A
// bound of 2 leaves no range and falls back to 3. The chest row from -4 to 1 must give 0 and not a
// negative count.
INSTANTIATE_TEST_SUITE_P(
    World, CoinCount,
    ::testing::Values(CountCase{"EnemyWithBound4HoldsThree", R"({ "type": "CoinDrop", "howManyCoins": 4 })", 3, 3},
                      CountCase{"EnemyWithBound10Holds3To9", R"({ "type": "CoinDrop", "howManyCoins": 10 })", 3, 9},
                      CountCase{"EnemyWithAnEmptyRangeHoldsThree", R"({ "type": "CoinDrop", "howManyCoins": 2 })", 3, 3},
                      CountCase{"ChestFrom10To20Holds10To19", R"({ "type": "CoinDropFromChest", "minimumCoins": 10, "maximumCoins": 20 })", 10, 19},
                      CountCase{"ChestWithAnEmptyRangeHoldsItsMinimum", R"({ "type": "CoinDropFromChest", "minimumCoins": 7, "maximumCoins": 7 })", 7, 7},
                      CountCase{"ChestNeverHoldsANegativeCount", R"({ "type": "CoinDropFromChest", "minimumCoins": -4, "maximumCoins": 1 })", 0, 0}),
    CaseName());

TEST_F(WorldTest, AKilledEnemysCoinsCountAtOnceAndAppearOnePerFrame)
{
    loadLevel(R"({ "name": "Goblin", "position": [2, 0, 5], "components": [ { "type": "CoinDrop", "howManyCoins": 10, "coin": "Coin" } ] })");
    game.step();
    auto& drop = game.component<CoinDrop>("Goblin");
    drop.coinAmount = 5;
    // A total that is not zero shows that the coins are added to it: 4 + 5 = 9.
    manager().coinCollectedOnThisLevel = 4;
    drop.DropCoins();
    EXPECT_EQ(manager().coinCollectedOnThisLevel, 9);
    // Runs two frames longer than there are coins, so a sixth coin would be noticed.
    for (int frame = 1; frame <= 7; ++frame) {
        game.step();
        EXPECT_EQ(countNamed("Coin"), std::min(frame, 5)) << "frame " << frame;
    }
    EXPECT_EQ(drop.coinAmount, 0);
    EXPECT_EQ(manager().coinCollectedOnThisLevel, 9);
}

TEST_F(ChestTest, AChestsCoinsAppearAtItsMouthOnePerPhysicsStep)
{
    loadLevel(chest());
    game.step();
    auto& drop = game.component<CoinDropFromChest>("Chest");
    drop.coinAmount = 4;
    drop.DropCoins();
    for (int stepNumber = 1; stepNumber <= 6; ++stepNumber) {
        // With a frame as long as the physics step, counting frames counts physics steps.
        game.step(1, 0.02f); // one physics step per frame
        EXPECT_EQ(countNamed("Coin"), std::min(stepNumber, 4)) << "step " << stepNumber;
    }
    EXPECT_EQ(manager().coinCollectedOnThisLevel, 4);
}

TEST_F(WorldTest, ACoinJumpsOutOnceWithAnImpulseFromMinusFiveToSix)
{
    loadLevel();
    std::vector<GameObject*> coins;
    // Places ten coins to a row, 3 units apart and 10 units up, so they start apart from each
    // other and clear of the ground.
    for (int i = 0; i < 60; ++i) coins.push_back(&spawn("Coin", {float(i % 10) * 3.0f - 15.0f, 10.0f, float(i / 10) * 3.0f}));
    game.step();
    // Set once a component exceeds 5, which shows that the range really reaches past 5 and is not
    // symmetrical.
    bool beyondFive = false;
    for (GameObject* coin : coins) {
        const DropAnimation& jump = *coin->getComponent<DropAnimation>();
        const Vec3 impulse{jump.impulseRandomizerX, jump.impulseRandomizerY, jump.impulseRandomizerZ};
        for (int axisIndex = 0; axisIndex < 3; ++axisIndex) {
            EXPECT_GE(impulse[axisIndex], -5.0f);
            EXPECT_LE(impulse[axisIndex], 6.0f);
            beyondFive = beyondFive || impulse[axisIndex] > 5.0f;
        }
        EXPECT_TRUE(jump.m_oneTime);
        const Vec3 velocity = coin->getComponent<Rigidbody>()->velocity();
        // An impulse divided by the mass gives the change in speed, so an impulse of 6 becomes 12
        // units per second.
        EXPECT_NEAR(velocity.x, impulse.x / 0.5f, 1e-3f); // the coin weighs 0.5
        EXPECT_NEAR(velocity.z, impulse.z / 0.5f, 1e-3f);
    }
    EXPECT_TRUE(beyondFive);
    const Vec3 before = coins[0]->getComponent<Rigidbody>()->velocity();
    game.step(3);
    EXPECT_NEAR(coins[0]->getComponent<Rigidbody>()->velocity().x, before.x, 1e-3f); // no second impulse
}

TEST_F(WorldTest, ACoinEnabledAgainJumpsAgain)
{
    loadLevel();
    GameObject& coin = spawn("Coin", {0, 10, 0});
    game.step();
    coin.setActive(false);
    coin.setActive(true);
    // Enabling the coin clears the flag at once, and the new jump follows in the next step, which
    // sets it again.
    EXPECT_FALSE(coin.getComponent<DropAnimation>()->m_oneTime);
    game.step();
    EXPECT_TRUE(coin.getComponent<DropAnimation>()->m_oneTime);
}

} // namespace
} // namespace cd::test
