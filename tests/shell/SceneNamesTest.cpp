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

TEST(SceneNames, TheLevelOfASceneIsTheNumberAfterItsFirstFiveCharacters)
{
    const struct {
        const char* scene;
        std::optional<int> level;
    } cases[] = {
        {"Level001", 1},          {"Level010", 10},          {"Level100", 100},         {"Level7", 7},
        {"MainMenu", std::nullopt}, {"Level", std::nullopt}, {"Level01a", std::nullopt}, {"Level-01", std::nullopt},
        {"Level99999999999", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(levelNumberOfScene(c.scene), c.level) << c.scene;
}

} // namespace
} // namespace cd
