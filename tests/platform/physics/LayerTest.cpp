/*
 * Checks that a pair of layers told to ignore each other lets bodies pass through without contact
 * events, while both still collide with everything else. The constructor builds one scene of
 * ground, axe and coin and separates Loot from Weapon; each test then changes a layer or adds a
 * pair, runs 3 s and reads the resting heights.
 */
#include "platform/physics/PhysicsFixture.h"

#include <gmock/gmock.h>

namespace cd::physicstest {
namespace {

using ::testing::UnorderedElementsAre;

// A coin falls onto an axe lying on the ground. Whether they meet is up to their layers;
// both always land on the ground.
class PhysicsLayersTest : public PhysicsTest {
protected:
    PhysicsLayersTest()
    {
        ground();
        GameObject& axe = object("Axe", {0.0f, 0.25f, 0.0f});
        addBox(axe, {1.0f, 0.5f, 1.0f});
        axeBody = &addBody(axe);
        axeBody->setLayer("Weapon");
        listen(axe);
        GameObject& coin = object("Coin", {0.0f, 2.0f, 0.0f});
        addSphere(coin, 0.2f);
        coinBody = &addBody(coin);
        coinBody->setLayer("Loot");
        listen(coin);
        physics.ignoreLayerCollision("Loot", "Weapon");
    }
    float coinHeight() const { return coinBody->gameObject().transform().position().y; }

    Rigidbody* axeBody = nullptr;
    Rigidbody* coinBody = nullptr;
};

TEST_F(PhysicsLayersTest, BodiesOfLayersKeptApartPassThroughEachOtherSilentlyButStillLand)
{
    steps(150);
    EXPECT_NEAR(coinHeight(), 0.2f, 0.05f) << "the coin lands on the ground, through the axe";
    EXPECT_THAT(lines(), UnorderedElementsAre("Axe contact Ground", "Coin contact Ground"));
    // Queries see every layer.
    EXPECT_EQ(physics.overlapSphere({0.0f, 0.2f, 0.0f}, 0.1f).size(), 2u);
}

TEST_F(PhysicsLayersTest, OtherLayersAndALayerChangedAtRunTimeStillMeet)
{
    coinBody->setLayer("Default");
    steps(150);
    // The axe's top is at 0.5 and the coin's radius is 0.2.
    EXPECT_NEAR(coinHeight(), 0.7f, 0.05f) << "the coin rests on the axe";
    EXPECT_THAT(lines(), ::testing::Contains("Coin contact Axe"));
}

TEST_F(PhysicsLayersTest, ALayerPairToldAfterTheBodiesJoinedTakesEffect)
{
    steps(1);
    // The bodies are already simulated when this pair is added, and the earlier Loot and Weapon
    // pair must go on working beside it.
    physics.ignoreLayerCollision("Weapon", "Weapon");
    GameObject& sword = object("Sword", {0.0f, 2.0f, 0.0f});
    addBox(sword, {0.3f, 0.3f, 0.3f});
    addBody(sword).setLayer("Weapon");
    steps(150);
    EXPECT_NEAR(sword.transform().position().y, 0.15f, 0.05f) << "the sword falls through the axe";
    EXPECT_NEAR(coinHeight(), 0.2f, 0.05f);
}

} // namespace
} // namespace cd::physicstest
