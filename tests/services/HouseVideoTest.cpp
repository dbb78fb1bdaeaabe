/*
 * Plays the house video through the advertising SDK over a small scene and checks what the
 * listener is told and what the film does to that scene. Each test loads the scene, lets the
 * placement load, shows the film and then moves the clock by hand, so the seconds in the steps
 * decide where in the film a check falls. While the film runs it holds time, sound, camera and
 * presses; closing it must hand them back. The fixture finds the provider and the SDK in the
 * loaded scene, so nothing on `ads` may be used before `load()`.
 */
#include "platform/render/Camera.h"
#include "platform/sound/AudioSource.h"
#include "services/RewardedVideoFixture.h"

#include <gtest/gtest.h>

namespace cd::test {
namespace {

// A small scene held under the film: a camera, a looping sound, a button over the whole
// screen, and a back key that stops the sound.
const char* heldScene = R"({"objects": [
  {"template": "Advertising"},
  {"name": "Main Camera", "components": [{"type": "Camera"}]},
  {"name": "Music", "components": [{"type": "AudioSource", "clip": "InGameMusic", "loop": true, "playOnAwake": true}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "BackButtonBinding", "onBack": [{"target": "Music", "operation": "Stop"}]}],
   "children": [
    {"name": "Corner", "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
      {"type": "Image"}, {"type": "Button"}]}]}
]})";

class HouseVideoTest : public ::testing::Test {
protected:
    // The scene must be up before `ads` is touched, because the fixture looks its components up by
    // name at each call. The forcing and the listener are both in place before `initialize`, so
    // the first reports are neither unforced nor missed.
    void load(HouseVideoForcing forced = HouseVideoForcing::None)
    {
        game.addScene("Held", heldScene);
        ASSERT_EQ(game.load("Held"), "");
        ads.provider().forced = forced;
        ads.sdk().addListener(listener);
        ads.sdk().initialize("3951627", false);
        game.step();
    }
    // The extra frame is part of showing: the tests look for the film, or for the reports of its
    // failure, right after this returns.
    void show()
    {
        ads.sdk().show("rewardedVideo");
        game.step();
    }

    // Declared first because `ads` is built on a reference to it.
    GameHarness game;
    RewardedVideoFixture ads{game};
    RecordingListener listener;
};

TEST_F(HouseVideoTest, APlacementIsReadyOnlyAfterItsLoadAndAgainAfterEachShow)
{
    load();
    EXPECT_FALSE(ads.sdk().isReady("rewardedVideo"));
    // Stops 0.2 s short of the load time; the 0.3 s further down passes it by about 0.1 s, so the
    // two checks close in on the moment from both sides.
    game.stepSeconds(ads.provider().loadSeconds - 0.2f);
    EXPECT_FALSE(ads.sdk().isReady("rewardedVideo"));
    EXPECT_TRUE(listener.reports.empty());
    game.stepSeconds(0.3f);
    EXPECT_TRUE(ads.sdk().isReady("rewardedVideo"));
    EXPECT_FALSE(ads.sdk().isReady("interstitial"));
    EXPECT_EQ(listener.reports, std::vector<std::string>{"ready rewardedVideo"});

    show();
    EXPECT_FALSE(ads.sdk().isReady("rewardedVideo"));
    ads.watchToTheEnd();
    EXPECT_FALSE(ads.sdk().isReady("rewardedVideo"));
    ads.waitUntilLoaded();
    EXPECT_TRUE(ads.sdk().isReady("rewardedVideo"));
    // The list has gathered since `load()`, so comparing the whole of it also proves the order and
    // that no second "ready" came while the film played.
    EXPECT_EQ(listener.reports, (std::vector<std::string>{"ready rewardedVideo", "started rewardedVideo",
                                                          "finished rewardedVideo finished", "ready rewardedVideo"}));
}

TEST_F(HouseVideoTest, TheFilmHoldsTheSceneCountsDownAndGivesItBackWhenWatchedToTheEnd)
{
    load();
    ads.waitUntilLoaded();
    // Kept from before the film, since `Camera::main` gives the film's own camera while it plays.
    // The same pointer then shows that the scene's camera came back.
    const Camera* sceneCamera = &game.component<Camera>("Main Camera");
    show();

    ASSERT_TRUE(ads.filmShown());
    EXPECT_EQ(game.world->time().timeScale(), 0.0f);
    EXPECT_TRUE(game.audio->paused());
    EXPECT_FALSE(sceneCamera->enabled());
    EXPECT_EQ(Camera::main(*game.world), &game.component<Camera>("Advertising/HouseVideoFilm/FilmCamera"));
    EXPECT_EQ(ads.countdown(), "12");

    // The camera flies round the arena while the seconds run down.
    const Vec3 cameraFrom = game.object("Advertising/HouseVideoFilm/FilmCamera").transform().position();
    // The film runs on although the time scale is 0, so it does not follow scaled time. From 12,
    // 6.5 s leave 5.5, shown as 6.
    game.stepSeconds(6.5f);
    EXPECT_EQ(ads.countdown(), "6");
    EXPECT_GT(glm::distance(game.object("Advertising/HouseVideoFilm/FilmCamera").transform().position(), cameraFrom), 3.0f);

    // 6.5 + 5.6 = 12.1 s, just past the film's twelve.
    game.stepSeconds(5.6f);
    EXPECT_FALSE(ads.filmShown());
    EXPECT_EQ(listener.reports.back(), "finished rewardedVideo finished");
    EXPECT_EQ(game.world->time().timeScale(), 1.0f);
    EXPECT_FALSE(game.audio->paused());
    EXPECT_TRUE(sceneCamera->enabled());
    EXPECT_EQ(Camera::main(*game.world), sceneCamera);
    // The film counts as over at once, but its objects are looked for one frame later; the lookup
    // throws when there is no such object.
    game.step();
    EXPECT_THROW(game.object("Advertising/HouseVideoFilm"), std::runtime_error);
}

TEST_F(HouseVideoTest, PressesGoToTheFilmAndItsCloseButtonSkipsIt)
{
    load();
    ads.waitUntilLoaded();
    show();
    game.stepSeconds(3.0f);
    // The scene's Corner button covers the whole canvas, so without the film's blocker this point
    // would hit it, as the last check confirms.
    const Vec2 middle = game.canvasPoint({540, 960});
    EXPECT_EQ(game.ui().hitTest(middle).object, &game.object("Advertising/HouseVideoFilm/Canvas/Blocker"));
    ads.pressOnFilm("TitleCard");
    EXPECT_TRUE(ads.filmShown());
    ads.pressOnFilm("CloseButton");
    EXPECT_FALSE(ads.filmShown());
    EXPECT_EQ(listener.reports.back(), "finished rewardedVideo skipped");
    EXPECT_EQ(game.world->time().timeScale(), 1.0f);
    // With the film gone the scene beneath takes presses again.
    EXPECT_EQ(game.ui().hitTest(middle).object, &game.object("Canvas/Corner"));
}

TEST_F(HouseVideoTest, TheBackKeyClosesTheFilmAndReachesNothingBeneathIt)
{
    load();
    ads.waitUntilLoaded();
    show();
    // The scene binds the same key to stopping the music. Music still playing shows that the press
    // went to the film alone.
    game.input().pressBack();
    game.step(2);
    EXPECT_FALSE(ads.filmShown());
    EXPECT_EQ(listener.reports.back(), "finished rewardedVideo skipped");
    EXPECT_TRUE(game.component<AudioSource>("Music").isPlaying());

    // Proves the binding does work, without which the check above would pass for the wrong reason.
    game.input().pressBack();
    game.step();
    EXPECT_FALSE(game.component<AudioSource>("Music").isPlaying()) << "without the film the scene has the key again";
}

TEST_F(HouseVideoTest, AWindowOutOfFocusHoldsTheFilmWhereItIs)
{
    load();
    ads.waitUntilLoaded();
    show();
    game.stepSeconds(2.5f);
    EXPECT_EQ(ads.countdown(), "10");
    game.world->setApplicationFocused(false);
    // Longer than the whole film, so a clock that ran on without focus would have ended it.
    // Afterwards 2.5 + 9.6 = 12.1 s have been watched, which ends the film only if it went on from
    // where it stood.
    game.stepSeconds(20.0f);
    EXPECT_TRUE(ads.filmShown());
    EXPECT_EQ(ads.countdown(), "10");
    game.world->setApplicationFocused(true);
    game.stepSeconds(9.6f);
    EXPECT_EQ(listener.reports.back(), "finished rewardedVideo finished");
}

TEST_F(HouseVideoTest, TheSettingForcesAPlacementNeverReadyOrAFilmThatFailsWithItsReason)
{
    load(HouseVideoForcing::NotReady);
    game.stepSeconds(5.0f);
    EXPECT_FALSE(ads.sdk().isReady("rewardedVideo"));
    // Showing a placement that is not ready still ends in a "finished ... failed" report after the
    // error, so a caller waiting for the end is not left hanging.
    show();
    EXPECT_FALSE(ads.filmShown());
    EXPECT_EQ(listener.reports, (std::vector<std::string>{"error Advertising: placement \"rewardedVideo\" is not ready",
                                                          "finished rewardedVideo failed"}));

    // The forcing is read live: the placement turns ready with no further wait.
    ads.provider().forced = HouseVideoForcing::Failure;
    EXPECT_TRUE(ads.sdk().isReady("rewardedVideo"));
    // Reports from the change of setting get two frames to arrive and are then dropped, so the
    // list below starts at the show.
    game.step(2);
    listener.reports.clear();
    show();
    EXPECT_FALSE(ads.filmShown());
    EXPECT_EQ(game.world->time().timeScale(), 1.0f);
    EXPECT_EQ(listener.reports, (std::vector<std::string>{"error HouseVideo: the film failed to play (forced by the setting)",
                                                          "finished rewardedVideo failed"}));
}

} // namespace
} // namespace cd::test
