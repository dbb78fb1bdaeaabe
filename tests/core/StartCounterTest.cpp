/*
 * Checks that the count-in animation waits until StartGameCounter is invoked and then plays, and
 * that the component finds the level manager by itself or logs that it is absent. Both tests use
 * one small scene, built with or without the manager.
 */
#include "core/StartCounter.h"

#include "core/GameManager.h"
#include "platform/anim/Animator.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

namespace cd::test {
namespace {

// The comma belongs to the optional manager object, so the JSON is valid in both forms.
std::string levelWithCountIn(bool withLevelManager)
{
    return std::string(R"({"objects": [)") + (withLevelManager ? R"({"name": "GameManager", "components": [{"type": "GameManager"}]},)" : "") +
           R"({"name": "Canvas", "children": [{"name": "CountIn", "components": [{"type": "Animator", "controller": "CountIn"}]}]},
              {"name": "Starter", "components": [{"type": "StartCounter", "Counter": "Canvas/CountIn", "anim": "Canvas/CountIn"}]}]})";
}

TEST(StartCounter, StartGameCounterStartsTheCountInWithGameStarting)
{
    GameHarness game;
    game.addScene("Level001", levelWithCountIn(true));
    ASSERT_EQ(game.load("Level001"), "");
    // Three frames pass and the animator still waits, so the count-in does not start on its own.
    game.step(3);
    auto& counter = game.component<StartCounter>("Starter");
    auto& anim = game.component<Animator>("Canvas/CountIn");
    // The scene text sets only Counter and anim; this reference must come from the component's own
    // search for "GameManager".
    EXPECT_EQ(counter.gameManager.get(), &game.component<GameManager>("GameManager"));
    EXPECT_EQ(anim.currentStateName(), "Waiting");

    ASSERT_TRUE(invokeOperation(game.object("Starter"), "StartGameCounter")); // as its control does
    game.step();
    EXPECT_EQ(anim.currentStateName(), "Counting");
}

TEST(StartCounter, ALevelWithoutItsLevelManagerIsLoggedByName)
{
    GameHarness game;
    game.addScene("Level001", levelWithCountIn(false));
    ASSERT_EQ(game.load("Level001"), "");
    game.step();
    EXPECT_TRUE(game.log.contains("StartCounter on \"Starter\": no active object \"GameManager\" in the scene"));
}

} // namespace
} // namespace cd::test
