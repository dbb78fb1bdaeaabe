/*
 * Checks an energy pool that refills one unit every 20 minutes of wall-clock time, including while
 * the game is closed. GameRun stands for one session and builds a new world around a store and
 * clock owned by the fixture, so ending a run and starting another imitates a restart. Tests move
 * the clock by hand, then run a frame so that the pool notices, and read its energy and label.
 */
#include "platform/engine/WallClock.h"
#include "platform/engine/World.h"
#include "platform/packages/EnergyPool.h"
#include "platform/store/MemoryStore.h"
#include "platform/ui/Text.h"

#include <gtest/gtest.h>

#include <memory>

namespace cd {
namespace {

class FakeClock final : public WallClock {
public:
    std::int64_t unixSeconds() const override { return now; }
    std::int64_t now = 1'900'000'000; // 2030
};

// One run of the game: a world with the pool on "LifeSystem-Classic". The store and the
// clock outlive runs, as the disk and the calendar do.
class GameRun {
public:
    GameRun(MemoryStore& store, FakeClock& clock, int maximum = 5) : world(log, store)
    {
        log.setEchoToStderr(false);
        registerEnergyPoolComponents();
        // The world gets a plain pointer to the clock, which the fixture owns and which must
        // outlive the run. It is provided before the pool is added so that the pool can find it
        // from its first step.
        world.provide<WallClock>(&clock);
        GameObject& label = world.createObject("Timer");
        timer = &label.addComponent<Text>();
        GameObject& object = world.createObject("LifeSystem-Classic");
        // The pool is configured before it joins the world, so the maximum and the label are
        // already set when the component is added.
        auto built = std::make_unique<EnergyPool>();
        built->maximumEnergy = maximum;
        built->timeLabel = timer;
        pool = static_cast<EnergyPool*>(&object.addComponent(std::move(built)));
        world.step(1.0f / 60);
    }
    void frame() { world.step(1.0f / 60); }

    Log log;
    World world;
    EnergyPool* pool = nullptr;
    Text* timer = nullptr;
};

class EnergyPoolTest : public ::testing::Test {
protected:
    std::unique_ptr<GameRun> start(int maximum = 5) { return std::make_unique<GameRun>(store, clock, maximum); }
    MemoryStore store;
    FakeClock clock;
};

TEST_F(EnergyPoolTest, AFreshInstallationStartsFullAndSaysSo)
{
    auto run = start();
    EXPECT_EQ(run->pool->currentEnergy(), 5);
    EXPECT_EQ(run->pool->maximum(), 5);
    EXPECT_EQ(run->timer->text, "FULL");
}

TEST_F(EnergyPoolTest, OneUnitReturnsPerIntervalAndTheLabelCountsDown)
{
    auto run = start();
    run->pool->consumeOne();
    run->pool->consumeOne();
    EXPECT_EQ(run->pool->currentEnergy(), 3);
    EXPECT_EQ(run->timer->text, "20:00");

    // 20:00 is 1200 seconds; 59 seconds later 1141 remain, which is 19:01. The next advance
    // completes the 1200 exactly.
    clock.now += 59;
    run->frame();
    EXPECT_EQ(run->timer->text, "19:01");

    clock.now += 20 * 60 - 59;
    run->frame();
    EXPECT_EQ(run->pool->currentEnergy(), 4);
    EXPECT_EQ(run->timer->text, "20:00");

    clock.now += 20 * 60;
    run->frame();
    EXPECT_EQ(run->pool->currentEnergy(), 5);
    EXPECT_EQ(run->timer->text, "FULL");
}

TEST_F(EnergyPoolTest, ItRefillsWhileTheGameIsClosed)
{
    {
        auto run = start();
        for (int i = 0; i < 4; ++i) run->pool->consumeOne();
        EXPECT_EQ(run->pool->currentEnergy(), 1);
    }
    clock.now += 45 * 60; // two units and a quarter of the third
    auto run = start();
    EXPECT_EQ(run->pool->currentEnergy(), 3);
    // The started interval carries over the restart: the third unit is due 60 minutes after the
    // first use and 45 have passed, leaving 15.
    EXPECT_EQ(run->pool->secondsToNextUnit(), 15 * 60);

    clock.now += 10 * 3600;
    run->frame();
    EXPECT_EQ(run->pool->currentEnergy(), 5); // never past the maximum
}

TEST_F(EnergyPoolTest, AClockSetBackNeverCreatesEnergyNorStretchesTheWait)
{
    auto run = start();
    run->pool->consumeOne();
    clock.now += 5 * 60;
    run->frame();
    // Taken literally, the stored due time would now be 15 minutes plus 3 hours away. The wait is
    // instead cut to one full interval, and no unit is granted.
    clock.now -= 3 * 3600;
    run->frame();
    EXPECT_EQ(run->pool->currentEnergy(), 4);
    EXPECT_EQ(run->timer->text, "20:00");
    clock.now += 20 * 60;
    run->frame();
    EXPECT_EQ(run->pool->currentEnergy(), 5);

    // Set back while closed, too.
    run->pool->consumeOne();
    // The old run is closed first, because assigning straight from start() would build the new run
    // while the old one still existed.
    run.reset();
    clock.now -= 24 * 3600;
    run = start();
    EXPECT_EQ(run->pool->currentEnergy(), 4);
    EXPECT_EQ(run->pool->secondsToNextUnit(), 20 * 60);
}

TEST_F(EnergyPoolTest, GiveFillAndSlotsKeepToTheMaximum)
{
    auto run = start();
    EnergyPool& pool = *run->pool;
    pool.give(3);
    EXPECT_EQ(pool.currentEnergy(), 5); // a full pool takes none

    pool.addSlots(1);
    EXPECT_EQ(pool.maximum(), 6);
    EXPECT_EQ(pool.currentEnergy(), 5); // slots come without units
    // At 5 of 6 the pool is no longer full, so the frame starts a countdown from a whole interval.
    run->frame();
    EXPECT_EQ(run->timer->text, "20:00");

    pool.give(1);
    EXPECT_EQ(pool.currentEnergy(), 6);
    // Eight uses against six units, so the last two meet an empty pool and must not take it below
    // zero.
    for (int i = 0; i < 8; ++i) pool.consumeOne();
    EXPECT_EQ(pool.currentEnergy(), 0); // none left changes nothing
    pool.fill();
    EXPECT_EQ(pool.currentEnergy(), 6);

    run.reset();
    run = start(/*maximum=*/5);
    EXPECT_EQ(run->pool->maximum(), 6); // bought slots outlive the scene's default
}

TEST_F(EnergyPoolTest, StoredTimesFitThirtyTwoBitsPast2038)
{
    clock.now = 2'200'000'000; // 2039
    {
        auto run = start();
        run->pool->consumeOne();
    }
    // This clock value is above 2147483647, the largest signed 32-bit number, so plain Unix
    // seconds would wrap to a negative value in 32 bits. The refill below shows that the stored
    // form still reads back as the right moment.
    EXPECT_GT(store.read(EnergyPool::nextUnitKey), 0);
    clock.now += 20 * 60;
    auto run = start();
    EXPECT_EQ(run->pool->currentEnergy(), 5);
}

} // namespace
} // namespace cd
