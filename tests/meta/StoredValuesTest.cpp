/*
 * Writes integers straight into the store under two keys and checks what the readers make of them:
 * coins below 0 read as 0, and a completed count is held to 0..100. One test runs a table of
 * values, each in a new harness; the other follows a negative count on into the level markers.
 */
#include "meta/StoredValues.h"

#include "meta/LevelProgress.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

namespace cd::test {
namespace {

TEST(StoredValues, ValuesTheGameCannotHaveWrittenReadAsTheNearestSoundOneAndAreLoggedOnce)
{
    const struct {
        const char* key;
        int stored;
        int read;
    } cases[] = {
        {"Coins", -1, 0},
        {"Coins", std::numeric_limits<int>::min(), 0},
        {"Coins", 0, 0},
        {"Coins", std::numeric_limits<int>::max(), std::numeric_limits<int>::max()},
        {"CompletedNumberOfLevels", -3, 0},
        {"CompletedNumberOfLevels", 100, 100},
        {"CompletedNumberOfLevels", 250, 100},
    };
    for (const auto& c : cases) {
        GameHarness game;
        game.write(c.key, c.stored);
        const bool coins = std::string(c.key) == "Coins";
        // Three reads of one value, so that the count below shows repeated reads adding no further
        // lines.
        for (int i = 0; i < 3; ++i) EXPECT_EQ(coins ? storedCoins(*game.world) : storedCompletedLevels(*game.world), c.read) << c.key << " " << c.stored;
        const auto lines = game.log.lines();
        const auto logged = std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(c.key) != std::string::npos; });
        // 250 reads as 100 and is logged once; 100 reads as itself and is not logged.
        EXPECT_EQ(logged, c.read == c.stored ? 0 : 1) << c.key << " " << c.stored;
        EXPECT_EQ(game.read(c.key), c.stored) << "the store keeps what it holds";
    }
}

TEST(StoredValues, ACompletedCountBelowZeroLeavesLevelOneOpen)
{
    GameHarness game;
    game.write("CompletedNumberOfLevels", -7);
    EXPECT_EQ(markerStateOf(*game.store, 1), MarkerState::Next);
    EXPECT_EQ(markerStateOf(*game.store, 2), MarkerState::Locked);
}

} // namespace
} // namespace cd::test
