/*
 * Checks the camera's mapping between the picture and the world in both directions, and the
 * matrices behind it. Viewport points run from (0, 0) at the top left to (1, 1) at the bottom
 * right, and the camera looks along +Z with X to the right. The ray and projection tests pose one
 * camera on an object outside any world, while the matrix tests call the free functions directly.
 * The last test loads a scene to see which of several cameras is chosen.
 */
#include "platform/render/Camera.h"

#include "RenderFixture.h"

#include <glm/gtc/constants.hpp>

#include <cmath>

namespace cd::rendertest {
namespace {

constexpr float eps = 1e-4f;

void expectNear(Vec3 actual, Vec3 expected, float tolerance = eps)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

struct Pose {
    Vec3 position;
    Vec3 euler;
};

class CameraTest : public ::testing::Test {
protected:
    // The object has no parent, so the local pose is also its world pose. Returning the camera
    // lets a test pose it and ask for a ray in one expression.
    Camera& place(Pose pose)
    {
        object.transform().setLocalPosition(pose.position);
        object.transform().setLocalEulerAngles(pose.euler);
        return camera;
    }
    // Declared before the camera because members are initialised in order and the camera's
    // initialiser uses this object.
    GameObject object{"Main Camera"};
    Camera& camera = object.addComponent<Camera>();
};

TEST_F(CameraTest, RayThroughTheCentreRunsAlongTheCameraForwardFromTheNearPlane)
{
    // The poses go from no turn at all to a turn about all three axes and a view almost straight
    // down, where a mistake in the order of rotations would show.
    for (const Pose pose : {Pose{{0, 0, 0}, {0, 0, 0}}, Pose{{0, 6, -9}, {30, 0, 0}}, Pose{{3, -2, 5}, {-20, 135, 10}},
                            Pose{{0, 10, 0}, {89, 0, 0}}}) {
        const Ray ray = place(pose).screenPointToRay({0.5f, 0.5f});
        const Vec3 forward = object.transform().forward();
        expectNear(ray.direction, forward);
        expectNear(ray.origin, pose.position + forward * camera.nearClip, 1e-3f);
    }
}

TEST_F(CameraTest, CornerRaysOpenToTheVerticalFieldOfViewAndTheAspect)
{
    camera.fieldOfView = 50.0f;
    camera.setAspect(portraitAspect);
    place({{1, 2, 3}, {15, 40, 0}});
    // The field of view is the full vertical angle, so the top edge lies tan(25°), about 0.466,
    // above the centre at depth 1. The side edge is that times the aspect, width over height.
    const float up = std::tan(glm::radians(25.0f));
    const float side = up * portraitAspect;
    struct Corner {
        Vec2 viewport;
        Vec3 cameraSpace; // direction before normalising, at unit depth
    };
    // Viewport y grows downward while camera Y grows upward, so the corner (0, 0) has a positive
    // up part.
    for (const Corner c : {Corner{{0, 0}, {-side, up, 1}}, Corner{{1, 0}, {side, up, 1}}, Corner{{0, 1}, {-side, -up, 1}},
                           Corner{{1, 1}, {side, -up, 1}}, Corner{{0.5f, 0}, {0, up, 1}}}) {
        const Ray ray = camera.screenPointToRay(c.viewport);
        // Undoes the camera's turn, so that one set of expected directions fits whatever the pose
        // is.
        const Vec3 local = glm::inverse(object.transform().rotation()) * ray.direction;
        expectNear(local, glm::normalize(c.cameraSpace));
    }
}

// The picture keeps the 9:16 picture's width on taller screens and its height on wider
// ones, so that a corner of the design picture lands inside every other shape.
TEST_F(CameraTest, OtherShapesKeepTheDesignPicturesWidthWhenTallerAndItsHeightWhenWider)
{
    camera.fieldOfView = 60.0f;
    place({{0, 0, 0}, {0, 0, 0}});
    camera.setAspect(portraitAspect);
    // Taken while the design aspect is set. The loop then changes only the aspect and asks where
    // this same world point lands.
    const Ray corner = camera.screenPointToRay({0.0f, 0.0f});
    const Vec3 designCorner = corner.pointAt(10.0f);
    struct Case {
        float aspect;
        bool widthKept; // else the height
    };
    // 0.45 and about 0.43 are narrower than 9:16 = 0.5625, so the width is kept. 0.75 and about
    // 1.78 are wider, so the height is kept.
    for (const Case c : {Case{450.0f / 1000.0f, true}, Case{1080.0f / 2520.0f, true}, Case{768.0f / 1024.0f, false}, Case{16.0f / 9.0f, false}}) {
        camera.setAspect(c.aspect);
        const Vec3 p = camera.worldToViewportPoint(designCorner);
        // Along the kept direction the design corner stays on the picture's edge at 0. Along the
        // other it moves inward, which the next check demands.
        EXPECT_NEAR(c.widthKept ? p.x : p.y, 0.0f, 1e-3f) << c.aspect;
        EXPECT_GT(c.widthKept ? p.y : p.x, 0.01f) << c.aspect << ": more shows around the design picture";
        EXPECT_NEAR(camera.verticalFieldOfView(), c.widthKept ? fittedVerticalFov(60.0f, c.aspect) : 60.0f, 1e-4f);
    }
    // To keep the width at aspect 0.45, tan(30°) is scaled by 0.5625 / 0.45 = 1.25, which opens
    // the angle from 60 to about 71.6 degrees.
    EXPECT_GT(fittedVerticalFov(60.0f, 0.45f), 70.0f);
    EXPECT_FLOAT_EQ(fittedVerticalFov(60.0f, 2.0f), 60.0f);
}

TEST_F(CameraTest, RightOfTheCameraIsRightOfThePictureAndUpIsUp)
{
    place({{0, 0, 0}, {0, 0, 0}});
    const Vec3 right = camera.worldToViewportPoint({1, 0, 5});
    const Vec3 above = camera.worldToViewportPoint({0, 1, 5});
    const Vec3 behind = camera.worldToViewportPoint({0, 0, -5});
    EXPECT_GT(right.x, 0.5f);
    EXPECT_NEAR(right.y, 0.5f, eps);
    EXPECT_LT(above.y, 0.5f);
    EXPECT_NEAR(above.x, 0.5f, eps);
    // The z of a viewport point is the depth in front of the camera in world units. It turns
    // negative behind the camera, which tells such points apart.
    EXPECT_NEAR(right.z, 5.0f, eps);
    EXPECT_LT(behind.z, 0.0f);

    // Turned to face +X (a positive turn about Y swings forward toward right), what lies
    // at -Z is now on the camera's right.
    place({{0, 0, 0}, {0, 90, 0}});
    EXPECT_GT(camera.worldToViewportPoint({4, 0, -1}).x, 0.5f);
}

TEST_F(CameraTest, APointOnATapRayProjectsBackToTheTap)
{
    place({{0, 6, -9}, {30, 10, 0}});
    for (const Vec2 tap : {Vec2{0.5f, 0.5f}, Vec2{0.1f, 0.9f}, Vec2{0.85f, 0.2f}, Vec2{0, 1}}) {
        const Ray ray = camera.screenPointToRay(tap);
        // Distance 7 is arbitrary: each point of the ray in front of the camera falls on the same
        // spot of the picture.
        const Vec3 back = camera.worldToViewportPoint(ray.pointAt(7.0f));
        EXPECT_NEAR(back.x, tap.x, eps);
        EXPECT_NEAR(back.y, tap.y, eps);
    }
}

TEST(ProjectionTest, NearPlaneMapsToMinusOneAndFarPlaneToOneInFrontOfTheCamera)
{
    const Mat4 p = perspectiveFor(60.0f, 0.5f, 0.5f, 50.0f);
    auto depthAt = [&](float z) {
        const Vec4 clip = p * Vec4(0, 0, z, 1);
        // The division by w turns clip space into the -1 to 1 range. With planes at 0.5 and 50,
        // depth 5 gives about 0.818 and depth 6 about 0.852.
        return clip.z / clip.w;
    };
    EXPECT_NEAR(depthAt(0.5f), -1.0f, eps);
    EXPECT_NEAR(depthAt(50.0f), 1.0f, eps);
    EXPECT_GT((p * Vec4(0, 0, 10, 1)).w, 0.0f); // +Z is in front
    EXPECT_LT(depthAt(5.0f), depthAt(6.0f));    // nearer is smaller depth
}

TEST(ViewMatrixTest, MovesTheCameraToTheOriginLookingDownPlusZ)
{
    const Vec3 position{2, 3, -4};
    const Quat rotation = fromEulerDegrees({20, -60, 5});
    const Mat4 view = viewMatrixFor(position, rotation);
    // A view matrix undoes the camera's pose, and three points pin it down: the camera's own
    // place, a point 3 ahead and a point 1 to its right. A swapped order of turning and moving
    // would fail the first.
    expectNear(Vec3(view * Vec4(position, 1)), {0, 0, 0});
    expectNear(Vec3(view * Vec4(position + rotation * axis::forward * 3.0f, 1)), {0, 0, 3});
    expectNear(Vec3(view * Vec4(position + rotation * axis::right, 1)), {1, 0, 0});
}

class MainCameraTest : public RenderFixture {};

TEST_F(MainCameraTest, TheCameraOnMainCameraWinsAndADisabledOneIsPassedOver)
{
    // Minimap is listed first, so simply taking the first camera found would fail.
    load(R"({"objects": [
        {"name": "Minimap", "components": [{"type": "Camera"}]},
        {"name": "Main Camera", "components": [{"type": "Camera", "fieldOfView": 40}]}
    ]})");
    Camera* main = Camera::main(world);
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(&main->gameObject(), world.find("Main Camera"));
    EXPECT_FLOAT_EQ(main->fieldOfView, 40.0f);

    // With the preferred camera off, the choice falls back to another enabled one instead of
    // returning null.
    main->setEnabled(false);
    ASSERT_NE(Camera::main(world), nullptr);
    EXPECT_EQ(&Camera::main(world)->gameObject(), world.find("Minimap"));
}

} // namespace
} // namespace cd::rendertest
