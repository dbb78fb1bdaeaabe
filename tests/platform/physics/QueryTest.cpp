/*
 * Checks sphere overlaps and ray casts against small hand-placed scenes. Most run without a single
 * step, so a query must see colliders as soon as they are added; one test steps first, to show
 * that queries follow bodies as they move. Results are compared by collider, and the owning body
 * is then reached through attachedRigidbody().
 */
#include "platform/physics/PhysicsFixture.h"

#include <gmock/gmock.h>

namespace cd::physicstest {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class PhysicsQueries : public PhysicsTest {};

TEST_F(PhysicsQueries, OverlapFindsEveryEnabledColliderInReachOnceAndABodyOncePerCollider)
{
    GameObject& wall = object("Wall", {2.0f, 0.0f, 0.0f});
    auto& wallBox = addBox(wall, {1.0f, 4.0f, 4.0f}); // many contact points with the probe
    GameObject& zone = object("Zone", {-2.0f, 0.0f, 0.0f});
    auto& zoneBox = addBox(zone, Vec3(1.0f), true);
    // The barrel has a body but no collider of its own; its two children carry the spheres, so one
    // body can be found twice.
    GameObject& barrel = object("Barrel", {0.0f, 2.0f, 0.0f});
    addBody(barrel, 1.0f, false);
    GameObject& hoopA = object("HoopA", {-0.4f, 1.5f, 0.0f}, &barrel);
    auto& a = addSphere(hoopA, 0.3f);
    GameObject& hoopB = object("HoopB", {0.4f, 1.5f, 0.0f}, &barrel);
    auto& b = addSphere(hoopB, 0.3f);
    GameObject& off = object("Off", {0.0f, -2.0f, 0.0f});
    // Its top is at y = -1.5, well within the reach of 2, so only being disabled keeps it out of
    // the result.
    addBox(off, Vec3(1.0f)).setEnabled(false);
    GameObject& far = object("Far", {9.0f, 0.0f, 0.0f});
    addBox(far, Vec3(1.0f));

    const std::vector<Collider*> found = physics.overlapSphere({0.0f, 0.0f, 0.0f}, 2.0f);
    // The expected order is the order in which the colliders were added, and the trigger is
    // included. Far, whose near face is at 8.5, is out of reach.
    EXPECT_THAT(found, ElementsAre(&wallBox, &zoneBox, &a, &b));
    int barrelHits = 0;
    for (Collider* c : found) barrelHits += c->attachedRigidbody() == barrel.getComponent<Rigidbody>();
    EXPECT_EQ(barrelHits, 2) << "an explosion that pushes each body it finds pushes this one twice";
}

TEST_F(PhysicsQueries, OverlapSeesBodiesWhereTheSimulationLeftThem)
{
    ground();
    GameObject& ball = object("Ball", {0.0f, 5.0f, 0.0f});
    auto& sphere = addSphere(ball, 0.5f);
    addBody(ball);
    steps(100);
    EXPECT_THAT(physics.overlapSphere({0.0f, 5.0f, 0.0f}, 1.0f), IsEmpty());
    // The ball now rests with its centre at 0.5. This small probe lies wholly inside it, so being
    // inside a collider counts as overlap, and it stays clear of the ground.
    EXPECT_THAT(physics.overlapSphere({0.0f, 0.5f, 0.0f}, 0.1f), ElementsAre(&sphere));
}

struct RayCase {
    const char* name;
    float maxDistance;
    bool hitTriggers;
    const char* expected; // null: no hit
    float distance;
};

class Raycast : public PhysicsQueries, public ::testing::WithParamInterface<RayCase> {};

// Along +Z from the origin: a trigger from 2.5 to 3.5, then a wall from 5.5 to 6.5.
TEST_P(Raycast, StopsAtTheFirstColliderWithinItsLength)
{
    const RayCase& c = GetParam();
    GameObject& zone = object("Zone", {0.0f, 0.0f, 3.0f});
    addBox(zone, Vec3(1.0f), true);
    GameObject& wall = object("Wall", {0.0f, 0.0f, 6.0f});
    addBox(wall, Vec3(1.0f));
    // The direction is 2 long on purpose: distances must be in world units, not multiples of it.
    // With a limit of 5, an unnormalised ray would reach z = 10 and wrongly hit the wall at 5.5.
    auto hit = physics.raycast({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 2.0f}, c.maxDistance, c.hitTriggers);
    if (!c.expected) {
        EXPECT_FALSE(hit.has_value());
        return;
    }
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->collider->gameObject().name(), c.expected);
    EXPECT_NEAR(hit->distance, c.distance, 1e-3f);
    EXPECT_NEAR(hit->point.z, c.distance, 1e-3f);
    // The normal points out of the surface, back against the ray.
    EXPECT_NEAR(hit->normal.z, -1.0f, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Physics, Raycast,
                         ::testing::Values(RayCase{"HitsTriggersByDefault", 10.0f, true, "Zone", 2.5f},
                                           RayCase{"SkipsTriggersWhenAsked", 10.0f, false, "Wall", 5.5f},
                                           RayCase{"ShorterThanTheFirstSurface", 2.0f, true, nullptr, 0.0f},
                                           RayCase{"EndsBetweenTriggerAndWall", 5.0f, false, nullptr, 0.0f},
                                           RayCase{"Unbounded", std::numeric_limits<float>::infinity(), false, "Wall", 5.5f}),
                         CaseName());

TEST_F(PhysicsQueries, ARayNamesThePartOfABodyItHits)
{
    GameObject& cart = object("Cart", {0.0f, 0.0f, 0.0f});
    addBody(cart, 1.0f, false);
    GameObject& left = object("Left", {-1.0f, 0.0f, 0.0f}, &cart);
    addBox(left, Vec3(0.5f));
    GameObject& right = object("Right", {1.0f, 0.0f, 0.0f}, &cart);
    auto& rightBox = addBox(right, Vec3(0.5f));
    auto hit = physics.raycast({1.0f, 5.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, 10.0f);
    ASSERT_TRUE(hit.has_value());
    // The hit names the child's collider, while the body belongs to the parent.
    EXPECT_EQ(hit->collider, &rightBox);
    EXPECT_EQ(hit->collider->attachedRigidbody(), cart.getComponent<Rigidbody>());
    // From y = 5 down to the box's top at 0.25.
    EXPECT_NEAR(hit->distance, 4.75f, 1e-3f);
}

} // namespace
} // namespace cd::physicstest
