/*
 * Runs camera shakes in a real world at 60 frames a second and compares the camera's transform and
 * offsets with its resting pose. A shake adds a temporary offset that game code must not see, that
 * adds up with other shakes to a cap, and that must leave nothing behind when it ends or the
 * shaker is disabled. Shakes that have to match are given the same seed, and bare CameraShake
 * objects are advanced by hand where the amplitude itself is needed.
 */
#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/packages/CameraShaker.h"
#include "platform/store/MemoryStore.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace cd {
namespace {

// Moves its object in the frame step, as game code would.
class Mover : public Component {
public:
    std::function<void(Transform&)> move;

protected:
    void update() override
    {
        // Does nothing until a test sets the callback.
        if (move) move(transform());
    }
};

class CameraShakerTest : public ::testing::Test {
protected:
    CameraShakerTest()
    {
        log.setEchoToStderr(false);
        registerCameraShakeComponents();
    }

    // The pose is set before the shaker is added, so the shaker starts from the resting pose.
    // Tests that compare several shakers in one world give each camera its own name.
    CameraShaker& camera(const std::string& name = "Main Camera")
    {
        GameObject& o = world.createObject(name);
        o.transform().setLocalPosition(rest);
        o.transform().setLocalEulerAngles(restAngles);
        return o.addComponent<CameraShaker>();
    }
    // Fixed steps turn frame counts into time: 30 frames are 0.5 s.
    void frames(int count)
    {
        for (int i = 0; i < count; ++i) world.step(1.0f / 60.0f);
    }
    // Transform normalises every rotation written to it, which may move the last bit.
    static bool sameRotation(Quat a, Quat b) { return std::abs(glm::dot(a, b)) > 1.0f - 1e-6f; }
    // How far the camera sits from its resting pose: distance plus degrees of turn.
    static float displacement(const Transform& t, Vec3 position, Quat rotation)
    {
        // The dot product of two unit quaternions is the cosine of half the angle between them.
        // abs treats q and -q as the same rotation, and min keeps a product rounded above 1 from
        // making acos return NaN.
        const float turn = glm::degrees(2.0f * std::acos(std::min(1.0f, std::abs(glm::dot(t.localRotation(), rotation)))));
        return glm::length(t.localPosition() - position) + turn;
    }

    // The world is built from the log and the store, so both are declared first and destroyed
    // last.
    Log log;
    MemoryStore store;
    World world{log, store};
    const Vec3 rest{1.0f, 5.0f, -10.0f};
    const Vec3 restAngles{20.0f, 0.0f, 0.0f};
};

TEST_F(CameraShakerTest, AShakeMovesTheCameraThenLeavesItExactlyAtRest)
{
    CameraShaker& shaker = camera();
    const Quat restRotation = shaker.transform().localRotation();
    frames(1);
    shaker.shakeOnce(2.0f, 10.0f, 0.1f, 0.4f);
    float largest = 0.0f;
    // 29 frames are about 0.483 s, just short of the 0.1 + 0.4 s the shake lasts, so it is still
    // active after the loop.
    for (int i = 0; i < 29; ++i) {
        frames(1);
        largest = std::max(largest, displacement(shaker.transform(), rest, restRotation));
    }
    EXPECT_GT(largest, 0.1f);
    EXPECT_EQ(shaker.activeShakes(), 1u);
    frames(3); // past 0.5 s
    EXPECT_EQ(shaker.activeShakes(), 0u);
    // Compared exactly: an offset taken off with a rounding error would fail here. The rotation
    // gets a small tolerance.
    EXPECT_EQ(shaker.transform().localPosition(), rest);
    EXPECT_TRUE(sameRotation(shaker.transform().localRotation(), restRotation));
    EXPECT_EQ(shaker.positionOffset(), Vec3(0.0f));
}

TEST_F(CameraShakerTest, GameCodeSeesAndMovesTheRestingPoseWhileItShakes)
{
    CameraShaker& shaker = camera();
    const Quat restRotation = shaker.transform().localRotation();
    Vec3 seen{0.0f};
    bool alwaysAtRest = true;
    auto& mover = shaker.gameObject().addComponent<Mover>();
    Vec3 expected = rest;
    // Runs in every update. It compares the pose with the one it left in the frame before, then
    // moves the camera by 0.01 and remembers the result. This holds only if the offset is off the
    // transform while update runs and the move is kept as part of the resting pose.
    mover.move = [&](Transform& t) {
        seen = t.localPosition();
        alwaysAtRest = alwaysAtRest && seen == expected && sameRotation(t.localRotation(), restRotation);
        t.translate({0.0f, 0.0f, 0.01f}, Space::World);
        expected = t.localPosition();
    };
    shaker.shakeOnce(3.0f, 12.0f, 0.0f, 0.5f);
    // 45 frames are 0.75 s, so the last 15 or so run after the 0.5 s shake has ended.
    frames(45);
    EXPECT_TRUE(alwaysAtRest) << "the offset leaked into what game code reads";
    EXPECT_EQ(shaker.activeShakes(), 0u);
    EXPECT_EQ(shaker.transform().localPosition(), expected) << "the camera drifted by left-over offsets";
}

TEST_F(CameraShakerTest, OverlappingShakesAddUpToMoreThanEitherAlone)
{
    CameraShaker& first = camera("First");
    CameraShaker& second = camera("Second");
    CameraShaker& both = camera("Both");
    // Fixed seeds make the copies in both produce the same noise as those in first and second, so
    // the offsets can be compared frame by frame.
    const CameraShake a(1.0f, 8.0f, 0.1f, 0.5f, 11u);
    const CameraShake b(1.5f, 14.0f, 0.2f, 0.3f, 29u);
    first.add(a);
    second.add(b);
    both.add(a);
    both.add(b);
    // Squared offsets summed over the whole run: in a single frame two shakes may pull against
    // each other, so one frame could not show that both is the stronger.
    double energyFirst = 0.0, energySecond = 0.0, energyBoth = 0.0;
    for (int i = 0; i < 40; ++i) {
        frames(1);
        const Vec3 sum = first.positionOffset() + second.positionOffset();
        EXPECT_NEAR(both.positionOffset().x, sum.x, 1e-5f);
        EXPECT_NEAR(both.positionOffset().y, sum.y, 1e-5f);
        EXPECT_NEAR(both.rotationOffset().z, first.rotationOffset().z + second.rotationOffset().z, 1e-4f);
        energyFirst += glm::dot(first.positionOffset(), first.positionOffset());
        energySecond += glm::dot(second.positionOffset(), second.positionOffset());
        energyBoth += glm::dot(both.positionOffset(), both.positionOffset());
    }
    EXPECT_GT(energyFirst, 0.0);
    EXPECT_GT(energyBoth, energyFirst);
    EXPECT_GT(energyBoth, energySecond);
}

TEST_F(CameraShakerTest, AShakerAtAQuarterStrengthShakesAQuarterAsFar)
{
    CameraShaker& full = camera("Full");
    CameraShaker& quarter = camera("Quarter");
    quarter.strength = 0.25f;
    full.shakeOnce(2.0f, 10.0f, 0.1f, 0.4f); // the same seed sequence on both
    quarter.shakeOnce(2.0f, 10.0f, 0.1f, 0.4f);
    float furthest = 0.0f;
    for (int i = 0; i < 20; ++i) {
        frames(1);
        EXPECT_NEAR(quarter.positionOffset().x, full.positionOffset().x * 0.25f, 1e-5f);
        EXPECT_NEAR(quarter.rotationOffset().y, full.rotationOffset().y * 0.25f, 1e-4f);
        // Guards against a pass on nothing, since offsets of zero would satisfy the quarter checks
        // too.
        furthest = std::max(furthest, std::abs(full.positionOffset().x));
    }
    EXPECT_GT(furthest, 0.01f);
}

// Thirty blasts at once shake no harder than the summed cap allows: the same shake thirty
// times over is the single shake scaled by 30, or by cap / amplitude once that is less.
TEST_F(CameraShakerTest, SummedShakesStopAtTheMaximumMagnitude)
{
    const CameraShake blast(5.0f, 5.0f, 0.2f, 0.2f, 7u);
    CameraShaker& one = camera("One");
    CameraShaker& thirty = camera("Thirty");
    one.add(blast);
    for (int i = 0; i < 30; ++i) thirty.add(blast);
    // A copy advanced by the same 1/60 s as the world, so its amplitude is that of each shake
    // inside the shakers in this frame.
    CameraShake probe = blast;
    bool capped = false;
    for (int i = 0; i < 20; ++i) {
        frames(1);
        probe.advance(1.0f / 60.0f);
        const float amplitude = probe.amplitude();
        // At the peak amplitude of 5, thirty copies would sum to 150; above the cap the factor
        // becomes cap / 5, which brings the sum down to the cap itself. The 20 frames end at 0.333
        // s, before the 0.4 s shake fades to zero.
        const float factor = 30.0f * amplitude > thirty.maximumMagnitude ? thirty.maximumMagnitude / amplitude : 30.0f;
        capped = capped || factor < 30.0f;
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR(thirty.positionOffset()[axis], one.positionOffset()[axis] * factor, 1e-4f) << i;
            EXPECT_NEAR(thirty.rotationOffset()[axis], one.rotationOffset()[axis] * factor, 1e-3f) << i;
        }
    }
    // Without this the test could pass with the factor at 30 throughout and the cap never reached.
    EXPECT_TRUE(capped);
}

TEST_F(CameraShakerTest, AmplitudeRampsInAndOutAndRoughnessSetsTheSpeed)
{
    CameraShake shake(2.0f, 5.0f, 0.2f, 0.4f, 3u);
    EXPECT_FLOAT_EQ(shake.amplitude(), 0.0f);
    // Halfway through the 0.2 s fade-in gives half of 2. The peak follows at 0.2 s, half again at
    // 0.4 s in the middle of the 0.4 s fade-out, and the last advance to 0.65 s passes the end at
    // 0.6 s.
    shake.advance(0.1f);
    EXPECT_NEAR(shake.amplitude(), 1.0f, 1e-5f);
    shake.advance(0.1f);
    EXPECT_NEAR(shake.amplitude(), 2.0f, 1e-5f);
    shake.advance(0.2f);
    EXPECT_NEAR(shake.amplitude(), 1.0f, 1e-5f);
    shake.advance(0.25f);
    EXPECT_TRUE(shake.finished());
    EXPECT_EQ(shake.positionNoise(), Vec3(0.0f));

    // The same seed at twice the roughness reaches the same noise in half the time.
    CameraShake slow(1.0f, 5.0f, 0.0f, 10.0f, 7u), fast(1.0f, 10.0f, 0.0f, 10.0f, 7u);
    // Roughness times time is 2.5 for both, 5 * 0.5 and 10 * 0.25.
    slow.advance(0.5f);
    fast.advance(0.25f);
    // The noise is scaled by the amplitude, and the two have faded differently by now, to 0.95 and
    // 0.975 of their 10 s fade-out, so that is divided out first.
    const Vec3 a = slow.positionNoise() / slow.amplitude(), b = fast.positionNoise() / fast.amplitude();
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
}

TEST_F(CameraShakerTest, APauseHoldsTheShakeWhereItIs)
{
    CameraShaker& shaker = camera();
    shaker.shakeOnce(2.0f, 10.0f, 0.0f, 1.0f);
    frames(10);
    const Vec3 held = shaker.transform().localPosition();
    world.time().setTimeScale(0.0f);
    // With the time scale at 0 the shake neither advances nor drops its offset.
    frames(30);
    EXPECT_EQ(shaker.transform().localPosition(), held);
    world.time().setTimeScale(1.0f);
    // Together with the 10 frames before the pause this makes about 1.17 s of running time, past
    // the 1 s the shake lasts.
    frames(60);
    EXPECT_EQ(shaker.transform().localPosition(), rest);
}

TEST_F(CameraShakerTest, DisablingTheShakerPutsTheCameraBackAtOnce)
{
    CameraShaker& shaker = camera();
    shaker.shakeOnce(2.0f, 10.0f, 0.0f, 1.0f);
    frames(10);
    // The camera has to be away from rest first, or the check after disabling would prove nothing.
    ASSERT_NE(shaker.transform().localPosition(), rest);
    shaker.setEnabled(false);
    // No step runs in between, so disabling itself has to take the offset off.
    EXPECT_EQ(shaker.transform().localPosition(), rest);
}

TEST_F(CameraShakerTest, TheMainCameraIsFoundByTagThenByNameAndGivenAShaker)
{
    EXPECT_EQ(CameraShaker::onMainCamera(world), nullptr);
    GameObject& named = world.createObject("Main Camera");
    // The object has no shaker yet, so this call adds one; the repeat below must return that same
    // component.
    CameraShaker* byName = CameraShaker::onMainCamera(world);
    ASSERT_NE(byName, nullptr);
    EXPECT_EQ(&byName->gameObject(), &named);
    EXPECT_EQ(CameraShaker::onMainCamera(world), byName) << "added once";

    GameObject& tagged = world.createObject("Camera Rig");
    tagged.setTag("MainCamera");
    // Both objects exist now, and the tag wins over the name although the named camera already has
    // a shaker.
    CameraShaker* byTag = CameraShaker::onMainCamera(world);
    ASSERT_NE(byTag, nullptr);
    EXPECT_EQ(&byTag->gameObject(), &tagged);
}

} // namespace
} // namespace cd
