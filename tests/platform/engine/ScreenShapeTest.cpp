/*
 * Checks how a screen size and safe insets are parsed from text, when insets take too much of the
 * screen, and how a shape turns into a safe area in fractions. Both parsers return an empty
 * optional for text they refuse, while insetsProblem returns an empty string when nothing is
 * wrong.
 */
#include "platform/engine/ScreenShape.h"

#include <gtest/gtest.h>

namespace cd {
namespace {

TEST(ScreenShapeTest, ReadsASizeAndRefusesWhatIsNotOneOrOutOfRange)
{
    struct Case {
        const char* text;
        int width, height; // 0: refused
    };
    // Both ends of the range are accepted, 64 and 8192, and their neighbours 63 and 8193 are
    // refused.
    for (const Case c : {Case{"450x1000", 450, 1000}, Case{"64x8192", 64, 8192}, Case{"960x540", 960, 540}, Case{"63x100", 0, 0},
                         Case{"100x8193", 0, 0}, Case{"450", 0, 0}, Case{"450x", 0, 0}, Case{"x1000", 0, 0}, Case{"-450x1000", 0, 0},
                         Case{"450X1000", 0, 0}, Case{"450x1000x2", 0, 0}, Case{" 450x1000", 0, 0}, Case{"99999999999x1", 0, 0},
                         Case{"", 0, 0}}) {
        const auto shape = parseScreenSize(c.text);
        // Width 0 marks a refused case; a mismatch ends the test here, before an empty optional
        // could be read.
        ASSERT_EQ(shape.has_value(), c.width > 0) << c.text;
        if (!shape) continue;
        EXPECT_EQ(shape->width, c.width) << c.text;
        EXPECT_EQ(shape->height, c.height) << c.text;
        EXPECT_EQ(shape->insets, SafeInsets{}) << c.text;
    }
}

TEST(ScreenShapeTest, ReadsFourInsetsTopRightBottomLeftAndRefusesAnythingElse)
{
    EXPECT_EQ(parseSafeInsets("132,0,102.5,0"), (SafeInsets{132.0f, 0.0f, 102.5f, 0.0f}));
    EXPECT_EQ(parseSafeInsets("0,0,0,0"), SafeInsets{});
    for (const char* bad : {"1,2,3", "1,2,3,4,5", "1,2,3,4,", ",1,2,3", "-1,0,0,0", "1e3,0,0,0", "nan,0,0,0", "a,b,c,d", "1..2,0,0,0", ".,0,0,0",
                            "", "1, 2,3,4"})
        EXPECT_FALSE(parseSafeInsets(bad).has_value()) << bad;
}

TEST(ScreenShapeTest, InsetsThatLeaveLessThanHalfTheScreenAreAProblem)
{
    EXPECT_EQ(insetsProblem({141, 0, 102, 0}, 1170, 2532), "");
    // 300 + 200 takes 500 of 1000, so leaving exactly half is already a problem.
    EXPECT_NE(insetsProblem({300, 0, 200, 0}, 450, 1000).find("height 1000"), std::string::npos);
    EXPECT_NE(insetsProblem({0, 240, 0, 240}, 960, 540).find("width 960"), std::string::npos);
}

TEST(ScreenShapeTest, TheSafeAreaIsTheScreenLessItsInsetsInFractions)
{
    // y runs down from the top: min.y = 200 / 2000 and max.y = 1 - 100 / 2000, while max.x = 1 -
    // 50 / 1000.
    const ScreenArea area = ScreenShape{1000, 2000, {200, 50, 100, 0}}.safeArea();
    EXPECT_FLOAT_EQ(area.min.x, 0.0f);
    EXPECT_FLOAT_EQ(area.min.y, 0.1f);
    EXPECT_FLOAT_EQ(area.max.x, 0.95f);
    EXPECT_FLOAT_EQ(area.max.y, 0.95f);
    const ScreenArea none = ScreenShape{}.safeArea();
    EXPECT_EQ(none.min, Vec2(0.0f));
    EXPECT_EQ(none.max, Vec2(1.0f));
}

} // namespace
} // namespace cd
