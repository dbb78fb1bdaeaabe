/*
 * Checks which contact and trigger events physics delivers, to whom, how often and in what order.
 * Tests attach a listener to the objects of interest, run steps, then compare the recorded lines,
 * each holding the hearer, the kind of event and the other object. Parameterized cases cover pairs
 * of roles, repeated entries and colliders that leave while events are being delivered. An object
 * without a listener adds no line, so the expected lists depend on which objects listen.
 */
#include "platform/physics/PhysicsFixture.h"

#include <gmock/gmock.h>

namespace cd::physicstest {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

// How one side of a pair takes part.
enum class Role { Static, StaticTrigger, Dynamic, DynamicTrigger, Kinematic, DisabledStatic, DisabledTrigger };

struct PairCase {
    const char* name;
    Role mover;  // starts 3 units before the target and heads into it
    Role target; // at the origin
    // The same word is expected from both sides, so an entry that only one side hears fails the
    // case.
    const char* kind; // what both hear, once each; null for nothing
};

class PhysicsEvents : public PhysicsTest {
protected:
    // Builds one side of a pair. Dynamic movers get a velocity and the other enabled kinds are
    // pushed by a Mover component, both at 5 units per second along Z, so the roles differ in how
    // they move but not in where they head.
    GameObject& make(const char* name, Role role, Vec3 position, bool moving)
    {
        GameObject& o = object(name, position);
        const bool trigger = role == Role::StaticTrigger || role == Role::DynamicTrigger || role == Role::DisabledTrigger;
        auto& box = addBox(o, moving ? Vec3(0.5f) : Vec3(1.0f), trigger);
        // The collider is added first and then switched off, so the case also covers one that was
        // briefly enabled.
        if (role == Role::DisabledStatic || role == Role::DisabledTrigger) box.setEnabled(false);
        if (role == Role::Dynamic || role == Role::DynamicTrigger) {
            Rigidbody& body = addBody(o, 1.0f, false);
            if (moving) body.setVelocity({0.0f, 0.0f, 5.0f});
        } else if (role == Role::Kinematic) {
            addBody(o).setKinematic(true);
        }
        const bool movedByCode = role == Role::Kinematic || role == Role::Static || role == Role::StaticTrigger;
        if (moving && movedByCode) {
            auto& mover = o.addComponent<Mover>();
            mover.velocity = {0.0f, 0.0f, 5.0f};
            mover.distance = 3.0f; // ends overlapping the target's centre
        }
        listen(o);
        return o;
    }
};

class PairRules : public PhysicsEvents, public ::testing::WithParamInterface<PairCase> {};

TEST_P(PairRules, EachSideHearsTheEntryOnceOrNotAtAll)
{
    const PairCase& c = GetParam();
    make("Target", c.target, {0.0f, 0.0f, 0.0f}, false);
    make("Mover", c.mover, {0.0f, 0.0f, -3.0f}, true);
    steps(75);
    if (!c.kind) {
        EXPECT_THAT(lines(), IsEmpty());
        return;
    }
    // The order of the two lines is left open here; what counts is one line for each side and
    // nothing more after the first touch.
    EXPECT_THAT(lines(), UnorderedElementsAre(std::string("Target ") + c.kind + " Mover", std::string("Mover ") + c.kind + " Target"));
}

// The table holds three rules. An entry needs a body on at least one side: two static colliders
// stay silent even when code moves one into a trigger. If either side is a trigger, both hear a
// trigger, not a contact. A disabled collider causes no events at all.
INSTANTIATE_TEST_SUITE_P(
    Physics, PairRules,
    ::testing::Values(PairCase{"DynamicIntoStatic", Role::Dynamic, Role::Static, "contact"},
                      PairCase{"DynamicIntoDynamic", Role::Dynamic, Role::Dynamic, "contact"},
                      PairCase{"KinematicIntoDynamic", Role::Kinematic, Role::Dynamic, "contact"},
                      PairCase{"KinematicIntoStatic", Role::Kinematic, Role::Static, "contact"},
                      PairCase{"DynamicIntoStaticTrigger", Role::Dynamic, Role::StaticTrigger, "trigger"},
                      PairCase{"TriggerOfABodyIntoStatic", Role::DynamicTrigger, Role::Static, "trigger"},
                      PairCase{"KinematicIntoStaticTrigger", Role::Kinematic, Role::StaticTrigger, "trigger"},
                      PairCase{"StaticMovedIntoStaticTrigger", Role::Static, Role::StaticTrigger, nullptr},
                      PairCase{"StaticTriggerMovedIntoStatic", Role::StaticTrigger, Role::Static, nullptr},
                      PairCase{"DynamicIntoDisabledStatic", Role::Dynamic, Role::DisabledStatic, nullptr},
                      PairCase{"DynamicIntoDisabledTrigger", Role::Dynamic, Role::DisabledTrigger, nullptr}),
    CaseName());

struct ReentryCase {
    const char* name;
    bool trigger;
    // A solid target stops the ball, so going in, out and in again makes 2 entries. A trigger lets
    // it pass: through, back through and through once more makes 3.
    std::size_t entries; // a ball that goes in, back out and in again; through a trigger it crosses it each time
};

class Reentry : public PhysicsEvents, public ::testing::WithParamInterface<ReentryCase> {};

TEST_P(Reentry, APairThatSeparatesAndTouchesAgainGivesANewEntry)
{
    GameObject& target = object("Target", {0.0f, 0.0f, 0.0f});
    addBox(target, Vec3(1.0f), GetParam().trigger);
    listen(target);
    GameObject& ball = object("Ball", {0.0f, 0.0f, -3.0f});
    addSphere(ball, 0.25f);
    Rigidbody& body = addBody(ball, 1.0f, false);
    body.setVelocity({0.0f, 0.0f, 5.0f});
    steps(50); // in (and through, for a trigger)
    // Stops early unless the first pass gave exactly one entry, since the later velocities assume
    // the ball has already reached the target.
    ASSERT_EQ(heard.size(), 1u);
    body.setVelocity({0.0f, 0.0f, -5.0f});
    steps(50); // out (back through) and away
    body.setVelocity({0.0f, 0.0f, 5.0f});
    steps(70);
    const std::string entry = std::string("Target ") + (GetParam().trigger ? "trigger" : "contact") + " Ball";
    EXPECT_EQ(lines(), std::vector<std::string>(GetParam().entries, entry));
}

INSTANTIATE_TEST_SUITE_P(Physics, Reentry, ::testing::Values(ReentryCase{"Solid", false, 2}, ReentryCase{"Trigger", true, 3}),
                         CaseName());

// The crate drops from a centre height of 2 to 0.5 and then keeps touching the ground. Neither the
// lasting contact nor falling asleep may produce a second line.
TEST_F(PhysicsEvents, ARestingBodyHearsItsLandingOnceOverManySteps)
{
    ground();
    GameObject& crate = object("Crate", {0.0f, 2.0f, 0.0f});
    addBox(crate, Vec3(1.0f));
    addBody(crate);
    listen(crate);
    steps(300);
    EXPECT_THAT(lines(), ElementsAre("Crate contact Ground"));
    EXPECT_EQ(heard[0].otherTag, "Ground");
    EXPECT_TRUE(crate.getComponent<Rigidbody>()->isSleeping());
}

// Three crates land on the ground in the same step; the ground hears each of them.
class PhysicsSameStep : public PhysicsTest {
protected:
    PhysicsSameStep()
    {
        // The ground is made before the crates, which makes it the first in creation order. The
        // expected lists below rely on that.
        listen(ground());
        for (const char* name : {"A", "B", "C"}) {
            // The crates stand 3 units apart and start at the same height, so they do not touch
            // each other and all fall the same distance in the same time.
            GameObject& crate = object(name, {name[0] == 'A' ? -3.0f : name[0] == 'B' ? 0.0f : 3.0f, 1.0f, 0.0f});
            addBox(crate, Vec3(1.0f));
            addBody(crate);
            listen(crate);
        }
    }
};

// Pairs come in the order the crates were made, and within a pair the collider made earlier hears
// first, which is why the ground leads each time.
TEST_F(PhysicsSameStep, EventsOfOneStepGoOutInTheOrderTheCollidersWereMade)
{
    steps(30);
    EXPECT_THAT(lines(), ElementsAre("Ground contact A", "A contact Ground", "Ground contact B", "B contact Ground", "Ground contact C", "C contact Ground"));
}

struct DuringDelivery {
    const char* name;
    std::function<void(GameObject& b, GameObject& ground)> act;
    // The complete record in delivery order, so a surplus, missing or swapped line fails the case.
    std::vector<std::string> expected;
};

class RemovalDuringDelivery : public PhysicsSameStep, public ::testing::WithParamInterface<DuringDelivery> {};

// The ground's reaction to A runs in the middle of delivery, when the contacts with B and C from
// the same step are still waiting. Whatever the case removes at that moment must drop out of those
// waiting events.
TEST_P(RemovalDuringDelivery, AColliderThatLeavesDuringDeliveryGetsNoFurtherEvents)
{
    GameObject& b = *world.find("B");
    GameObject& g = *world.find("Ground");
    // The callback refers to local variables of this test, so it must only be called while the
    // test body is still running, as it is during the steps below.
    g.getComponent<EventProbe>()->react = [&](EventProbe&, const Heard& h) {
        if (h.other == "A") GetParam().act(b, g);
    };
    steps(30);
    EXPECT_EQ(lines(), GetParam().expected);
}

// Both lines of the pair are gone: B hears nothing, and the ground does not hear of B either. C is
// unaffected and keeps its place.
const std::vector<std::string> withoutB{"Ground contact A", "A contact Ground", "Ground contact C", "C contact Ground"};

INSTANTIATE_TEST_SUITE_P(
    Physics, RemovalDuringDelivery,
    ::testing::Values(
        DuringDelivery{"ColliderRemoved", [](GameObject& b, GameObject&) { b.removeComponent(*b.getComponent<BoxCollider>()); }, withoutB},
        DuringDelivery{"ColliderDisabled", [](GameObject& b, GameObject&) { b.getComponent<BoxCollider>()->setEnabled(false); }, withoutB},
        DuringDelivery{"ObjectDestroyed", [](GameObject& b, GameObject&) { b.world()->destroy(b); }, withoutB},
        DuringDelivery{"ObjectDeactivated", [](GameObject& b, GameObject&) { b.setActive(false); }, withoutB},
        // The ground leaves while its first event is being heard: A still hears of that
        // contact, as a weapon stops at the enemy its hit kills; nobody hears of the ground again.
        DuringDelivery{"ReceiverRemovesItsOwnCollider", [](GameObject&, GameObject& g) { g.removeComponent(*g.getComponent<BoxCollider>()); },
                       {"Ground contact A", "A contact Ground"}},
        DuringDelivery{"ReceiverSwitchesOffItsOwnCollider", [](GameObject&, GameObject& g) { g.getComponent<BoxCollider>()->setEnabled(false); },
                       {"Ground contact A", "A contact Ground"}}),
    CaseName());

TEST_F(PhysicsEvents, APartOfABodyOnAChildObjectReachesTheChildAndTheBody)
{
    ground();
    GameObject& cart = object("Cart", {0.0f, 3.0f, 0.0f});
    addBody(cart);
    listen(cart);
    // The wheel and the sensor have colliders but no body of their own, so they are parts of the
    // cart's body. Each event then goes to the child that touched and to the cart.
    GameObject& wheel = object("Wheel", {}, &cart);
    wheel.transform().setLocalPosition({0.0f, -0.5f, 0.0f});
    addSphere(wheel, 0.5f);
    listen(wheel);
    GameObject& sensor = object("Sensor", {}, &cart);
    sensor.transform().setLocalPosition({1.5f, -0.5f, 0.0f});
    addSphere(sensor, 0.25f, true);
    listen(sensor);
    // The heights are chosen to keep the events apart. When the wheel lands, the cart is at y 1
    // and the sensor's centre at 0.5, so the sensor spans 0.25 to 0.75. That overlaps the zone,
    // which spans 0 to 0.5, but stays clear of the ground.
    GameObject& zone = object("Zone", {1.5f, 0.25f, 0.0f});
    addBox(zone, {1.0f, 0.5f, 1.0f}, true);
    steps(100);
    EXPECT_THAT(lines(), UnorderedElementsAre("Wheel contact Ground", "Cart contact Ground", "Sensor trigger Zone", "Cart trigger Zone"));
    EXPECT_EQ(sensor.getComponent<SphereCollider>()->attachedRigidbody(), cart.getComponent<Rigidbody>());
}

TEST_F(PhysicsEvents, AComponentReactsThroughItsOwnHooks)
{
    class Breakable : public Component {
    public:
        int hits = 0;

    protected:
        void onContactEnter(const ContactInfo& info) override
        {
            // The info describes the other side of the contact, so the vase sees the axe's tag.
            // The axe arrives at 8 units per second, well above the limit of 2.
            if (info.otherTag == "Weapon" && info.relativeSpeed > 2.0f) ++hits;
        }
    };
    GameObject& vase = object("Vase", {0.0f, 0.0f, 0.0f});
    addBox(vase, Vec3(1.0f));
    auto& breakable = vase.addComponent<Breakable>();
    GameObject& axe = object("Axe", {0.0f, 0.0f, -2.0f});
    axe.setTag("Weapon");
    addBox(axe, {0.3f, 0.1f, 0.6f});
    addBody(axe, 1.0f, false).setVelocity({0.0f, 0.0f, 8.0f});
    steps(30);
    // Exactly one hit: the hook fires on entry, not on every step in which the two touch.
    EXPECT_EQ(breakable.hits, 1);
}

} // namespace
} // namespace cd::physicstest
