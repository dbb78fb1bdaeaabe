/*
 * Checks where a chapter's level panel is scrolled to when it opens. The scene holds a scroll area
 * and a selector carrying chapter flags; the stored number of wins and the first flag set decide
 * the vertical position. Positions run from 1 at the start of a chapter to 0 at its end, in steps
 * of five levels.
 */
#include "support/GameHarness.h"

#include "platform/ui/ScrollRect.h"

#include <gtest/gtest.h>

namespace cd::test {
namespace {

// A chapter panel authored scrolled part way, with these chapter flags set.
std::string chapterMap(const std::string& flags)
{
    // The flags are spliced in after the last field, so a non-empty text must start with a comma.
    // The authored position 0.6, 0.3 matches none of the expected results, so an untouched panel
    // cannot pass for a scrolled one.
    return R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Scroll", "components": [{"type": "RectTransform", "sizeDelta": [600, 800]},
            {"type": "ScrollRect", "normalizedPosition": [0.6, 0.3], "inertia": false}]},
        {"name": "Selector", "components": [{"type": "LevelSelector", "myScrollRect": "Canvas/Scroll", "myPosition": [5, 5])" +
           flags + "}]}]}]}";
}

TEST(LevelSelector, ThePanelScrollsByFivesOfTheChapterSoTheNextLevelIsInView)
{
    // The rows fit chapters of 25 levels, so chapter02 counts from 25. With 44 wins that is 19
    // into the chapter, in its fourth group of five, giving 0.25; 45 wins give 0. Fewer wins than
    // the chapter's start stay at 1, and more than its end stay at 0.
    const struct {
        const char* flags;
        int completed;
        float vertical;
    } cases[] = {
        {R"(, "chapter01": true)", 0, 1.0f},    {R"(, "chapter01": true)", 4, 1.0f},   {R"(, "chapter01": true)", 5, 0.751f},
        {R"(, "chapter01": true)", 12, 0.5f},   {R"(, "chapter01": true)", 15, 0.25f}, {R"(, "chapter01": true)", 20, 0.0f},
        {R"(, "chapter01": true)", 100, 0.0f},  {R"(, "chapter02": true)", 0, 1.0f},   {R"(, "chapter02": true)", 29, 1.0f},
        {R"(, "chapter02": true)", 30, 0.751f}, {R"(, "chapter02": true)", 44, 0.25f}, {R"(, "chapter02": true)", 45, 0.0f},
        {R"(, "chapter03": true)", 54, 1.0f},   {R"(, "chapter03": true)", 55, 0.751f}, {R"(, "chapter03": true)", 64, 0.5f},
        {R"(, "chapter03": true)", 100, 0.0f},  {R"(, "chapter04": true)", 79, 1.0f},  {R"(, "chapter04": true)", 80, 0.751f},
        {R"(, "chapter04": true)", 94, 0.25f},  {R"(, "chapter04": true)", 95, 0.0f},
        // The first flag set counts.
        {R"(, "chapter02": true, "chapter04": true)", 30, 0.751f},
    };
    for (const auto& c : cases) {
        GameHarness game;
        game.write("CompletedNumberOfLevels", c.completed);
        game.addScene("Chapter", chapterMap(c.flags));
        ASSERT_EQ(game.load("Chapter"), "");
        game.step();
        const Vec2 at = game.component<ScrollRect>("Canvas/Scroll").normalizedPosition;
        // The horizontal part must have gone from 0.6 to 0 as well, and the match is exact, so
        // 0.751 is not rounded to 0.75.
        EXPECT_EQ(at, Vec2(0.0f, c.vertical)) << c.flags << " with " << c.completed << " won";
    }
}

// Both axes keep their authored values, so without a flag the selector does not even reset the
// horizontal part.
TEST(LevelSelector, WithNoChapterFlagThePanelStaysWhereItWasAuthored)
{
    GameHarness game;
    game.addScene("Chapter", chapterMap(""));
    ASSERT_EQ(game.load("Chapter"), "");
    game.step();
    EXPECT_EQ(game.component<ScrollRect>("Canvas/Scroll").normalizedPosition, Vec2(0.6f, 0.3f));
}

} // namespace
} // namespace cd::test
