/*
 * Checks that a level number becomes a scene name padded with zeros, on both sides of each change
 * in digit count.
 */
#include "shell/SceneNames.h"

#include <gtest/gtest.h>

namespace cd {
namespace {

TEST(SceneNames, ALevelSceneIsLevelAndTheNumberPaddedToThreeDigits)
{
    const struct {
        int level;
        const char* name;
    } cases[] = {{1, "Level001"}, {9, "Level009"}, {10, "Level010"}, {99, "Level099"}, {100, "Level100"}, {101, "Level101"}};
    for (const auto& c : cases) EXPECT_EQ(levelSceneName(c.level), c.name);
}

} // namespace
} // namespace cd
