/*
 * Checks how the chapter overview turns stored progress into what it shows: level counts, star
 * totals, check marks, locks, the completed screen and their wording. "CompletedNumberOfLevels"
 * decides the counts, checks, locks and finished chapters, the "Level" keys hold the stars, and
 * the "Chapter..Completed" keys remember which chapters were already celebrated. The controller
 * reads them when its scene starts, so each test writes the store first, then loads the scene and
 * runs a frame. A chapter is 25 levels long.
 */
#include "support/GameHarness.h"

#include "meta/ChapterController.h"
#include "platform/ui/Text.h"

#include <gtest/gtest.h>

namespace cd::test {
namespace {

// The chapter overview: per chapter a levels label, a stars label, a hidden check mark
// and (chapters 2 to 4) a lock; the hidden chapter-completed screen with its title and
// four hidden icons; the localization object in `language`. The controller's own words
// are authored as "Done" and "Part".
std::string overviewScene(const std::string& language)
{
    std::string objects;
    std::string fields;
    // The loop variable is a std::string and not a const char*, since two character pointers
    // cannot be joined with +.
    for (const std::string k : {"01", "02", "03", "04"}) {
        objects += R"({"name": "Levels)" + k + R"(", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
            {"name": "Stars)" + k + R"(", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
            {"name": "Check)" + k + R"(", "active": false},
            {"name": "Lock)" + k + R"("},)";
        // Each field list ends in a comma, which is valid because "chapterCompletedScreen" follows
        // it in the controller's JSON; the object list likewise runs on into "Completed".
        fields += R"("chapter)" + k + R"(Levels": "Canvas/Levels)" + k + R"(", "chapter)" + k + R"(Stars": "Canvas/Stars)" + k +
                  R"(", "checkMark)" + k + R"(": "Canvas/Check)" + k + R"(", "chapter)" + k + R"(icon": "Canvas/Completed/Icon)" + k + R"(", )";
        // The scene holds a Lock01 as well, but no field points to it, so the controller cannot
        // lift it and it stays shown.
        if (k != "01") fields += R"("chapter)" + k + R"(unlock": "Canvas/Lock)" + k + R"(", )";
    }
    return R"({"objects": [
        {"name": "Localization", "components": [{"type": "Localization", "language": ")" + language + R"("}]},
        {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [)" + objects + R"(
            {"name": "Completed", "active": false, "components": [{"type": "RectTransform"}], "children": [
                {"name": "Title", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
                {"name": "Icon01", "active": false}, {"name": "Icon02", "active": false},
                {"name": "Icon03", "active": false}, {"name": "Icon04", "active": false}]}]},
        {"name": "Overview", "components": [{"type": "ChapterController", )" + fields + R"(
            "chapterCompletedScreen": "Canvas/Completed", "chapterTitle": "Canvas/Completed/Title",
            "localizedCompletedText": "Done", "chapterText": "Part"}]}]})";
}

class ChapterTest : public ::testing::Test {
protected:
    // May be called again within a test: each load builds the screen from its authored state, so
    // what carries over is the store.
    void open(const std::string& language = "English")
    {
        game.addScene("Levels-Chapter-Main", overviewScene(language));
        ASSERT_EQ(game.load("Levels-Chapter-Main"), "");
        game.step();
    }
    // The completed count and the stars are separate values. A second call replaces the count but
    // keeps stars outside its own range, so two calls with the same count can give two chapters
    // different stars.
    void won(int completed, int firstLevel, int lastLevel, int stars)
    {
        game.write("CompletedNumberOfLevels", completed);
        for (int level = firstLevel; level <= lastLevel; ++level) game.write("Level" + std::to_string(level), stars);
    }
    std::string text(const std::string& path) { return game.component<Text>("Canvas/" + path).text; }
    std::string levels(int k) { return text("Levels0" + std::to_string(k)); }
    std::string stars(int k) { return text("Stars0" + std::to_string(k)); }
    bool shown(const std::string& path) { return game.shown("Canvas/" + path); }
    GameHarness game;
};

TEST_F(ChapterTest, AFreshStoreShowsNothingWonEveryLockAndNoCompletedScreen)
{
    open();
    for (int k = 1; k <= 4; ++k) {
        EXPECT_EQ(levels(k), "0/25 Completed") << k;
        EXPECT_EQ(stars(k), "0/75") << k;
        EXPECT_FALSE(shown("Check0" + std::to_string(k))) << k;
        // This includes chapter 1, whose lock object is not bound to the controller.
        EXPECT_TRUE(shown("Lock0" + std::to_string(k))) << k;
    }
    EXPECT_FALSE(shown("Completed"));
    EXPECT_EQ(game.read("Chapter01Completed"), 0);
}

TEST_F(ChapterTest, AFinishedChapterIsCheckedAndLiftsTheNextLockAndAStartedOneCountsItsOwnLevelsAndStars)
{
    // Chapter 1 gets 25 x 3 = 75 stars. The next call gives levels 26 to 30 two each, 10 stars,
    // and 30 won levels leave 30 - 25 = 5 for chapter 2.
    won(30, 1, 25, 3);
    won(30, 26, 30, 2);
    open();
    EXPECT_EQ(stars(1), "75/75");
    EXPECT_EQ(levels(1), "25/25 Completed");
    EXPECT_TRUE(shown("Check01"));
    EXPECT_EQ(stars(2), "10/75");
    EXPECT_EQ(levels(2), "5/25 Completed");
    EXPECT_FALSE(shown("Check02"));
    EXPECT_FALSE(shown("Lock02"));
    EXPECT_TRUE(shown("Lock03"));
    EXPECT_TRUE(shown("Lock04"));
    EXPECT_EQ(game.component<ChapterController>("Overview").totalChapter02Stars, 10);
}

TEST_F(ChapterTest, EachChaptersLevelCountAndLockFollowTheHighestLevelWon)
{
    // A chapter shows the completed count less 25 for each chapter before it, kept between 0 and
    // 25: 49 gives 25, 24, 0 and 0. The next lock is lifted at exactly 25, 50 and 75, so the rows
    // sit on both sides of these limits.
    const struct {
        int completed;
        const char* levels[4];
        bool locks[3]; // chapters 2 to 4 still locked
    } cases[] = {
        {24, {"24/25 Completed", "0/25 Completed", "0/25 Completed", "0/25 Completed"}, {true, true, true}},
        {25, {"25/25 Completed", "0/25 Completed", "0/25 Completed", "0/25 Completed"}, {false, true, true}},
        {26, {"25/25 Completed", "1/25 Completed", "0/25 Completed", "0/25 Completed"}, {false, true, true}},
        {49, {"25/25 Completed", "24/25 Completed", "0/25 Completed", "0/25 Completed"}, {false, true, true}},
        {50, {"25/25 Completed", "25/25 Completed", "0/25 Completed", "0/25 Completed"}, {false, false, true}},
        {74, {"25/25 Completed", "25/25 Completed", "24/25 Completed", "0/25 Completed"}, {false, false, true}},
        {75, {"25/25 Completed", "25/25 Completed", "25/25 Completed", "0/25 Completed"}, {false, false, false}},
        {99, {"25/25 Completed", "25/25 Completed", "25/25 Completed", "24/25 Completed"}, {false, false, false}},
    };
    for (const auto& c : cases) {
        game.write("CompletedNumberOfLevels", c.completed);
        open();
        for (int k = 1; k <= 4; ++k) EXPECT_EQ(levels(k), c.levels[k - 1]) << c.completed << " won, chapter " << k;
        // The array starts at chapter 2, hence the offset of 2, where the level labels use 1.
        for (int k = 2; k <= 4; ++k) EXPECT_EQ(shown("Lock0" + std::to_string(k)), c.locks[k - 2]) << c.completed << " won, chapter " << k;
    }
}

TEST_F(ChapterTest, StarTotalsRunOverTheirChaptersKeysWithTheFirstTakingInLevel0)
{
    // The keys lie on the edges of the chapters: 25 still counts for the first and 26 for the
    // second, 100 for the fourth and 101 for none. The first chapter also takes in "Level0", so it
    // sums 26 keys where the others sum 25.
    const struct {
        const char* key;
        int chapter; // whose total shows the stars; 0 for none
    } cases[] = {{"Level0", 1}, {"Level1", 1}, {"Level25", 1}, {"Level26", 2}, {"Level50", 2}, {"Level51", 3},
                 {"Level75", 3}, {"Level76", 4}, {"Level100", 4}, {"Level101", 0}};
    for (const auto& c : cases) {
        // Each key gets a game with an empty store, or the stars of the earlier rows would add to
        // the totals.
        GameHarness one;
        one.write(c.key, 2);
        one.addScene("Levels-Chapter-Main", overviewScene("English"));
        ASSERT_EQ(one.load("Levels-Chapter-Main"), "");
        one.step();
        for (int k = 1; k <= 4; ++k)
            EXPECT_EQ(one.component<Text>("Canvas/Stars0" + std::to_string(k)).text, k == c.chapter ? "2/75" : "0/75") << c.key << ", chapter " << k;
    }
}

TEST_F(ChapterTest, StoredStarValuesAreAddedAsTheyAreEvenPastSeventyFive)
{
    // Values are neither raised to 0 nor cut off: 7 + (-1) = 6 for chapter 1, and 25 levels with 4
    // each make 100 for chapter 2, above the 75 in its label.
    game.write("Level1", 7);
    game.write("Level2", -1);
    // The completed count is 0 here, so the stars are summed even for levels that do not count as
    // won.
    won(0, 26, 50, 4);
    open();
    EXPECT_EQ(stars(1), "6/75");
    EXPECT_EQ(stars(2), "100/75");
}

TEST_F(ChapterTest, TheCompletedScreenCelebratesAFinishedChapterOnceInTheGamesLife)
{
    game.write("CompletedNumberOfLevels", 25);
    open();
    EXPECT_TRUE(shown("Completed"));
    EXPECT_TRUE(shown("Completed/Icon01"));
    EXPECT_FALSE(shown("Completed/Icon02"));
    EXPECT_EQ(text("Completed/Title"), "Chapter 1");
    // Showing the screen also writes this key, and the key is what keeps the screen hidden when
    // the overview is opened again below.
    EXPECT_EQ(game.read("Chapter01Completed"), 1);

    open();
    EXPECT_FALSE(shown("Completed"));
    EXPECT_FALSE(shown("Completed/Icon01"));
    EXPECT_TRUE(shown("Check01")) << "the check mark stays";
    // The store outlasts the restart, so the chapter still counts as celebrated.
    game.restartGame();
    open();
    EXPECT_FALSE(shown("Completed")) << "not after a restart of the game either";
}

TEST_F(ChapterTest, ChaptersFirstSeenFinishedTogetherAllShowTheirIconsAndTheTitleNamesTheHighest)
{
    // All four chapters are finished and none is celebrated yet. Each shows its own icon and marks
    // its own key, but they share one title, which ends up naming the last of them.
    game.write("CompletedNumberOfLevels", 100);
    open();
    for (const char* icon : {"Completed/Icon01", "Completed/Icon02", "Completed/Icon03", "Completed/Icon04"}) EXPECT_TRUE(shown(icon)) << icon;
    EXPECT_EQ(text("Completed/Title"), "Chapter 4");
    for (const char* key : {"Chapter01Completed", "Chapter02Completed", "Chapter03Completed", "Chapter04Completed"}) EXPECT_EQ(game.read(key), 1) << key;
}

TEST_F(ChapterTest, OnlyTheChaptersNotYetCelebratedShowTheirIcons)
{
    // 60 levels finish chapters 1 and 2 and leave 10 in chapter 3. Chapter 1 is marked beforehand,
    // so the screen opens for chapter 2 alone.
    game.write("CompletedNumberOfLevels", 60);
    game.write("Chapter01Completed", 1);
    open();
    EXPECT_TRUE(shown("Completed"));
    EXPECT_FALSE(shown("Completed/Icon01"));
    EXPECT_TRUE(shown("Completed/Icon02"));
    EXPECT_EQ(text("Completed/Title"), "Chapter 2");
}

TEST_F(ChapterTest, TheWordsFollowTheCurrentLanguageAndStayAsAuthoredForAnyOther)
{
    // At 60 won, chapter 3 shows 60 - 50 = 10, and chapter 2 is the highest one finished, so it
    // gives the title. Language names must match exactly: "english" and "Brasil" are not known,
    // and the authored words "Done" and "Part" stay.
    const struct {
        const char* language;
        const char* chapterThree; // levels label at 60 won
        const char* title;        // chapter 2 first seen finished
    } cases[] = {
        {"English", "10/25 Completed", "Chapter 2"},     {"Turkish", "10/25 Tamamlandı", "Bölüm 2"},
        {"German", "10/25 Abgeschlossen", "Kapitel 2"},  {"Italian", "10/25 Completato", "Capitolo 2"},
        {"Spanish", "10/25 Terminado", "Capítulo 2"},    {"French", "10/25 Complété", "Chapitre 2"},
        {"Portuguese", "10/25 Concluído", "Capítulo 2"}, {"Brasil", "10/25 Done", "Part 2"},
        {"english", "10/25 Done", "Part 2"},
    };
    for (const auto& c : cases) {
        // The title is filled in when a finished chapter is first seen, so each language needs a
        // store in which none has been celebrated.
        GameHarness one;
        one.write("CompletedNumberOfLevels", 60);
        one.addScene("Levels-Chapter-Main", overviewScene(c.language));
        ASSERT_EQ(one.load("Levels-Chapter-Main"), "");
        one.step();
        EXPECT_EQ(one.component<Text>("Canvas/Levels03").text, c.chapterThree) << c.language;
        EXPECT_EQ(one.component<Text>("Canvas/Completed/Title").text, c.title) << c.language;
    }
}

} // namespace
} // namespace cd::test
