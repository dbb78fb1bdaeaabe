/*
 * Drags a finger across the touchpad and checks where the aim point goes, and how the two markers,
 * the hero's facing and the aim line follow it. The fixture loads one small scene; the tests give
 * touches in canvas units, step frames and read the objects back. With dragScale [0.01, 0.02], 100
 * canvas units sideways move the aim 1 in x, and 100 up the screen move it 2 in z.
 */
#include "core/AimRig.h"
#include "platform/render/ParticleSystem.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

namespace cd::test {
namespace {

// The pad covers the lower half of the canvas; a button sits on it near the bottom.
// The arena runs x -5..5 and z 3..15; the aim starts at (0, 1, 8).
const char* const rigScene = R"({"objects": [
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Touchpad", "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 0.5], "sizeDelta": [0, 0]},
      {"type": "Touchpad"}]},
    {"name": "Button", "components": [
      {"type": "RectTransform", "anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "pivot": [0.5, 0], "anchoredPosition": [0, 40], "sizeDelta": [200, 120]},
      {"type": "Image"}, {"type": "Button"}]}]},
  {"name": "AimPosition", "position": [0, 1, 8]},
  {"name": "Target", "position": [0, 0.02, 8], "active": false},
  {"name": "MeleeTarget", "position": [0, 0.03, 1], "active": false},
  {"name": "Hero", "children": [
    {"name": "AimLine", "position": [0.5, 1.7, 0.5], "components": [
      {"type": "ParticleSystem", "playOnAwake": false, "startSpeed": 5, "startLifetime": 1.2, "shapeAngle": 0, "rateOverTime": 30}]}]},
  {"name": "Rig", "components": [{"type": "AimRig", "target": "Target", "meleeTarget": "MeleeTarget", "character": "Hero",
    "aimLine": "Hero/AimLine", "arenaMin": [-5, 3], "arenaMax": [5, 15], "dragScale": [0.01, 0.02], "meleeReach": 1.5}]}
]})";

class AimRigTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        game.addScene("Rig", rigScene);
        ASSERT_EQ(game.load("Rig"), "");
        game.step();
    }
    Vec2 at(Vec2 canvas) const { return game.canvasPoint(canvas); }
    Vec3 aim() const { return game.object("AimPosition").transform().position(); }
    // Down and move fall in separate frames, so the travel counts from the first point. The finger
    // stays down afterwards: a test can move it on or lift it.
    void drag(Vec2 from, Vec2 to)
    {
        game.fingerDown(at(from));
        game.step();
        game.fingerMove(at(to));
        game.step();
    }
    void lift(Vec2 where)
    {
        game.fingerUp(at(where));
        game.step();
    }

    GameHarness game;
};

void expectNear(Vec3 got, Vec3 want)
{
    EXPECT_NEAR(got.x, want.x, 1e-3f);
    EXPECT_NEAR(got.y, want.y, 1e-3f);
    EXPECT_NEAR(got.z, want.z, 1e-3f);
}

TEST_F(AimRigTest, TheAimMovesByTheFingersDragAndAPickedUpAimContinuesWhereItWas)
{
    drag({540, 1400}, {640, 1300}); // right 100, up the screen 100
    expectNear(aim(), {1.0f, 1.0f, 10.0f});
    expectNear(game.object("Target").transform().position(), {1.0f, 0.02f, 10.0f});
    lift({640, 1300});

    // A finger far from the first: the aim does not jump to it, it moves on from (1, 10).
    drag({100, 1800}, {50, 1850});
    // 50 left takes 0.5 off x and 50 down takes 1 off z, from the (1, 10) the first drag left.
    expectNear(aim(), {0.5f, 1.0f, 9.0f});
}

TEST_F(AimRigTest, TheAimStaysInTheArenaAndLeavesAnEdgeAsSoonAsTheFingerTurns)
{
    drag({540, 1400}, {1080, 1000}); // would reach x 5.4, z 16
    expectNear(aim(), {5.0f, 1.0f, 15.0f});
    game.fingerMove(at({980, 1100})); // back 100 each way
    game.step();
    // Counted from the clamped (5, 15), not from the overshoot, which would give (4.4, 14).
    expectNear(aim(), {4.0f, 1.0f, 13.0f});
}

// The finger comes down on the button and slides off it. If the pad took that drag, x would become
// 1.6 and z would stop at the edge, 15.
TEST_F(AimRigTest, AFingerOnAButtonOverThePadLeavesTheAimAlone)
{
    drag({540, 1850}, {700, 1100});
    expectNear(aim(), {0.0f, 1.0f, 8.0f});
}

TEST_F(AimRigTest, TheCharacterFacesTheAimAndTheMeleeMarkerSitsAtReachTowardIt)
{
    drag({540, 1400}, {840, 1400}); // aim to (3, 8)
    const Vec3 facing = game.object("Hero").transform().forward();
    // Y is zero because the hero turns level although the aim is at height 1. The marker lands
    // near (0.53, 1.40) and keeps its own height of 0.03.
    const Vec3 toAim = glm::normalize(Vec3(3.0f, 0.0f, 8.0f));
    expectNear(facing, toAim);
    expectNear(game.object("MeleeTarget").transform().position(), Vec3(toAim.x * 1.5f, 0.03f, toAim.z * 1.5f));
}

TEST_F(AimRigTest, TheAimLinePointsAtTheAimAndRunsOnlyWhileTheThrowMarkerIsShown)
{
    auto& line = game.component<ParticleSystem>("Hero/AimLine");
    game.step(10);
    EXPECT_FALSE(line.isAlive());

    game.object("Target").setActive(true); // as the player controller does while aiming
    drag({540, 1400}, {440, 1300});
    game.step(10);
    EXPECT_TRUE(line.isPlaying());
    EXPECT_GT(line.particleCount(), 0u);
    const Transform& t = line.transform();
    // Measured from the line's own place beside the hero, so its direction differs from the hero's
    // facing.
    expectNear(t.forward(), glm::normalize(aim() - t.position()));

    game.object("Target").setActive(false);
    game.step();
    // One frame is far shorter than the 1.2 s particle lifetime, so live particles must be removed
    // at once, not left to fade.
    EXPECT_FALSE(line.isAlive());
}

// Uses its own harness, as the fixture's scene has a touchpad.
TEST(AimRigSetUp, AMissingTouchpadIsLoggedByNameAndTheLevelRunsOn)
{
    GameHarness game;
    game.addScene("Bare", R"({"objects": [{"name": "AimPosition"}, {"name": "Rig", "components": [{"type": "AimRig"}]}]})");
    ASSERT_EQ(game.load("Bare"), "");
    game.step(3);
    EXPECT_TRUE(game.log.contains("AimRig on \"Rig\": no Touchpad on an object \"Touchpad\""));
}

} // namespace
} // namespace cd::test
