/*
 * Drives the animation preview scene through taps and the back key, as a player would, and checks
 * the label, the animator states and the weapons in the characters' hands. SetUp loads the scene
 * and runs one step before a test touches it. What should be shown comes from the
 * previewAnimations table, so the tests follow its order and need it to hold 13 entries.
 */
#include "platform/anim/Animator.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "shell/AnimationPreview.h"
#include "shell/PreviewCharacter.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace cd {
namespace {

using test::GameHarness;

class AnimationPreviewScene : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(game.load("AnimationPreview"), "");
        game.step();
    }
    // Taps the middle of the object's rectangle, turned from canvas to input coordinates, so the
    // press takes the way of a real touch.
    void press(std::string_view path) { game.tap(game.canvasPoint(game.ui().rectOf(game.object(path)).center())); }
    std::string label() const { return game.component<Text>("Canvas/NameBar/Name").text; }
    AnimationPreview& preview() const { return game.component<AnimationPreview>("Preview"); }
    // Every character under the group, as the preview sees them.
    std::vector<GameObject*> characters() const
    {
        std::vector<GameObject*> all;
        GameObject& group = game.object("PlayerGroup");
        for (std::size_t i = 0; i < group.childCount(); ++i) all.push_back(&group.child(i));
        return all;
    }
    bool holds(GameObject& character, const char* weapon) const
    {
        // The shield is looked for in the left hand and any other weapon in the right hand's grip.
        // The child has to exist on every character asked about, as the result is used without a
        // check.
        const std::string hand = std::string(weapon) == "Shield" ? "Body/Torso/ArmL/ForearmL/HandL/" : "Body/Torso/ArmR/ForearmR/HandR/Grip/";
        return character.findChild(hand + weapon)->activeInHierarchy();
    }

    GameHarness game;
};

TEST_F(AnimationPreviewScene, TheButtonsStepThroughThirteenNamedAnimationsAndWrapAround)
{
    // Without this, an empty group would let the loop over the characters pass with nothing
    // checked.
    ASSERT_GE(characters().size(), 2u);
    std::set<std::string> names;
    for (std::size_t i = 0; i < previewAnimations.size(); ++i) {
        const PreviewAnimation& shown = previewAnimations[i];
        EXPECT_EQ(preview().current(), i);
        // rfind from position 0 tests only the start of the label. The two spaces after the name
        // keep a longer name with the same beginning from matching.
        EXPECT_EQ(label().rfind(std::string(shown.name) + "  ", 0), 0u) << label();
        EXPECT_NE(label().find(std::to_string(i + 1) + " / 13"), std::string::npos) << label();
        game.step(2);
        for (GameObject* character : characters()) {
            EXPECT_TRUE(character->getComponent<Animator>()->isInState(shown.state)) << shown.name << " on " << character->name();
            // An entry without a held weapon makes no claim about the hands.
            if (!shown.heldWeapon.empty()) {
                EXPECT_TRUE(holds(*character, std::string(shown.heldWeapon).c_str())) << shown.name;
            }
        }
        names.insert(std::string(shown.name));
        // Pressed at the end of all 13 passes, so the last press is the one that wraps from 12 to
        // 0.
        press("Canvas/NextButton");
    }
    EXPECT_EQ(names.size(), 13u) << "each has a name of its own";
    EXPECT_EQ(preview().current(), 0u) << "Next after the last is the first";
    press("Canvas/PreviousButton");
    EXPECT_EQ(preview().current(), 12u) << "Previous before the first is the last";
    EXPECT_EQ(label().rfind("Death", 0), 0u);
}

TEST_F(AnimationPreviewScene, AThrowLetsGoOfTheWeaponAndComesAgainWithItInHand)
{
    while (previewAnimations[preview().current()].state != "Throw") press("Canvas/NextButton");
    GameObject& character = *characters().front();
    EXPECT_TRUE(holds(character, "Axe"));
    // The times add up from the last press: the weapon is gone at 0.45 s, the character idles at
    // 1.45 s, and at 2.15 s the throw is running again with the axe back in hand.
    game.stepSeconds(0.45f);
    EXPECT_FALSE(holds(character, "Axe")) << "released at the clip's throw event";
    game.stepSeconds(1.0f);
    EXPECT_TRUE(character.getComponent<Animator>()->isInState("Idle")) << "the controller's own way back after a throw";
    game.stepSeconds(0.7f);
    EXPECT_TRUE(holds(character, "Axe"));
    EXPECT_TRUE(character.getComponent<Animator>()->isInState("Throw")) << "played again after its pause";
}

TEST_F(AnimationPreviewScene, TheHomeButtonAndTheBackKeyLeaveForTheMainMenu)
{
    press("Canvas/Back");
    game.step();
    EXPECT_EQ(game.world->activeSceneName(), "MainMenu");

    // The home button has left the scene, so it is loaded afresh for the back key.
    ASSERT_EQ(game.load("AnimationPreview"), "");
    game.step();
    game.input().pressBack();
    game.step(2);
    EXPECT_EQ(game.world->activeSceneName(), "MainMenu");
}

} // namespace
} // namespace cd
