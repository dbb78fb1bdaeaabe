#include "platform/render/Viewport.h"

#include <gtest/gtest.h>

namespace cd {
namespace {

class PointerTranslatorTest : public ::testing::Test {
protected:
    // A landscape window of 960 x 540 points drawn at twice the density, with a game
    // picture of 608 x 1080 pixels from x = 656 and the rest outside it.
    void SetUp() override { pointers.setViewport({656, 0, 608, 1080}, {1920, 1080}, {2, 2}); }
    PointerTranslator pointers;
};

TEST_F(PointerTranslatorTest, TheMouseIsPointerZeroInViewportFractionsFromTheTopLeft)
{
    const auto down = pointers.mouseButton(true, {328, 0}); // left edge of the picture, top
    ASSERT_TRUE(down);
    EXPECT_EQ(down->pointerId, 0);
    EXPECT_EQ(down->type, PointerEvent::Type::Down);
    EXPECT_FLOAT_EQ(down->position.x, 0.0f);
    EXPECT_FLOAT_EQ(down->position.y, 0.0f);
    const auto move = pointers.mouseMove({480, 270}); // window centre is picture centre
    ASSERT_TRUE(move);
    EXPECT_FLOAT_EQ(move->position.x, 0.5f);
    EXPECT_FLOAT_EQ(move->position.y, 0.5f);
    const auto up = pointers.mouseButton(false, {900, 500}); // lifted over the bar: still delivered
    ASSERT_TRUE(up);
    EXPECT_EQ(up->type, PointerEvent::Type::Up);
    EXPECT_GT(up->position.x, 1.0f);
    EXPECT_FALSE(pointers.mouseMove({480, 270})); // no button: no pointer
}

TEST_F(PointerTranslatorTest, PressesOutsideThePictureAreIgnored)
{
    EXPECT_FALSE(pointers.mouseButton(true, {100, 270}));
    EXPECT_FALSE(pointers.mouseButton(false, {100, 270}));
    EXPECT_FALSE(pointers.finger(PointerEvent::Type::Down, 77, {0.95f, 0.5f}));
    EXPECT_FALSE(pointers.finger(PointerEvent::Type::Move, 77, {0.5f, 0.5f}));
}

TEST_F(PointerTranslatorTest, FingersTakeTheSmallestFreeNumberFromOneAndKeepItUntilLifted)
{
    auto down = [&](std::int64_t id) { return pointers.finger(PointerEvent::Type::Down, id, {0.5f, 0.5f})->pointerId; };
    EXPECT_EQ(down(9001), 1);
    EXPECT_EQ(down(-4), 2);
    EXPECT_EQ(down(123456789), 3);
    EXPECT_EQ(pointers.finger(PointerEvent::Type::Move, -4, {0.5f, 0.25f})->pointerId, 2);
    EXPECT_EQ(pointers.finger(PointerEvent::Type::Up, 9001, {0.5f, 0.5f})->pointerId, 1);
    EXPECT_EQ(down(55), 1); // the freed number comes back
    EXPECT_FALSE(pointers.finger(PointerEvent::Type::Up, 9001, {0.5f, 0.5f}));

    const auto cancelled = pointers.cancelAll();
    EXPECT_EQ(cancelled.size(), 3u);
    for (const PointerEvent& e : cancelled) {
        EXPECT_EQ(e.type, PointerEvent::Type::Cancel);
        if (e.pointerId == 2) {
            EXPECT_FLOAT_EQ(e.position.y, 0.25f); // where that finger last was
        }
    }
    EXPECT_EQ(down(1), 1);
}

} // namespace
} // namespace cd
