/*
 * Checks that a physics run repeats bit for bit when scene, seed and inputs are the same. An arena
 * of mixed shapes, random kicks and a moving paddle is stepped a thousand times, and all final
 * transforms and contact events are folded into one hash. Layout and kicks draw from the world's
 * one random generator, so any change in the order of draws or updates shows in the result. Tests
 * compare hashes between runs, between seeds, and with and without ray casts between steps.
 */
#include "platform/physics/PhysicsFixture.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <memory>

namespace cd::physicstest {
namespace {

// Now and then kicks its body in a random direction, as game code reacting to input would.
class Kicker : public Component {
protected:
    void fixedUpdate() override
    {
        // A number is drawn on every call, kick or not, so the order in which bodies are updated
        // decides which of them is kicked.
        if (world().random().value() > 0.02f) return;
        Random& r = world().random();
        // Braced arguments are evaluated from left to right, so the three draws always go to x, y
        // and z in that order. Ordinary function arguments would not promise this.
        getComponent<Rigidbody>()->addForce({r.range(-3.0f, 3.0f), r.range(2.0f, 6.0f), r.range(-3.0f, 3.0f)}, ForceMode::Impulse);
    }
};

// A kinematic paddle that game code moves both in its frame step and in its fixed step,
// through the bodies, as enemies walk.
class Sweeper : public Component {
protected:
    void update() override { move(0.5f); }
    void fixedUpdate() override { move(0.0f); }

private:
    // Follows a circle of radius 3 around the arena's centre. The frame step aims 0.5 radians
    // ahead of the fixed step, so the two keep moving the paddle to different places.
    void move(float lead)
    {
        const float angle = float(world().time().time()) * 1.3f + lead;
        transform().setPosition({3.0f * std::cos(angle), 0.4f, 3.0f * std::sin(angle)});
    }
};

// Counts contacts, so that events are part of what must repeat.
class Counter : public Component {
public:
    // A running hash rather than a count, so order and impact speed matter too. A first contact at
    // speed 2.5 gives 2501, and a trigger after it gives 2501 * 31 + 7 = 77538.
    std::uint64_t contacts = 0;

protected:
    void onContactEnter(const ContactInfo& info) override { contacts = contacts * 31 + std::uint64_t(info.relativeSpeed * 1000.0f) + 1; }
    void onTriggerEnter(Collider&) override { contacts = contacts * 31 + 7; }
};

std::uint64_t mix(std::uint64_t hash, float value)
{
    // Takes the float's bits and not its value, so the smallest rounding difference counts, and
    // even 0.0 and -0.0 differ.
    hash ^= std::bit_cast<std::uint32_t>(value);
    return hash * 1099511628211ull;
}

// Runs a small arena of mixed shapes for 1,000 steps and hashes every transform. With
// `probe`, a ray goes in before every step, as the bot looking at the arena does.
std::uint64_t runArena(std::uint64_t seed, bool probe = false)
{
    registerPhysicsComponents();
    Log log;
    log.setEchoToStderr(false);
    MemoryStore store;
    // World and physics are built anew for each run, so a difference between equal seeds would
    // come from state left outside them or from an unstable order.
    World world(log, store, seed);
    PhysicsWorld physics(world);

    GameObject& ground = world.createObject("Ground");
    // The box is 1 thick, so its top lies at height 0.
    ground.transform().setPosition({0.0f, -0.5f, 0.0f});
    ground.addComponent<BoxCollider>().setSize({12.0f, 1.0f, 12.0f});
    for (int side = 0; side < 4; ++side) {
        GameObject& wall = world.createObject("Wall");
        // Sides 0 and 1 stand at x = 6 and -6, sides 2 and 3 at z = 6 and -6. Each wall is long in
        // the other direction, which closes the square.
        const float x = side == 0 ? 6.0f : side == 1 ? -6.0f : 0.0f;
        const float z = side == 2 ? 6.0f : side == 3 ? -6.0f : 0.0f;
        wall.transform().setPosition({x, 1.0f, z});
        wall.addComponent<BoxCollider>().setSize(side < 2 ? Vec3(0.5f, 2.0f, 12.0f) : Vec3(12.0f, 2.0f, 0.5f));
    }
    GameObject& pit = world.createObject("Pit");
    pit.addComponent<BoxCollider>().setSize({3.0f, 1.0f, 3.0f});
    pit.getComponent<BoxCollider>()->setTrigger(true);
    auto& counter = pit.addComponent<Counter>();

    GameObject& paddle = world.createObject("Paddle");
    paddle.addComponent<BoxCollider>().setSize({2.0f, 0.8f, 0.3f});
    paddle.addComponent<Rigidbody>().setKinematic(true);
    paddle.addComponent<Sweeper>();

    Random& r = world.random();
    for (int i = 0; i < 40; ++i) {
        GameObject& o = world.createObject("Body");
        o.transform().setPosition({r.range(-4.5f, 4.5f), r.range(1.0f, 6.0f), r.range(-4.5f, 4.5f)});
        o.transform().setLocalEulerAngles({r.range(0.0f, 360.0f), r.range(0.0f, 360.0f), r.range(0.0f, 360.0f)});
        // Ten bodies of each shape. The shapes use different numbers of draws, so changing one
        // case shifts the random values of all bodies after it.
        switch (i % 4) {
        case 0: o.addComponent<BoxCollider>().setSize({r.range(0.2f, 0.8f), r.range(0.2f, 0.8f), r.range(0.2f, 0.8f)}); break;
        case 1: o.addComponent<SphereCollider>().setRadius(r.range(0.1f, 0.4f)); break;
        case 2: o.addComponent<CapsuleCollider>().setRadius(0.2f); break;
        default: o.addComponent<MeshCollider>().setMesh("cylinder"); o.transform().setLocalScale({0.4f, 0.05f, 0.4f}); break;
        }
        o.addComponent<Rigidbody>().setMass(r.range(0.5f, 3.0f));
        o.addComponent<Kicker>();
        o.addComponent<Counter>();
    }

    for (int i = 0; i < 1000; ++i) {
        // The result is ignored on purpose: what counts is whether asking disturbs the simulation.
        if (probe) physics.raycastAsStepped({0.0f, 8.0f, 0.0f}, {0.1f, -1.0f, 0.05f}, 20.0f, false);
        world.step(0.02f);
    }

    std::uint64_t hash = 14695981039346656037ull ^ counter.contacts;
    // The hash depends on the order of visits, so the world must also list its objects in the same
    // order each run.
    world.forEachObject([&](GameObject& o) {
        const Vec3 p = o.transform().position();
        const Quat q = o.transform().rotation();
        for (float v : {p.x, p.y, p.z, q.x, q.y, q.z, q.w}) hash = mix(hash, v);
        if (auto* c = o.getComponent<Counter>()) hash = hash * 31 + c->contacts;
    });
    return hash;
}

TEST(PhysicsDeterminism, TheSameSceneSeedAndInputsGiveBitIdenticalTransforms)
{
    // Both runs share one process, so this also catches state that the first leaves behind for the
    // second.
    const std::uint64_t first = runArena(11);
    EXPECT_EQ(runArena(11), first);
    EXPECT_NE(runArena(12), first) << "the hash must see the difference a seed makes";
}

TEST(PhysicsDeterminism, ARayCastAsSteppedBetweenStepsLeavesTheRunAsItWouldBe)
{
    EXPECT_EQ(runArena(11, true), runArena(11, false));
}

} // namespace
} // namespace cd::physicstest
