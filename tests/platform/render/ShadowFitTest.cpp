/*
 * Pins down the shadow map's fit around its casters and the sphere test that culls against a view.
 * The first two tests build a camera matrix, pass it with a sun direction and bounding spheres to
 * the fit, and probe the resulting matrix with points or by its x scale. The last runs one table
 * of spheres against both a perspective view and an orthographic box, since culling serves both
 * kinds of matrix.
 */
#include "platform/render/Camera.h"
#include "platform/render/ShadowFit.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

namespace cd {
namespace {

// Dividing by w lets this take perspective matrices as well as orthographic ones; w must not be
// zero. Points exactly on a face count as inside.
bool insideClip(const Mat4& m, Vec3 p)
{
    const Vec4 c = m * Vec4(p, 1.0f);
    const Vec3 n = Vec3(c) / c.w;
    return n.x >= -1 && n.x <= 1 && n.y >= -1 && n.y <= 1 && n.z >= -1 && n.z <= 1;
}

TEST(ShadowFitTest, EveryCasterTheCameraMightSeeFitsInTheSunsBox)
{
    const Mat4 camera = perspectiveFor(60.0f, 9.0f / 16.0f, 0.3f, 30.0f) * viewMatrixFor({0, 6, -9}, fromEulerDegrees({30, 0, 0}));
    const std::vector<BoundingSphere> casters{{{0, 0.5f, 0}, 0.9f}, {{-3, 1, 4}, 1.5f}, {{2.5f, 2, 8}, 2.0f}, {{0, 6, 3}, 0.5f}};
    // The directions are not unit length, and the second points straight down, where +Y cannot
    // serve as the up vector of a look-at.
    for (const Vec3 sun : {Vec3(0.4f, -1, 0.5f), Vec3(0, -1, 0), Vec3(-1, -0.3f, 0.2f)}) {
        const Mat4 fit = fitShadowViewProjection(sun, camera, casters);
        // Six extremes stand in for each sphere's surface, so a box fitted to the centres alone
        // fails: the first sphere reaches from y = -0.4 to 1.4.
        for (const BoundingSphere& s : casters)
            for (const Vec3 d : {Vec3(1, 0, 0), Vec3(-1, 0, 0), Vec3(0, 1, 0), Vec3(0, -1, 0), Vec3(0, 0, 1), Vec3(0, 0, -1)})
                EXPECT_TRUE(insideClip(fit, s.centre + d * s.radius)) << "sun " << sun.x << "," << sun.y << "," << sun.z;
    }
}

TEST(ShadowFitTest, CastersFarOffToTheSideStretchTheMapNoWiderThanTheView)
{
    const Mat4 camera = perspectiveFor(60.0f, 9.0f / 16.0f, 0.3f, 30.0f) * viewMatrixFor({0, 6, -9}, fromEulerDegrees({30, 0, 0}));
    const Vec3 sun{0, -1, 0};
    const Mat4 small = fitShadowViewProjection(sun, camera, {{{0, 0.5f, 0}, 1.0f}});
    const Mat4 withFar = fitShadowViewProjection(sun, camera, {{{0, 0.5f, 0}, 1.0f}, {{400, 0.5f, 0}, 1.0f}});
    const Mat4 wholeView = fitShadowViewProjection(sun, camera, {{{0, 0, 0}, 5000.0f}});
    // m[0][0] is 2 / width of the box in x.
    EXPECT_GT(small[0][0], withFar[0][0]);
    // A box stretched to hold both casters would span x from -1 to 401, giving 2 / 402, about
    // 0.005. The slack absorbs float rounding.
    EXPECT_GE(withFar[0][0], wholeView[0][0] - 1e-5f);
    EXPECT_FALSE(insideClip(withFar, {400, 0.5f, 0}));
}

TEST(ShadowFitTest, TheFrustumKeepsWhatTouchesTheViewAndDropsWhatLiesWhollyOutside)
{
    const Mat4 camera = perspectiveFor(60.0f, 9.0f / 16.0f, 0.3f, 30.0f) * viewMatrixFor({0, 6, -9}, fromEulerDegrees({30, 0, 0}));
    const Mat4 box = glm::orthoLH_NO(-5.0f, 5.0f, -5.0f, 5.0f, -5.0f, 5.0f);
    struct Case {
        const char* what;
        Mat4 viewProjection;
        BoundingSphere sphere;
        bool seen;
    };
    // The edge cases turn on the radius: 5.4 - 0.5 = 4.9 is within the box's 5, while 5.6 - 0.5 =
    // 5.1 is not.
    const Case cases[] = {
        {"in front of the camera", camera, {{0, 0, 5}, 1.0f}, true},
        {"behind the camera", camera, {{0, 6, -15}, 1.0f}, false},
        {"beyond the far plane", camera, {{0, 0, 60}, 1.0f}, false},
        {"far off to the side", camera, {{60, 0, 5}, 1.0f}, false},
        {"off to the side but big enough to reach in", camera, {{60, 0, 5}, 80.0f}, true},
        {"the camera inside it", camera, {{0, 6, -9}, 0.5f}, true},
        {"inside the sun's box", box, {{4, -4, 0}, 0.5f}, true},
        {"just over the sun's box edge", box, {{5.4f, 0, 0}, 0.5f}, true},
        {"clear of the sun's box", box, {{5.6f, 0, 0}, 0.5f}, false},
        {"past the sun's box far side", box, {{0, 0, 6}, 0.5f}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(Frustum::of(c.viewProjection).intersects(c.sphere), c.seen) << c.what;
}

} // namespace
} // namespace cd
