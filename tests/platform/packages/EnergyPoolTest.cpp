/*
 * Checks that an energy pool refills by the clock, one unit per twenty minutes, and that a change
 * of the wall clock earns at most one jump's worth of energy. A game run builds a world with the
 * pool and its label and steps it once, so assertions see a started pool. The fixture keeps the
 * store and the fake clock outside the run, so a test closes the game by destroying the run, moves
 * the clock, and starts another on the same saved values. Time passes only when a test changes the
 * clock's fields, and a frame then lets the pool notice.
 */
#include "platform/engine/WallClock.h"
#include "platform/engine/World.h"
#include "platform/packages/EnergyPool.h"
#include "platform/store/MemoryStore.h"
#include "platform/ui/Text.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace cd {
namespace {

class FakeClock final : public WallClock {
public:
    // Wall time and monotonic time are separate fields, so a test can move the calendar while no
    // real time passes, or advance both together.
    std::int64_t unixSeconds() const override { return now; }
    double monotonicSeconds() const override { return monotonic; }
    std::int64_t now = 1'900'000'000; // 2030
    double monotonic = 0;
};

// One run of the game: a world with the pool on "LifeSystem-Classic". The store and the
// clock outlive runs, as the disk and the calendar do.
class GameRun {
public:
    // The clock is provided and the label built before the pool, whose fields are filled in before
    // it joins the object. The closing step gives the pool its first frame, so callers can assert
    // straight after construction.
    GameRun(MemoryStore& store, FakeClock& clock, int maximum = 5) : world(log, store)
    {
        log.setEchoToStderr(false);
        registerEnergyPoolComponents();
        world.provide<WallClock>(&clock);
        GameObject& label = world.createObject("Timer");
        timer = &label.addComponent<Text>();
        GameObject& object = world.createObject("LifeSystem-Classic");
        auto built = std::make_unique<EnergyPool>();
        built->maximumEnergy = maximum;
        built->timeLabel = timer;
        pool = static_cast<EnergyPool*>(&object.addComponent(std::move(built)));
        world.step(1.0f / 60);
    }
    void frame() { world.step(1.0f / 60); }

    // The world is constructed from the log, so the log must stay declared before it.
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

    // 20:00 less 59 seconds is 1,141 seconds, shown as 19:01.
    clock.now += 59;
    run->frame();
    EXPECT_EQ(run->timer->text, "19:01");

    // Completes the first interval to the second. One unit comes back, and the label starts a
    // whole interval for the next one.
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
        // The inner scope ends this run before the clock moves, so the next run has only the store
        // to work out what came back.
        auto run = start();
        for (int i = 0; i < 4; ++i) run->pool->consumeOne();
        EXPECT_EQ(run->pool->currentEnergy(), 1);
    }
    clock.now += 45 * 60; // two units and a quarter of the third
    auto run = start();
    EXPECT_EQ(run->pool->currentEnergy(), 3);
    // 2,700 seconds hold two intervals of 1,200 and leave 300, so 900 remain of the third.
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
    clock.monotonic += 5 * 60;
    run->frame();
    // Only the wall clock goes back. The monotonic clock stands still, which tells the pool that
    // no real time has passed since the last frame.
    clock.now -= 3 * 3600;
    run->frame();
    EXPECT_EQ(run->pool->currentEnergy(), 4);
    EXPECT_EQ(run->timer->text, "15:00"); // the wait goes on, neither restarted nor longer
    // Five minutes waited before the change and fifteen after it make up the twenty, although the
    // wall clock is still hours behind.
    clock.now += 15 * 60;
    clock.monotonic += 15 * 60;
    run->frame();
    EXPECT_EQ(run->pool->currentEnergy(), 5);

    // Set back while closed, too.
    run->pool->consumeOne();
    run.reset();
    clock.now -= 24 * 3600;
    run = start();
    EXPECT_EQ(run->pool->currentEnergy(), 4);
    // A new run finds its saved time a day too far ahead. The wait is cut to one full interval
    // instead of 24 hours and 20 minutes.
    EXPECT_EQ(run->pool->secondsToNextUnit(), 20 * 60);
}

// A player's clock changes: after each step of real time the wall clock reads the true
// time plus `wallOffset`, and the game is either started again or has kept running.
struct ClockStep {
    std::int64_t realSeconds;
    // Measured from the true time and not from the step before: offsets of -600 and then -1200 set
    // the clock back 600 further, not 1200.
    std::int64_t wallOffset;
    bool restart;
};

struct ClockSequence {
    const char* name;
    std::vector<ClockStep> steps;
    int repeats;
    int energyGained; // what real time plus at most one forward jump gives
};

// Each step adds 60 real seconds but moves the offset back by 600, so the wall clock drops 540
// seconds from one start to the next. The last step puts the clock right, a large forward jump
// that must not count as time waited.
std::vector<ClockStep> smallStepsBack(int count)
{
    std::vector<ClockStep> steps;
    for (int i = 1; i <= count; ++i) steps.push_back({60, -600 * i, true});
    steps.push_back({60, 0, true});
    return steps;
}

TEST_F(EnergyPoolTest, NoClockSequenceGainsMoreThanRealTimeAndOneForwardJump)
{
    constexpr std::int64_t day = 24 * 3600;
    // A day forward is worth 72 units, but the pool holds 5, and repeating the sequence must not
    // pay out again. In the last row 600 and 600 real seconds make exactly one interval, hence one
    // unit.
    const std::vector<ClockSequence> sequences = {
        {"back a day, right", {{1, -day, true}, {1, 0, true}}, 3, 0},
        {"back two hours, right", {{1, -2 * 3600, true}, {1, 0, true}}, 1, 0},
        {"back, forward a day, right", {{1, -day, true}, {1, day, true}, {1, 0, true}}, 3, 5},
        {"forward a day, back, right", {{1, day, true}, {1, -day, true}, {1, 0, true}}, 3, 5},
        {"many small steps back", smallStepsBack(50), 1, 2}, // 51 minutes of real time
        {"back an hour while playing, right", {{600, -3600, false}, {600, 0, true}}, 1, 1},
    };
    for (const ClockSequence& sequence : sequences) {
        SCOPED_TRACE(sequence.name);
        // Each sequence begins with an empty store and a reset clock. The run of the previous
        // sequence has already been destroyed at the end of its loop pass.
        store = MemoryStore{};
        clock = FakeClock{};
        std::int64_t trueTime = clock.now;
        auto run = start();
        // Starts from an empty pool, since a full one could not show a gain.
        for (int i = 0; i < 5; ++i) run->pool->consumeOne();
        int gained = 0;
        for (int repeat = 0; repeat < sequence.repeats; ++repeat) {
            for (const ClockStep& step : sequence.steps) {
                // The old run closes before the clock moves and the new one opens after, so
                // neither sees the change happen while it plays.
                if (step.restart) run.reset();
                trueTime += step.realSeconds;
                clock.now = trueTime + step.wallOffset;
                clock.monotonic += double(step.realSeconds);
                if (step.restart) run = start();
                run->frame();
                // Counts what came back and then empties the pool, so that the maximum cannot hide
                // units gained in later steps.
                gained += run->pool->currentEnergy();
                while (run->pool->currentEnergy() > 0) run->pool->consumeOne();
            }
        }
        EXPECT_EQ(gained, sequence.energyGained);
    }
}

TEST_F(EnergyPoolTest, GiveFillAndSlotsKeepToTheMaximum)
{
    auto run = start();
    EnergyPool& pool = *run->pool;
    pool.give(3);
    EXPECT_EQ(pool.currentEnergy(), 5); // a full pool takes none

    // The extra slot leaves the pool one short of full, so the label goes from FULL to a
    // countdown.
    pool.addSlots(1);
    EXPECT_EQ(pool.maximum(), 6);
    EXPECT_EQ(pool.currentEnergy(), 5); // slots come without units
    run->frame();
    EXPECT_EQ(run->timer->text, "20:00");

    pool.give(1);
    EXPECT_EQ(pool.currentEnergy(), 6);
    // Eight attempts on six units: the last two find the pool empty and must not take it below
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
    // Above 2,147,483,647, the largest signed 32-bit number. Plain unix seconds cut to that width
    // would read back negative, which the check on the stored value would catch.
    clock.now = 2'200'000'000; // 2039
    {
        auto run = start();
        run->pool->consumeOne();
    }
    EXPECT_GT(store.read(EnergyPool::nextUnitKey), 0);
    clock.now += 20 * 60;
    auto run = start();
    EXPECT_EQ(run->pool->currentEnergy(), 5);
}

} // namespace
} // namespace cd
