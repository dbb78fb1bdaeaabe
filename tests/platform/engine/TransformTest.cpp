/*
 * Checks the geometry of Transform and the Euler helpers: which way positive angles turn, looking
 * at a point, turning in own or world space, converting to angles and back, and composing or
 * changing parents. Expected values are worked out by hand or built with fromEulerDegrees, which
 * the first test checks against known axes, so a failure there casts doubt on later ones.
 * Comparisons go through near and sameRotation, which allow for float rounding and describe the
 * difference on failure. Many tests use turned and scaled parents so that local and world values
 * differ.
 */
#include "EngineFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace cd::enginetest {
namespace {

std::string str(Vec3 v)
{
    std::ostringstream out;
    out << "(" << v.x << ", " << v.y << ", " << v.z << ")";
    return out.str();
}

::testing::AssertionResult near(Vec3 actual, Vec3 expected, float tolerance = 1e-4f)
{
    // Measures the distance between the two points, not the difference per component. A NaN in
    // either vector makes the comparison false and so counts as a failure.
    if (glm::distance(actual, expected) <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << str(actual) << " is not " << str(expected);
}

// Degrees between two rotations, whatever the sign of the quaternions.
float degreesBetween(Quat a, Quat b)
{
    // q and -q are the same rotation, hence the absolute value. Rounding can lift the product
    // slightly above 1, where acos has no result, hence the limit. For rotations 90 degrees apart
    // the product is cos 45 = 0.7071, and doubling the 45 degrees gives 90.
    const float d = std::min(1.0f, std::abs(glm::dot(glm::normalize(a), glm::normalize(b))));
    return glm::degrees(2.0f * std::acos(d));
}

::testing::AssertionResult sameRotation(Quat actual, Quat expected, float toleranceDegrees = 0.01f)
{
    const float off = degreesBetween(actual, expected);
    if (off <= toleranceDegrees) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "rotations differ by " << off << " degrees";
}

class TransformTest : public EngineTest {};

TEST_F(TransformTest, EulerAnglesFollowTheLeftHandedConvention)
{
    struct Case {
        Vec3 euler;
        Vec3 axis;
        Vec3 turnedTo;
    };
    // Each row turns one axis by a single angle, so a wrong sign shows up by itself. Positive
    // pitch tips forward down, and the last row shows that yaw leaves the up axis where it is.
    const Case cases[] = {
        {{0, 90, 0}, axis::forward, axis::right},  // yaw right
        {{0, -90, 0}, axis::forward, -axis::right},
        {{0, 180, 0}, axis::forward, -axis::forward},
        {{90, 0, 0}, axis::forward, -axis::up},    // pitch down
        {{-90, 0, 0}, axis::forward, axis::up},
        {{0, 0, 90}, axis::right, axis::up},       // roll
        {{0, 90, 0}, axis::up, axis::up},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "euler " << str(c.euler) << " turning " << str(c.axis));
        EXPECT_TRUE(near(fromEulerDegrees(c.euler) * c.axis, c.turnedTo, 1e-5f));
    }
}

TEST_F(TransformTest, LookAtPointsForwardAtTheTargetWithoutRoll)
{
    // A parent that is moved, turned and scaled forces lookAt to turn a world direction into a
    // local rotation for Child, while Loose covers an object with no parent. The scale is even, so
    // it does not distort directions.
    GameObject& parent = world.createObject("Parent");
    parent.transform().setPosition({-4.0f, 1.0f, 2.0f});
    parent.transform().setLocalEulerAngles({20.0f, 130.0f, -35.0f});
    parent.transform().setLocalScale(Vec3(2.0f));
    GameObject& loose = world.createObject("Loose");
    loose.transform().setPosition({1.0f, 2.0f, 3.0f});
    GameObject& child = world.createObject("Child", &parent);
    child.transform().setLocalPosition({1.0f, 0.5f, 0.0f});
    child.transform().setLocalEulerAngles({5.0f, 10.0f, 15.0f});

    struct Target {
        const char* name;
        Vec3 offset; // from the observer
        // True when the offset runs along world up. The target then does not settle where right
        // and up point, so the stricter roll checks are skipped.
        bool vertical;
    };
    const Target targets[] = {
        {"ahead", {0, 0, 5}, false},
        {"behind", {0, 0, -5}, false},
        {"left", {-5, 0, 0}, false},
        {"aboveIsh", {0.5f, 10, 0.2f}, false},
        {"belowIsh", {0.3f, -8, -0.1f}, false},
        {"diagonal", {3, -2, 4}, false},
        {"straightAbove", {0, 5, 0}, true},
    };
    for (GameObject* observer : {&loose, &child}) {
        // The rotation is not reset between targets, so each look starts from where the last one
        // ended and must not depend on it.
        for (const Target& t : targets) {
            SCOPED_TRACE(testing::Message() << observer->name() << " looking " << t.name);
            Transform& tr = observer->transform();
            const Vec3 from = tr.position();
            tr.lookAt(from + t.offset);
            EXPECT_TRUE(near(tr.position(), from)) << "looking moved it";
            EXPECT_TRUE(near(tr.forward(), glm::normalize(t.offset)));
            // Looking straight up leaves the up axis level, so 0 is allowed, with a little room
            // for rounding. A clearly negative value would mean the object is upside down.
            EXPECT_GE(glm::dot(tr.up(), axis::up), -1e-5f);
            if (!t.vertical) {
                // A right axis that is level with the ground means there is no roll.
                EXPECT_NEAR(glm::dot(tr.right(), axis::up), 0.0f, 1e-4f) << "rolled";
                EXPECT_GT(glm::dot(tr.up(), axis::up), 0.0f);
            }
        }
    }
}

TEST_F(TransformTest, LookAtHonoursAnotherUp)
{
    GameObject& object = world.createObject("Object");
    // The requested up is at a right angle to the view direction, so it can be met exactly and
    // compared directly.
    object.transform().lookAt(Vec3(0, 0, 10), axis::right);
    EXPECT_TRUE(near(object.transform().forward(), axis::forward));
    EXPECT_TRUE(near(object.transform().up(), axis::right));
}

TEST_F(TransformTest, LookAtItsOwnPositionKeepsTheRotation)
{
    GameObject& object = world.createObject("Object");
    const Quat before = fromEulerDegrees({10, 20, 30});
    object.transform().setPosition({1, 2, 3});
    object.transform().setRotation(before);
    // The direction to the target has length zero and cannot be normalised, so the call has to
    // leave the rotation as it is instead of filling it with NaN.
    object.transform().lookAt(Vec3(1, 2, 3));
    EXPECT_TRUE(sameRotation(object.transform().rotation(), before));
}

TEST_F(TransformTest, RotateTurnsAboutTheObjectsOwnAxes)
{
    // Yaw, then pitch, then roll about the axes the object has by then make up the same
    // rotation as the Euler angles.
    const Vec3 cases[] = {{30, 90, 0}, {0, 90, 45}, {-20, 200, 10}, {80, -45, 170}};
    for (const Vec3& e : cases) {
        SCOPED_TRACE(testing::Message() << "euler " << str(e));
        GameObject& object = world.createObject("Object");
        // In self space each turn is multiplied on the right, so the three calls build yaw * pitch
        // * roll. Swapping the calls would give a different rotation.
        object.transform().rotate({0, e.y, 0});
        object.transform().rotate({e.x, 0, 0});
        object.transform().rotate({0, 0, e.z});
        EXPECT_TRUE(sameRotation(object.transform().rotation(), fromEulerDegrees(e)));
    }

    GameObject& turned = world.createObject("Turned");
    turned.transform().rotate({0, 90, 0});
    turned.transform().rotate({30, 0, 0});
    // Yaw 90 points forward along +X, and pitch 30 then tips it down: (cos 30, -sin 30, 0) =
    // (0.866, -0.5, 0).
    EXPECT_TRUE(near(turned.transform().forward(), {std::cos(glm::radians(30.0f)), -0.5f, 0}));
}

TEST_F(TransformTest, RotateInSelfSpaceStaysRelativeToARotatedParent)
{
    GameObject& parent = world.createObject("Parent");
    parent.transform().setLocalEulerAngles({15, 120, -10});
    GameObject& child = world.createObject("Child", &parent);
    const Quat local = fromEulerDegrees({5, 40, 0});
    child.transform().setLocalRotation(local);

    child.transform().rotate({0, 90, 0});
    // The turn is appended on the right of the local rotation, and the parent's rotation plays no
    // part. In world terms the parent simply stands in front of the same product, as the next
    // check shows.
    EXPECT_TRUE(sameRotation(child.transform().localRotation(), local * fromEulerDegrees({0, 90, 0})));
    EXPECT_TRUE(sameRotation(child.transform().rotation(), parent.transform().rotation() * local * fromEulerDegrees({0, 90, 0})));

    // Turning the parent carries the child along unchanged locally.
    const Quat childLocal = child.transform().localRotation();
    parent.transform().rotate({0, 45, 0});
    EXPECT_TRUE(sameRotation(child.transform().localRotation(), childLocal));
    EXPECT_TRUE(sameRotation(child.transform().rotation(), parent.transform().rotation() * childLocal));
}

TEST_F(TransformTest, RotateInWorldSpaceTurnsAboutTheWorldAxes)
{
    GameObject& parent = world.createObject("Parent");
    parent.transform().setLocalEulerAngles({15, 120, -10});
    GameObject& child = world.createObject("Child", &parent);
    child.transform().setLocalEulerAngles({30, 0, 0});
    const Quat before = child.transform().rotation();
    child.transform().rotate({0, 90, 0}, Space::World);
    // In world space the turn goes on the left of the world rotation, the opposite side from self
    // space. The parent is turned, so applying it to the local rotation directly would give
    // another result.
    EXPECT_TRUE(sameRotation(child.transform().rotation(), fromEulerDegrees({0, 90, 0}) * before));
}

TEST_F(TransformTest, EulerAnglesRoundTrip)
{
    struct Case {
        Vec3 euler;
        bool canonical; // comes back as the same three angles
    };
    // Rows marked false have another set of angles for the same rotation. Pitch 120 equals pitch
    // 60 with yaw and roll both 180. At pitch 90, yaw and roll turn about the same line and only
    // yaw - roll counts, so (90, 30, 40) equals (90, 350, 0); at -90 only yaw + roll counts. Pitch
    // 89.9 is so close to that point that the angles are not compared either.
    const Case cases[] = {
        {{0, 0, 0}, true},
        {{30, 45, 60}, true},
        {{330, 200, 10}, true},
        {{10, 359.5f, 350}, true},
        {{-30, -45, -60}, false}, // the same angles, wrapped into [0, 360)
        {{89, 10, 20}, true},
        {{271, 10, 20}, true},
        {{120, 0, 0}, false},
        {{180, 90, 180}, false},
        {{90, 30, 0}, false},
        {{90, 30, 40}, false},
        {{-90, 30, 40}, false},
        {{270, 0, 15}, false},
        {{89.9f, 10, 20}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "euler " << str(c.euler));
        const Quat q = fromEulerDegrees(c.euler);
        const Vec3 back = toEulerDegrees(q);
        // Holds for every row, canonical or not: whichever angles come back, they must describe
        // the same rotation.
        EXPECT_TRUE(sameRotation(fromEulerDegrees(back), q)) << "came back as " << str(back);
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(back[i], 0.0f);
            // The upper end is excluded on purpose of the range [0, 360): a tiny negative angle
            // plus 360 can round to exactly 360 in float, and that would fail here.
            EXPECT_LT(back[i], 360.0f);
        }
        if (c.canonical) {
            EXPECT_TRUE(near(back, c.euler, 1e-2f));
        }
    }
    EXPECT_TRUE(near(toEulerDegrees(fromEulerDegrees({-30, -45, -60})), {330, 315, 300}, 1e-2f));
}

struct NewParent {
    const char* name;
    // When true, the object moves to the top of the hierarchy and the pose fields below are not
    // used.
    bool topLevel;
    Vec3 position, euler, scale;
};

void PrintTo(const NewParent& p, std::ostream* out) { *out << p.name; }

class ReparentTest : public TransformTest, public ::testing::WithParamInterface<NewParent> {};

// The second parent scales evenly and the third does not, which decides below whether the full
// matrix can be compared.
const NewParent newParents[] = {
    {"ToTopLevel", true, {}, {}, {}},
    {"ToATurnedScaledParent", false, {4, -1, 2}, {0, 120, 15}, {3, 3, 3}},
    {"ToAStretchedParent", false, {0, 5, 0}, {0, 0, 0}, {2, 0.5f, 4}},
};

TEST_P(ReparentTest, SetParentKeepsTheWorldPose)
{
    const NewParent& p = GetParam();
    GameObject& oldParent = world.createObject("Old");
    oldParent.transform().setPosition({1, 2, 3});
    oldParent.transform().setLocalEulerAngles({10, 45, 0});
    oldParent.transform().setLocalScale(Vec3(2.0f));
    GameObject& child = world.createObject("Child", &oldParent);
    child.transform().setLocalPosition({1, 1, 0});
    child.transform().setLocalEulerAngles({0, 30, 0});
    child.transform().setLocalScale({1, 2, 1});
    GameObject* target = nullptr;
    if (!p.topLevel) {
        target = &world.createObject("New");
        target->transform().setPosition(p.position);
        target->transform().setLocalEulerAngles(p.euler);
        target->transform().setLocalScale(p.scale);
    }
    const Vec3 position = child.transform().position();
    const Quat rotation = child.transform().rotation();
    // The old parent scales evenly by 2, so the child's (1, 2, 1) becomes (2, 4, 2) in the world.
    const Vec3 scale = child.transform().lossyScale();
    // A point in front of the child passes through the full matrix, so it also shows shear, which
    // position, rotation and scale do not reveal one by one.
    const Vec3 far = child.transform().transformPoint({0, 0, 1});

    // Without a second argument the world pose is kept, so the local values have to be worked out
    // anew against the new parent.
    child.setParent(target);
    EXPECT_EQ(child.parent(), target);
    // The old parent must drop its entry too, or the child would be listed under two parents.
    EXPECT_EQ(oldParent.childCount(), 0u);
    EXPECT_TRUE(near(child.transform().position(), position));
    EXPECT_TRUE(sameRotation(child.transform().rotation(), rotation));
    EXPECT_TRUE(near(child.transform().lossyScale(), scale));
    // A turned child under a stretched parent would need shear; elsewhere the whole
    // matrix survives.
    if (p.topLevel || (p.scale.x == p.scale.y && p.scale.y == p.scale.z)) {
        EXPECT_TRUE(near(child.transform().transformPoint({0, 0, 1}), far));
    }
}

TEST_P(ReparentTest, SetParentWithoutKeepingThePoseKeepsTheLocalOne)
{
    const NewParent& p = GetParam();
    GameObject& oldParent = world.createObject("Old");
    oldParent.transform().setLocalEulerAngles({10, 45, 0});
    GameObject& child = world.createObject("Child", &oldParent);
    child.transform().setLocalPosition({1, 1, 0});
    child.transform().setLocalEulerAngles({0, 30, 0});
    GameObject* target = p.topLevel ? nullptr : &world.createObject("New");
    if (target) target->transform().setLocalScale(p.scale);

    // With false the local values move over unchanged, so the world pose shifts to whatever the
    // new parent makes of them.
    child.setParent(target, false);
    EXPECT_TRUE(near(child.transform().localPosition(), {1, 1, 0}));
    EXPECT_TRUE(sameRotation(child.transform().localRotation(), fromEulerDegrees({0, 30, 0})));
}

INSTANTIATE_TEST_SUITE_P(, ReparentTest, ::testing::ValuesIn(newParents),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(TransformTest, ParentingUnderItsOwnDescendantIsRefused)
{
    GameObject& top = world.createObject("Top");
    GameObject& middle = world.createObject("Middle", &top);
    GameObject& bottom = world.createObject("Bottom", &middle);
    // Either call would close a loop in the hierarchy, and a walk from Bottom up to the root would
    // not end. The refusal has to leave the links as they were, with Top as the only root.
    top.setParent(&bottom);
    top.setParent(&top);
    EXPECT_EQ(top.parent(), nullptr);
    EXPECT_EQ(bottom.parent(), &middle);
    EXPECT_EQ(world.rootCount(), 1u);
}

TEST_F(TransformTest, ChildWorldPositionGoesThroughParentScaleRotationAndPosition)
{
    // The expected value is parent position + rotation * (scale * local). For scale (1, 2, 3), yaw
    // 90 and local (1, 1, 0), scaling gives (1, 2, 0), the turn makes it (0, 2, -1), and adding
    // (1, 2, 3) gives (1, 4, 2).
    struct Case {
        Vec3 parentScale, parentEuler, local, expected;
    };
    // The parent stands at (1, 2, 3); yaw 90 turns +Z to +X and +X to -Z.
    const Case cases[] = {
        {{2, 2, 2}, {0, 90, 0}, {1, 0, 0}, {1, 2, 1}},
        {{2, 2, 2}, {0, 90, 0}, {0, 0, 1}, {3, 2, 3}},
        {{2, 2, 2}, {0, 90, 0}, {0, 1, 0}, {1, 4, 3}},
        {{1, 2, 3}, {0, 90, 0}, {0, 0, 1}, {4, 2, 3}}, // scaled along its own axes before turning
        {{1, 2, 3}, {0, 90, 0}, {1, 1, 0}, {1, 4, 2}},
        {{1, 1, 1}, {90, 0, 0}, {0, 0, 2}, {1, 0, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "scale " << str(c.parentScale) << " euler " << str(c.parentEuler) << " local " << str(c.local));
        GameObject& parent = world.createObject("Parent");
        parent.transform().setPosition({1, 2, 3});
        parent.transform().setLocalEulerAngles(c.parentEuler);
        parent.transform().setLocalScale(c.parentScale);
        GameObject& child = world.createObject("Child", &parent);
        child.transform().setLocalPosition(c.local);
        EXPECT_TRUE(near(child.transform().position(), c.expected));

        // And back: a world position set on the child lands where asked.
        child.transform().setPosition({-3, 7, 0.5f});
        EXPECT_TRUE(near(child.transform().position(), {-3, 7, 0.5f}));
        // Moving the child leaves the parent alone, so the parent's inverse still takes the
        // expected point back to the local one by undoing position, rotation and scale in that
        // order.
        EXPECT_TRUE(near(parent.transform().inverseTransformPoint(c.expected), c.local));
    }
}

TEST_F(TransformTest, GrandchildPositionComposesTheWholeChain)
{
    GameObject& top = world.createObject("Top");
    top.transform().setLocalScale(Vec3(2.0f));
    GameObject& middle = world.createObject("Middle", &top);
    middle.transform().setLocalPosition({1, 0, 0});
    middle.transform().setLocalEulerAngles({0, 90, 0});
    GameObject& bottom = world.createObject("Bottom", &middle);
    bottom.transform().setLocalPosition({0, 0, 1});
    // Top doubles the local (1, 0, 0) to (2, 0, 0); Middle's own yaw does not move Middle itself.
    EXPECT_TRUE(near(middle.transform().position(), {2, 0, 0}));
    // Middle's yaw turns the local (0, 0, 1) to +X and Top doubles it to (2, 0, 0), which is added
    // to Middle's position: 2 + 2 = 4.
    EXPECT_TRUE(near(bottom.transform().position(), {4, 0, 0}));
    EXPECT_TRUE(near(bottom.transform().forward(), axis::right));
    EXPECT_TRUE(near(bottom.transform().lossyScale(), Vec3(2.0f)));
}

} // namespace
} // namespace cd::enginetest
