/*
 * Pins down what Random promises: equal seeds replay equal sequences, integer ranges exclude their
 * upper end, float ranges can return both ends, and empty or reversed ranges give back the first
 * argument. The sequence tests compare vectors gathered by draws, while the range tests call the
 * generator directly. Fixed seeds keep the outcome repeatable from run to run.
 */
#include "EngineFixture.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <set>
#include <vector>

namespace cd::enginetest {
namespace {

// Interleaves three kinds of draw, so a comparison also notices when one kind uses up a different
// amount of generator state. The result holds 3 * count values; the integers, at most 999, convert
// to float exactly.
std::vector<float> draws(Random& random, int count)
{
    std::vector<float> values;
    for (int i = 0; i < count; ++i) {
        values.push_back(float(random.range(0, 1000)));
        values.push_back(random.range(-2.0f, 5.0f));
        values.push_back(random.value());
    }
    return values;
}

TEST(RandomTest, SameSeedRepeatsTheSequence)
{
    Random a(42);
    Random b(42);
    EXPECT_EQ(draws(a, 100), draws(b, 100));

    Random c(43);
    Random d(42);
    EXPECT_NE(draws(c, 100), draws(d, 100));

    // Reseeding starts over.
    Random e(7);
    const std::vector<float> first = draws(e, 50);
    e.seed(7);
    EXPECT_EQ(draws(e, 50), first);
}

TEST(RandomTest, WorldSeedMakesRunsRepeatable)
{
    MemoryStore store;
    Log log;
    log.setEchoToStderr(false);
    World one(log, store, 99);
    World two(log, store, 99);
    EXPECT_EQ(draws(one.random(), 50), draws(two.random(), 50));
}

TEST(RandomTest, IntRangeIsHalfOpen)
{
    struct Case {
        int min, max;
    };
    // The last two cases sit at the limits of int, where the arithmetic inside range could
    // overflow; their width is still only 3.
    const Case cases[] = {{0, 2}, {-3, 3}, {10, 11}, {-7, -4}, {INT_MAX - 3, INT_MAX}, {INT_MIN, INT_MIN + 3}};
    Random random(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "[" << c.min << ", " << c.max << ")");
        std::set<int> seen;
        for (int i = 0; i < 2000; ++i) {
            const int v = random.range(c.min, c.max);
            ASSERT_GE(v, c.min);
            ASSERT_LT(v, c.max);
            seen.insert(v);
        }
        // For {-3, 3} this asks for 6 distinct values, -3 to 2. With 2000 draws over so few
        // values, a missing one means bias rather than bad luck.
        EXPECT_EQ(seen.size(), std::size_t(c.max - c.min)) << "some values never came up";
    }

    // The widest range still stays inside.
    for (int i = 0; i < 1000; ++i) ASSERT_LT(random.range(INT_MIN, INT_MAX), INT_MAX);
}

TEST(RandomTest, FloatRangeIsClosed)
{
    Random random(2);
    // One step of float between the ends: both must come up, nothing else.
    const float low = 1.0f;
    const float high = std::nextafter(1.0f, 2.0f);
    int lows = 0, highs = 0;
    for (int i = 0; i < 1000; ++i) {
        const float v = random.range(low, high);
        ASSERT_TRUE(v == low || v == high) << v;
        (v == low ? lows : highs) += 1;
    }
    EXPECT_GT(lows, 0);
    EXPECT_GT(highs, 0);

    // A wide range stays inside and spreads across it.
    float smallest = 1e9f, largest = -1e9f;
    for (int i = 0; i < 10000; ++i) {
        const float v = random.range(-5.0f, 3.0f);
        ASSERT_GE(v, -5.0f);
        ASSERT_LE(v, 3.0f);
        smallest = std::min(smallest, v);
        largest = std::max(largest, v);
        const float u = random.value();
        ASSERT_GE(u, 0.0f);
        ASSERT_LE(u, 1.0f);
    }
    // The range is 8 wide, so a margin of 0.1 covers 1/80 of it, about 125 of 10000 even draws.
    EXPECT_LT(smallest, -4.9f);
    EXPECT_GT(largest, 2.9f);
}

TEST(RandomTest, EmptyRangesGiveTheirMinimum)
{
    Random random(3);
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(random.range(5, 5), 5);
        // Reversed bounds count as empty, and the first argument comes back even though it is the
        // larger one.
        EXPECT_EQ(random.range(5, 2), 5);
        EXPECT_EQ(random.range(INT_MAX, INT_MIN), INT_MAX);
        EXPECT_EQ(random.range(2.5f, 2.5f), 2.5f);
        EXPECT_EQ(random.range(2.5f, -1.0f), 2.5f);
    }
}

} // namespace
} // namespace cd::enginetest
