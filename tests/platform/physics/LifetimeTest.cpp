/*
 * Checks that the game world and the physics world can be created and destroyed in either order.
 * The fixture holds only the log and the store, so each test makes both worlds itself and decides
 * which goes first. A shared helper adds a static floor and a falling crate to whichever world it
 * is given.
 */
#include "platform/physics/PhysicsFixture.h"

#include <memory>

namespace cd::physicstest {
namespace {

class PhysicsLifetime : public ::testing::Test {
protected:
    PhysicsLifetime()
    {
        registerPhysicsComponents();
        log.setEchoToStderr(false);
    }
    // A crate above a static floor, falling.
    static GameObject& crate(World& world)
    {
        GameObject& floor = world.createObject("Floor");
        floor.addComponent<BoxCollider>().setSize({10.0f, 1.0f, 10.0f});
        GameObject& c = world.createObject("Crate");
        c.transform().setPosition({0.0f, 3.0f, 0.0f});
        c.addComponent<BoxCollider>();
        c.addComponent<Rigidbody>();
        return c;
    }
    Log log;
    MemoryStore store;
};

TEST_F(PhysicsLifetime, APhysicsWorldGoneFirstLeavesInertComponents)
{
    World world(log, store);
    auto physics = std::make_unique<PhysicsWorld>(world);
    GameObject& c = crate(world);
    for (int i = 0; i < 5; ++i) world.step(0.02f);
    const Vec3 at = c.transform().position();
    EXPECT_LT(at.y, 3.0f);
    physics.reset();
    EXPECT_EQ(world.service<PhysicsWorld>(), nullptr);
    // The game world still steps, but with no physics behind it the crate must stay exactly where
    // it was, hence the exact comparison.
    for (int i = 0; i < 5; ++i) world.step(0.02f);
    EXPECT_EQ(c.transform().position(), at);
    EXPECT_EQ(c.getComponent<BoxCollider>()->attachedRigidbody(), nullptr);
    // Taking the components away afterwards touches nothing that is gone.
    c.removeComponent(*c.getComponent<BoxCollider>());
    world.destroy(c);
    world.step(0.02f);
}

TEST_F(PhysicsLifetime, AWorldGoneFirstLeavesThePhysicsWorldOnlyToFree)
{
    auto world = std::make_unique<World>(log, store);
    PhysicsWorld physics(*world);
    crate(*world);
    for (int i = 0; i < 5; ++i) world->step(0.02f);
    world.reset();
    // The radius of 100 would take in both floor and crate, so an empty result shows that no
    // collider of the destroyed world is still listed.
    EXPECT_TRUE(physics.overlapSphere({0.0f, 0.0f, 0.0f}, 100.0f).empty());
}

TEST_F(PhysicsLifetime, APhysicsWorldMadeAfterTheSceneTakesInWhatIsRunning)
{
    World world(log, store);
    GameObject& c = crate(world);
    world.step(0.02f);
    // Floor and crate have already run a step here, so the physics world has to pick up existing
    // components rather than wait for new ones.
    PhysicsWorld physics(world);
    for (int i = 0; i < 20; ++i) world.step(0.02f);
    EXPECT_LT(c.transform().position().y, 3.0f);
    EXPECT_EQ(c.getComponent<BoxCollider>()->attachedRigidbody(), c.getComponent<Rigidbody>());
}

} // namespace
} // namespace cd::physicstest
