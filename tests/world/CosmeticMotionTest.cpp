/*
 * Checks objects that turn only for show: billboards that follow the camera, rotators that spin
 * about their own axes, and an interface spinner. Each test loads one such object, steps some
 * frames and compares its world rotation with a quaternion worked out in the test. The order of
 * the products matters throughout: a factor on the right turns about the object's own, already
 * turned axes.
 */
#include "world/WorldFixture.h"

#include <gtest/gtest.h>

namespace cd::test {
namespace {

// A quaternion and its negative describe the same rotation, so the dot product may be 1 or -1; the
// absolute value accepts both.
void expectSameRotation(Quat actual, Quat expected) { EXPECT_NEAR(std::abs(glm::dot(actual, expected)), 1.0f, 1e-5f); }

Quat turn(Vec3 axisOf, float degrees) { return glm::angleAxis(glm::radians(degrees), axisOf); }

class CosmeticMotion : public WorldTest {
protected:
    Transform& camera() const { return game.object("Main Camera").transform(); }
    // Finds "Thing" only at the top of the scene; the test that puts it under a parent has to use
    // the full path.
    Transform& thing() const { return game.object("Thing").transform(); }
};

TEST_F(CosmeticMotion, ABillboardWithoutARotationOfItsOwnTakesTheCamerasEachFrame)
{
    loadLevel(R"({ "name": "Thing", "position": [0, 1, 5], "components": [ { "type": "Billboard" } ] })");
    game.step();
    expectSameRotation(thing().rotation(), camera().rotation());
    camera().setRotation(fromEulerDegrees({10, 70, 5}));
    game.step();
    expectSameRotation(thing().rotation(), camera().rotation());
}

TEST_F(CosmeticMotion, ABillboardKeepsItsDesignedTurnRelativeToTheCamera)
{
    loadLevel(R"({ "name": "Thing", "rotation": [0, 90, 0], "components": [ { "type": "Billboard" } ] })");
    game.step();
    const Quat own = fromEulerDegrees({0, 90, 0});
    camera().setRotation(fromEulerDegrees({-30, 200, 0}));
    game.step(2);
    // The camera stands on the left and the designed turn on the right, so the 90 degrees apply
    // within the camera's frame. Swapping them would turn the object about the world's y axis
    // instead.
    expectSameRotation(thing().rotation(), camera().rotation() * own);
}

TEST_F(CosmeticMotion, ABillboardUnderATurnedParentIgnoresTheParentsTurn)
{
    loadLevel(R"({ "name": "Enemy", "rotation": [0, 200, 0], "children": [
        { "name": "Thing", "rotation": [0, 0, 15], "components": [ { "type": "Billboard" } ] } ] })");
    game.step();
    // The parent's 200 degrees are absent from the expected value, so the billboard has to set its
    // world rotation and not its local one.
    expectSameRotation(game.object("Enemy/Thing").transform().rotation(), camera().rotation() * fromEulerDegrees({0, 0, 15}));
}

struct RotatorCase {
    const char* name;
    const char* fields;
    float right, up; // degrees per second
};

class RotatorSpin : public CosmeticMotion, public ::testing::WithParamInterface<RotatorCase> {};

TEST_P(RotatorSpin, TurnsAboutItsOwnXThenItsOwnYEachFrame)
{
    // `fields` brings its own leading comma, because it follows the "type" entry directly.
    loadLevel(std::string(R"({ "name": "Thing", "rotation": [0, 0, 30], "components": [ { "type": "Rotator")") + GetParam().fields + " } ] }");
    Quat expected = fromEulerDegrees({0, 0, 30});
    for (int frame = 0; frame < 60; ++frame) {
        game.step();
        // Built up frame by frame because turns about x and y do not commute: at the default 10
        // degrees per second each frame adds 1/6 degree about each axis, which is not the same as
        // one 10 degree turn about x and then one about y.
        expected = expected * turn(axis::right, GetParam().right / 60.0f) * turn(axis::up, GetParam().up / 60.0f);
    }
    expectSameRotation(thing().rotation(), expected);
}

INSTANTIATE_TEST_SUITE_P(World, RotatorSpin,
                         ::testing::Values(RotatorCase{"Defaults", "", 10.0f, 10.0f},
                                           RotatorCase{"Still", R"(, "rightSpeed": 0, "upSpeed": 0)", 0.0f, 0.0f},
                                           RotatorCase{"FastAndBackward", R"(, "rightSpeed": 90, "upSpeed": -180)", 90.0f, -180.0f}),
                         CaseName());

TEST_F(CosmeticMotion, TheRotatorTurnsAboutXBeforeY)
{
    loadLevel(R"({ "name": "Thing", "components": [ { "type": "Rotator", "rightSpeed": 5400, "upSpeed": 5400 } ] })");
    game.step(); // 90 degrees about each axis in this one frame
    expectSameRotation(thing().rotation(), turn(axis::right, 90.0f) * turn(axis::up, 90.0f));
    // Guards the check above against passing for either order. The two products are (0.5, 0.5,
    // 0.5, 0.5) and (0.5, 0.5, 0.5, -0.5) as w, x, y, z, so their dot product is 0.5, well below
    // 0.9.
    EXPECT_LT(std::abs(glm::dot(thing().rotation(), turn(axis::up, 90.0f) * turn(axis::right, 90.0f))), 0.9f);
}

class SpinnerSpin : public CosmeticMotion, public ::testing::WithParamInterface<float> {};

TEST_P(SpinnerSpin, AnInterfaceSpinnerTurnsClockwiseOnScreenForAPositiveSpeed)
{
    loadLevel(R"({ "name": "Thing", "components": [ { "type": "RotateUI", "speed": )" + std::to_string(GetParam()) + " } ] }");
    game.step(30);
    // 30 frames are half a second, so a speed of 90 gives -45 degrees about the forward axis and a
    // speed of -45 gives +22.5.
    expectSameRotation(thing().rotation(), turn(axis::forward, -GetParam() * 0.5f));
}

INSTANTIATE_TEST_SUITE_P(World, SpinnerSpin, ::testing::Values(90.0f, -45.0f, 0.0f));

} // namespace
} // namespace cd::test
