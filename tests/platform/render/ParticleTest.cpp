/*
 * Tests particle emission, ageing, colour and placement through two fixtures. The first steps a
 * bare system by hand with simulate(), its rate set to zero so that a test sees just the particles
 * it asks for. The second loads scenes and steps a whole world, which brings in time scale, play
 * on awake and the switch for unseen particles. Counts that come from a rate are compared with a
 * tolerance, since the last particle may fall on either side of the final step; counts from bursts
 * alone are exact.
 */
#include "platform/render/ParticleSystem.h"

#include "RenderFixture.h"

#include <algorithm>
#include <cmath>

namespace cd::rendertest {
namespace {

// A particle system on an object outside any world: the test drives its clock.
class ParticleTest : public ::testing::Test {
protected:
    ParticleTest()
    {
        // Outlasts the two and three second runs of the emission tests, so there the live count is
        // also the number emitted.
        system.startLifetime = 10.0f;
        system.rateOverTime = 0.0f;
        system.duration = 100.0f;
    }
    void run(float seconds, float step)
    {
        // Rounded, because a float quotient such as 2.4 / 0.3 may land just under 8 and truncation
        // would lose a step.
        const int steps = int(std::lround(seconds / step));
        for (int i = 0; i < steps; ++i) system.simulate(step);
    }
    GameObject object{"Effect"};
    ParticleSystem& system = object.addComponent<ParticleSystem>();
};

TEST_F(ParticleTest, TheRateEmitsThatManyParticlesPerSecondWhateverTheFrameLength)
{
    struct Case {
        float rate, step;
    };
    // At rate 50 a step of 0.25 s is due 12.5 particles, so the fraction has to carry over:
    // dropping it in all eight steps would give 96 instead of 100.
    for (const Case c : {Case{10, 1.0f / 60}, Case{30, 1.0f / 30}, Case{50, 0.25f}, Case{7, 1.0f}}) {
        system.clear();
        system.stop();
        system.rateOverTime = c.rate;
        system.play();
        run(2.0f, c.step);
        EXPECT_NEAR(double(system.particleCount()), 2.0 * c.rate, 1.0) << "rate " << c.rate << ", step " << c.step;
    }
}

TEST_F(ParticleTest, BurstsFireOncePerCycleAndAgainEachLoop)
{
    system.duration = 1.0f;
    system.bursts = {{0.0f, 5}, {0.5f, 3}};
    // The step of 2.4 crosses two cycle ends in one call, so simulate() must fire the bursts of
    // every cycle it passes through.
    for (const float step : {1.0f / 60, 0.3f, 2.4f}) {
        system.clear();
        // Stop and play must put the cycle back to zero. Carrying on from 2.4 would meet the
        // bursts at 2.5, 3, 3.5, 4 and 4.5, which make 19 particles, not 21.
        system.stop();
        system.play();
        run(2.4f, step);
        // Cycles [0, 1) and [1, 2) hold both bursts, [2, 2.4) only the first.
        EXPECT_EQ(system.particleCount(), 8u + 8u + 5u) << "step " << step;
    }
}

TEST_F(ParticleTest, ASystemThatDoesNotLoopStopsEmittingAfterItsDuration)
{
    system.duration = 1.0f;
    system.looping = false;
    system.rateOverTime = 10.0f;
    system.bursts = {{0.2f, 4}};
    system.play();
    run(3.0f, 1.0f / 60);
    EXPECT_FALSE(system.isPlaying());
    EXPECT_TRUE(system.isAlive()); // its particles live on
    // One second at 10 per second plus the burst of 4; the two seconds after that add none.
    EXPECT_NEAR(double(system.particleCount()), 14.0, 1.0);
}

TEST_F(ParticleTest, ParticlesLiveForTheirLifetimeAndNoLonger)
{
    system.startLifetime = 0.5f;
    system.looping = false;
    system.duration = 0.1f;
    system.bursts = {{0.0f, 10}};
    system.play();
    // Nine steps reach 0.45 s and two more reach 0.55 s, so neither check sits on the 0.5 s limit,
    // where float rounding would decide.
    run(0.45f, 0.05f);
    EXPECT_EQ(system.particleCount(), 10u);
    run(0.1f, 0.05f);
    EXPECT_EQ(system.particleCount(), 0u);
    EXPECT_FALSE(system.isAlive());
}

TEST_F(ParticleTest, RaisingTheStartLifetimeLengthensOnlyParticlesBornAfterwards)
{
    // The aim helper: a line of dots whose length is speed times lifetime.
    system.rateOverTime = 20.0f;
    system.startLifetime = 0.5f;
    system.startSpeed = 8.0f;
    // With no spread the particles run straight along z, so the farthest one shows speed times
    // lifetime: 8 * 0.5 = 4 at first, 8 * 1.5 = 12 later. Births are 0.05 s or 0.4 units apart,
    // which the tolerances allow for.
    system.shapeAngle = 0.0f;
    system.play();
    run(1.0f, 1.0f / 60);
    auto farthest = [&] {
        float z = 0.0f;
        for (const auto& p : system.particles()) z = std::max(z, p.position.z);
        return z;
    };
    EXPECT_NEAR(farthest(), 4.0f, 0.5f);

    system.setStartLifetime(1.5f);
    run(0.2f, 1.0f / 60);
    const auto& all = system.particles();
    // About four particles are born in the 0.2 s since the change, so more than four means that an
    // older one is still there to be checked at the front.
    ASSERT_GT(all.size(), 4u);
    EXPECT_FLOAT_EQ(all.front().lifetime, 0.5f); // born before the change
    EXPECT_FLOAT_EQ(all.back().lifetime, 1.5f);  // the newest

    run(1.5f, 1.0f / 60);
    EXPECT_NEAR(farthest(), 12.0f, 0.6f);
}

TEST_F(ParticleTest, ColourFollowsTheGradientOverEachParticlesLife)
{
    // Listed out of time order on purpose: the result must not depend on how the keys are sorted.
    // Times before the first key or after the last take that key's colour, and 0.75 lies halfway
    // between green and transparent blue.
    const std::vector<ColorKey> keys{{1.0f, Color(0, 0, 1, 0)}, {0.0f, Color(1, 0, 0, 1)}, {0.5f, Color(0, 1, 0, 1)}};
    struct Case {
        float t;
        Color expected;
    };
    for (const Case c : {Case{-1.0f, {1, 0, 0, 1}}, Case{0.0f, {1, 0, 0, 1}}, Case{0.25f, {0.5f, 0.5f, 0, 1}}, Case{0.5f, {0, 1, 0, 1}},
                         Case{0.75f, {0, 0.5f, 0.5f, 0.5f}}, Case{2.0f, {0, 0, 1, 0}}}) {
        const Color got = evaluateGradient(keys, c.t);
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(got[i], c.expected[i], 1e-5f) << "t " << c.t << " channel " << i;
    }

    system.startColor = Color(1, 1, 1, 0.5f);
    system.colorOverLifetime = keys;
    system.startLifetime = 2.0f;
    system.emit(1);
    system.simulate(0.5f); // a quarter of its life
    const Color c = system.colorOf(system.particles().front());
    EXPECT_NEAR(c.x, 0.5f, 1e-4f);
    EXPECT_NEAR(c.y, 0.5f, 1e-4f);
    EXPECT_NEAR(c.w, 0.5f, 1e-4f); // start alpha times the gradient's
}

TEST_F(ParticleTest, WorldSpaceParticlesStayWhereTheyWereBornLocalOnesFollowTheEmitter)
{
    system.startSpeed = 0.0f;
    for (const SimulationSpace space : {SimulationSpace::Local, SimulationSpace::World}) {
        system.clear();
        // The pass before left the emitter at x = 5, where a world space particle would otherwise
        // be born.
        object.transform().setLocalPosition({0, 0, 0});
        system.simulationSpace = space;
        system.emit(1);
        object.transform().setLocalPosition({5, 0, 0});
        const Vec3 at = system.worldPositionOf(system.particles().front());
        EXPECT_FLOAT_EQ(at.x, space == SimulationSpace::Local ? 5.0f : 0.0f);
    }
}

TEST_F(ParticleTest, GravityPullsTowardWorldDownHoweverTheEmitterIsTurned)
{
    system.startSpeed = 0.0f;
    system.gravity = 1.0f;
    // The emitter's own down now lies along world x, so gravity applied in local space would show
    // in at.x.
    object.transform().setLocalEulerAngles({0, 0, 90}); // rolled onto its side
    system.emit(1);
    // Short steps keep the integration error small: updating speed before position overshoots the
    // 4.905 fall by 9.81 / 240, about 0.04.
    run(1.0f, 1.0f / 120);
    const Vec3 at = system.worldPositionOf(system.particles().front());
    EXPECT_NEAR(at.y, -0.5f * 9.81f, 0.1f);
    EXPECT_NEAR(at.x, 0.0f, 1e-3f);
}

TEST_F(ParticleTest, EmissionStopsAtMaxParticles)
{
    system.maxParticles = 25;
    // Asks for 100 at once, so the limit has to hold inside a single step.
    system.bursts = {{0.0f, 100}};
    system.play();
    system.simulate(0.1f);
    EXPECT_EQ(system.particleCount(), 25u);
}

class ParticleInWorldTest : public RenderFixture {};

TEST_F(ParticleInWorldTest, PlaysOnAwakeAndSimulatesOnScaledTime)
{
    load(R"({"objects": [
        {"name": "Fire", "components": [{"type": "ParticleSystem", "rateOverTime": 60, "startLifetime": 5, "duration": 10}]},
        {"name": "Idle", "components": [{"type": "ParticleSystem", "rateOverTime": 60, "playOnAwake": false}]}
    ]})");
    // No scaled time passes in the first thirty steps; at scale 1 the same thirty make half a
    // second, so 60 * 0.5 = 30 particles.
    world.time().setTimeScale(0.0f);
    for (int i = 0; i < 30; ++i) world.step(1.0f / 60);
    EXPECT_EQ(component<ParticleSystem>("Fire").particleCount(), 0u); // paused
    world.time().setTimeScale(1.0f);
    for (int i = 0; i < 30; ++i) world.step(1.0f / 60);
    EXPECT_NEAR(double(component<ParticleSystem>("Fire").particleCount()), 30.0, 2.0);
    EXPECT_TRUE(component<ParticleSystem>("Fire").isPlaying());
    EXPECT_EQ(component<ParticleSystem>("Idle").particleCount(), 0u);

    invokeOperation(*world.find("Idle"), "Emit", 4);
    EXPECT_EQ(component<ParticleSystem>("Idle").particleCount(), 4u);
}

TEST_F(ParticleInWorldTest, UnseenSystemsKeepTheirCycleButMakeNoParticles)
{
    // The world outlives this local, so it is withdrawn with nullptr before the test ends.
    UnseenParticles unseen;
    world.provide(&unseen);
    load(R"({"objects": [
        {"name": "Loop", "components": [{"type": "ParticleSystem", "rateOverTime": 60, "bursts": [{"time": 0, "count": 5}], "duration": 0.5}]},
        {"name": "Once", "components": [{"type": "ParticleSystem", "rateOverTime": 60, "duration": 0.5, "looping": false}]}
    ]})");
    ParticleSystem& loop = component<ParticleSystem>("Loop");
    ParticleSystem& once = component<ParticleSystem>("Once");
    for (int i = 0; i < 20; ++i) world.step(1.0f / 60);
    EXPECT_EQ(loop.particleCount() + once.particleCount(), 0u);
    EXPECT_TRUE(loop.isPlaying());
    EXPECT_TRUE(once.isPlaying());
    EXPECT_NEAR(loop.cycleTime(), 20.0f / 60.0f, 1e-4f);
    for (int i = 0; i < 20; ++i) world.step(1.0f / 60);
    EXPECT_TRUE(loop.isPlaying());
    EXPECT_NEAR(loop.cycleTime(), 40.0f / 60.0f - 0.5f, 1e-4f) << "it wraps as a drawn one does";
    EXPECT_FALSE(once.isPlaying()) << "it ends after its one cycle";
    invokeOperation(*world.find("Loop"), "Emit", 4);
    world.step(1.0f / 60);
    EXPECT_EQ(loop.particleCount(), 0u);

    world.provide<UnseenParticles>(nullptr);
    // The loop is at 41 steps, 0.18 s into its second cycle. Another half second passes one cycle
    // start, hence a single burst of 5 on top of 60 * 0.5.
    for (int i = 0; i < 30; ++i) world.step(1.0f / 60);
    EXPECT_NEAR(double(loop.particleCount()), 30.0 + 5.0, 2.0) << "seen again, it emits again";
}

} // namespace
} // namespace cd::rendertest
