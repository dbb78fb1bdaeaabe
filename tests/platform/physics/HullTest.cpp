/*
 * Drops, stacks and pushes thin coins, made as convex mesh colliders, and checks that they settle
 * at the height their shape predicts and fall asleep. The fixture's coin() builds each coin with
 * its collider and body; a test then runs a fixed number of 0.02 s steps and reads back position,
 * tilt or sleep state. Two parameterised classes reuse that helper for tables of drops and of box
 * faces. Later tests cover sleep itself: who keeps whom awake, and what wakes a resting coin.
 */
#include "platform/physics/PhysicsFixture.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>

namespace cd::physicstest {
namespace {

using ::testing::ElementsAre;

// Coins: convex hulls of the cylinder mesh, 0.3 across and 0.05 thick. A hull keeps a
// margin of 0.005 outside its corners, so a coin lying flat has its centre 0.03 up.
constexpr float coinRestHeight = 0.03f;

class PhysicsHulls : public PhysicsTest {
protected:
    GameObject& coin(const std::string& name, Vec3 at, Vec3 turn = Vec3(0.0f))
    {
        GameObject& c = object(name, at);
        c.setTag("Coin");
        c.transform().setLocalScale({0.3f, 0.025f, 0.3f});
        c.transform().setLocalEulerAngles(turn);
        auto& mesh = c.addComponent<MeshCollider>();
        mesh.setMesh("cylinder");
        mesh.setConvex(true);
        addBody(c, 0.1f);
        return c;
    }
    // Angle in radians between the coin's axis and the vertical. The absolute value makes either
    // face count as flat, and the cap at 1 keeps acos from returning NaN when rounding leaves the
    // axis a hair longer than 1.
    static float tilt(GameObject& o) { return std::acos(std::min(1.0f, std::abs(o.transform().up().y))); }
};

TEST_F(PhysicsHulls, ACoinLaidFlatOnTheGroundStaysStillAndSleepsAfterHalfASecond)
{
    ground();
    GameObject& c = coin("Coin", {0.0f, coinRestHeight, 0.0f}, {0.0f, 20.0f, 0.0f});
    float fastestTurn = 0.0f;
    // Steps singly so that the fastest spin of the whole run is caught, not just the last one.
    // Thirty steps are 0.6 s, which leaves little room beyond the half second in the test's name.
    for (int i = 0; i < 30; ++i) {
        steps(1);
        fastestTurn = std::max(fastestTurn, glm::length(c.getComponent<Rigidbody>()->angularVelocity()));
    }
    EXPECT_LT(fastestTurn, 0.05f) << "rests on its whole face, not rocking from rim corner to rim corner";
    EXPECT_TRUE(c.getComponent<Rigidbody>()->isSleeping());
    EXPECT_NEAR(c.transform().position().y, coinRestHeight, 2e-3f);
}

struct DropCase {
    const char* name;
    Vec3 turn;   // Euler degrees of the coin when dropped
    float height; // of its centre
};

class CoinDrops : public PhysicsHulls, public ::testing::WithParamInterface<DropCase> {};

TEST_P(CoinDrops, ADroppedCoinEndsFlatOnTheGroundAndAsleep)
{
    ground();
    GameObject& c = coin("Coin", {0.0f, GetParam().height, 0.0f}, GetParam().turn);
    // Five seconds: the highest drop, from 6 up, takes about 1.1 s to land, and the rest is for
    // tumbling, settling and falling asleep.
    steps(250);
    EXPECT_NEAR(c.transform().position().y, coinRestHeight, 3e-3f);
    EXPECT_LT(tilt(c), 0.01f);
    EXPECT_TRUE(c.getComponent<Rigidbody>()->isSleeping());
}

INSTANTIATE_TEST_SUITE_P(Physics, CoinDrops,
                         ::testing::Values(DropCase{"Flat", {0, 0, 0}, 1.0f}, DropCase{"Tilted", {25, 40, 0}, 1.0f}, DropCase{"OnItsRim", {90, 0, 0}, 0.5f},
                                           DropCase{"FromHighAndTumbled", {60, 10, 35}, 6.0f}),
                         CaseName());

struct BoxCase {
    const char* name;
    Vec3 turn; // Euler degrees of the box the coin lands on
    // Measured along the box's own axes, before the turn. The axis that ends up vertical must be 2
    // long to put the top at 1: OnItsSide turns Z upright, so there Z is the 2.
    Vec3 size;
};

class CoinOnBoxes : public PhysicsHulls, public ::testing::WithParamInterface<BoxCase> {};

TEST_P(CoinOnBoxes, ACoinRestsOnTheTopFaceOfABoxWhicheverFaceThatIs)
{
    // The box's top is 1 up, whichever of its own faces is up.
    GameObject& box = object("Box", {0.0f, 0.0f, 0.0f});
    box.transform().setLocalEulerAngles(GetParam().turn);
    addBox(box, GetParam().size);
    GameObject& c = coin("Coin", {0.2f, 1.5f, -0.1f}, {5, 30, 0});
    steps(200);
    EXPECT_NEAR(c.transform().position().y, 1.0f + coinRestHeight, 3e-3f);
    EXPECT_TRUE(c.getComponent<Rigidbody>()->isSleeping());
}

INSTANTIATE_TEST_SUITE_P(Physics, CoinOnBoxes,
                         ::testing::Values(BoxCase{"Upright", {0, 0, 0}, {3, 2, 3}}, BoxCase{"TurnedAboutTheVertical", {0, 37, 0}, {3, 2, 3}},
                                           BoxCase{"OnItsSide", {90, 0, 0}, {3, 3, 2}}, BoxCase{"UpsideDown", {180, 0, 0}, {3, 2, 3}}),
                         CaseName());

TEST_F(PhysicsHulls, ACoinFallingOntoABoxEdgeSlidesOffToTheGround)
{
    ground();
    GameObject& step = object("Step", {0.0f, 0.25f, 0.0f});
    addBox(step, {1.0f, 0.5f, 1.0f});
    // The step's side is at x = 0.5, so the coin's centre starts 0.02 beyond it and the coin
    // cannot balance on the top at 0.5.
    GameObject& c = coin("Coin", {0.52f, 1.0f, 0.0f}, {0, 0, 30}); // half over the edge, tipped outward
    steps(250);
    EXPECT_NEAR(c.transform().position().y, coinRestHeight, 3e-3f);
    EXPECT_GT(c.transform().position().x, 0.5f);
}

TEST_F(PhysicsHulls, ABoxDroppedOnACoinRestsOnIt)
{
    ground();
    coin("Coin", {0.0f, coinRestHeight, 0.0f});
    GameObject& crate = object("Crate", {0.0f, 0.5f, 0.0f});
    addBox(crate, {0.2f, 0.2f, 0.2f});
    addBody(crate, 0.5f);
    steps(150);
    // The coin's top is at 0.06 and the crate's half height is 0.1, so its centre belongs at 0.16.
    // Had it sunk through to the ground it would be at 0.1.
    EXPECT_NEAR(crate.transform().position().y, 2.0f * coinRestHeight + 0.1f, 4e-3f) << "on top of the coin, not through it";
}

TEST_F(PhysicsHulls, ABodyOfACoinAndABoxRestsOnTheGroundOnBoth)
{
    ground();
    GameObject& body = object("Medal", {0.0f, 0.5f, 0.0f});
    // The colliders sit on two children while the only Rigidbody is on the parent, so both shapes
    // have to act as parts of one body.
    GameObject& disc = object("Disc", {-0.3f, 0.5f, 0.0f}, &body);
    disc.transform().setLocalScale({0.3f, 0.025f, 0.3f});
    auto& mesh = disc.addComponent<MeshCollider>();
    mesh.setMesh("cylinder");
    mesh.setConvex(true);
    GameObject& bar = object("Bar", {0.3f, 0.5f, 0.0f}, &body);
    addBox(bar, {0.3f, 0.05f, 0.3f});
    addBody(body, 0.3f);
    steps(200);
    EXPECT_NEAR(disc.transform().position().y, coinRestHeight, 3e-3f);
    // Both parts are 0.05 thick, but the box rests at exactly half of that, 0.025, while the
    // hull's margin holds the disc at 0.03. The body therefore lies very slightly tilted.
    EXPECT_NEAR(bar.transform().position().y, 0.025f, 3e-3f);
    EXPECT_TRUE(body.getComponent<Rigidbody>()->isSleeping());
}

TEST_F(PhysicsHulls, CoinsStackedFlatStayStackedAndSleep)
{
    ground();
    GameObject* top = nullptr;
    // Centres are 0.06 apart, starting at 0.03, so the fifth coin starts at 0.27, the 9 *
    // coinRestHeight checked below. Each coin is turned 17 degrees from the one under it, so their
    // rim corners do not line up.
    for (int i = 0; i < 5; ++i) top = &coin("Coin", {0.0f, coinRestHeight + i * 2.0f * coinRestHeight, 0.0f}, {0.0f, 17.0f * i, 0.0f});
    steps(100);
    EXPECT_NEAR(top->transform().position().y, 9.0f * coinRestHeight, 0.01f); // each touch gives a little under the weight above
    EXPECT_NEAR(top->transform().position().x, 0.0f, 3e-3f);
    EXPECT_TRUE(top->getComponent<Rigidbody>()->isSleeping());
}

TEST_F(PhysicsHulls, ACoinDroppedHalfOverAnotherEndsTiltedOnItAndAsleep)
{
    ground();
    GameObject& below = coin("Below", {0.0f, coinRestHeight, 0.0f});
    // Radii of 0.15 and centres 0.2 apart leave an overlap of 0.1, so the upper coin lands partly
    // on the lower one and partly over bare ground.
    GameObject& above = coin("Above", {0.2f, 0.3f, 0.0f});
    steps(200);
    EXPECT_NEAR(below.transform().position().y, coinRestHeight, 3e-3f);
    EXPECT_GT(above.transform().position().y, coinRestHeight + 0.01f) << "rests on the coin below, not in it";
    EXPECT_TRUE(above.getComponent<Rigidbody>()->isSleeping());
}

// Keeps its body moving: it slides back and forth along X, never slow enough to sleep.
class Pacer : public Component {
protected:
    void fixedUpdate() override
    {
        // The body is used without a null check, so a Pacer belongs only on an object that already
        // has a Rigidbody, as coin() provides.
        auto* body = getComponent<Rigidbody>();
        const float x = transform().position().x;
        // Between 0.45 and 0.6 the direction is kept, so the coin crosses the whole span before
        // turning. At the near end the two rims are still about 0.14 apart.
        if (x > 0.6f) direction_ = -1.0f;
        if (x < 0.45f) direction_ = 1.0f;
        // The vertical speed is passed through unchanged so that gravity and the ground keep
        // acting on the coin.
        body->setVelocity({direction_ * 0.5f, body->velocity().y, 0.0f});
    }

private:
    float direction_ = 1.0f;
};

TEST_F(PhysicsHulls, AStillCoinSleepsWhileAnotherMovesCloseByWithoutTouchingIt)
{
    ground();
    GameObject& still = coin("Still", {0.0f, coinRestHeight, 0.0f});
    GameObject& pacer = coin("Pacer", {0.5f, coinRestHeight, 0.0f}); // their bounds overlap, they do not touch
    pacer.addComponent<Pacer>();
    steps(60);
    EXPECT_TRUE(still.getComponent<Rigidbody>()->isSleeping());
    EXPECT_FALSE(pacer.getComponent<Rigidbody>()->isSleeping());
}

TEST_F(PhysicsHulls, CoinsTouchingEachOtherSleepAndWakeTogether)
{
    ground();
    GameObject& a = coin("A", {0.0f, coinRestHeight, 0.0f});
    // Three rest heights up is one coin higher than A. The centre is 0.1 from A's, inside its
    // radius of 0.15, so B can lie there without tipping off.
    GameObject& b = coin("B", {0.1f, 3.0f * coinRestHeight, 0.0f}); // lies half on A
    steps(100);
    ASSERT_TRUE(a.getComponent<Rigidbody>()->isSleeping());
    ASSERT_TRUE(b.getComponent<Rigidbody>()->isSleeping());
    // On 0.1 kg this impulse is a sideways speed of 3, given to A only. B can wake only through
    // its contact with A.
    a.getComponent<Rigidbody>()->addForce({0.0f, 0.0f, 0.3f}, ForceMode::Impulse);
    steps(2);
    EXPECT_FALSE(b.getComponent<Rigidbody>()->isSleeping()) << "woken by the coin it rests on";
}

TEST_F(PhysicsHulls, ACoinLandingOnTheGroundGivesOneEntryEachSideAndAnotherAfterABounce)
{
    GameObject& g = ground();
    listen(g);
    GameObject& c = coin("Coin", {0.0f, 0.5f, 0.0f}, {10, 0, 0});
    listen(c);
    steps(60);
    // The coin lands tilted by 10 degrees and meets the ground at changing points, yet that must
    // count as one contact. The order matters too: the ground hears it first.
    EXPECT_THAT(lines(), ElementsAre("Ground contact Coin", "Coin contact Ground"));
    heard.clear();
    // Thrown up at 2 the coin is in the air for about 0.4 s, some 20 steps, so it really leaves
    // the ground and the next landing is a new entry.
    c.getComponent<Rigidbody>()->setVelocity({0.0f, 2.0f, 0.0f});
    steps(60);
    EXPECT_THAT(lines(), ElementsAre("Ground contact Coin", "Coin contact Ground"));
}

TEST_F(PhysicsHulls, ACoinLeftRestingOnTheGroundFallsWhenTheGroundMovesAway)
{
    GameObject& g = ground();
    GameObject& c = coin("Coin", {0.0f, coinRestHeight, 0.0f});
    steps(40);
    ASSERT_TRUE(c.getComponent<Rigidbody>()->isSleeping());
    // The ground's top drops from 0 to -0.02, so the coin should end at 0.01. It is asleep at this
    // point, so moving the collider under it has to wake it.
    g.transform().setPosition({0.0f, -0.52f, 0.0f}); // a small move, well within what contact points may drift
    steps(40);
    EXPECT_NEAR(c.transform().position().y, coinRestHeight - 0.02f, 3e-3f);
}

} // namespace
} // namespace cd::physicstest
