/*
 * Presses a button that carries its target scene's name itself, and expects one frame to be enough
 * to get there, with no transition wait and no click.
 */
#include "NavigationFixture.h"

namespace cd::test {
namespace {

TEST_F(NavigationTest, APlainSceneButtonLoadsItsSceneAtOnceWithoutTransitionSoundOrEnergy)
{
    addLandingScenes({"Credits"});
    loadScene("Options",
              navigationScene(R"({"name": "Back", "components": [{"type": "GotoSceneButtonController", "GotoSceneName": "Credits"}]})"));
    press("Back", "OnButtonPressed");
    EXPECT_FALSE(transitionFired());
    game.step();
    EXPECT_EQ(scene(), "Credits");
    EXPECT_EQ(clicks(), 0);
}

} // namespace
} // namespace cd::test
