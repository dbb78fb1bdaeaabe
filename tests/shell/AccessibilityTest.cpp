/*
 * Turns the accessibility switches on and off and checks what changes on the screen and in the
 * store. The settings panel is tested by pressing its rows, while the other tests mostly call
 * `setAccessibility`, which stores the choice and applies it to the running scene at once. Several
 * tests then load a scene again to show that the stored value is also picked up at a start. Values
 * are measured before a switch is touched, so each check compares with the scene itself and not
 * with fixed numbers.
 */
#include "platform/packages/CameraShaker.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "shell/AccessibilitySwitches.h"
#include "shell/LargerText.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace cd {
namespace {

using test::GameHarness;

class Accessibility : public ::testing::Test {
protected:
    // Taps the middle of the control, so the control has to be laid out already, which is why
    // tests step once after a load.
    void press(std::string_view path) { game.tap(game.canvasPoint(game.ui().rectOf(game.object(path)).center())); }
    // Where a control sits on the canvas now, laid out.
    CanvasRect placed(std::string_view path)
    {
        // A change of layout shows in the rectangles after a frame, so without this step the old
        // place would be read.
        game.step();
        return game.ui().rectOf(game.object(path));
    }
    void loadLevel()
    {
        ASSERT_EQ(game.load("Level001"), "");
        game.step();
    }

    GameHarness game;
};

TEST_F(Accessibility, EachSwitchOfTheSettingsPanelIsStoredUnderItsOwnKeyAndShowsItsMark)
{
    ASSERT_EQ(game.load("Settings"), "");
    game.step();
    press("Canvas/Rows/Accessibility");
    ASSERT_TRUE(game.shown("Canvas/AccessibilityPanel"));
    // Name of the row in the panel, then the key in the store. They differ for the left-handed and
    // colour-blind rows, so one cannot be used for the other.
    const std::pair<const char*, const char*> rows[] = {
        {"LeftHanded", "LeftHandedLayout"}, {"ReducedMotion", "ReducedMotion"}, {"ColourBlind", "ColourBlindMarkers"}, {"LargerText", "LargerText"}};
    // The switches are turned on one after another and stay on. Each later row must still read 0
    // when its turn comes, so a press that set a neighbour's key would be caught.
    for (const auto& [row, key] : rows) {
        const std::string path = std::string("Canvas/AccessibilityPanel/Panel/") + row;
        EXPECT_EQ(game.read(key), 0) << key << ": off on a fresh store";
        EXPECT_FALSE(game.shown(path + "/Box/On")) << key;
        press(path);
        EXPECT_EQ(game.read(key), 1) << key;
        EXPECT_TRUE(game.shown(path + "/Box/On")) << key;
    }
    for (const auto& [row, key] : rows) {
        press(std::string("Canvas/AccessibilityPanel/Panel/") + row);
        EXPECT_EQ(game.read(key), 0) << key << ": a second press turns it off";
    }
    press("Canvas/AccessibilityPanel/Panel/AnimationPreview");
    game.step();
    EXPECT_EQ(game.world->activeSceneName(), "AnimationPreview");
}

TEST_F(Accessibility, LeftHandedMirrorsTheWeaponBarPauseButtonAndCoinsAndPutsThemBack)
{
    loadLevel();
    // Right-handed places, taken before the switch. They are copies, so they do not move with the
    // controls.
    const CanvasRect pause = placed("Canvas/TopBar/PauseButton");
    const CanvasRect axe = placed("Canvas/WeaponBar/AxeButton");
    const CanvasRect coins = placed("Canvas/TopBar/Coins");
    const CanvasRect pad = placed("Canvas/Touchpad");
    const float width = UiSystem::referenceSize.x;
    ASSERT_LT(pause.center().x, width / 2) << "right-handed, the pause button is on the left";

    setAccessibility(*game.world, AccessibilitySwitch::LeftHanded, true);
    for (const auto& [path, before] : {std::pair{"Canvas/TopBar/PauseButton", pause}, std::pair{"Canvas/WeaponBar/AxeButton", axe},
                                       std::pair{"Canvas/TopBar/Coins", coins}, std::pair{"Canvas/Touchpad", pad}}) {
        const CanvasRect now = placed(path);
        // Mirroring turns x into width - x: a control centred 100 from the left edge ends up
        // centred 100 from the right. Height on the screen and width must not change.
        EXPECT_NEAR(now.center().x, width - before.center().x, 0.5f) << path << ": mirrored at once";
        EXPECT_NEAR(now.center().y, before.center().y, 0.5f) << path;
        EXPECT_NEAR(now.size().x, before.size().x, 0.5f) << path;
    }
    setAccessibility(*game.world, AccessibilitySwitch::LeftHanded, false);
    EXPECT_NEAR(placed("Canvas/TopBar/PauseButton").center().x, pause.center().x, 0.5f);

    setAccessibility(*game.world, AccessibilitySwitch::LeftHanded, true);
    // Loads the level with the switch left on, so the mirrored place comes from the store and not
    // from the call above.
    loadLevel();
    EXPECT_NEAR(placed("Canvas/WeaponBar/AxeButton").center().x, width - axe.center().x, 0.5f) << "the next level starts mirrored";
}

TEST_F(Accessibility, LargerTextMakesInterfaceTextOneStepLargerButLeavesHeadings)
{
    ASSERT_EQ(game.load("MainMenu"), "");
    game.step();
    Text& body = game.component<Text>("Canvas/Tagline");
    Text& heading = game.component<Text>("Canvas/Title");
    const float bodySize = body.fontSize, headingSize = heading.fontSize;
    // 80 is the line between the two kinds of text. These two checks make sure that the samples
    // lie on either side of it, or the test would prove nothing.
    ASSERT_LE(bodySize, 80.0f);
    ASSERT_GT(headingSize, 80.0f);
    setAccessibility(*game.world, AccessibilitySwitch::LargerText, true);
    EXPECT_FLOAT_EQ(body.fontSize, bodySize * LargerText::step);
    EXPECT_FLOAT_EQ(heading.fontSize, headingSize);
    setAccessibility(*game.world, AccessibilitySwitch::LargerText, false);
    // Back to the exact size, so turning the switch on and off does not let the text grow or
    // shrink bit by bit.
    EXPECT_FLOAT_EQ(body.fontSize, bodySize);
}

TEST_F(Accessibility, ReducedMotionShakesTheLevelsCameraAtAQuarter)
{
    loadLevel();
    CameraShaker* shaker = CameraShaker::onMainCamera(*game.world);
    ASSERT_NE(shaker, nullptr);
    EXPECT_FLOAT_EQ(shaker->strength, 1.0f);
    setAccessibility(*game.world, AccessibilitySwitch::ReducedMotion, true);
    EXPECT_FLOAT_EQ(shaker->strength, 0.25f);
    // The shaker is looked up again after this, since the earlier pointer belongs to the level
    // that was left.
    loadLevel();
    EXPECT_FLOAT_EQ(CameraShaker::onMainCamera(*game.world)->strength, 0.25f) << "from the store at the level's start";
}

TEST_F(Accessibility, ReducedMotionPutsOutTheFlashOfAnExplosion)
{
    game.addScene("Blast", R"({"objects": [{"template": "TimedBomb", "name": "Bomb"}]})");
    for (const bool reduced : {false, true}) {
        // Written to the store before the load, so the explosion starts with the setting in place.
        // The scene is loaded anew for each case, which gives a bomb that has not gone off.
        game.write("ReducedMotion", reduced ? 1 : 0);
        ASSERT_EQ(game.load("Blast"), "");
        game.step();
        // Switched on by hand, so the test need not wait for the bomb's own timer.
        game.object("Bomb/Explosion").setActive(true);
        game.step();
        EXPECT_EQ(game.shown("Bomb/Explosion/Flash"), !reduced) << (reduced ? "reduced motion" : "full motion");
        EXPECT_TRUE(game.shown("Bomb/Explosion/Fire")) << "the rest of the explosion stays";
    }
}

TEST_F(Accessibility, ColourBlindMarkersMarkTheSelectedWeaponAndNotchTheHealthBars)
{
    loadLevel();
    const std::string selected = "Canvas/WeaponBar/AxeButton/Selected";
    ASSERT_TRUE(game.shown(selected)) << "the first level starts on the axe";
    // Gathered once by name across the whole level. The pointers hold for the rest of the test
    // because no other scene is loaded.
    std::vector<GameObject*> notches;
    game.world->forEachObject([&](GameObject& o) {
        if (o.name() == "Notches") notches.push_back(&o);
    });
    ASSERT_FALSE(notches.empty()) << "every enemy carries a health bar";
    EXPECT_FALSE(game.shown(selected + "/Mark"));

    setAccessibility(*game.world, AccessibilitySwitch::ColourBlindMarkers, true);
    EXPECT_TRUE(game.shown(selected + "/Mark"));
    // Looks at the object's own flag, so a health bar that is itself hidden at the moment does not
    // fail the check.
    for (GameObject* n : notches) EXPECT_TRUE(n->activeSelf());
    EXPECT_FALSE(game.shown("Canvas/WeaponBar/HammerButton/Selected/Mark")) << "only the selected kind is marked";

    setAccessibility(*game.world, AccessibilitySwitch::ColourBlindMarkers, false);
    EXPECT_FALSE(game.shown(selected + "/Mark"));
    // Turning the switch off must clear the notches of each bar gathered above, not just the mark
    // on the weapon.
    for (GameObject* n : notches) EXPECT_FALSE(n->activeSelf());
}

} // namespace
} // namespace cd
