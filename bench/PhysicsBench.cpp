// Cost of our whole fixed step (physics, event delivery, component fixed steps) in
// arena-sized scenes. Each reports the mean time of one step over the stretch it names.

#include "platform/engine/World.h"
#include "platform/physics/PhysicsComponents.h"
#include "platform/store/MemoryStore.h"

#include <benchmark/benchmark.h>

#include <ctime>
#include <memory>
#include <string>

namespace {

using namespace cd;

// Stands in for enemy logic: a little work each fixed step, and it counts hits.
class Brain : public Component {
public:
    int hits = 0;
    float clock = 0.0f;

protected:
    void fixedUpdate() override { clock += world().time().fixedDeltaTime(); }
    void onContactEnter(const ContactInfo& info) override { hits += info.relativeSpeed > 1.0f; }
};

// Coins and fragments listen for what they land on and what they roll into.
class Loot : public Component {
public:
    int events = 0;

protected:
    void onContactEnter(const ContactInfo&) override { ++events; }
    void onTriggerEnter(Collider&) override { ++events; }
};

struct Scene {
    Log log;
    MemoryStore store;
    World world{log, store, 2024};
    PhysicsWorld physics{world};

    Scene()
    {
        registerPhysicsComponents();
        log.setEchoToStderr(false);
    }
    GameObject& make(const char* name, Vec3 position, const char* tag = "Untagged")
    {
        GameObject& o = world.createObject(name);
        o.transform().setPosition(position);
        o.setTag(tag);
        return o;
    }
    void ground(float size)
    {
        make("Ground", {0.0f, -0.5f, 0.0f}, "Ground").addComponent<BoxCollider>().setSize({size, 1.0f, size});
    }
    void coin(Vec3 at)
    {
        Random& r = world.random();
        GameObject& o = make("Coin", at, "Coin");
        o.transform().setLocalScale({0.3f, 0.025f, 0.3f});
        o.transform().setLocalEulerAngles({r.range(0.0f, 360.0f), r.range(0.0f, 360.0f), 0.0f});
        auto& mesh = o.addComponent<MeshCollider>();
        mesh.setMesh("cylinder");
        mesh.setConvex(true);
        o.addComponent<Rigidbody>().setMass(0.1f);
        o.addComponent<Loot>();
    }
    void fragment(Vec3 at)
    {
        Random& r = world.random();
        GameObject& o = make("Fragment", at, "Fragment");
        o.transform().setLocalEulerAngles({r.range(0.0f, 360.0f), r.range(0.0f, 360.0f), r.range(0.0f, 360.0f)});
        o.addComponent<BoxCollider>().setSize({r.range(0.15f, 0.35f), r.range(0.1f, 0.25f), r.range(0.15f, 0.35f)});
        o.addComponent<Rigidbody>().setMass(0.5f);
        o.addComponent<Loot>();
    }
    void step(int count)
    {
        for (int i = 0; i < count; ++i) world.step(0.02f);
    }
    int sleeping() const
    {
        int n = 0;
        world.forEachObject([&](GameObject& o) {
            if (auto* b = o.getComponent<Rigidbody>(); b && !b->isKinematic() && b->isSleeping()) ++n;
        });
        return n;
    }
};

// A 24 x 24 arena: ground, 20 static props, 20 enemy capsules (kinematic, standing),
// 10 trigger zones, and 60 fragments and coins dropped from 2 to 6 units up.
std::unique_ptr<Scene> arena()
{
    auto s = std::make_unique<Scene>();
    Random& r = s->world.random();
    s->ground(24.0f);
    for (int i = 0; i < 20; ++i) {
        GameObject& prop = s->make("Prop", {r.range(-10.0f, 10.0f), 0.0f, r.range(-10.0f, 10.0f)}, "Prop");
        switch (i % 3) {
        case 0:
            prop.transform().setPosition(prop.transform().position() + Vec3(0.0f, 0.5f, 0.0f));
            prop.addComponent<BoxCollider>().setSize({r.range(0.8f, 2.0f), 1.0f, r.range(0.8f, 2.0f)});
            break;
        case 1:
            prop.transform().setPosition(prop.transform().position() + Vec3(0.0f, 1.0f, 0.0f));
            prop.addComponent<MeshCollider>().setMesh("cylinder"); // a pillar, as a triangle mesh
            break;
        default: prop.addComponent<SphereCollider>().setRadius(r.range(0.4f, 0.9f)); break;
        }
    }
    for (int i = 0; i < 20; ++i) {
        GameObject& enemy = s->make("Enemy", {r.range(-10.0f, 10.0f), 0.0f, r.range(-10.0f, 10.0f)}, "Enemy");
        auto& capsule = enemy.addComponent<CapsuleCollider>();
        capsule.setRadius(0.4f);
        capsule.setHeight(1.8f);
        capsule.setCenter({0.0f, 0.9f, 0.0f});
        enemy.addComponent<Rigidbody>().setKinematic(true);
        enemy.addComponent<Brain>();
    }
    for (int i = 0; i < 10; ++i) {
        GameObject& zone = s->make("Zone", {r.range(-10.0f, 10.0f), 0.5f, r.range(-10.0f, 10.0f)}, "Zone");
        auto& box = zone.addComponent<BoxCollider>();
        box.setSize({2.0f, 1.0f, 2.0f});
        box.setTrigger(true);
    }
    for (int i = 0; i < 60; ++i) {
        const Vec3 at{r.range(-10.0f, 10.0f), r.range(2.0f, 6.0f), r.range(-10.0f, 10.0f)};
        if (i % 2)
            s->coin(at);
        else
            s->fragment(at);
    }
    return s;
}

// This thread's processor time: on a shared machine, wall time also counts the moments
// other programs had the core.
double threadSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + 1e-9 * double(t.tv_nsec);
}

// Runs `count` steps of a fresh scene after `skip` untimed ones; reports the mean step.
// The iteration counts are fixed: with a time per step, the library would otherwise
// build thousands of scenes to fill its time budget.
template <class Make>
void timeSteps(benchmark::State& state, Make make, int skip, int count)
{
    int asleep = 0;
    for (auto _ : state) {
        std::unique_ptr<Scene> s = make();
        s->step(skip);
        const double start = threadSeconds();
        s->step(count);
        state.SetIterationTime((threadSeconds() - start) / count);
        asleep = s->sleeping();
    }
    state.counters["asleep"] = asleep;
}

void PhysicsArenaFirst100Steps(benchmark::State& state) { timeSteps(state, arena, 0, 100); }
BENCHMARK(PhysicsArenaFirst100Steps)->UseManualTime()->Iterations(30)->Unit(benchmark::kMicrosecond);

void PhysicsArenaSettling2000Steps(benchmark::State& state) { timeSteps(state, arena, 100, 2000); }
BENCHMARK(PhysicsArenaSettling2000Steps)->UseManualTime()->Iterations(5)->Unit(benchmark::kMicrosecond);

std::unique_ptr<Scene> coins()
{
    auto s = std::make_unique<Scene>();
    Random& r = s->world.random();
    s->ground(30.0f);
    for (int i = 0; i < 500; ++i) s->coin({r.range(-10.0f, 10.0f), r.range(2.0f, 6.0f), r.range(-10.0f, 10.0f)});
    return s;
}

void Physics500CoinsBouncing(benchmark::State& state) { timeSteps(state, coins, 0, 100); }
BENCHMARK(Physics500CoinsBouncing)->UseManualTime()->Iterations(5)->Unit(benchmark::kMicrosecond);

// The same shower as the game's coins fall: in the "Loot" layer, which the level keeps
// apart from itself, so coins land on the ground and props but not on each other.
std::unique_ptr<Scene> gameCoins()
{
    auto s = coins();
    s->physics.ignoreLayerCollision("Loot", "Loot");
    s->world.forEachObject([](GameObject& o) {
        if (auto* body = o.getComponent<Rigidbody>()) body->setLayer("Loot");
    });
    return s;
}

void Physics500GameCoinsBouncing(benchmark::State& state) { timeSteps(state, gameCoins, 0, 100); }
BENCHMARK(Physics500GameCoinsBouncing)->UseManualTime()->Iterations(5)->Unit(benchmark::kMicrosecond);

} // namespace
