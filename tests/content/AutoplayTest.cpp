/*
 * Exercises the automatic player from its text options up to whole levels. The parsing tests feed
 * strings to parseLevelRange and parseSkills, and one test checks the averages in LevelRates. The
 * others load a level into a GameHarness, build an AutoPlayer on its world, input and interface,
 * and alternate beforeFrame with step until the outcome is finished or the frame budget runs out.
 * Small arenas assembled from JSON force one decision each, and the weapons left at the end show
 * which choice the bot made.
 */
#include "app/AutoPlayer.h"
#include "app/Autoplay.h"
#include "core/GameManager.h"
#include "core/PlayerWeapons.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <vector>

namespace cd::test {
namespace {

// A refused text is checked only by its return value, so the zeros in those rows are filler. The
// rows cover a reversed range, level zero, a missing end, letters, trailing characters and empty
// text.
TEST(Autoplay, ReadsALevelOrARangeAndRefusesAnythingElse)
{
    struct Case {
        const char* text;
        bool ok;
        int first, last;
    };
    for (const Case& c : {Case{"7", true, 7, 7}, Case{"1-25", true, 1, 25}, Case{"3-3", true, 3, 3}, Case{"25-1", false, 0, 0},
                          Case{"0", false, 0, 0}, Case{"1-", false, 0, 0}, Case{"a-b", false, 0, 0}, Case{"1-25x", false, 0, 0},
                          Case{"", false, 0, 0}}) {
        int first = 0, last = 0;
        EXPECT_EQ(parseLevelRange(c.text, first, last), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(std::pair(first, last), std::pair(c.first, c.last)) << c.text;
        }
    }
}

// The bot plays through the same input a finger uses: it has to start the level from
// the dialog, aim with drags on the touchpad and lift, and nothing else moves the game.
TEST(Autoplay, TheBotWinsALevelThroughTheTouchInputAlone)
{
    // With four axes and a three-star mark of three, the checks below leave room for misses: the
    // bot may spend up to three axes and still pass.
    GameHarness game;
    game.addScene("Level042", R"({"include": "LevelBase", "objects": [
        {"name": "Ground", "tag": "Ground", "position": [0, 0, 8],
         "components": [{"type": "BoxCollider", "size": [30, 0.2, 30], "center": [0, -0.1, 0]}]},
        {"template": "Goblin", "name": "Near", "position": [-2, 0, 7], "rotation": [0, 180, 0]},
        {"template": "Goblin", "name": "Far", "position": [3, 0, 13], "rotation": [0, 180, 0]},
        {"name": "GameManager", "components": [{"type": "GameManager", "twoStars": 1, "threeStars": 3},
                                                {"type": "PlayerWeapons", "axe": 4}]}]})");
    ASSERT_EQ(game.load("Level042"), "");
    // The bot takes the world by reference, so it is built after the load and must not outlive the
    // harness.
    AutoPlayer bot(*game.world, game.input(), game.ui());
    // The budget counts sixty frames to a second, here thirty seconds, so a bot that gets stuck
    // fails the checks instead of hanging the test.
    for (int frame = 0; frame < 60 * 30 && !bot.outcome().finished; ++frame) {
        bot.beforeFrame();
        game.step();
    }
    EXPECT_TRUE(bot.outcome().won);
    EXPECT_EQ(game.component<GameManager>("GameManager").numberOfEnemies, 0);
    // The store key carries the plain number, Level42, while the scene name is padded to Level042.
    EXPECT_EQ(game.read("Level42"), bot.outcome().stars);
    EXPECT_GE(bot.outcome().weaponsLeft, 1);
}

// Lets the bot play what is loaded until the level ends or the time is up.
LevelOutcome play(GameHarness& game, float seconds = 40.0f)
{
    // Running out of time is no error here: the outcome is returned as it stands, and callers
    // notice through won. The default of 40 seconds gives 2400 frames.
    AutoPlayer bot(*game.world, game.input(), game.ui());
    for (int frame = 0; frame < int(seconds * 60.0f) && !bot.outcome().finished; ++frame) {
        bot.beforeFrame();
        game.step();
    }
    return bot.outcome();
}

// A small arena with `objects` and a stock, in the shared base.
std::string arena(const std::string& objects, const std::string& stock)
{
    // Both arguments are spliced in between fixed commas and brackets. Each must be non-empty JSON
    // without a comma at its end: objects is a list of scene objects, stock the remaining fields
    // of PlayerWeapons.
    return R"({"include": "LevelBase", "objects": [
        {"name": "Ground", "tag": "Ground", "position": [0, 0, 8],
         "components": [{"type": "BoxCollider", "size": [30, 0.2, 30], "center": [0, -0.1, 0]}]},
        )" + objects + R"(,
        {"name": "GameManager", "components": [{"type": "GameManager", "twoStars": 1, "threeStars": 1},
                                                {"type": "PlayerWeapons", )" + stock + "}]}]}";
}

TEST(Autoplay, TheBotWinsTheFirstLevelWithThreeStars)
{
    GameHarness game;
    ASSERT_EQ(game.load("Level001"), "");
    const LevelOutcome outcome = play(game);
    EXPECT_TRUE(outcome.won);
    EXPECT_EQ(outcome.stars, 3);
}

// The hammer's announcement is drawn over the intro: the bot closes it first, then starts.
TEST(Autoplay, TheBotClosesAnAnnouncementDrawnOverTheIntroAndThenStarts)
{
    GameHarness game;
    ASSERT_EQ(game.load("Level003"), "");
    EXPECT_TRUE(play(game).won);
    // The stored key shows that the announcement really came up, so the win was not reached
    // without it.
    EXPECT_EQ(game.read("AnnouncedHammer"), 1);
}

// The mace is the whole stock, so nothing can be thrown. The runner starts at depth 12 and has to
// come to the player, and the count of zero at the end shows that the single mace was spent.
TEST(Autoplay, TheBotSwingsTheMaceAtARunnerOnceItComesWithinReach)
{
    GameHarness game;
    game.addScene("Level042", arena(R"({"template": "Goblin", "name": "Runner", "position": [0.5, 0, 12], "rotation": [0, 180, 0],
        "components": [{"type": "EnemyController", "patrolling": true, "runsToPlayer": true, "speed": 2}]})",
                                    R"("meleeWeapon": 1)"));
    ASSERT_EQ(game.load("Level042"), "");
    const LevelOutcome outcome = play(game);
    EXPECT_TRUE(outcome.won);
    EXPECT_EQ(outcome.weaponsLeft, 0);
}

// A hammer thrown into the pair would set off the mine behind them; axes do not.
TEST(Autoplay, TheBotKeepsTheHammerAwayFromAMine)
{
    GameHarness game;
    game.addScene("Level042", arena(R"({"template": "Goblin", "name": "Left", "position": [-0.6, 0, 9], "rotation": [0, 180, 0]},
        {"template": "Goblin", "name": "Right", "position": [0.6, 0, 9.2], "rotation": [0, 180, 0]},
        {"template": "TrapBomb", "name": "Mine", "position": [0.1, 0, 10.9]})",
                                    R"("axe": 2, "hammer": 1)"));
    ASSERT_EQ(game.load("Level042"), "");
    EXPECT_TRUE(play(game).won);
    // Winning is not enough, since a lucky hammer throw could win too. The hammer must still be in
    // stock, which leaves the two axes to deal with the two goblins.
    EXPECT_EQ(game.component<PlayerWeapons>("GameManager").hammer, 1);
}

// One brute beside a powder keg: the keg's fire takes all three of its hit points.
TEST(Autoplay, TheBotBlowsAKegThatTakesMoreThanOneThrowsWorth)
{
    GameHarness game;
    game.addScene("Level042", arena(R"({"template": "OrcBrute", "name": "Brute", "position": [1.2, 0, 10], "rotation": [0, 180, 0]},
        {"template": "ExplosiveCrate", "name": "Keg", "position": [-0.4, 0, 10]})",
                                    R"("axe": 3)"));
    ASSERT_EQ(game.load("Level042"), "");
    const LevelOutcome outcome = play(game);
    EXPECT_TRUE(outcome.won);
    // Three axes less one thrown at the keg leaves two. Wearing the brute down directly, at one
    // hit point an axe, would leave none.
    EXPECT_EQ(outcome.weaponsLeft, 2);
}

// Names are matched with their case, and a list ending in a comma is refused as a whole.
TEST(Autoplay, ReadsASkillAListOfSkillsOrAllAndRefusesAnythingElse)
{
    const struct {
        const char* text;
        std::vector<std::string> names; // empty: refused
    } cases[] = {{"expert", {"expert"}},
                 {"novice,expert", {"novice", "expert"}},
                 {"all", {"novice", "average", "expert"}},
                 {"pro", {}},
                 {"novice,", {}},
                 {"", {}},
                 {"Average", {}}};
    for (const auto& c : cases) {
        std::vector<NamedSkill> skills;
        EXPECT_EQ(parseSkills(c.text, skills), !c.names.empty()) << c.text;
        std::vector<std::string> names;
        for (const NamedSkill& s : skills) names.push_back(s.name);
        // On refusal this also demands an empty list: "novice," must not leave the novice behind,
        // although that part alone is valid.
        EXPECT_EQ(names, c.names) << c.text;
    }
}

TEST(Autoplay, RatesCountWinsAndThreeStarsOverEveryTryAndWeaponsLeftOverTheWonOnes)
{
    LevelRates rates;
    const auto run = [](bool won, int stars, int left, double seconds) {
        LevelRun r;
        r.loaded = true;
        // The values are filled in by position: finished, won, stars, weapons left, died.
        // Reordering the fields of LevelOutcome would silently change what this builds.
        r.outcome = {true, won, stars, left, !won};
        r.gameSeconds = seconds;
        return r;
    };
    for (const LevelRun& r : {run(true, 3, 4, 10), run(true, 2, 2, 12), run(false, 0, 5, 8), run(true, 3, 3, 10)}) rates.add(r);
    EXPECT_EQ(rates.tries, 4);
    EXPECT_EQ(rates.won, 3);
    EXPECT_EQ(rates.threeStars, 2);
    EXPECT_EQ(rates.bestStars, 3);
    EXPECT_EQ(rates.died, 1);
    // The won tries left 4, 2 and 3, so the mean is 9 / 3 = 3. Counting the lost try's 5 as well
    // would give 14 / 4 = 3.5.
    EXPECT_DOUBLE_EQ(rates.weaponsLeft, 3.0) << "a lost try's weapons are not counted as spare";
    // Time is averaged over every try, the lost one included: (10 + 12 + 8 + 10) / 4 = 10.
    EXPECT_DOUBLE_EQ(rates.gameSeconds, 10.0);
}

// Far goblins that stand still: the expert spends one axe each on every seed; a novice
// misses some and plays differently from one seed to the next.
TEST(Autoplay, ALowerSkillMissesFarTargetsAndItsMistakesFollowTheSeed)
{
    const std::string level = arena(R"({"template": "Goblin", "name": "A", "position": [-2.5, 0, 14], "rotation": [0, 180, 0]},
        {"template": "Goblin", "name": "B", "position": [0.5, 0, 14.5], "rotation": [0, 180, 0]},
        {"template": "Goblin", "name": "C", "position": [3, 0, 13.5], "rotation": [0, 180, 0]})",
                                    R"("axe": 12)");
    // Each call plays in a harness of its own, so no stored progress passes between games and only
    // skill and seed differ. A failed load throws, because the ASSERT macros cannot be used in a
    // function that returns a value.
    const auto playAt = [&](const char* skill, std::uint64_t seed) {
        GameHarness game;
        game.addScene("Level042", level);
        if (!game.load("Level042").empty()) throw std::runtime_error("Level042 did not load");
        AutoPlayer bot(*game.world, game.input(), game.ui(), *BotSkill::named(skill), seed);
        for (int frame = 0; frame < 60 * 60 && !bot.outcome().finished; ++frame) {
            bot.beforeFrame();
            game.step();
        }
        return bot.outcome();
    };
    std::set<int> noviceLeft;
    for (std::uint64_t seed = 1; seed <= 4; ++seed) {
        const LevelOutcome expert = playAt("expert", seed);
        EXPECT_TRUE(expert.won) << seed;
        // Twelve axes less one for each of the three goblins leaves nine, which is also the most a
        // novice can keep.
        EXPECT_EQ(expert.weaponsLeft, 9) << seed;
        const LevelOutcome novice = playAt("novice", seed);
        EXPECT_LE(novice.weaponsLeft, 9) << seed;
        noviceLeft.insert(novice.weaponsLeft);
        EXPECT_EQ(playAt("novice", seed).weaponsLeft, novice.weaponsLeft) << "seed " << seed << " plays the same twice";
    }
    // The set is ordered, so its first element is the novice's worst game. One miss over the four
    // seeds is enough, and the next check needs only two different results among them.
    EXPECT_LT(*noviceLeft.begin(), 9) << "the novice missed at least once";
    EXPECT_GT(noviceLeft.size(), 1u) << "the seeds gave different games";
}

} // namespace
} // namespace cd::test
