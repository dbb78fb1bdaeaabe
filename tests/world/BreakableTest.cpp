/*
 * Follows a breakable prop from the contact, trigger or tap that breaks it to the timed removal of
 * its remains. The fixture loads the prop into a level and lets it settle; tests then break it
 * through real physics and touch input, or by raising the contact event or calling triggerBreak
 * directly. Breaking replaces the intact model with a copy of a fragments template, after which
 * separate delays decide when the pieces lose their colliders, turn kinematic and disappear.
 * Lookups go by name, so the names in the scene text and in the checks must agree.
 */
#include "world/WorldFixture.h"

#include "platform/render/Camera.h"
#include "world/BreakableObject.h"

#include <gtest/gtest.h>

#include <vector>

namespace cd::test {
namespace {

// The box is 0.6 * 1.5 = 0.9 tall, so a centre at 0.5 puts its underside 0.05 above y 0 and the
// prop drops slightly when the scene starts.
constexpr Vec3 propAt{0.0f, 0.5f, 3.0f};

// A breakable prop "Vase" resting on the ground, with its break sound, the intact model
// "object" and one more child; `fields` adds BreakableObject fields.
std::string prop(const std::string& fields)
{
    // The break sound borrows the "Hammer" clip, which is why the tests count plays("Hammer").
    // `fields` is passed without a leading comma; one is added only when there is something to
    // add, as a trailing comma would not be valid JSON.
    return R"({ "name": "Vase", "position": )" + vec(propAt) + R"(, "scale": [1.5, 1.5, 1.5],
        "components": [ { "type": "Rigidbody" }, { "type": "BoxCollider", "size": [0.6, 0.6, 0.6] },
                        { "type": "AudioSource", "clip": "Hammer" },
                        { "type": "BreakableObject", "fragments": "Fragments", "breakParticles": "BreakParticles")" +
           (fields.empty() ? "" : ", " + fields) + R"( } ],
        "children": [ { "name": "object" }, { "name": "Sticker" } ] })";
}

class BreakableTest : public WorldTest {
protected:
    // `more` holds further scene objects, also without a leading comma. The three frames let the
    // prop come to rest before a test touches it.
    void loadProp(const std::string& fields = "", const std::string& more = "")
    {
        loadLevel(prop(fields) + (more.empty() ? "" : "," + more));
        game.step(3);
    }
    BreakableObject& vase() const { return game.component<BreakableObject>("Vase"); }
    // The existence check has to come first, because looking up a component on a missing object
    // throws. A prop already removed therefore counts as not broken.
    bool broken() const { return exists("Vase") && vase().broken; }
    // Pieces are numbered from 1. The lookup throws once the fragments are gone, so callers must
    // know they still exist.
    GameObject& piece(int n) const { return game.object("Fragments/fragments/Piece" + std::to_string(n)); }
    // Raises the event without physics, so that tag and speed are exactly those of the case.
    void contact(std::string_view tag, float speed) { ComponentEvents::contactEnter(vase(), ContactInfo{nullptr, nullptr, tag, speed}); }
};

struct ContactCase {
    const char* name;
    const char* tag;
    float speed;
    const char* fields;
    bool breaks;
};

class PropContact : public BreakableTest, public ::testing::WithParamInterface<ContactCase> {};

TEST_P(PropContact, AContactBreaksThePropAboveItsDurabilityOrWhenAnEnemyBumpsIt)
{
    loadProp(GetParam().fields);
    // No frame is stepped before the checks: the break and the loss of the model must happen
    // within the contact call.
    contact(GetParam().tag, GetParam().speed);
    EXPECT_EQ(broken(), GetParam().breaks);
    EXPECT_EQ(exists("object"), !GetParam().breaks);
}

// The default durability is 5 and the comparison is strict: 5.0 holds and 5.01 breaks. The tag
// "Enemy" skips the comparison, so 0.5 is enough.
INSTANTIATE_TEST_SUITE_P(World, PropContact,
                         ::testing::Values(ContactCase{"SlowerThanDurability", "Untagged", 4.0f, "", false},
                                           ContactCase{"ExactlyTheDurability", "Weapon", 5.0f, "", false},
                                           ContactCase{"JustAboveTheDurability", "Untagged", 5.01f, "", true},
                                           ContactCase{"AThrownWeapon", "Weapon", 26.0f, "", true},
                                           ContactCase{"AnEnemyAtWalkingPace", "Enemy", 0.5f, "", true},
                                           ContactCase{"TheGroundHardButBelowAHigherDurability", "Ground", 9.0f, R"("durability": 10)", false}),
                         CaseName());

struct TriggerCase {
    const char* name;
    const char* tag;
    bool breaks;
};

class PropTrigger : public BreakableTest, public ::testing::WithParamInterface<TriggerCase> {};

TEST_P(PropTrigger, AWeaponOrFrostVolumeEnteringThePropBreaksIt)
{
    // The volume sits at the prop's own position in every case, leaving the tag as the only
    // difference.
    loadProp("", poke("Volume", GetParam().tag, propAt, true));
    touchWith("Volume");
    EXPECT_EQ(broken(), GetParam().breaks);
}

// An enemy breaks the prop by contact but not as a trigger, so the two sets of accepted tags must
// stay separate.
INSTANTIATE_TEST_SUITE_P(World, PropTrigger,
                         ::testing::Values(TriggerCase{"Weapon", "Weapon", true}, TriggerCase{"Freeze", "Freeze", true},
                                           TriggerCase{"Fire", "Fire", false}, TriggerCase{"Enemy", "Enemy", false}),
                         CaseName());

TEST_F(BreakableTest, AnAxeAtLaunchSpeedBreaksAPropOfDefaultDurability)
{
    loadProp();
    game.object("AimPosition").transform().setPosition(propAt);
    // Spawn and aim point share the height 0.5, so the axe flies level along z and has half a
    // second to cover just under 6 units.
    spawn("Axe", {0, 0.5f, -3});
    game.stepSeconds(0.5f);
    EXPECT_TRUE(broken());
}

TEST_F(BreakableTest, BreakingSwapsTheModelForBurstingPiecesAndPlaysTheBreakSound)
{
    loadProp();
    // Read after settling, since the fragments must appear where the prop really rests and not at
    // propAt.
    const Vec3 restingAt = game.object("Vase").transform().position();
    vase().triggerBreak();
    EXPECT_TRUE(vase().broken);
    EXPECT_FALSE(exists("object"));
    EXPECT_EQ(game.object("Vase").getComponent<Collider>(), nullptr);
    EXPECT_EQ(game.object("Vase").getComponent<Rigidbody>(), nullptr);
    // The prop object itself outlives the break, so its other children have to be hidden rather
    // than left hanging in place.
    EXPECT_FALSE(game.shown("Vase/Sticker"));
    EXPECT_EQ(plays("Hammer"), 1);
    EXPECT_EQ(countNamed("BreakParticles"), 1);

    // The copy is a root object named "Fragments"; its child "fragments", in lower case, holds the
    // pieces. The copy takes over the prop's position and its scale of 1.5.
    GameObject& copy = game.object("Fragments");
    EXPECT_EQ(vase().fragmentd.get(), &copy);
    EXPECT_EQ(vase().frags.get(), copy.findChild("fragments"));
    EXPECT_EQ(copy.transform().position(), restingAt);
    EXPECT_EQ(copy.transform().localScale(), Vec3(1.5f));

    std::vector<Vec3> before;
    for (int n = 1; n <= 3; ++n) before.push_back(piece(n).transform().position());
    game.step(3);
    // Each piece must have moved by itself, so one that stays put fails with its number. Pieces
    // count from 1 and the vector from 0, hence n - 1.
    for (int n = 1; n <= 3; ++n) EXPECT_GT(glm::length(piece(n).transform().position() - before[std::size_t(n - 1)]), 0.01f) << n;

    game.stepSeconds(0.55f);
    EXPECT_EQ(countNamed("BreakParticles"), 0); // gone after the effect's half second
}

TEST_F(BreakableTest, ABrokenPropBreaksNoMore)
{
    loadProp();
    vase().triggerBreak();
    vase().triggerBreak();
    // An enemy contact breaks an intact prop even far below its durability, so only the broken
    // state can stop a second copy and a second sound here.
    contact("Enemy", 0.0f);
    game.step();
    EXPECT_EQ(countNamed("Fragments"), 1);
    EXPECT_EQ(plays("Hammer"), 1);
}

// What the scene holds some time after the break: -1 where it does not matter.
struct Snapshot {
    double secondsAfterBreak;
    // 1 means present or set, 0 absent or cleared. The last two values read piece 1, so they must
    // be -1 in a snapshot where the fragments are gone.
    int prop, fragments, piecesCollide, piecesKinematic;
};

struct RemovalCase {
    const char* name;
    const char* fields;
    std::vector<Snapshot> snapshots;
};

class PropRemoval : public BreakableTest, public ::testing::WithParamInterface<RemovalCase> {};

TEST_P(PropRemoval, ThePiecesLoseTheirCollidersFreezeAndGoWithThePropOnTime)
{
    loadProp(GetParam().fields);
    // Taken in the same frame as the break, so the offsets count from the break itself. Time only
    // moves forward in the loop, so each case must list its snapshots in rising order.
    const double breakTime = game.world->time().time();
    vase().triggerBreak();
    for (const Snapshot& s : GetParam().snapshots) {
        while (game.world->time().time() < breakTime + s.secondsAfterBreak - 1e-4) game.step();
        const std::string when = std::to_string(s.secondsAfterBreak) + " s after the break";
        if (s.prop >= 0) {
            EXPECT_EQ(exists("Vase"), s.prop == 1) << when;
        }
        if (s.fragments >= 0) {
            EXPECT_EQ(exists("Fragments"), s.fragments == 1) << when;
        }
        if (s.piecesCollide >= 0) {
            EXPECT_EQ(piece(1).getComponent<Collider>()->enabled(), s.piecesCollide == 1) << when;
        }
        if (s.piecesKinematic >= 0) {
            EXPECT_EQ(piece(1).getComponent<Rigidbody>()->isKinematic(), s.piecesKinematic == 1) << when;
        }
    }
}

// Snapshots sit 0.05 s, three frames, either side of a deadline. By default the colliders go at 1
// s, and prop and pieces at 2 s. With waitForDestroy 0 the prop alone goes at 1 s and the pieces
// stay. In the third case that happens before the 1.5 s and 3 s delays run out, so at 4 s the
// pieces still collide and still move: the pending steps ended with the prop. A
// waitForRemoveCollider of 0 means the colliders are kept, not removed at once.
INSTANTIATE_TEST_SUITE_P(
    World, PropRemoval,
    ::testing::Values(
        RemovalCase{"Defaults", "", {{0.95, 1, 1, 1, 0}, {1.05, 1, 1, 0, 0}, {1.95, 1, 1, 0, 0}, {2.05, 0, 0, -1, -1}}},
        RemovalCase{"NoDestroyDelayLeavesThePiecesBehind",
                    R"("waitForDestroy": 0, "waitForRemoveCollider": 0.5)",
                    {{0.45, 1, 1, 1, 0}, {0.55, 1, 1, 0, 0}, {0.95, 1, 1, 0, 0}, {1.05, 0, 1, 0, 0}, {5.0, 0, 1, 0, 0}}},
        RemovalCase{"RoutinesStillPendingEndWithTheProp", R"("waitForDestroy": 0, "waitForRemoveCollider": 1.5, "waitForRemoveRigid": 3)",
                    {{1.05, 0, 1, 1, 0}, {4.0, 0, 1, 1, 0}}},
        RemovalCase{"FreezeBeforeRemoval", R"("waitForRemoveRigid": 0.5, "waitForDestroy": 3)",
                    {{0.45, 1, 1, 1, 0}, {0.55, 1, 1, 1, 1}, {2.95, 1, 1, 0, 1}, {3.05, 0, 0, -1, -1}}},
        RemovalCase{"NoColliderRemoval", R"("waitForRemoveCollider": 0, "waitForDestroy": 3)", {{2.5, 1, 1, 1, 0}}}),
    CaseName());

TEST_F(BreakableTest, WithoutFragmentsThePropSaysSoAndStillGoes)
{
    loadLevel(R"({ "name": "Vase", "components": [ { "type": "BoxCollider" }, { "type": "BreakableObject" } ] })");
    game.step();
    vase().triggerBreak();
    EXPECT_TRUE(game.log.contains("BreakableObject on \"Vase\": \"fragments\" is not set"));
    // Just past the default removal time of 2 s, which applies even when there are no pieces to
    // remove.
    game.stepSeconds(2.1f);
    EXPECT_FALSE(exists("Vase"));
}

class PropTap : public BreakableTest {
protected:
    // Drops the depth; x and y are the viewport units that tap() takes.
    Vec2 onScreen(Vec3 point) const
    {
        const Vec3 p = Camera::main(*game.world)->worldToViewportPoint(point);
        return {p.x, p.y};
    }
    // Passed to loadProp as an extra object, since the prop relies on a separate TapGesture in the
    // scene to learn of taps.
    static constexpr const char* taps = R"({ "name": "Taps", "components": [ { "type": "TapGesture" } ] })";
};

TEST_F(PropTap, ATapBreaksThePropOnlyWhenItIsSetToBreakOnATap)
{
    loadProp(R"("mouseClickDestroy": true)", taps);
    // A tap 2 units to the side misses the box, whose half width is 0.45. It shows that the prop
    // reacts to taps on itself and not to every tap.
    game.tap(onScreen(propAt + Vec3(2.0f, 0.0f, 0.0f)));
    EXPECT_FALSE(broken());
    game.tap(onScreen(propAt));
    EXPECT_TRUE(broken());
}

TEST_F(PropTap, AnyOtherPropIgnoresTaps)
{
    loadProp("", taps);
    game.tap(onScreen(propAt));
    // The gesture is present here, so what keeps the prop whole is mouseClickDestroy being off by
    // default.
    EXPECT_FALSE(broken());
}

TEST_F(PropTap, BreakingOnATapNeedsATapGestureInTheScene)
{
    loadProp(R"("mouseClickDestroy": true)");
    EXPECT_TRUE(game.log.contains("BreakableObject on \"Vase\": mouseClickDestroy is set but the scene has no TapGesture"));
}

} // namespace
} // namespace cd::test
