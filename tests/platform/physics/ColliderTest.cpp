/*
 * Checks collider geometry, how colliders attach to bodies, and how they enter and leave the
 * physics world. Most tests build objects through the shared fixture, change something, then probe
 * the world with rays or small overlap spheres; some run steps first and look at where bodies come
 * to rest. Where no step lies between a change and a query, the test demands that the change is
 * visible at once. The last two tests need no world: they build scenes from JSON text and read the
 * loaded components directly.
 */
#include "platform/physics/PhysicsFixture.h"

#include "platform/scene/ContentLibrary.h"

#include <gmock/gmock.h>

#include <functional>

namespace cd::physicstest {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

class ColliderShapes : public PhysicsTest {
protected:
    // Distance from `from` along `direction` to the first surface, or -1.
    float surface(Vec3 from, Vec3 direction)
    {
        auto hit = physics.raycast(from, direction, 100.0f);
        // A miss gives -1, which the extent checks below turn into 20 - (-1) = 21. That is far
        // from every expected extent, so a shape the ray fails to find cannot pass.
        return hit ? hit->distance : -1.0f;
    }
};

struct ScaleCase {
    const char* name;
    std::function<void(GameObject&)> add;
    Vec3 scale;
    Vec3 extent; // distance from the centre to the surface along +X, +Y, +Z
};

class ScaledShapes : public ColliderShapes, public ::testing::WithParamInterface<ScaleCase> {};

// Each ray starts 20 units out on one axis and heads for the centre, so 20 minus the hit distance
// is the extent on that axis. For the box of size 1, 2, 3 under scale 2, 3, 4, the X ray hits
// after 19 units, leaving half of 1 * 2 = 1.
TEST_P(ScaledShapes, TheObjectsWorldScaleMultipliesTheSizes)
{
    const ScaleCase& c = GetParam();
    GameObject& parent = object("Parent", {0.0f, 0.0f, 0.0f});
    // The Y scale sits on the parent and X and Z on the child, so a collider that looked only at
    // its own object's local scale would fail on Y.
    parent.transform().setLocalScale({1.0f, c.scale.y, 1.0f});
    GameObject& o = object("Shape", {0.0f, 0.0f, 0.0f}, &parent);
    o.transform().setLocalScale({c.scale.x, 1.0f, c.scale.z}); // world scale = the product
    c.add(o);
    EXPECT_NEAR(20.0f - surface({20, 0, 0}, {-1, 0, 0}), c.extent.x, 5e-3f);
    EXPECT_NEAR(20.0f - surface({0, 20, 0}, {0, -1, 0}), c.extent.y, 5e-3f);
    EXPECT_NEAR(20.0f - surface({0, 0, 20}, {0, 0, -1}), c.extent.z, 5e-3f);
}

// Boxes scale per axis, while a sphere stays round by using the largest factor: radius 0.5 under
// scale 2, 3, 4 becomes 0.5 * 4 = 2 in every direction.
INSTANTIATE_TEST_SUITE_P(
    Physics, ScaledShapes,
    ::testing::Values(
        ScaleCase{"Box", [](GameObject& o) { o.addComponent<BoxCollider>().setSize({1, 2, 3}); }, {2, 3, 4}, {1, 3, 6}},
        ScaleCase{"SphereTakesTheLargestScale", [](GameObject& o) { o.addComponent<SphereCollider>().setRadius(0.5f); }, {2, 3, 4}, {2, 2, 2}},
        ScaleCase{"CapsuleAlongY",
                  [](GameObject& o) {
                      // Height follows the Y scale, 2 * 3 = 6, so the tip is 3 from the centre.
                      // The radius takes the larger of the two sideways scales, 0.5 * 2 = 1, and
                      // applies it on Z too although the Z scale is 1.
                      auto& c = o.addComponent<CapsuleCollider>();
                      c.setRadius(0.5f);
                      c.setHeight(2.0f);
                  },
                  {2, 3, 1},
                  {1, 3, 1}},
        ScaleCase{"CapsuleAlongX",
                  [](GameObject& o) {
                      auto& c = o.addComponent<CapsuleCollider>();
                      // Direction 0 lays the capsule along X, so X now scales the height: 3 * 2 =
                      // 6, half of it 3. The radius stays at 0.25 because both sideways scales are
                      // 1.
                      c.setDirection(0);
                      c.setRadius(0.25f);
                      c.setHeight(3.0f);
                  },
                  {2, 1, 1},
                  {3, 0.25f, 0.25f}},
        ScaleCase{"StaticBoxMesh", [](GameObject& o) { o.addComponent<MeshCollider>().setMesh("box"); }, {2, 3, 4}, {1, 1.5f, 2}},
        ScaleCase{"ConvexBoxMesh",
                  [](GameObject& o) {
                      // The hull has to match the static mesh case above: the box mesh spans one
                      // unit, so scale 2, 3, 4 gives half sizes 1, 1.5 and 2.
                      auto& m = o.addComponent<MeshCollider>();
                      m.setMesh("box");
                      m.setConvex(true);
                  },
                  {2, 3, 4},
                  {1, 1.5f, 2}},
        ScaleCase{"StretchedSphereMeshIsAHull",
                  [](GameObject& o) {
                      // Unlike a SphereCollider, the mesh is stretched on each axis separately:
                      // 0.5 * 2, 0.5 * 3 and 0.5 * 4, each with 0.005 added for the margin.
                      auto& m = o.addComponent<MeshCollider>();
                      m.setMesh("sphere");
                      m.setConvex(true);
                  },
                  {2, 3, 4},
                  {1.005f, 1.505f, 2.005f}}), // a hull keeps a thin margin
    CaseName());

TEST_F(ColliderShapes, TheCentreIsInTheObjectsOwnUnits)
{
    GameObject& o = object("Post", {1.0f, 0.0f, 0.0f});
    o.transform().setLocalScale(Vec3(2.0f));
    auto& box = addBox(o, Vec3(1.0f));
    box.setCenter({0.0f, 1.0f, 0.0f});
    EXPECT_NEAR(surface({1, 20, 0}, {0, -1, 0}), 20.0f - 3.0f, 1e-3f); // centre at y 2, half height 1
    // With the offset gone, the top drops from 3 to 1 and the ray travels 19 instead of 17. No
    // step runs in between, so the setter alone must move the shape.
    box.setCenter({0.0f, 0.0f, 0.0f});
    EXPECT_NEAR(surface({1, 20, 0}, {0, -1, 0}), 20.0f - 1.0f, 1e-3f);
}

TEST_F(ColliderShapes, ASphereRadiusChangeAtRunTimeTakesEffectAtOnce)
{
    GameObject& o = object("Bubble", {0.0f, 0.0f, 0.0f});
    auto& sphere = addSphere(o, 0.5f);
    EXPECT_NEAR(surface({10, 0, 0}, {-1, 0, 0}), 9.5f, 1e-3f);
    sphere.setRadius(2.0f);
    EXPECT_NEAR(surface({10, 0, 0}, {-1, 0, 0}), 8.0f, 1e-3f);
    // The query sphere reaches from z 3 down to z 1.5. It meets the new radius of 2 but would miss
    // the old one of 0.5, so overlap queries must see the change as well as rays.
    EXPECT_EQ(physics.overlapSphere({0, 0, 3.0f}, 1.5f).size(), 1u);
}

// Two bodies are nested: the arm has none of its own and belongs to the top one, while the hand's
// own body wins over the one further up. Attachment is checked before the first step, so it may
// not depend on the simulation having run.
TEST_F(ColliderShapes, ChildCollidersBelongToTheNearestBodyAbove)
{
    GameObject& top = object("Top", {0.0f, 5.0f, 0.0f});
    Rigidbody& outer = addBody(top);
    GameObject& arm = object("Arm", {1.0f, 5.0f, 0.0f}, &top);
    auto& armBox = addBox(arm, Vec3(0.5f));
    GameObject& hand = object("Hand", {2.0f, 5.0f, 0.0f}, &arm);
    Rigidbody& inner = addBody(hand);
    auto& handBox = addBox(hand, Vec3(0.5f));
    GameObject& loose = object("Loose", {9.0f, 5.0f, 0.0f});
    auto& looseBox = addBox(loose, Vec3(0.5f));

    EXPECT_EQ(armBox.attachedRigidbody(), &outer);
    EXPECT_EQ(handBox.attachedRigidbody(), &inner);
    EXPECT_EQ(looseBox.attachedRigidbody(), nullptr);
    steps(20);
    EXPECT_LT(arm.transform().position().y, 4.5f) << "the arm falls with its body";
    // Exact equality is intended: nothing may write to the position of a static object, not even a
    // rounding error.
    EXPECT_EQ(loose.transform().position().y, 5.0f) << "a collider without a body is static";
}

TEST_F(ColliderShapes, AColliderMovedUnderABodyBecomesPartOfIt)
{
    GameObject& cart = object("Cart", {0.0f, 5.0f, 0.0f});
    Rigidbody& body = addBody(cart, 1.0f, false);
    GameObject& crate = object("Crate", {2.0f, 5.0f, 0.0f});
    auto& box = addBox(crate, Vec3(0.5f));
    EXPECT_EQ(box.attachedRigidbody(), nullptr);
    crate.setParent(&cart);
    // The test runs one step after each change of parent before asking again, so it covers the new
    // attachment after a step and does not promise it straight after setParent.
    steps(1);
    EXPECT_EQ(box.attachedRigidbody(), &body);
    body.setVelocity({0.0f, 0.0f, 1.0f});
    steps(10);
    EXPECT_THAT(physics.overlapSphere({2.0f, 5.0f, 0.2f}, 0.01f), ElementsAre(&box)) << "the crate moves with the cart";
    crate.setParent(nullptr);
    steps(1);
    EXPECT_EQ(box.attachedRigidbody(), nullptr);
}

TEST_F(ColliderShapes, ABodyRemovedAtRunTimeLeavesItsCollidersStatic)
{
    GameObject& o = object("Crate", {0.0f, 5.0f, 0.0f});
    auto& box = addBox(o, Vec3(1.0f));
    Rigidbody& body = addBody(o);
    steps(5);
    // The body reference is dead after this call; only the box and the object are used from here
    // on.
    o.removeComponent(body);
    EXPECT_EQ(box.attachedRigidbody(), nullptr);
    const Vec3 at = o.transform().position();
    steps(20);
    EXPECT_EQ(o.transform().position(), at);
    // Exactly one hit means the collider is still in the world as a static shape and was not left
    // there twice.
    EXPECT_EQ(physics.overlapSphere(at, 0.1f).size(), 1u);
}

struct RemovalCase {
    const char* name;
    // Takes the ground's collider out of play in one particular way. The box may no longer exist
    // afterwards, so the test does not touch it again.
    std::function<void(GameObject& ground, BoxCollider& box)> take;
};

class ColliderRemoval : public ColliderShapes, public ::testing::WithParamInterface<RemovalCase> {};

TEST_P(ColliderRemoval, ACollidersLeavingTakesItOutOfTheWorldAtOnce)
{
    GameObject& g = ground();
    GameObject& crate = object("Crate", {0.0f, 0.5f, 0.0f});
    addBox(crate, Vec3(1.0f));
    Rigidbody& body = addBody(crate);
    steps(150);
    // The crate must be asleep first. Otherwise its later fall would not show that losing the
    // support wakes a sleeping body.
    ASSERT_TRUE(body.isSleeping());
    GetParam().take(g, *g.getComponent<BoxCollider>());
    // Both queries run before another step. They probe at x and z 5, well clear of the crate with
    // its half width of 0.5, so an empty result speaks for the ground alone.
    EXPECT_EQ(physics.overlapSphere({5.0f, -0.5f, 5.0f}, 0.2f).size(), 0u);
    EXPECT_FALSE(physics.raycast({5.0f, 5.0f, 5.0f}, {0.0f, -1.0f, 0.0f}, 100.0f).has_value());
    steps(30);
    EXPECT_LT(crate.transform().position().y, -0.5f) << "the crate resting on it falls";
}

// The four ways out must look the same to physics, and immediate: even destroying the object may
// not leave its shape in the world until the next step.
INSTANTIATE_TEST_SUITE_P(Physics, ColliderRemoval,
                         ::testing::Values(RemovalCase{"Removed", [](GameObject& g, BoxCollider& b) { g.removeComponent(b); }},
                                           RemovalCase{"Disabled", [](GameObject&, BoxCollider& b) { b.setEnabled(false); }},
                                           RemovalCase{"ObjectDeactivated", [](GameObject& g, BoxCollider&) { g.setActive(false); }},
                                           RemovalCase{"ObjectDestroyed", [](GameObject& g, BoxCollider&) { g.world()->destroy(g); }}),
                         CaseName());

TEST_F(ColliderShapes, AGroundTurnedIntoATriggerLetsWhatRestsOnItFallThrough)
{
    GameObject& g = ground();
    GameObject& crate = object("Crate", {0.0f, 0.5f, 0.0f});
    addBox(crate, Vec3(1.0f));
    addBody(crate);
    listen(crate);
    steps(150);
    g.getComponent<BoxCollider>()->setTrigger(true);
    steps(30);
    EXPECT_LT(crate.transform().position().y, -0.5f);
    // The pair never separates, yet the switch from solid to trigger counts as a fresh entry of
    // the other kind. Only the crate listens, hence one line per event.
    EXPECT_THAT(lines(), ElementsAre("Crate contact Ground", "Crate trigger Ground"));
}

TEST_F(ColliderShapes, AReenabledColliderIsBackInTheWorld)
{
    GameObject& o = object("Wall", {0.0f, 0.0f, 0.0f});
    auto& box = addBox(o, Vec3(1.0f));
    box.setEnabled(false);
    EXPECT_THAT(physics.overlapSphere({0, 0, 0}, 0.1f), IsEmpty());
    box.setEnabled(true);
    EXPECT_THAT(physics.overlapSphere({0, 0, 0}, 0.1f), ElementsAre(&box));
}

// No step runs between the move and the queries, so they must already see the new place and no
// longer the old one.
TEST_F(ColliderShapes, AStaticColliderFollowsItsObjectWhenCodeMovesIt)
{
    GameObject& o = object("Door", {0.0f, 0.0f, 0.0f});
    auto& box = addBox(o, Vec3(1.0f));
    o.transform().setPosition({0.0f, 0.0f, 5.0f});
    EXPECT_THAT(physics.overlapSphere({0, 0, 0}, 0.1f), IsEmpty());
    EXPECT_THAT(physics.overlapSphere({0, 0, 5}, 0.1f), ElementsAre(&box));
}

TEST_F(ColliderShapes, EachColliderCarriesItsObjectsTag)
{
    GameObject& o = object("Coin", {0.0f, 0.0f, 0.0f});
    // The tag is set before the collider is added, and that is the only order covered here.
    o.setTag("Coin");
    auto& sphere = addSphere(o, 0.2f);
    EXPECT_EQ(sphere.tag(), "Coin");
}

TEST_F(ColliderShapes, AStaticMeshIsTheTriangleMeshItselfSoItIsHollow)
{
    GameObject& bowl = object("Bowl", {0.0f, 0.0f, 0.0f});
    bowl.transform().setLocalScale(Vec3(4.0f)); // radius 2
    bowl.addComponent<MeshCollider>().setMesh("sphere");
    // The pebble starts at the centre, inside the shell. It can fall to the inner surface at -2
    // and rest one radius above it, at -1.9, only if the interior is empty; a filled shape would
    // not let it settle there.
    GameObject& pebble = object("Pebble", {0.0f, 0.0f, 0.0f});
    addSphere(pebble, 0.1f);
    addBody(pebble);
    steps(100);
    EXPECT_NEAR(pebble.transform().position().y, -2.0f + 0.1f, 0.05f) << "rests on the inside of the shell";
}

TEST_F(ColliderShapes, AMeshOnABodyIsItsConvexHull)
{
    ground();
    GameObject& die = object("Die", {0.0f, 2.0f, 0.0f});
    // setConvex is never called and the mesh is added before the body, so having a body must be
    // enough to make it a hull. A one-unit box on the ground then rests with its centre at 0.5.
    die.addComponent<MeshCollider>().setMesh("box");
    addBody(die);
    steps(150);
    EXPECT_NEAR(die.transform().position().y, 0.5f, 0.02f);
}

TEST_F(ColliderShapes, AStaticPlaneMeshHoldsWhatFallsOnIt)
{
    GameObject& floor = object("Floor", {0.0f, 0.0f, 0.0f});
    floor.addComponent<MeshCollider>().setMesh("plane");
    // The ball drops away from the origin, at x 2 and z 4, so the unscaled plane has to reach at
    // least that far. It comes to rest one radius above the surface.
    GameObject& ball = object("Ball", {2.0f, 3.0f, 4.0f});
    addSphere(ball, 0.5f);
    addBody(ball);
    steps(150);
    EXPECT_NEAR(ball.transform().position().y, 0.5f, 0.02f);
}

TEST(MeshColliderLoad, AnUnknownMeshNameFailsTheSceneLoad)
{
    registerPhysicsComponents();
    // The scenes come from text in memory, so the content root need not exist. The component types
    // must be registered before the text is built.
    ContentLibrary content("/nonexistent");
    BuiltScene good = content.buildSceneFromText(
        R"({"objects": [{"name": "Rock", "components": [{"type": "MeshCollider", "mesh": "sphere", "convex": true}]}]})", "scenes/Good.json");
    ASSERT_TRUE(good.ok()) << good.error;
    auto* rock = good.roots[0]->getComponent<MeshCollider>();
    ASSERT_NE(rock, nullptr);
    EXPECT_EQ(rock->mesh().data, findMesh("sphere"));
    EXPECT_TRUE(rock->convex());

    BuiltScene bad = content.buildSceneFromText(R"({"objects": [{"name": "Rock", "components": [{"type": "MeshCollider", "mesh": "teapot"}]}]})",
                                                "scenes/Bad.json");
    EXPECT_FALSE(bad.ok());
    EXPECT_THAT(bad.error, HasSubstr("unknown mesh \"teapot\""));
    // The message has to name the object as well as the mesh, so that whoever wrote the scene can
    // find the faulty entry.
    EXPECT_THAT(bad.error, HasSubstr("Rock"));
}

TEST(ColliderSceneData, FieldsLoadUnderTheirSceneNames)
{
    registerPhysicsComponents();
    ContentLibrary content("/nonexistent");
    BuiltScene scene = content.buildSceneFromText(R"({"objects": [{"name": "Enemy", "components": [
        {"type": "Rigidbody", "mass": 3, "drag": 0.5, "angularDrag": 0.1, "useGravity": false, "isKinematic": true},
        {"type": "CapsuleCollider", "radius": 0.4, "height": 1.8, "direction": 2, "center": [0, 0.9, 0], "isTrigger": true},
        {"type": "BoxCollider", "size": [1, 2, 3]},
        {"type": "SphereCollider", "radius": 0.25}]}]})",
                                                  "scenes/Fields.json");
    ASSERT_TRUE(scene.ok()) << scene.error;
    GameObject& o = *scene.roots[0];
    auto* body = o.getComponent<Rigidbody>();
    // Exact comparison is deliberate: each JSON number must end up as the same float as the
    // literal here. Neighbouring fields such as drag and angularDrag hold different values, so a
    // mix-up between them would show.
    EXPECT_EQ(body->mass(), 3.0f);
    EXPECT_EQ(body->drag(), 0.5f);
    EXPECT_EQ(body->angularDrag(), 0.1f);
    EXPECT_FALSE(body->useGravity());
    EXPECT_TRUE(body->isKinematic());
    auto* capsule = o.getComponent<CapsuleCollider>();
    EXPECT_EQ(capsule->radius(), 0.4f);
    EXPECT_EQ(capsule->height(), 1.8f);
    EXPECT_EQ(capsule->direction(), 2);
    EXPECT_EQ(capsule->center(), Vec3(0.0f, 0.9f, 0.0f));
    EXPECT_TRUE(capsule->isTrigger());
    EXPECT_EQ(o.getComponent<BoxCollider>()->size(), Vec3(1, 2, 3));
    EXPECT_EQ(o.getComponent<SphereCollider>()->radius(), 0.25f);
}

} // namespace
} // namespace cd::physicstest
