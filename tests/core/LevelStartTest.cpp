#include "LevelFixture.h"

#include "core/LevelName.h"

namespace cd::test {
namespace {

TEST(LevelName, TheLevelNumberIsTheDigitsAfterLevel)
{
    const std::pair<const char*, std::optional<int>> cases[] = {
        {"Level003", 3},          {"Level100", 100},        {"Level010", 10},         {"Level7", 7},
        {"Level", std::nullopt},  {"Level0x3", std::nullopt}, {"Level-3", std::nullopt}, {"Level 3", std::nullopt},
        {"level003", std::nullopt}, {"MainMenu", std::nullopt}, {"Level99999999999", std::nullopt}, {"", std::nullopt},
    };
    for (const auto& [name, number] : cases) EXPECT_EQ(levelNumberOfScene(name), number) << name;
}

TEST_F(LevelTest, StartTakesTheSceneNameLevelNumberAndActiveEnemies)
{
    loadLevel({.axe = 1, .enemies = 3}, "Level042");
    EXPECT_EQ(manager().nameOfLevel, "Level042");
    EXPECT_EQ(manager().numberOfLevel, 42);
    EXPECT_EQ(manager().numberOfEnemies, 3); // the inactive one is not counted
    EXPECT_TRUE(game.log.lines().empty()) << game.log.lines().front();
}

} // namespace
} // namespace cd::test
