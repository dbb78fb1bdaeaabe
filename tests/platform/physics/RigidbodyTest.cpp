/*
 * Pushes, spins, slows and wakes rigid bodies in a small stepped world and compares the result
 * with values worked out by hand. The force and explosion cases share one floating ball with
 * gravity and angular drag off, so a change in its motion comes from the push under test. A case
 * applies its push first, then runs fixed steps, then reads the velocity, because continuous
 * forces show only after a step. The sleep cases build a crate on the ground instead and let it
 * fall asleep before they disturb it. The last case leaves out the physics world to show what the
 * components do alone.
 */
#include "platform/physics/PhysicsFixture.h"

#include <functional>

namespace cd::physicstest {
namespace {

// Must equal the step that steps() passes to the world. The expected values below are computed
// from this constant, so changing one without the other breaks them.
constexpr float dt = 0.02f;

// A 2 kg ball of radius 0.5 floating free: inertia 0.4 * m * r^2 = 0.2 about any axis.
class RigidbodyForces : public PhysicsTest {
protected:
    RigidbodyForces()
    {
        GameObject& o = object("Ball", {0.0f, 0.0f, 0.0f});
        addSphere(o, 0.5f);
        ball = &addBody(o, 2.0f, false);
        // With angular drag left on, the spin read after a step would be a little below torque /
        // inertia * dt, and the 1e-4 checks could miss.
        ball->setAngularDrag(0.0f);
    }
    // Not owned: the component belongs to its object, which lives in the fixture's world.
    Rigidbody* ball = nullptr;
};

struct ModeCase {
    // Becomes part of the test's name through CaseName, so it has to be unique in its table and
    // made of letters, digits or underscores.
    const char* name;
    ForceMode mode;
    float linearChange;  // for 10 units along X on 2 kg
    float angularChange; // for 1 unit about Y on inertia 0.2
    // True for modes whose change can be read straight after the call, false for those that wait
    // for the next step.
    bool atOnce;
};

class ForceModes : public RigidbodyForces, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(ForceModes, ChangeVelocityByTheModesRule)
{
    const ModeCase& c = GetParam();
    // Force and torque are given together because they act on separate velocities. In Force mode
    // the ball gains 10 / 2 * 0.02 = 0.1 along X and 1 / 0.2 * 0.02 = 0.1 about Y. Impulse leaves
    // out the step and gives 5 and 5, which stays under the default spin limit of 7.
    ball->addForce({10.0f, 0.0f, 0.0f}, c.mode);
    ball->addTorque({0.0f, 1.0f, 0.0f}, c.mode);
    EXPECT_NEAR(ball->velocity().x, c.atOnce ? c.linearChange : 0.0f, 1e-4f) << "before the step";
    steps(1);
    EXPECT_NEAR(ball->velocity().x, c.linearChange, 1e-4f);
    EXPECT_NEAR(ball->angularVelocity().y, c.angularChange, 1e-4f);
    steps(1); // a continuous force lasts one step
    EXPECT_NEAR(ball->velocity().x, c.linearChange, 1e-4f);
    EXPECT_NEAR(ball->angularVelocity().y, c.angularChange, 1e-4f);
}

// Two choices make the four rows: whether the push is divided by mass or inertia, and whether it
// is multiplied by the step. Acceleration ignores the mass but keeps the step, so 10 becomes 0.2,
// while VelocityChange uses neither and gives the full 10.
INSTANTIATE_TEST_SUITE_P(Physics, ForceModes,
                         ::testing::Values(ModeCase{"Force", ForceMode::Force, 10.0f / 2.0f * dt, 1.0f / 0.2f * dt, false},
                                           ModeCase{"Impulse", ForceMode::Impulse, 10.0f / 2.0f, 1.0f / 0.2f, true},
                                           ModeCase{"Acceleration", ForceMode::Acceleration, 10.0f * dt, 1.0f * dt, false},
                                           ModeCase{"VelocityChange", ForceMode::VelocityChange, 10.0f, 1.0f, true}),
                         CaseName());

struct ExplosionCase {
    const char* name;
    Vec3 body;         // where the ball is; the explosion is at the origin with reach 4
    float upward;      // upward modifier
    Vec3 change;       // velocity change for strength 10 as VelocityChange
};

class Explosion : public RigidbodyForces, public ::testing::WithParamInterface<ExplosionCase> {};

TEST_P(Explosion, FallsOffLinearlyFromTheCentreToTheReach)
{
    const ExplosionCase& c = GetParam();
    // No step runs between the move and the explosion, so the distance has to be taken from the
    // position just set.
    ball->transform().setPosition(c.body);
    ball->addExplosionForce(10.0f, {0.0f, 0.0f, 0.0f}, 4.0f, c.upward, ForceMode::VelocityChange);
    const Vec3 v = ball->velocity();
    EXPECT_NEAR(v.x, c.change.x, 1e-4f);
    EXPECT_NEAR(v.y, c.change.y, 1e-4f);
    EXPECT_NEAR(v.z, c.change.z, 1e-4f);
}

// Strength is 10 * (1 - distance / 4): 10 at the centre, 5 at distance 2, 0 at distance 4 and
// beyond. At the centre there is no direction to push in, so straight up is expected. In the
// tilted row the direction runs from (0, -2, 0) to (2, 0, 0), and the 5 units split evenly over X
// and Y.
INSTANTIATE_TEST_SUITE_P(Physics, Explosion,
                         ::testing::Values(ExplosionCase{"AtTheCentreStraightUp", {0, 0, 0}, 0.0f, {0, 10, 0}},
                                           ExplosionCase{"AtHalfReachHalfStrength", {2, 0, 0}, 0.0f, {5, 0, 0}},
                                           ExplosionCase{"AtTheReachNothing", {0, 0, 4}, 0.0f, {0, 0, 0}},
                                           ExplosionCase{"BeyondTheReachNothing", {5, 0, 0}, 0.0f, {0, 0, 0}},
                                           // The centre taken 2 lower: the push tilts up 45 degrees, its strength still set by the true distance.
                                           ExplosionCase{"UpwardModifierTiltsThePush", {2, 0, 0}, 2.0f, {5 * 0.70710678f, 5 * 0.70710678f, 0}}),
                         CaseName());

TEST_F(RigidbodyForces, AnExplosionAsContinuousForceActsOverOneStepOnTheMass)
{
    ball->transform().setPosition({0.0f, 0.0f, 2.0f});
    ball->addExplosionForce(100.0f, {0.0f, 0.0f, 0.0f}, 4.0f); // 50 units of force at half reach
    EXPECT_EQ(ball->velocity(), Vec3(0.0f));
    steps(1);
    EXPECT_NEAR(ball->velocity().z, 50.0f / 2.0f * dt, 1e-4f);
}

TEST_F(RigidbodyForces, DragSlowsByOneOverOnePlusDragTimesTheStep)
{
    ball->setDrag(5.0f);
    ball->setVelocity({1.0f, 0.0f, 0.0f});
    steps(2);
    // Each step divides the speed by 1 + 5 * 0.02 = 1.1, so two steps leave 1 / 1.21, about 0.826.
    EXPECT_NEAR(ball->velocity().x, 1.0f / ((1.0f + 5.0f * dt) * (1.0f + 5.0f * dt)), 1e-5f);
}

TEST_F(RigidbodyForces, GravityAndKinematicCanBeSwitchedAtRunTime)
{
    ball->setUseGravity(true);
    steps(10);
    // Ten steps make 0.2 s, so the speed is -9.81 * 0.2 = -1.962.
    EXPECT_NEAR(ball->velocity().y, -9.81f * 10 * dt, 1e-3f);
    ball->setUseGravity(false);
    const float y = ball->transform().position().y;
    const float vy = ball->velocity().y;
    steps(10);
    EXPECT_NEAR(ball->velocity().y, vy, 1e-5f) << "no more gravity";

    ball->setKinematic(true);
    const Vec3 held = ball->transform().position();
    // On a dynamic 2 kg body this impulse would give 50 units of speed. It must neither move the
    // body now nor be saved for later: after the release the fall speed is again -1.962, with
    // nothing carried over from before the switch.
    ball->addForce({100.0f, 0.0f, 0.0f}, ForceMode::Impulse);
    steps(10);
    EXPECT_EQ(ball->transform().position(), held) << "a kinematic body moves only when code moves it";
    ball->setKinematic(false);
    ball->setUseGravity(true);
    steps(10);
    EXPECT_NEAR(ball->velocity().y, -9.81f * 10 * dt, 1e-3f) << "falls again, from rest";
    EXPECT_LT(ball->transform().position().y, y);
}

TEST_F(RigidbodyForces, AKinematicBodyPushesDynamicOnesOutOfItsWay)
{
    GameObject& paddle = object("Paddle", {0.0f, 0.0f, -2.0f});
    addBox(paddle, {2.0f, 2.0f, 0.5f});
    addBody(paddle).setKinematic(true);
    auto& mover = paddle.addComponent<Mover>();
    mover.velocity = {0.0f, 0.0f, 3.0f};
    // In 50 steps the paddle travels 3 units, from z = -2 to 1. Its front face meets the back of
    // the ball at z = -0.5 after 1.25 units and ends at 1.25, so a ball that is pushed ends far
    // beyond the 0.5 asked for.
    steps(50);
    EXPECT_GT(ball->transform().position().z, 0.5f);
    EXPECT_GT(ball->velocity().z, 2.0f);
}

// A crate at rest on the ground, asleep, and one way to disturb it.
struct Disturbance {
    const char* name;
    // Receives both the crate and the world, so that a row can disturb the body directly or change
    // what surrounds it.
    std::function<void(Rigidbody& crate, World& world)> act;
};

class RigidbodySleep : public PhysicsTest, public ::testing::WithParamInterface<Disturbance> {};

TEST_P(RigidbodySleep, ASleepingBodyWakesWhenDisturbed)
{
    ground();
    GameObject& o = object("Crate", {0.0f, 0.5f, 0.0f});
    addBox(o, Vec3(1.0f));
    Rigidbody& crate = addBody(o);
    // The crate's underside and the top of the ground both lie at y = 0, so it starts in contact
    // and has 4 s to settle. The assertion matters: a crate that never slept would pass the final
    // check for nothing.
    steps(200);
    ASSERT_TRUE(crate.isSleeping());
    GetParam().act(crate, world);
    steps(10);
    EXPECT_FALSE(crate.isSleeping());
}

// The gap between brick and crate is 1.35 - 1.0 = 0.35. At 3 units per second it closes in a
// little over 0.1 s, within the ten steps that follow.
void dropBrickOn(World& world)
{
    GameObject& brick = world.createObject("Brick");
    brick.transform().setPosition({0.0f, 1.6f, 0.0f});
    brick.addComponent<BoxCollider>().setSize(Vec3(0.5f));
    brick.addComponent<Rigidbody>().setVelocity({0.0f, -3.0f, 0.0f});
}

// Depends on ground() having made an object of that name with a box collider, as neither lookup is
// checked. The object stays and only its collider goes, leaving the sleeping crate without
// support.
void takeGroundAway(World& world)
{
    GameObject& g = *world.find("Ground");
    g.removeComponent(*g.getComponent<BoxCollider>());
}

// The rows cover setters, forces, a move by code and changes around the crate. The explosion has
// to reach the crate to count: its centre is about 1.12 away with a reach of 3, so a push remains.
INSTANTIATE_TEST_SUITE_P(
    Physics, RigidbodySleep,
    ::testing::Values(Disturbance{"SetVelocity", [](Rigidbody& b, World&) { b.setVelocity({0, 0.1f, 0}); }},
                      Disturbance{"SetAngularVelocity", [](Rigidbody& b, World&) { b.setAngularVelocity({0, 0.1f, 0}); }},
                      Disturbance{"SetUseGravity", [](Rigidbody& b, World&) { b.setUseGravity(false); }},
                      Disturbance{"SetMass", [](Rigidbody& b, World&) { b.setMass(3.0f); }},
                      Disturbance{"SetDrag", [](Rigidbody& b, World&) { b.setDrag(1.0f); }},
                      Disturbance{"SetAngularDrag", [](Rigidbody& b, World&) { b.setAngularDrag(1.0f); }},
                      Disturbance{"AddForce", [](Rigidbody& b, World&) { b.addForce({0, 0, 1}); }},
                      Disturbance{"AddTorque", [](Rigidbody& b, World&) { b.addTorque({0, 1, 0}); }},
                      Disturbance{"AddExplosionForce", [](Rigidbody& b, World&) { b.addExplosionForce(5, {0, 0, -1}, 3); }},
                      Disturbance{"MovedByCode", [](Rigidbody& b, World&) { b.transform().setPosition({0, 0.6f, 0}); }},
                      Disturbance{"TouchedByAFallingBody", [](Rigidbody&, World& w) { dropBrickOn(w); }},
                      Disturbance{"GroundTakenAway", [](Rigidbody&, World& w) { takeGroundAway(w); }}),
    CaseName());

// However hard the twist, and however it is given, a body turns no faster than its own
// limit (7 rad/s unless set): a light piece kicked with a big torque would spin at
// hundreds of rad/s.
TEST_F(RigidbodyForces, AngularSpeedStopsAtTheBodysOwnMaximum)
{
    const struct {
        const char* name;
        float limit; // 0: the default
        ForceMode mode;
        float expected;
    } cases[] = {
        {"torque at the default", 0.0f, ForceMode::Force, 7.0f},
        {"impulse at the default", 0.0f, ForceMode::Impulse, 7.0f},
        {"velocity change at the default", 0.0f, ForceMode::VelocityChange, 7.0f},
        {"torque at its own limit", 50.0f, ForceMode::Force, 50.0f},
        {"a twist under the limit", 50.0f, ForceMode::VelocityChange, 30.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ball->setAngularVelocity(Vec3(0.0f));
        // One ball serves the whole table, so the spin and the limit are set anew for each row,
        // with 0 standing for 7.
        ball->setMaxAngularVelocity(c.limit > 0.0f ? c.limit : 7.0f);
        // Only the last row gets its expected value as the twist: 30 is below 50 and must pass
        // unclipped. The others get 5000, which as a Force would add 5000 / 0.2 * 0.02 = 500 rad/s
        // in one step.
        ball->addTorque({0.0f, c.mode == ForceMode::VelocityChange && c.expected < c.limit ? c.expected : 5000.0f, 0.0f}, c.mode);
        steps(2);
        EXPECT_NEAR(glm::length(ball->angularVelocity()), c.expected, 1e-3f);
    }
}

TEST_F(RigidbodyForces, AStillKinematicBodyMadeDynamicAgainFalls)
{
    ball->setKinematic(true);
    ball->setUseGravity(true);
    steps(50);
    ASSERT_TRUE(ball->isSleeping()) << "a kinematic body nobody moves rests";
    // Leaving the kinematic state has to wake the body by itself, since nothing else touches it.
    // Ten steps of gravity then drop it about 0.2, twice what the check asks.
    ball->setKinematic(false);
    steps(10);
    EXPECT_FALSE(ball->isSleeping());
    EXPECT_LT(ball->transform().position().y, -0.1f);
}

TEST(RigidbodyWithoutPhysicsWorld, KeepsItsValuesAndNothingMoves)
{
    registerPhysicsComponents();
    Log log;
    log.setEchoToStderr(false);
    MemoryStore store;
    // No PhysicsWorld is attached to this world, so stepping it runs no simulation. The velocity
    // set by hand stays exact, the impulse leaves no trace, and the collider reports no body
    // although both sit on one object.
    World bare(log, store);
    GameObject& o = bare.createObject("Loose");
    o.addComponent<BoxCollider>();
    auto& body = o.addComponent<Rigidbody>();
    body.setVelocity({1.0f, 2.0f, 3.0f});
    body.addForce({0.0f, 100.0f, 0.0f}, ForceMode::Impulse);
    for (int i = 0; i < 10; ++i) bare.step(0.02f);
    EXPECT_EQ(o.transform().position(), Vec3(0.0f));
    EXPECT_EQ(body.velocity(), Vec3(1.0f, 2.0f, 3.0f));
    EXPECT_FALSE(body.isSleeping());
    EXPECT_EQ(o.getComponent<BoxCollider>()->attachedRigidbody(), nullptr);
}

} // namespace
} // namespace cd::physicstest
