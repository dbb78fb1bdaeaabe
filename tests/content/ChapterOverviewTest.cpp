/*
 * Checks the chapter overview: the progress on each card, the locks, and the popup that celebrates
 * a finished chapter. Each test writes progress to the store and opens the scene, which works out
 * its cards and popup from what is stored. A key for each chapter records that its popup has been
 * shown, so the order of opening the scene and changing the progress matters.
 */
#include "MenuScenes.h"

#include "platform/ui/Text.h"

namespace cd::test {
namespace {

class ChapterOverviewTest : public MenuScenesTest {
protected:
    std::string text(const std::string& path) const { return game.component<Text>(path).text; }
    // The zero is fixed in the path, so this serves single-digit chapters only.
    std::string card(int chapter) const { return "Canvas/Chapters/Chapter0" + std::to_string(chapter); }
};

TEST_F(ChapterOverviewTest, AFreshGameShowsEveryChapterUnwonAndTheLaterOnesLocked)
{
    open("Levels-Chapter-Main");
    for (int k = 1; k <= 4; ++k) {
        EXPECT_EQ(text(card(k) + "/Progress/Levels"), "0/25 Completed") << k;
        EXPECT_EQ(text(card(k) + "/Progress/Stars"), "0/75") << k;
        EXPECT_FALSE(game.shown(card(k) + "/CheckMark")) << k;
        // The first chapter is left out because it has no chapter before it to wait for.
        if (k > 1) {
            EXPECT_TRUE(game.shown(card(k) + "/Lock")) << k;
        }
    }
    EXPECT_FALSE(game.shown("Canvas/ChapterCompleted"));
}

TEST_F(ChapterOverviewTest, AFinishedChapterIsCelebratedOnceAndOpensTheNext)
{
    // Levels 1 to 25 have no pair and count three stars each, giving 75. Levels 26 to 30 have two
    // each, so the second chapter shows 5 levels and 10 stars.
    won(30, {{26, 2}, {27, 2}, {28, 2}, {29, 2}, {30, 2}});
    game.write("Coins", 40);
    open("Levels-Chapter-Main");
    EXPECT_EQ(text(card(1) + "/Progress/Levels"), "25/25 Completed");
    EXPECT_EQ(text(card(1) + "/Progress/Stars"), "75/75");
    EXPECT_TRUE(game.shown(card(1) + "/CheckMark"));
    EXPECT_EQ(text(card(2) + "/Progress/Levels"), "5/25 Completed");
    EXPECT_EQ(text(card(2) + "/Progress/Stars"), "10/75");
    EXPECT_FALSE(game.shown(card(2) + "/Lock"));
    EXPECT_TRUE(game.shown(card(3) + "/Lock"));
    EXPECT_TRUE(game.shown(card(4) + "/Lock"));

    ASSERT_TRUE(game.shown("Canvas/ChapterCompleted"));
    EXPECT_EQ(text("Canvas/ChapterCompleted/Panel/Ribbon/Title"), "Chapter 1");
    EXPECT_TRUE(game.shown("Canvas/ChapterCompleted/Panel/Icons/Chapter01"));
    EXPECT_FALSE(game.shown("Canvas/ChapterCompleted/Panel/Icons/Chapter02"));
    // Written behind the open screen's back, so the count can only become 55 if closing the popup
    // reads the store again.
    game.write("Coins", 55); // banked elsewhere while the screen was up
    press("Canvas/ChapterCompleted/Panel/Continue");
    EXPECT_FALSE(game.shown("Canvas/ChapterCompleted"));
    EXPECT_EQ(clicks(), 1);
    EXPECT_EQ(text("Canvas/TopBar/Coins/Count"), "55") << "closing a menu popup refreshes the coins";

    open("Levels-Chapter-Main");
    EXPECT_FALSE(game.shown("Canvas/ChapterCompleted")) << "the screen shows once";
}

TEST_F(ChapterOverviewTest, EachLaterChapterIsCelebratedOnceWhenFinishedAndOnlyThen)
{
    for (int chapter = 2; chapter <= 4; ++chapter) {
        const std::string key = "Chapter0" + std::to_string(chapter) + "Completed";
        const std::string icon = "Canvas/ChapterCompleted/Panel/Icons/Chapter0" + std::to_string(chapter);
        // Gives 49, 74 and 99 wins, so the chapter under test lacks just its last level.
        won(25 * chapter - 1); // one level short
        open("Levels-Chapter-Main");
        EXPECT_FALSE(game.shown(icon)) << chapter;
        EXPECT_EQ(game.read(key), 0) << chapter;
        // On the first pass chapter 1 is finished but not yet celebrated, so its popup may be up.
        // It is closed here to leave the next opening free for the chapter under test.
        if (game.shown("Canvas/ChapterCompleted")) press("Canvas/ChapterCompleted/Panel/Continue");

        won(25 * chapter);
        open("Levels-Chapter-Main");
        ASSERT_TRUE(game.shown("Canvas/ChapterCompleted")) << chapter;
        EXPECT_TRUE(game.shown(icon)) << chapter;
        EXPECT_EQ(text("Canvas/ChapterCompleted/Panel/Ribbon/Title"), "Chapter " + std::to_string(chapter));
        EXPECT_EQ(game.read(key), 1) << chapter;
        EXPECT_TRUE(game.shown(card(chapter) + "/CheckMark")) << chapter;

        open("Levels-Chapter-Main");
        EXPECT_FALSE(game.shown("Canvas/ChapterCompleted")) << chapter << ": the screen shows once";
    }
}

TEST_F(ChapterOverviewTest, ALockedChaptersCardTakesNoPress)
{
    // 49 wins leave the second chapter one level short, which keeps the third locked.
    won(49);
    // Marks the first chapter as celebrated already, so its popup does not come up over the cards
    // and take the press in place of the lock.
    game.write("Chapter01Completed", 1);
    open("Levels-Chapter-Main");
    press(card(3));
    // A scene change can come some time after a press, so the check waits before it concludes that
    // nothing happened.
    game.stepSeconds(0.5f);
    EXPECT_EQ(scene(), "Levels-Chapter-Main") << "the lock takes the press";
    EXPECT_EQ(clicks(), 0);
}

} // namespace
} // namespace cd::test
